// The deletion windows from their menu items: the service password guards
// the deletion, an unreadable limit stops with a message, the money
// operations go through the window, and the day-by-day run deletes with
// each day's limit in turn until stopped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "ServiceFixture.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "platform/sys/Clock.h"
#include "service/ServicePassword.h"
#include "service/ui/FormBRestore.h"
#include "service/ui/FormDelDoc.h"
#include "service/ui/FormInputPW.h"
#include "shell/menu/MainMenu.h"
#include "shell/WindowRegistry.h"
#include "store/records/RecordsMoney.h"
#include "support/StoreFixture.h"
#include "support/TestUtil.h"

namespace lmw {
namespace {

using namespace svctest;

class FormDelDoc : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse, so the folder exists before ft is
  // bound and outlasts the clock and the presenter.
  test::StoreFolder folder{9};
  const FileTable& ft = fileTable();
  // The password test computes its day password for this same date, so the two must change
  // together.
  sys::ScopedManualTime now{QDateTime(QDate(2026, 12, 14), QTime(9, 0))};
  ScopedRecordingPresenter boxes;

  void SetUp() override {
    writeCards(ft.baza, ft.b_kcc, {});
    writeCards(ft.initbaza, ft.initb_kc, {{card(0, 0, 0), {}}});
    writeEmptyDocuments();
    TypedFile<TInitOst>(ft.initost).rewrite();
    TypedFile<TAccountRec> j(ft.balans);
    j.rewrite();
    // The blank record fills index 0, which puts the operation of 09.03.24 at index 1, where
    // firstNumber() reads it.
    j.append(TAccountRec{});
    TAccountRec r;
    r.setN(1);
    r.setD(9);
    r.setM(3);
    r.setG(24);
    r.setKodI(1);
    r.setKodP(1001);
    r.setSum(30);
    j.append(r);
    test::writeFile(globals().DirCommon + "/Global.ini", "[Service]\r\nServicePWKey=k1\r\n");
    registerServiceWindows(shell::windowRegistry());
  }
  // The replaced password dialog is set through a free function and not held by the fixture, so it
  // would stay in force for later tests unless cleared here.
  void TearDown() override { SetInputServicePWDialog({}); }
  // Opens the file anew on each call, so it returns what the window has written to disk by then.
  int firstNumber() {
    TypedFile<TAccountRec> j(ft.balans);
    j.open();
    return j.read(1).n();
  }
  // Opens the menu item's window and runs act in it.
  template <class W, class Act>
  bool fromMenu(const char* item, const Act& act) {
    bool seen = false;
    // Click() blocks while the modal window is open, so the work is queued first and runs inside
    // that window's event loop. An ASSERT that fails in act returns from act alone; reject() still
    // follows and lets Click() return. The result is false if no window of class W was active.
    QTimer::singleShot(0, [&] {
      auto* w = dynamic_cast<W*>(QApplication::activeModalWidget());
      EXPECT_NE(w, nullptr) << item;
      if (!w) return;
      seen = true;
      act(w);
      w->reject();
    });
    shell::TMainMenu menu(nullptr, shell::windowRegistry());
    menu.Click(QLatin1String(item));
    return seen;
  }
};

TEST_F(FormDelDoc, TheMoneyDeletionAsksTheServicePassword) {
  ASSERT_TRUE(fromMenu<TFormDelBD>("MenuDelDoc", [&](TFormDelBD* w) {
    EXPECT_EQ(w->windowTitle(), "Удаление документов и операций с деньгами");
    EXPECT_FALSE(w->MEDatAc->isEnabled());
    w->CBoxDelAc->setChecked(true);
    EXPECT_TRUE(w->MEDatAc->isEnabled());
    w->MEDatAc->setText("01.04.24");
    SetInputServicePWDialog([] { return QString("12345678"); });
    w->ButRun->click();
    ASSERT_FALSE(boxes.rec.journal.isEmpty());
    EXPECT_EQ(boxes.rec.journal.last().text, "У Вас отсутствуют права доступа.");
    EXPECT_EQ(firstNumber(), 1);  // nothing changed

    // The key must equal ServicePWKey in the Global.ini that SetUp writes, and the date must be
    // the fixture's clock.
    const QString today = DayServicePassword(QDate(2026, 12, 14), "k1");
    SetInputServicePWDialog([today] { return today; });
    w->ButRun->click();
    // The deleted operation keeps its place in the file and gets the number -1, so index 1 can
    // still be read. Its date, 09.03.24, lies before the limit 01.04.24.
    EXPECT_EQ(firstNumber(), -1);
    EXPECT_TRUE(w->MInfo->toPlainText().contains(" Удаление операций с деньгами успешно завершено. "));
  }));
}

TEST_F(FormDelDoc, AnUnreadableLimitStopsWithAMessage) {
  ASSERT_TRUE(fromMenu<TFormSelDelDoc>("MenuDelDocSel", [&](TFormSelDelDoc* w) {
    EXPECT_EQ(w->windowTitle(), "Частичное удаление документов");
    // February has no 31st day, so the text has the form of a date but names none. The byte
    // comparison below shows that the opening stock file was left alone.
    w->MEDat->setText("31.02.24");
    const QByteArray before = test::readFile(ft.initbaza.path);
    w->ButtonWork->click();
    ASSERT_FALSE(boxes.rec.journal.isEmpty());
    EXPECT_TRUE(boxes.rec.journal.last().text.startsWith("Неверная дата")) << boxes.rec.journal.last().text.toStdString();
    EXPECT_EQ(test::readFile(ft.initbaza.path), before);
  }));
}

TEST_F(FormDelDoc, TheDayByDayRunTakesEachDayAsItsLimit) {
  writeDocs<Prihod_1>(ft.pz_a, ft.pt_a,
                      {Doc{.n = 0}, Doc{.n = 1, .d = 1, .m = 3, .g = 26}, Doc{.n = 2, .d = 2, .m = 3, .g = 26},
                       Doc{.n = 3, .d = 3, .m = 3, .g = 26}, Doc{.n = 4, .d = 5, .m = 3, .g = 26}});
  ASSERT_TRUE(fromMenu<TFormSelDelDocStep>("MenuDelDokSelStep", [&](TFormSelDelDocStep* w) {
    EXPECT_EQ(w->windowTitle(), "Частичное удаление документов по дням");
    // The first limit is the day after this one, and receipts dated before a limit go while those
    // on its day stay. Limit 02.03 removes the receipt of 01.03 and leaves 3, limit 03.03 leaves
    // 2, and limit 04.03 leaves only the one of 05.03.
    w->MEDatB->setText("01.03.26");
    w->MEDat->setText("05.03.26");
    std::vector<qint64> left;  // receipts left after each day
    int days = 0;
    w->AskStop = [&] {
      TypedFile<Prihod_1> z(ft.pz_a);
      z.open();
      // The blank record at index 0 is not a receipt, hence the minus one.
      left.push_back(z.count() - 1);
      return ++days == 3;  // stopped after the third day
    };
    // The answer has to be queued before the click, because the question is asked while click() is
    // still running.
    boxes.rec.queueAnswer(MsgResult::Yes);  // "Начать частичное удаление документов ?"
    w->ButtonWork->click();
    // Limits 02.03, 03.03, 04.03; stopped before 05.03.
    EXPECT_EQ(left, (std::vector<qint64>{3, 2, 1}));
    EXPECT_TRUE(w->MemoPrint->toPlainText().contains(" Удалены документы до 04.03.26"));
  }));
}

}  // namespace
}  // namespace lmw
