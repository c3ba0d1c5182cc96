// The goods card windows offscreen: each opened on a filled buffer, typed
// into and accepted, the buffer compared field by field.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QRegularExpression>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "base/Dates.h"
#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "goods/GoodsCardCalc.h"
#include "goods/GoodsCardChoice.h"
#include "goods/RecPos.h"
#include "goods/ui/card/FormNewPos.h"
#include "goods/ui/card/FormNewPosSC.h"
#include "goods/ui/card/FormNewPosST.h"
#include "goods/ui/card/FormNewPosVariants.h"
#include "goods/ui/card/FormSetAutoProc.h"
#include "goods/ui/card/GoodsCardUi.h"
#include "goods/ui/card/GoodsCardWindows.h"
#include "store/NamedLists.h"
#include "support/StoreFixture.h"
#include "support/TestUtil.h"
#include "support/SharedState.h"

using namespace lmw;
using namespace lmw::goods;

namespace {

// The day and month stand as plain decimal digits, while the year part is 44 for 2024, so this
// number can't be compared with the values CardStrToDate returns.
constexpr int32_t kDatR = 440315;  // 15.03.24 packed

// Declare it first in a test. Members are built in the order written and destroyed in reverse, so
// the saved globals come back last, after the recorder and the lists are gone. The destructor body
// runs before that, and drops the drivers a test installed: some capture the test's locals by
// reference and must not outlive it.
struct CardEnv {
  ScopedGlobals keep;
  test::ScopedSharedLists lists;
  ScopedRecordingPresenter boxes;
  // The state is reset at both ends of a test, because percents set through a dialog are kept in
  // CardRecalc(), outside the windows, and would otherwise change the sums a later test expects.
  CardEnv() { ResetGoodsCardState(); }
  ~CardEnv() {
    ResetGoodsCardState();
    SetCardDriver({});
    SetSetAutoProcDriver({});
    SetGoodsCardShower({});
  }
  // Looks at the last box alone and matches the start of its text, so it accepts both the general
  // wording and the one that names a field. The message for a missing name begins differently and
  // doesn't count. The check for an empty journal comes first because last() needs an entry.
  bool inputError() const {
    return !boxes.rec.journal.isEmpty() && boxes.rec.journal.last().text.startsWith("Ошибка ввода данных") &&
           boxes.rec.journal.last().caption == "Внимание !";
  }
};

// A goods item of the catalogue in the buffer, every field set.
void fillRecPos() {
  // A reference to the shared buffer, not a copy: the cards opened afterwards read these values
  // and write their results to the same object. Assigning a fresh TRecPos first wipes what an
  // earlier card or loop pass left in fields not listed here.
  TRecPos& r = RecPos();
  r = TRecPos{};
  r.nn = 17;
  // A stored name carries a tail of 120 underscores. The cards put this tail back on accepting, so
  // a test that types "Кефир" expects "Кефир" plus the tail in the buffer.
  r.name = "Молоко" + QString(120, '_');
  r.name2 = "прим";
  r.name3 = "Россия";
  r.name4 = "ГТД1";
  r.name5 = "M-5";
  r.name6 = "4600000000017";
  r.name7 = "шт";
  r.name8 = "S;M";
  r.name_fs = "a.bmp";
  r.KolSel = 2;
  r.p_c = 12;
  r.z_c = 10;
  r.mip = 1;
  r.mip2 = 0.5;
  r.cbut = 3;
  r.s = 2;
  r.Box1Sel = 1;
  r.Box2Sel = 2;
  r.Box3Sel = 3;
  r.dat_r = kDatR;
  // Same day as dat_r in another representation. As the two start equal, a test can tell which of
  // them a card has rewritten. The result is dereferenced directly, so the text must be a valid
  // date.
  r.dat_real = *CardStrToDate("15.03.24");
  // Slots 1 to 7 are used, and slot 0 stays at its default. The second array is offset by 10 so
  // that a value read from the wrong array shows up: StNac[3] is 3, StNac2[3] is 13. The edit
  // fields count from 0, so EdSN[2] shows StNac[3].
  for (int i = 1; i <= 7; ++i) {
    r.StNac[static_cast<size_t>(i)] = i;
    r.StNac2[static_cast<size_t>(i)] = 10 + i;
  }
  r.pnds = 20;
  r.sek = 5;
  r.prv = 7;
  r.opt = 11;
  r.opt2 = 12;
  r.art3 = 2;
  r.sub_gr = 1;
  r.size_code = 1;
  r.color_code = 1;
  r.min_kl = 4;
  r.vol = 0.25;
  r.dsert = *CardStrToDate("01.02.24");
  r.name61 = "P1";
  r.name62 = "P2";
  r.mip61 = 6;
  r.mip62 = 12;
  r.vb = 0.6;
  r.name51 = "C2";
  r.dt_pr = 240101;
}

// Fill the buffer before calling this, since the window takes its starting values from it. The
// caller owns the window through the unique_ptr.
template <class T>
std::unique_ptr<T> open(bool noKol = false) {
  auto w = std::make_unique<T>();
  // Without this a card that closes on accepting could be deleted by Qt, and then a second time by
  // the unique_ptr. It also keeps the window readable after closing, when the tests check result()
  // and isHidden().
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->FormCreate();
  if (noKol) w->SetNoKol();
  return w;
}

void setNamed(TGrupNameList& list, int code, const QString& name) {
  // Codes count from 1 and list slots from 0, so code 5 lands in slot 4. Code 0 would wrap to a
  // huge index, and the code must also fit the byte that setKod takes.
  TGrupName& e = list[static_cast<size_t>(code - 1)];
  e.setKod(static_cast<uint8_t>(code));
  e.setNom(code);
  e.setName(name);
}

}  // namespace

// Checks the round trip: buffer to fields on opening, typed text back to the buffer on accepting,
// and fields the card doesn't show left as they were.
TEST(GoodsCardBase, OpensOnTheBufferAndAcceptsTheTypedFields) {
  CardEnv env;
  fillRecPos();
  auto w = open<TFormNewPos>();
  EXPECT_EQ(w->windowTitle(), "Характеристики товара");
  EXPECT_EQ(w->LabNN->text(), "Код    17");
  EXPECT_EQ(w->EdName->text(), RecPos().name);
  // The quantity is compared with its leading blank, which belongs to the formatted text; the
  // markup below is shown without one.
  EXPECT_EQ(w->EdKol->text(), " 2.00");
  EXPECT_EQ(w->MEdDat->text(), "15.03.24");
  EXPECT_EQ(w->EdSN[2]->text(), "3.00");
  w->EdName->setText("Кефир");
  w->EdKol->setText("3.5");
  w->EdZC->setText("20");
  // Prices are rounded to kopecks on accepting: 25.555 becomes 25.56, and the 1.234 typed further
  // down becomes 1.23. Markups keep their third decimal, so 7.777 is stored whole.
  w->EdRC->setText("25.555");
  w->EdMP->setText("2");
  w->EdMip2->setText("0.75");
  w->EdBox[1]->setText("9");
  w->MEdDat->setText("01.04.24");
  w->EdCBut->setText("1.234");
  w->EdCom->setText("новое");
  w->EdSN[6]->setText("7.777");
  w->EdNDS->setText("10");
  w->EdSek->setText("12");
  w->EdPrv->setText("3");
  ASSERT_TRUE(w->ButtonSaveClick());
  EXPECT_EQ(w->result(), 1);
  const TRecPos& r = RecPos();
  EXPECT_EQ(r.name, "Кефир" + QString(120, '_'));
  EXPECT_NEAR(r.KolSel, 3.5, 1e-9);
  EXPECT_NEAR(r.z_c, 20, 1e-9);
  EXPECT_NEAR(r.p_c, 25.56, 1e-9);
  EXPECT_NEAR(r.mip, 2, 1e-9);
  EXPECT_NEAR(r.mip2, 0.75, 1e-9);
  EXPECT_EQ(r.Box2Sel, 9);
  EXPECT_EQ(r.dat_real, *CardStrToDate("01.04.24"));
  EXPECT_EQ(r.dat_r, kDatR);  // without DivDateReal the packed date stays
  EXPECT_NEAR(r.cbut, 1.23, 1e-9);
  EXPECT_EQ(r.name2, "новое");
  EXPECT_NEAR(r.StNac[7], 7.777, 1e-9);
  EXPECT_EQ(r.pnds, 10);
  EXPECT_EQ(r.sek, 12);
  EXPECT_EQ(r.prv, 3);
  // Not on this card: passed through.
  EXPECT_EQ(r.name6, "4600000000017");
  EXPECT_EQ(r.opt2, 12);
  EXPECT_EQ(r.dt_pr, 240101);
  EXPECT_EQ(r.StNac2[3], 13);
}

// The error names the field the user typed and what it expects; the focus
// goes back to the name, as on every card.
TEST(GoodsCardBase, InputErrorsKeepTheCardOpenAndNameTheField) {
  CardEnv env;
  struct Case {
    const char* what;
    std::function<void(TFormNewPos&)> type;
    QString text;
  };
  const Case cases[] = {
      {"empty quantity", [](TFormNewPos& w) { w.EdKol->setText(""); },
       "Ошибка ввода данных в поле «Количество»: ожидается число."},
      {"purchase price", [](TFormNewPos& w) { w.EdZC->setText("1a"); },
       "Ошибка ввода данных в поле «Закупочная цена»: ожидается число."},
      {"no such date", [](TFormNewPos& w) { w.MEdDat->setText("31.02.24"); },
       "Ошибка ввода данных в поле «Дата реализации»: ожидается дата в виде ДД.ММ.ГГ."},
      {"section above a byte", [](TFormNewPos& w) { w.EdSek->setText("300"); },
       "Ошибка ввода данных в поле «Номер секции»: ожидается целое число от 0 до 255."},
      {"priority above a byte", [](TFormNewPos& w) { w.EdPrv->setText("256"); },
       "Ошибка ввода данных в поле «Приоритет»: ожидается целое число от 0 до 255."},
      {"markup in its group box", [](TFormNewPos& w) { w.EdSN[2]->setText("x"); },
       "Ошибка ввода данных в поле «Гр.3»: ожидается число."},
  };
  for (const Case& c : cases) {
    fillRecPos();
    auto w = open<TFormNewPos>();
    w->show();
    c.type(*w);
    // Cleared after opening and typing, so that the journal checked below holds what the accept
    // itself reported.
    env.boxes.rec.clear();
    EXPECT_FALSE(w->ButtonSaveClick()) << c.what;
    EXPECT_TRUE(env.inputError()) << c.what;
    ASSERT_FALSE(env.boxes.rec.journal.isEmpty()) << c.what;
    EXPECT_EQ(env.boxes.rec.journal.last().text, c.text) << c.what;
    // Asks the window, not the application, for its focus widget, so the check doesn't depend on
    // the window being active.
    EXPECT_EQ(w->focusWidget(), w->EdName) << c.what;
    EXPECT_NE(w->result(), 1) << c.what;
    // A refused accept must leave the section at the 5 set by fillRecPos; the case that types 300
    // would otherwise show here.
    EXPECT_EQ(RecPos().sek, 5) << c.what;
  }
}

// A value the user did not type (the section taken from the group's name)
// keeps the catalogue's text.
TEST(GoodsCardBase, InputErrorWithoutATypedFieldKeepsTheCatalogueText) {
  CardEnv env;
  EXPECT_EQ(CardInputErrorText(CardInputError()), "Ошибка ввода данных !");
  QLineEdit alone;  // no label anywhere: nothing to name
  EXPECT_EQ(CardInputErrorText(CardInputError(&alone, CardInputError::Expect::Number)), "Ошибка ввода данных !");
  // With no label to take a name from, the accessible name serves as the field's name. The Integer
  // kind is worded without limits, unlike the 0 to 255 given for the section and the priority.
  alone.setAccessibleName("Вес");
  EXPECT_EQ(CardInputErrorText(CardInputError(&alone, CardInputError::Expect::Integer)),
            "Ошибка ввода данных в поле «Вес»: ожидается целое число.");
}

TEST(GoodsCardBase, CalculatorFieldsButtonsAndMenus) {
  CardEnv env;
  // Prepares the buffer for a new item, not a stored one, which is why the card shows "Новый код"
  // and the date 01.01.00.
  InitNewPos();
  auto w = open<TFormNewPos>();
  EXPECT_EQ(w->LabNN->text(), "Новый код");
  EXPECT_EQ(w->MEdDat->text(), "01.01.00");
  w->EdKol->setText("2*12");
  // LeaveField works out an expression and rewrites the field with the result: 2*12 becomes 24.00.
  // It returns false for text it can't work out, such as the unclosed bracket below.
  EXPECT_TRUE(w->LeaveField(w->EdKol));
  EXPECT_EQ(w->EdKol->text(), "24.00");
  w->EdKol->setText("2*(3");
  EXPECT_FALSE(w->LeaveField(w->EdKol));
  w->EdNDS->setText("abc");
  EXPECT_FALSE(w->LeaveField(w->EdNDS));
  w->EdZC->setText("100");
  // Computes the retail price from the purchase price with the starting percent of 25: 100 x 1.25
  // = 125.
  w->ButProc1Click();
  EXPECT_EQ(w->EdRC->text(), "125.00");
  w->EdRC->setText("100");
  // The menu entry raises the retail price already in the field and doesn't look at the purchase
  // price; 100 again becomes 125.
  w->PMenuUCRunClick();
  EXPECT_EQ(w->EdRC->text(), "125.00");
  // The percent dialog sets 10% rounded to tens of roubles.
  SetSetAutoProcDriver([](QDialog* d) {
    auto* p = static_cast<TFormSetAutoProc*>(d);
    p->EdProc->setText("10");
    p->CBoxRInd->setCurrentIndex(1);
    p->ButSaveClick();
    return 1;
  });
  w->PMenuUCSetClick();
  EXPECT_EQ(CardRecalc().ProcUC, 10);
  EXPECT_EQ(CardRecalc().RInd, -1);
  EXPECT_EQ(w->ButProc1->text(), "10%");
  w->EdZC->setText("99");
  // 99 x 1.10 = 108.90, which rounds to 110 in tens. CardRecalc() holds this rounding as -1, the
  // second entry of the list.
  w->ButProc1Click();
  EXPECT_EQ(w->EdRC->text(), "110.00");
  w->EdRC->setText("100");
  w->PMenuUCRunClick();
  // The second run starts from the result of the first: 100, 110, 121. Rounding to tens is not
  // applied on this path, or the field would read 120.
  w->PMenuUCRunClick();
  EXPECT_EQ(w->EdRC->text(), "121.00");
  w->EdZC->setText("10.33");
  w->EdSN[0]->setText("12");
  // This button takes its percent from the first group's markup: 10.33 x 1.12 = 11.5696, shown as
  // 11.60, so the result is rounded to tenths, not to kopecks.
  w->ButProc2Click();
  EXPECT_EQ(w->EdRC->text(), "11.60");
  // "Не сохранять" in the dialog leaves the values.
  SetSetAutoProcDriver([](QDialog* d) {
    static_cast<TFormSetAutoProc*>(d)->EdProc->setText("50");
    return 2;
  });
  w->PMenuZCSetClick();
  EXPECT_EQ(CardRecalc().ProcZC, 0);
}

TEST(GoodsCardBase, SwitchesOneCenFastOptAndGroups) {
  CardEnv env;
  // The switches and both group lists are set before the window is opened, because the card reads
  // them while it is being built.
  globals().FOneCen = true;
  globals().DivGrup = true;
  globals().FlagUseFastOpt = true;
  setNamed(namedLists().GrupNames, 1, "Разное");
  setNamed(namedLists().GrupNames, 2, "12 Напитки");
  namedLists().GrupNamesLong[0].setKod(1);
  namedLists().GrupNamesLong[0].setNom(1);
  namedLists().GrupNamesLong[0].setName("Разное");
  namedLists().GrupNamesLong[1].setKod(2);
  namedLists().GrupNamesLong[1].setNom(2);
  namedLists().GrupNamesLong[1].setName("12 Напитки и соки");
  fillRecPos();
  auto w = open<TFormNewPos>();
  EXPECT_FALSE(w->EdRC->isEnabled());
  // The group is picked by the buffer's s = 2, and the list shows the long names, not the short
  // ones.
  EXPECT_EQ(w->CBoxGT->currentText(), "12 Напитки и соки");
  w->EdZC->setText("33");
  ASSERT_TRUE(w->ButtonSaveClick());
  // With one price for both, the disabled retail field follows the purchase price on accepting, so
  // typing 33 once sets p_c as well.
  EXPECT_NEAR(RecPos().p_c, 33, 1e-9);
  // The section comes from the number at the start of the group's name: "12 Напитки" gives 12,
  // replacing the 5 from fillRecPos.
  EXPECT_EQ(RecPos().sek, 12);
  auto w2 = open<TFormNewPos>();
  // "Разное" has no leading number and the section becomes 1. The buffer still held 12 from the
  // first accept, so this also shows that the old section isn't kept.
  w2->CBoxGT->setCurrentIndex(0);
  ASSERT_TRUE(w2->ButtonSaveClick());
  EXPECT_EQ(RecPos().s, 1);
  EXPECT_EQ(RecPos().sek, 1);
}

// Three card variants run one after another on the same buffer, so each block starts from what the
// previous one accepted.
TEST(GoodsCardVariants, ReceiptTaxesExtraPricesAndTheWholesaleForm) {
  CardEnv env;
  fillRecPos();
  {
    auto w = open<TFormNewPosDopNal>();
    EXPECT_TRUE(w->EdSN[0]->isHidden());
    w->EdPNds->setText("18");
    w->EdPAkc->setText("1.5");
    w->EdPNsp->setText("x");
    EXPECT_FALSE(w->ButtonSaveClick());
    EXPECT_TRUE(env.inputError());
    // The same window is mended and accepted after a refusal: an input error leaves the card
    // usable, with the other typed values still in place.
    w->EdPNsp->setText("2");
    ASSERT_TRUE(w->ButtonSaveClick());
    EXPECT_EQ(RecPos().ppnds, 18);
    EXPECT_NEAR(RecPos().ppakc, 1.5, 1e-9);
    EXPECT_EQ(RecPos().ppnsp, 2);
    EXPECT_EQ(RecPos().StNac[4], 4);  // the hidden markups keep their values
  }
  {
    auto w = open<TFormNewPosDopCen>();
    EXPECT_EQ(w->EdOpt[0]->text(), "11.00");
    EXPECT_TRUE(w->EdBox[0]->isHidden());
    w->EdZC->setText("123.45");
    w->EdOpt[0]->setText("1.00");
    // No percent has been set for this price yet, and the button then leaves the typed 1.00 alone.
    w->ButProcOptClick(0);
    EXPECT_EQ(w->EdOpt[0]->text(), "1.00");
    SetSetAutoProcDriver([](QDialog* d) {
      auto* p = static_cast<TFormSetAutoProc*>(d);
      p->EdProc->setText("10");
      p->CBoxRInd->setCurrentIndex(2);
      p->ButSaveClick();
      return 1;
    });
    w->PMenuOptSetClick(0);
    EXPECT_EQ(w->ButProcOpt[0]->text(), "10%");
    // 123.45 x 1.10 = 135.795, rounded to whole roubles by the third entry of the rounding list,
    // gives 136.
    w->ButProcOptClick(0);
    EXPECT_EQ(w->EdOpt[0]->text(), "136.00");
    // Copies the purchase price into the EdCBut field, with no percent added.
    w->PMenuBuhCRunClick();
    EXPECT_EQ(w->EdCBut->text(), "123.45");
    w->EdName6->setText("  460123  ");
    w->EdOpt[3]->setText("4.567");
    ASSERT_TRUE(w->ButtonSaveClick());
    EXPECT_NEAR(RecPos().opt, 136, 1e-9);
    EXPECT_NEAR(RecPos().opt4, 4.57, 1e-9);
    EXPECT_EQ(RecPos().name6, "460123");
    EXPECT_NEAR(RecPos().cbut, 123.45, 1e-9);
  }
  {
    auto w = open<TFormNewPosFO>();
    w->EdSN[0]->setText("20");
    w->EdZC->setText("50");
    // On this card the prices are tied together by the markup. Leaving the purchase price
    // recomputes the retail price: 50 x 1.20 = 60.
    EXPECT_TRUE(w->LeaveField(w->EdZC));
    EXPECT_EQ(w->EdRC->text(), "60.00");
    w->EdRC->setText("70");
    // With a positive markup the purchase price leads, so a retail price typed by hand is put back
    // to 60.
    EXPECT_TRUE(w->LeaveField(w->EdRC));
    EXPECT_EQ(w->EdRC->text(), "60.00");
    w->EdSN[0]->setText("-20");
    w->EdRC->setText("60");
    // A negative markup turns the direction round: the retail price leads and the purchase price
    // is taken down from it, 60 x 0.80 = 48. The sign is stored with the markup, as the last check
    // of this block shows.
    EXPECT_TRUE(w->LeaveField(w->EdRC));
    EXPECT_EQ(w->EdZC->text(), "48.00");
    w->EdDSert->setText("31.02.24");
    EXPECT_FALSE(w->ButtonSaveClick());
    w->EdDSert->setText("05.05.24");
    ASSERT_TRUE(w->ButtonSaveClick());
    EXPECT_EQ(RecPos().dsert, *CardStrToDate("05.05.24"));
    EXPECT_EQ(RecPos().StNac[1], -20);
  }
}

TEST(GoodsCardSC, SizesCertificatesAndWhatPassesThrough) {
  CardEnv env;
  // The certificate chooser starts in a "Sert" folder of the store, so the test gives it a
  // temporary store before the card is opened.
  test::StoreFolder folder;
  setNamed(namedLists().SizeNames, 1, "S");
  setNamed(namedLists().SizeNames, 2, "M");
  setNamed(namedLists().SizeNames, 5, "XL");
  fillRecPos();
  RecPos().size_code = 5;
  // Set to true so that the false expected after accepting is a real change and not a default.
  RecPos().fbox = true;
  auto w = open<TFormNewPosSC>();
  // The list skips unnamed sizes, so a row is not a code: codes 1, 2 and 5 take rows 0, 1 and 2.
  // Accepting must turn row 2 back into code 5.
  EXPECT_EQ(w->CBoxSize->currentIndex(), 2);
  ScopedFileDialogRecorder files;
  // Answers are used in the order queued, one per click. The card keeps the file name without its
  // folder and joins further names with ";". The cancelled call adds nothing to the field but
  // still counts in the journal.
  files.rec.queueFile("/x/first.bmp");
  files.rec.queueFile("/y/second.bmp");
  files.rec.queueCancel();
  w->EdNameFS->setText("");
  w->ButOpenClick();
  w->ButOpenClick();
  w->ButOpenClick();  // cancelled
  EXPECT_EQ(w->EdNameFS->text(), "first.bmp;second.bmp");
  ASSERT_EQ(files.rec.journal.size(), 3);
  EXPECT_TRUE(files.rec.journal[0].start.endsWith("Sert"));
  EXPECT_EQ(files.rec.journal[0].kind, FileDialogKind::OpenFile);
  // Longer than the field's limit: 25 characters are typed and 20 are stored.
  w->EdName51->setText(QString(25, 'k'));
  w->EdName8->setText("S;M;XL");
  ASSERT_TRUE(w->ButtonSaveClick());
  const TRecPos& r = RecPos();
  EXPECT_EQ(r.size_code, 5);
  EXPECT_EQ(r.name_fs, "first.bmp;second.bmp");
  EXPECT_EQ(r.name51, QString(20, 'k'));
  EXPECT_EQ(r.name8, "S;M;XL");
  EXPECT_FALSE(r.fbox);
  // Dates, containers and the deposit price pass through.
  EXPECT_EQ(r.dat_r, kDatR);
  EXPECT_EQ(r.dat_real, *CardStrToDate("15.03.24"));
  EXPECT_EQ(r.Box3Sel, 3);
  EXPECT_EQ(r.cbut, 3);
}

TEST(GoodsCardST, BaseRulesOldValuesDatesAndSection) {
  CardEnv env;
  fillRecPos();
  // The tail mixes blanks and underscores. The card strips both for display, and accepting stores
  // "Молоко" with the usual 120 underscores.
  RecPos().name = "Молоко   __";
  auto w = open<TFormNewPosST07>();
  EXPECT_EQ(w->windowTitle(), "07 Характеристики товара");
  EXPECT_EQ(w->EdName->text(), "Молоко");
  EXPECT_EQ(w->ButProc1->text(), "25%");
  w->EdKol->setText("2*3+1");
  EXPECT_TRUE(w->LeaveField(w->EdKol));
  EXPECT_EQ(w->EdKol->text(), "7.00");
  // On this family an unreadable VAT rate or an empty price is not an error: the buffer keeps its
  // old value, 20 and 10 here. The first refusal below therefore comes from the impossible date.
  w->EdNDS->setText("abc");
  w->EdZC->setText("");
  w->MEdDat->setText("31.02.24");
  EXPECT_FALSE(w->ButtonSaveClick());
  EXPECT_TRUE(env.inputError());
  w->MEdDat->setText("10.10.24");
  // A readable number outside the range is refused, while letters in the same field just keep the
  // old section. So 999 stops the accept, and "x" lets it through with the section still 5.
  w->EdSek->setText("999");
  EXPECT_FALSE(w->ButtonSaveClick());
  w->EdSek->setText("x");
  w->EdName6->setText(" 123 ");
  ASSERT_TRUE(w->ButtonSaveClick());
  const TRecPos& r = RecPos();
  EXPECT_EQ(r.pnds, 20);
  EXPECT_EQ(r.z_c, 10);
  EXPECT_EQ(r.sek, 5);
  EXPECT_NEAR(r.KolSel, 7, 1e-9);
  EXPECT_EQ(r.name6, "123");
  // ST07 hides the note and the maker code; they pass through.
  EXPECT_EQ(r.name2, "прим");
  EXPECT_EQ(r.name5, "M-5");
  EXPECT_EQ(r.name, "Молоко" + QString(120, '_'));
}

TEST(GoodsCardST, St01StrictAndOldValueFields) {
  CardEnv env;
  fillRecPos();
  // A mark with no entry in the list: the card shows the first row, and accepting stores 0 in
  // place of 7.
  RecPos().art3 = 7;
  auto w = open<TFormNewPosST01>();
  EXPECT_EQ(w->ComBoxMark->currentIndex(), 0);
  EXPECT_EQ(w->MEdDatFix->text(), "15.03.24");
  // This field is strict and blocks the accept, unlike EdMP61 below, where the same letters keep
  // the old 6.
  w->EdMaxProc->setText("abc");
  EXPECT_FALSE(w->ButtonSaveClick());
  EXPECT_TRUE(env.inputError());
  EXPECT_EQ(env.boxes.rec.journal.last().text, "Ошибка ввода данных в поле «Максималиный % скидки»: ожидается число.");
  w->EdMaxProc->setText("15");
  w->EdMP61->setText("abc");
  // The date 01.01.00 counts as no date, so the packed date in the buffer stays as it was.
  w->MEdDatFix->setText("01.01.00");
  w->EdName51->setText(QString(30, 'z'));
  w->CBoxArt1->setChecked(true);
  // Copies the purchase price into the EdCBut field, so accepting stores 10 where the buffer held
  // 3.
  w->ButEqCBut->click();
  ASSERT_TRUE(w->ButtonSaveClick());
  const TRecPos& r = RecPos();
  EXPECT_EQ(r.StNac[2], 15);
  EXPECT_EQ(r.mip61, 6);
  EXPECT_EQ(r.dat_r, kDatR);
  EXPECT_EQ(r.art3, 0);
  EXPECT_TRUE(r.art1);
  EXPECT_EQ(r.name51, QString(20, 'z'));
  EXPECT_EQ(r.cbut, 10);
}

TEST(GoodsCardST, St03St05St06) {
  CardEnv env;
  fillRecPos();
  {
    // With DivDate on, the price date field is disabled, and the text put into it below is not
    // taken over: dt_pr stays 240101.
    globals().DivDate = true;
    auto w = open<TFormNewPosST03>();
    EXPECT_TRUE(w->CBoxActTov->isHidden());
    EXPECT_FALSE(w->MEdDatPr->isEnabled());
    // A decimal comma is read like a point. The fourteen price fields run over both arrays: index
    // 13 is the seventh of the second one, StNac2[7].
    w->EdDopCen[13]->setText("99,5");
    w->MEdDatPr->setText("02.02.24");
    ASSERT_TRUE(w->ButtonSaveClick());
    EXPECT_NEAR(RecPos().StNac2[7], 99.5, 1e-9);
    EXPECT_EQ(RecPos().dt_pr, 240101);
    w = open<TFormNewPosST03>();
    // The fields are read in order and the first unreadable one stops the accept, so the valid 44
    // in the next field doesn't reach StNac[4].
    w->EdDopCen[2]->setText("x");
    w->EdDopCen[3]->setText("44");
    EXPECT_FALSE(w->ButtonSaveClick());
    EXPECT_EQ(RecPos().StNac[4], 4);  // the later prices are left unchanged
    globals().DivDate = false;
  }
  {
    globals().CurKursG = 2.5;
    auto w = open<TFormNewPosST05>();
    EXPECT_EQ(w->LabInfo->text(), "Курс руб./гр. = 2.5000");
    w->EdDopCen08->setText("10.33");
    w->EdDopCen09->setText("1.2");
    // Computes both prices in two rounded steps: 10.33 x 2.5 = 25.825 gives 25.83, then 25.83 x
    // 1.2 = 30.996 gives 31.00. Starting the second step from the unrounded 25.825 would give
    // 30.99.
    ASSERT_TRUE(w->ButRunClick());
    EXPECT_EQ(w->EdZC->text(), "25.83");
    EXPECT_EQ(w->EdRC->text(), "31.00");
    w->CBoxR->setChecked(true);
    w->EdDopCen08->setText("10");
    ASSERT_TRUE(w->ButRunClick());
    EXPECT_EQ(w->EdRC->text(), "30.00");
    w->EdDopCen09->setText("x");
    // When a factor can't be read the run returns false and the earlier retail price stays in its
    // field.
    EXPECT_FALSE(w->ButRunClick());
    EXPECT_EQ(w->EdRC->text(), "30.00");
    w->EdDopCen09->setText("1.2");
    w->CBDopCen[0]->setCurrentIndex(2);
    ASSERT_TRUE(w->ButtonSaveClick());
    EXPECT_NEAR(RecPos().z_c, 25, 1e-9);
    EXPECT_NEAR(RecPos().p_c, 30, 1e-9);
    EXPECT_EQ(RecPos().StNac[4], 2);
    EXPECT_EQ(RecPos().StNac[5], -1);  // a stored kind 5 had no choice
  }
  {
    setNamed(namedLists().SizeNames, 1, "S");
    setNamed(namedLists().SizeNames, 2, "M");
    setNamed(namedLists().ColorNames, 3, "Красный");
    // A size with no name in the list: the card falls back to the first named one, and accepting
    // stores code 1. The colour goes the same way, from the buffer's 1 to 3, the one colour that
    // has a name.
    RecPos().size_code = 9;
    auto w = open<TFormNewPosST06>();
    // The right column's fields hold a short text whole at the window's first size.
    w->show();
    // The layout has to run before the widths below mean anything.
    QApplication::processEvents();
    for (QLineEdit* e : {w->EdCom, w->EdName3, w->EdName5, w->EdNDS})
      EXPECT_GE(e->width(), e->fontMetrics().horizontalAdvance(QStringLiteral("000000000000")));
    EXPECT_EQ(w->CBoxSize->currentText(), "S");
    EXPECT_TRUE(w->MEdDat->isHidden());
    ASSERT_TRUE(w->ButtonSaveClick());
    EXPECT_EQ(RecPos().size_code, 1);
    EXPECT_EQ(RecPos().color_code, 3);
  }
}

// The real card windows are what the choice rule shows.
TEST(GoodsCardWindows, TheRuleShowsTheCardsOnTheBuffer) {
  CardEnv env;
  // Connects the choice rule to the real windows, so this has to come before ShowGoodsCard.
  registerGoodsCardWindows();
  globals().UseDopNal = true;
  globals().UseOptCen = true;
  fillRecPos();
  QStringList titles;
  // Called once for each card the rule opens. Both switches are on, so one ShowGoodsCard call
  // brings up the tax card and then the extra price card. Returning the window's own result lets
  // the rule see whether it was accepted.
  SetCardDriver([&](QDialog* d) {
    titles << d->metaObject()->className() + QString(":") + d->windowTitle();
    if (auto* w = dynamic_cast<TFormNewPosDopNal*>(d)) {
      w->EdPNds->setText("9");
      w->ButtonSaveClick();
    } else if (auto* c = dynamic_cast<TFormNewPosDopCen*>(d)) {
      EXPECT_FALSE(c->EdKol->isEnabled());
      c->EdOpt[1]->setText("77");
      c->ButtonSaveClick();
    }
    return d->result();
  });
  EXPECT_EQ(ShowGoodsCard(false), 1);
  EXPECT_EQ(titles.size(), 2);
  // Both values are present at the end: the second card opened on the buffer the first had written
  // and passed its tax through.
  EXPECT_EQ(RecPos().ppnds, 9);
  EXPECT_EQ(RecPos().opt2, 77);
  globals().UseDopNal = globals().UseOptCen = false;
  globals().FlagUseVarCen = true;
  SetCardDriver([](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "02 Характеристики товара");
    return 2;
  });
  EXPECT_EQ(ShowGoodsCard(true), 2);
}

// The manufacturer code names a text file of "\QMF": found by the file
// chooser, or written in the text editor, which keeps it in that folder.
TEST(GoodsCardBase, TextFilesOfTheManufacturerCode) {
  CardEnv env;
  test::StoreFolder folder;
  fillRecPos();
  auto w = open<TFormNewPos>();
  ScopedFileDialogRecorder files;
  files.rec.queueFile(folder.tmp.path() + "/base/QMF/storage.txt");
  w->MenuFindFileClick();
  EXPECT_EQ(w->EdName5->text(), "storage.txt");
  ASSERT_EQ(files.rec.journal.size(), 1);
  const QString asked = files.rec.journal[0].start;
  EXPECT_TRUE(files.rec.journal[0].filter.contains("*.txt"));
  EXPECT_TRUE(QDir(asked).exists());
  EXPECT_TRUE(asked.endsWith("QMF"));
  w->MenuFindFileClick();  // refused: the name stays
  EXPECT_EQ(w->EdName5->text(), "storage.txt");
  QString editorFolder;
  // Replaces the real editor, which would run modally and block the test. CardEnv doesn't clear
  // this hook, and the lambda captures a local, so the test has to reset it at the end.
  SetTextEditorOpener([&](QWidget*, const QString& dir) { editorFolder = dir; });
  w->MenuCreateFileClick();
  EXPECT_EQ(editorFolder, asked);
  SetTextEditorOpener({});
}

// The three-percent dialog: each field read on its own.
TEST(GoodsCardBase, ThreePercentDialogKeepsOnlyAnUnreadableOne) {
  CardEnv env;
  SetSetAutoProcDriver([](QDialog* d) {
    auto* p = static_cast<TFormSetAutoProc3*>(d);
    p->EdProc2->setText("5");
    p->EdProc3->setText("abc");
    p->EdProc4->setText("7.255");
    p->ButSaveClick();
    return 1;
  });
  double a = 1, b = 2, c = 3;
  // The three values go in as the current percents and come back changed in place. The unreadable
  // one keeps its 2, and 7.255 is rounded to 7.26.
  ShowSetAutoProc3(a, b, c, nullptr);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 2);
  EXPECT_NEAR(c, 7.26, 1e-9);
}

// The keys the card sees first: the decimal key, F11, Enter, Ctrl+Enter, Esc.
TEST(GoodsCardBase, KeysOfTheCard) {
  CardEnv env;
  // Set before opening. The point typed below is then entered as a comma, and computed prices are
  // written with a comma too.
  globals().DecimalSeparator = QLatin1Char(',');
  fillRecPos();
  auto w = open<TFormNewPos>();
  w->show();
  // QApplication::focusWidget() and focus changes need an active window, and offscreen nothing
  // else activates it.
  QApplication::setActiveWindow(w.get());
  w->EdZC->setFocus();
  w->EdZC->clear();
  QTest::keyClicks(w->EdZC, "12.5");
  EXPECT_EQ(w->EdZC->text(), "12,5");
  w->EdRC->setFocus();
  QTest::keyClick(w->EdRC, Qt::Key_F11);
  EXPECT_EQ(w->EdRC->text(), "15,63");  // 12.5 x 1.25 = 15.625
  QTest::keyClick(w->EdRC, Qt::Key_Return);
  EXPECT_FALSE(w->isHidden());
  // Leaving a number field with letters brings the focus back to it.
  w->EdNDS->setFocus();
  w->EdNDS->setText("abc");
  w->EdName7->setFocus();
  // The focus is returned by a posted event, not inside the focus change itself, so the queue must
  // run before the check.
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), w->EdNDS);
  // The letters have to go first: with an unreadable VAT rate Ctrl+Enter would be refused and the
  // card would stay open.
  w->EdNDS->setText("20");
  QTest::keyClick(w->EdName, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_TRUE(w->isHidden());
  EXPECT_EQ(w->result(), 1);
  EXPECT_NEAR(RecPos().p_c, 15.63, 1e-9);
  auto c = open<TFormNewPosST02>();
  c->show();
  QTest::keyClick(c->EdName, Qt::Key_Escape);
  EXPECT_TRUE(c->isHidden());
  EXPECT_EQ(c->result(), 2);
}

// The show entries run the card modally and free it when it closes.
TEST(GoodsCardWindows, ModalShowingAcceptsAndFreesTheCard) {
  CardEnv env;
  fillRecPos();
  QPointer<QDialog> seen;
  // Queued before the modal call, because ShowNewPosST06NoKol doesn't return until the card
  // closes; the timer fires inside its event loop.
  QTimer::singleShot(0, [&] {
    seen = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(seen);
    auto* card = dynamic_cast<TFormNewPosST06*>(seen.data());
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->EdKol->isEnabled());
    card->ButtonSaveClick();
  });
  EXPECT_EQ(ShowNewPosST06NoKol(), 1);
  // Deferred deletion normally waits for control to return to an event loop. There is none here,
  // so the events are sent by hand; the QPointer then turns null if the card was really freed.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(seen.isNull());
  // Closing an untouched card raises no question and yields 2, the same result as leaving without
  // saving.
  QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
  EXPECT_EQ(ShowNewPos(), 2);
}

// The small text editor of the cards writes a plain file name of its folder,
// in Windows-1251 with CR LF, and refuses a name with a folder in it.
TEST(GoodsCardBase, TheSmallTextEditorWritesIntoItsFolder) {
  CardEnv env;
  QTemporaryDir dir;
  // Queued first, since OpenTextEditor blocks until the editor is closed; the lambda ends that by
  // calling reject().
  QTimer::singleShot(0, [] {
    QWidget* ed = QApplication::activeModalWidget();
    ASSERT_TRUE(ed);
    EXPECT_EQ(ed->windowTitle(), "Редактор текстов");
    auto* name = ed->findChild<QLineEdit*>();
    auto* text = ed->findChild<QPlainTextEdit*>();
    QPushButton* save = nullptr;
    for (auto* b : ed->findChildren<QPushButton*>())
      if (b->text() == "Сохранить") save = b;
    ASSERT_TRUE(name && text && save);
    // This save must write nothing and raise one box. The next save is accepted silently, so the
    // journal holds exactly one entry at the end.
    name->setText("../escape");
    text->setPlainText("Хранить\nпри 4 °C");
    save->click();
    name->setText("keep");
    save->click();
    static_cast<QDialog*>(ed)->reject();
  });
  OpenTextEditor(nullptr, dir.path());
  EXPECT_FALSE(QFile::exists(dir.path() + "/../escape.txt"));
  EXPECT_EQ(env.boxes.rec.journal.size(), 1);
  const QByteArray b = test::readFile(dir.path() + "/keep.txt");
  // Nine bytes cover the first line: seven Cyrillic letters at one byte each in Windows-1251, then
  // CR LF. UTF-8 would need fourteen bytes for the letters alone. The file also got its .txt
  // ending from the editor, as the typed name was "keep".
  EXPECT_EQ(b.left(9), QByteArray("\xD5\xF0\xE0\xED\xE8\xF2\xFC\r\n", 9));
}

// A card without a name is refused on every card, naming the field; the
// padding "_" and blanks of a new card's name are no name.
TEST(GoodsCardBase, ACardWithoutANameIsRefused) {
  CardEnv env;
  const QString want = "Не заполнено поле «Наименование»: введите наименование товара.";
  // One card from each of three families; release() moves ownership into the common QDialog
  // pointer.
  const std::function<std::unique_ptr<QDialog>()> cards[] = {
      [] { return std::unique_ptr<QDialog>(open<TFormNewPos>().release()); },
      [] { return std::unique_ptr<QDialog>(open<TFormNewPosSC>().release()); },
      [] { return std::unique_ptr<QDialog>(open<TFormNewPosST02>().release()); },
  };
  for (const QString& name : {QString(), QString(" "), QString(120, '_'), " " + QString(120, '_')}) {
    for (const auto& make : cards) {
      fillRecPos();
      std::unique_ptr<QDialog> w = make();
      w->show();
      QLineEdit* nameField = nullptr;
      QPushButton* save = nullptr;
      // The families keep the name field and the button in their own classes, so each is tried by
      // a cast. The comma expression sets both pointers together.
      if (auto* c = dynamic_cast<TFormNewPos*>(w.get())) nameField = c->EdName, save = c->ButtonSave;
      if (auto* c = dynamic_cast<TFormNewPosSC*>(w.get())) nameField = c->EdName, save = c->ButtonSave;
      if (auto* c = dynamic_cast<TFormNewPosST*>(w.get())) nameField = c->EdName, save = c->ButtonSave;
      ASSERT_TRUE(nameField && save);
      nameField->setText(name);
      env.boxes.rec.clear();
      // Clicks the real button rather than calling the handler, so the link between the two is
      // tested as well.
      save->click();
      ASSERT_EQ(env.boxes.rec.journal.size(), 1) << w->metaObject()->className();
      EXPECT_EQ(env.boxes.rec.journal[0].text, want);
      EXPECT_EQ(env.boxes.rec.journal[0].caption, "Внимание !");
      EXPECT_NE(w->result(), 1);
      EXPECT_FALSE(w->isHidden());
      EXPECT_EQ(w->focusWidget(), nameField);
      // The refusal comes before the buffer is written: the old name is still there, not the blank
      // one.
      EXPECT_EQ(RecPos().name, "Молоко" + QString(120, '_'));
    }
  }
}

// Esc and the close box ask before they throw typed values away; a card
// left as it was, "Сохранить" and "Не сохранять" close without a question.
TEST(GoodsCardBase, EscapeAsksBeforeTheTypedValuesAreLost) {
  CardEnv env;
  const QString question = "Выйти без сохранения изменений ?";
  fillRecPos();
  {
    auto w = open<TFormNewPos>();
    w->show();
    QTest::keyClick(w->EdName, Qt::Key_Escape);  // nothing typed: no question
    EXPECT_TRUE(env.boxes.rec.journal.isEmpty());
    EXPECT_TRUE(w->isHidden());
    EXPECT_EQ(w->result(), 2);
  }
  struct Change {
    const char* what;
    std::function<void(TFormNewPos&)> make;
  };
  // Two text fields and a check box, so that the comparison with the opened state isn't limited to
  // edit fields.
  const Change changes[] = {
      {"name", [](TFormNewPos& w) { w.EdName->setText("Кефир"); }},
      {"quantity", [](TFormNewPos& w) { w.EdKol->setText("7"); }},
      {"check box", [](TFormNewPos& w) { w.CBBox->setChecked(!w.CBBox->isChecked()); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    auto w = open<TFormNewPos>();
    w->show();
    c.make(*w);
    env.boxes.rec.clear();
    // The answer must be waiting before the key is pressed, as the question is answered at once
    // inside the key event.
    env.boxes.rec.queueAnswer(MsgResult::No);
    QTest::keyClick(w->EdCom, Qt::Key_Escape);
    ASSERT_EQ(env.boxes.rec.journal.size(), 1);
    EXPECT_EQ(env.boxes.rec.journal[0].text, question);
    EXPECT_EQ(env.boxes.rec.journal[0].caption, "Вопрос");
    // No is the default button, so pressing Enter by reflex keeps what was typed.
    EXPECT_EQ(env.boxes.rec.journal[0].defaultButton, MsgResult::No);
    EXPECT_FALSE(w->isHidden());  // No: the card and what was typed stay
    env.boxes.rec.queueAnswer(MsgResult::No);
    // close() returns false when the card refuses the close event, so the window remains.
    EXPECT_FALSE(w->close());  // the close box asks as well
    EXPECT_FALSE(w->isHidden());
    env.boxes.rec.queueAnswer(MsgResult::Yes);
    QTest::keyClick(w->EdCom, Qt::Key_Escape);
    EXPECT_TRUE(w->isHidden());
    EXPECT_EQ(w->result(), 2);
    // One question for each attempt: Esc, the close box, and Esc again.
    EXPECT_EQ(env.boxes.rec.journal.size(), 3);
  }
  // Typed and saved, or typed and "Не сохранять": nothing asked.
  auto saved = open<TFormNewPos>();
  saved->show();
  saved->EdName->setText("Кефир");
  env.boxes.rec.clear();
  saved->ButtonSave->click();
  EXPECT_EQ(saved->result(), 1);
  auto dropped = open<TFormNewPos>();
  dropped->show();
  dropped->EdName->setText("Ряженка");
  dropped->ButtonNotSave->click();
  EXPECT_EQ(dropped->result(), 2);
  EXPECT_TRUE(env.boxes.rec.journal.isEmpty());
  // The second card opened on the saved "Кефир" and its "Ряженка" was dropped, so the buffer shows
  // the first card's name.
  EXPECT_EQ(RecPos().name, "Кефир" + QString(120, '_'));
}

// Keys typed on at once after a refused price, while its box is pending
// or up, are neither lost nor typed into the next field: the box says why
// once, and they follow the text of the refused field.
TEST(GoodsCardBase, KeysTypedWhileAPriceIsRefusedAreKeptInItsField) {
  CardEnv env;
  fillRecPos();
  auto w = open<TFormNewPos>();
  w->show();
  QApplication::setActiveWindow(w.get());
  w->EdZC->setFocus();
  w->EdZC->clear();
  QTest::keyClicks(w->EdZC, QStringLiteral("12x5"));
  env.boxes.rec.clear();
  // Tab moves the focus at once, while the refusal is still waiting in the event queue. That gap
  // is where the following keys could end up in the wrong field.
  QTest::keyClick(w->EdZC, Qt::Key_Tab);
  QWidget* next = QApplication::focusWidget();
  ASSERT_NE(next, w->EdZC);
  auto* nextEdit = qobject_cast<QLineEdit*>(next);
  const QString nextBefore = nextEdit ? nextEdit->text() : QString();
  QTest::keyClicks(next, QStringLiteral("7z"));
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  ASSERT_EQ(env.boxes.rec.journal.size(), 1);
  EXPECT_EQ(env.boxes.rec.journal[0].text, "Ошибка ввода данных в поле «Закупочная цена»: ожидается число.");
  EXPECT_EQ(QApplication::focusWidget(), w->EdZC);
  // The 12x5 typed first is followed by the 7z that was sent to the neighbouring field, which must
  // keep its own text.
  EXPECT_EQ(w->EdZC->text(), QStringLiteral("12x57z"));
  if (nextEdit) { EXPECT_EQ(nextEdit->text(), nextBefore); }
  // Once the box is gone, keys go where the cursor stands again.
  QTest::keyClick(w->EdZC, Qt::Key_Delete);
  EXPECT_EQ(w->EdZC->text(), QStringLiteral("1257z"));
}

// A letter typed into the quantity is not let through without a word: the
// field says what it expects and keeps the focus and the text.
TEST(GoodsCardBase, ALetterInTheQuantityIsToldAndKept) {
  CardEnv env;
  fillRecPos();
  auto w = open<TFormNewPos>();
  w->show();
  QApplication::setActiveWindow(w.get());
  struct Case {
    QLineEdit* field;
    const char* typed;
    QString text;
  };
  const Case cases[] = {
      {w->EdKol, "2a", "Ошибка ввода данных в поле «Количество»: ожидается число."},
      {w->EdPrv, "x", "Ошибка ввода данных в поле «Приоритет»: ожидается целое число."},
      {w->EdZC, "12x5", "Ошибка ввода данных в поле «Закупочная цена»: ожидается число."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    c.field->setFocus();
    c.field->clear();
    // Real key presses, not setText, to show that the field lets letters in and reports them on
    // leaving, with no filter dropping them silently.
    QTest::keyClicks(c.field, QString::fromUtf8(c.typed));
    EXPECT_EQ(c.field->text(), QString::fromUtf8(c.typed));
    env.boxes.rec.clear();
    w->EdCom->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(env.boxes.rec.journal.size(), 1);
    EXPECT_EQ(env.boxes.rec.journal[0].text, c.text);
    EXPECT_EQ(QApplication::focusWidget(), c.field);
    EXPECT_EQ(c.field->text(), QString::fromUtf8(c.typed));
    // Back in the field nothing is selected: the next key mends the value
    // at its letter instead of replacing what was typed.
    QCoreApplication::processEvents();
    EXPECT_FALSE(c.field->hasSelectedText());
    // The position expected for the cursor is that of the first letter: 1 in "2a", 0 in "x", 2 in
    // "12x5".
    const int letter = int(QString::fromUtf8(c.typed).indexOf(QRegularExpression(QStringLiteral("\\p{L}"))));
    EXPECT_EQ(c.field->cursorPosition(), letter);
    // Leaves a readable value behind; otherwise moving on to the next case's field would raise
    // another refusal.
    c.field->setText("2");
  }
  // An expression is still worked out without a message.
  w->EdKol->setFocus();
  w->EdKol->setText("2*12");
  env.boxes.rec.clear();
  w->EdCom->setFocus();
  QCoreApplication::processEvents();
  EXPECT_TRUE(env.boxes.rec.journal.isEmpty());
  // value_or(0) turns an unreadable text into a failed comparison instead of a dereference of an
  // empty result.
  EXPECT_NEAR(CardNumber(w->EdKol->text()).value_or(0), 24, 1e-9);
}
