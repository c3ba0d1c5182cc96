// The card entry dialog and the card owner window offscreen, against a
// loopback card server.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "docs/cash/ui/CashWindows.h"
#include "platform/HttpLoopback.h"
#include "platform/net/HttpClient.h"

namespace lmw::test {
namespace {

// Operates the card entry dialog and the card owner window through their widgets and checks the
// requests that reach a loopback server. The dialog gives its outcome as ResultText, a raw swipe
// or a number prefixed with card or tel. The owner window takes its card from the global
// disCardState(), which a test fills before Prepare(). Server answers are scripted in the order in
// which the windows ask for them.
class CardWindows : public ::testing::Test {
 protected:
  ScopedGlobals keep;
  ScopedRecordingPresenter boxes;
  net::HttpClient http;
  QString last() const { return boxes.rec.journal.isEmpty() ? QString() : boxes.rec.journal.last().text; }
};

TEST_F(CardWindows, TheNinetiethSwipeCharacterClosesTheDialog) {
  TFormDisDlg d(nullptr, false, http);
  d.show();
  // The second constructor argument decides on the owner search page. It is false here, so page 2
  // is hidden.
  EXPECT_FALSE(d.PageC->isTabVisible(2));
  // 89 characters leave the dialog open. The next one completes the swipe and accepts the dialog
  // without Enter or a button.
  QTest::keyClicks(d.Password, QString(89, QLatin1Char('A')));
  EXPECT_TRUE(d.isVisible());
  QTest::keyClicks(d.Password, "B");
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.ResultText.size(), 90);
}

TEST_F(CardWindows, AVirtualCardOfThreeMillionIsRefused) {
  // The first answer, exactly 3000000, is refused and the dialog stays open for another try. The
  // second is trimmed and becomes card3000001.
  LoopbackHttp srv({{200, "3000000"}, {200, " 3000001 "}});
  globals().DiscountServer = srv.host();
  TFormDisDlg d(nullptr, true, http);
  d.show();
  d.ButNewCard->click();
  EXPECT_TRUE(d.isVisible());
  d.ButNewCard->click();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.ResultText, "card3000001");
  EXPECT_EQ(srv.seen()[0].target, "/get-virt-num.php?action=new_num");
}

TEST_F(CardWindows, TheSmsCodeIsAcceptedUntilCancelled) {
  LoopbackHttp srv({{200, ""}});
  globals().DiscountServer = srv.host();
  TFormDisDlg d(nullptr, false, http);
  d.show();
  d.PageC->setCurrentIndex(1);
  // Nine digits are one short, so the message comes before any request is made.
  d.EdTel->setText("916123456");
  d.ButSendSMS->click();
  EXPECT_EQ(last(), "Требуется указать корректный номер телефона.");
  EXPECT_TRUE(srv.seen().empty());
  d.EdTel->setText("9161234567");
  d.ButSendSMS->click();
  ASSERT_EQ(srv.seen().size(), 1u);
  EXPECT_EQ(srv.seen()[0].path, "/send-sms.php");
  EXPECT_EQ(srv.seen()[0].part("code")->data, d.CodeSMS.toLatin1());
  EXPECT_EQ(last(), "Сообщение с кодом доступа отправлено.");
  // A copy is kept because the stop and the second sending change what CodeSMS holds.
  const QString code = d.CodeSMS;
  d.ButStop->click();
  // The field is enabled by hand, so the refusal that follows rests on the code and not on a
  // disabled field.
  d.EdSMS->setEnabled(true);
  d.EdSMS->setText(code);  // the code of before no longer opens the card
  EXPECT_TRUE(d.isVisible());
  // Sending again makes a valid code. Putting it into the field closes the dialog by itself, with
  // no button pressed.
  d.ButSendSMS->click();
  d.EdSMS->setText(d.CodeSMS);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.ResultText, "tel9161234567");
}

TEST_F(CardWindows, AnOwnerSearchWithoutAFirstNameSendsNothing) {
  LoopbackHttp srv({{200, "3000123"}});
  globals().DiscountServer = srv.host();
  TFormDisDlg d(nullptr, true, http);
  d.show();
  d.EdName1->setText("Иванов");
  d.ButOkFio->click();
  // Without a first name the search reports that no card was found, the same message as for a
  // failed search, but asks no server.
  EXPECT_EQ(last(), "Дисконтная карта не найдена !!!");
  EXPECT_TRUE(srv.seen().empty());
  d.EdName2->setText("Иван ");
  d.DTPBirth->setDate(QDate(1980, 1, 2));
  d.ButOkFio->click();
  EXPECT_EQ(d.ResultText, "card3000123");
  ASSERT_EQ(srv.seen().size(), 1u);
  // The search key is surname, first name and birth date run together in capitals: Иванов, Иван
  // with its trailing space cut, and 19800102.
  EXPECT_EQ(srv.seen()[0].part("fio")->data, cp::toCp1251("ИВАНОВИВАН19800102"));
}

TEST_F(CardWindows, TheOwnerWindowLoadsARegisteredCardAndSavesTheChange) {
  // The three answers belong to the card data, its discount and the save, in that order.
  LoopbackHttp srv({{200, cp::toCp1251("3000123;2024-02-01;М01;1;Иванов;Иван;;жен;1980-01-02;+79161234567;Москва;a@b.ru;2;"
                                       "доп.")},
                    {200, "5;Иванов;2;;;3000123;"},
                    {200, ""}});
  globals().DiscountServer = srv.host();
  globals().DiscountShopCode = "М01";
  DisCardState& st = disCardState();
  // The state is global, so it is reset first and takes nothing over from an earlier test.
  st = {};
  st.DisCardNumber = "3000123";
  st.DisCardStatus = 1;
  TFormDisCard w(nullptr, http);
  // The window lives on the stack, so Qt must not delete it when the save closes it.
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  ASSERT_TRUE(w.Prepare());
  EXPECT_EQ(w.ButSave->text(), "Сохранить изменения");
  EXPECT_EQ(w.EdMTel->text(), "9161234567");  // the last ten characters
  EXPECT_EQ(w.ComBoxSex->currentText(), "жен");
  // The issue date comes from the first answer and the 5 percent from the second.
  EXPECT_TRUE(w.LabInfo->text().startsWith("Карта № 3000123 выдана 01.02.24 скидка 5% "));
  EXPECT_FALSE(w.ButSave->isEnabled());  // an SMS code opens it
  EXPECT_FALSE(w.CBoxProc5->isEnabled());
  w.show();
  // The handler is called directly because a click on the disabled button would do nothing.
  w.ButSaveClick();
  EXPECT_EQ(last(), "Информация успешно сохранена.");
  EXPECT_FALSE(w.isVisible());
  const auto seen = srv.seen();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[2].part("action")->data, "update");
  EXPECT_EQ(seen[2].part("flag_admin")->data, "0");
  EXPECT_EQ(seen[2].part("tel_m")->data, "9161234567");
}

TEST_F(CardWindows, ANewPrintedCardOffersTheReplacementBoxes) {
  DisCardState& st = disCardState();
  st = {};
  st.DisCardNumber = "3000200";
  st.DisCardKind = 2;
  // Status 0 is a card not yet registered: the button offers activation instead of saving changes,
  // and the number is taken from the state.
  st.DisCardStatus = 0;
  TFormDisCard w(nullptr, http);
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  ASSERT_TRUE(w.Prepare());
  EXPECT_EQ(w.ButSave->text(), "Активировать карту");
  EXPECT_EQ(w.Rec.number, 3000200);
  EXPECT_TRUE(w.CBoxProc5->isEnabled());
  EXPECT_TRUE(w.CBoxProc7->isEnabled());
  EXPECT_FALSE(w.CBoxProc15->isEnabled());
  w.ButSendSMS->click();
  // The surname is still empty, so its absence is what the user is told about first.
  EXPECT_EQ(last(), "Требуется указать фамилию владельца карты.");
}

}  // namespace
}  // namespace lmw::test
