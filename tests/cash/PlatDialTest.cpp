// The payment confirmation dialogs: the proposed fine, the commission, the
// currency buttons, the closing that refuses what does not read, and the
// defaults a cancelled dialog gives.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "base/Globals.h"
#include "common/CodeSets.h"
#include "docs/cash/PlatDial.h"
#include "docs/money/MoneySettle.h"
#include "docs/cash/ui/CashWindows.h"
#include "model/clients/KlientLookup.h"
#include "shell/WindowRegistry.h"
#include "store/NamedLists.h"

namespace lmw::test {
namespace {

// Stands in for the client store: it gives any account code a caption, such as "Счет 100" for 100,
// and reports -1 as the group of each code, so the dialogs can be filled without client files.
class Names : public KlientSource {
 public:
  QString NameKS(int32_t code) const override { return QStringLiteral("Счет %1").arg(code); }
  int32_t GrupKl(int32_t) const override { return -1; }
};

class PlatDial : public ::testing::Test {
 protected:
  ScopedGlobals keep;
  Names names;
  void SetUp() override {
    // The source is kept by address and points at a member of this fixture, so TearDown has to
    // clear it before the fixture object goes away.
    setKlientSource(&names);
    globals().DefShMoney = 100;
    globals().ProcFine = 100;  // 0.1 % a day
    // A percentage of the sum being paid: 800 gives a commission of 15.20, and 100 gives 1.90.
    globals().ProcFee = 1.9;
    // Both type boxes of the plus dialog offer these two entries. Their item data is the code, 1
    // or 2, not the position, which is why the tests read currentData() as well as currentIndex().
    TGrupNameList& acts = namedLists().ActNames;
    acts = {};
    acts[0].setKod(1), acts[0].setNom(1), acts[0].setName(QStringLiteral("наличные"));
    acts[1].setKod(2), acts[1].setNom(2), acts[1].setName(QStringLiteral("безнал"));
  }
  void TearDown() override {
    setKlientSource(nullptr);
    namedLists().ActNames = {};
  }
};

TEST_F(PlatDial, FineIsTheRestTimesDaysAtTheDailyRate) {
  struct Case {
    int days;
    double sum, paid, fine;
  } cases[] = {{10, 1000, 200, 8.0}, {0, 1000, 200, 0}, {-3, 1000, 200, 0}, {1, 500, 0, 0.5}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(PlatDialFine(c.days, c.sum, c.paid), c.fine) << c.days;
  // Sums are padded on the left to five characters, so the expected texts below a ten carry a
  // leading space, while "92.50" and "9250.00" do not.
  EXPECT_EQ(PlatDialSumText(0), " 0.00");
}

TEST_F(PlatDial, CurrencyButtonsComputeTheThirdField) {
  QString v = "x";
  // Each button derives one field from the other two: But01 divides roubles by the rate, But03
  // multiplies dollars by the rate (100 * 92.5 = 9250), and But02 divides roubles by dollars to
  // get the rate (9250 / 100 = 92.50). But01 must catch the zero rate before dividing, and still
  // reports success.
  EXPECT_TRUE(PlatDialBut01("9250", "0", v));
  EXPECT_EQ(v, " 0.00");  // a zero rate gives no dollars
  EXPECT_TRUE(PlatDialBut03("100", "92.5", v));
  EXPECT_EQ(v, "9250.00");
  EXPECT_TRUE(PlatDialBut02("9250", "100", v));
  EXPECT_EQ(v, "92.50");
  // When an operand is not a number the function returns false and leaves the output alone, so the
  // field on the form keeps what it showed.
  v = "keep";
  EXPECT_FALSE(PlatDialBut03("сто", "92.5", v));
  EXPECT_EQ(v, "keep");
}

TEST_F(PlatDial, ClosingRefusesBlankDateNoAccountAndBadNumbers) {
  TPlatDialFields f;
  // A set of fields that does read. It is asserted first, so that each refusal below can only come
  // from the one field that was spoilt.
  f.Plata = "100", f.Fine = "0", f.Dat = "15.03.24", f.DopPlata = "0", f.Money = 100;
  TPlatDialValues v;
  ASSERT_TRUE(PlatDialRead(f, v));
  EXPECT_EQ(toQDate(v.Dat), QDate(2024, 3, 15));
  // The four refusals: a date mask with no digits, no chosen account (-1), a letter o inside a
  // number, and a type of 256, one more than a byte can hold. HasTypes is switched on together
  // with T1 in the last one, so that the type counts.
  for (auto spoil : std::vector<std::function<void(TPlatDialFields&)>>{
           [](TPlatDialFields& x) { x.Dat = "  .  .  "; }, [](TPlatDialFields& x) { x.Money = -1; },
           [](TPlatDialFields& x) { x.Plata = "1o0"; },
           [](TPlatDialFields& x) { x.HasTypes = true, x.T1 = 256; }}) {
    // Each case starts again from the good fields; spoiling the same object repeatedly would let
    // an earlier error hide a later one.
    TPlatDialFields bad = f;
    spoil(bad);
    EXPECT_FALSE(PlatDialRead(bad, v));
  }
}

TEST_F(PlatDial, PlusDialogOpensWithItsValuesAndGivesThemBackOnOk) {
  TFormPlatDialPlus w;
  // The dialog lives on the stack, so Qt must not delete it when it closes; its result is also
  // read after the closing.
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  TPlatDialPlusArgs a;
  // The proposed payment is the unpaid rest, 1000 - 200 = 800, and the proposed fine is 800 * 10
  // days * 0.1 % = 8.
  a.Days = 10, a.SumDoc = 1000, a.SumFind = 200, a.Dat = fromQDate(QDate(2024, 3, 15)), a.T1 = 0, a.T2 = 2;
  a.Plan = true;
  w.Open(a);
  EXPECT_EQ(w.windowTitle(), "Планирование оплаты");
  EXPECT_EQ(w.MEDat->text(), "15.03.24");  // the date style of every other window
  EXPECT_EQ(w.EdPlata->text(), "800.00");
  EXPECT_EQ(w.EdFine->text(), " 8.00");
  EXPECT_EQ(w.ComBoxT1->currentIndex(), 0);  // code 0 is no type: the first is chosen
  EXPECT_EQ(w.ComBoxT2->currentData().toInt(), 2);
  // The arguments name no account, so the box opens on DefShMoney.
  EXPECT_EQ(w.ComBoxMoney->currentData().toInt(), 100);
  w.SBProc->click();
  EXPECT_EQ(w.EdFee->text(), "15.20");
  w.show();
  w.BSave->click();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  // Result does two things: it returns the sum paid and writes the remaining fields back into the
  // arguments. T1 went in as 0 and comes back as 1, the code of the entry the box had fallen back
  // to.
  const double paid = w.Result(a);
  EXPECT_DOUBLE_EQ(paid, 800);
  EXPECT_DOUBLE_EQ(a.Fine, 8);
  EXPECT_NEAR(a.Fee, 15.2, 1e-9);
  EXPECT_EQ(a.Money, 100);
  EXPECT_EQ(a.T1, 1);
}

TEST_F(PlatDial, AnUnlistedDefaultAccountMustBeChosenAndTheBlankDateKeepsItOpen) {
  globals().DefShMoney = 150;  // outside 0..100 and 500..699
  TFormPlatDialPlus w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  TPlatDialPlusArgs a;
  // The date passed in is a real one, so what the closing has to refuse here is the missing
  // account.
  a.SumDoc = 10, a.Dat = fromQDate(QDate(2024, 3, 15));
  w.Open(a);
  // The default account is not added to the list when it lies outside the ranges, so nothing is
  // selected and there is no code to read.
  EXPECT_EQ(w.ComBoxMoney->count(), 0);
  EXPECT_EQ(w.ComBoxMoney->currentIndex(), -1);
  w.show();
  w.BSave->click();
  EXPECT_TRUE(w.isVisible());
  w.close();
  EXPECT_TRUE(w.isVisible());  // the close button is refused as well
}

TEST_F(PlatDial, TheTerminalAccountFillsCommissionAndAdditionalSum) {
  // The accounts offered are given as codes, each followed by a semicolon. One of them is made the
  // terminal account through CodeTerm.
  globals().MoneyKSList = "2;5;";
  globals().CodeTerm = 5;
  TFormPlatDialPlus w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  TPlatDialPlusArgs a;
  a.SumDoc = 100, a.Dat = fromQDate(QDate(2024, 3, 15));
  w.Open(a);
  const int term = w.ComBoxMoney->findData(5);
  ASSERT_GE(term, 0);
  // Moving to the terminal account triggers the filling: the commission becomes 1.9 % of 100, and
  // the additional sum becomes the whole payment.
  w.ComBoxMoney->setCurrentIndex(term);
  EXPECT_EQ(w.EdFee->text(), " 1.90");
  EXPECT_EQ(w.EdDopPlata->text(), "100.00");
}

TEST_F(PlatDial, CancelledGivesTheDefaultsAndNoSum) {
  TFormPlatDialVal w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  TPlatDialValArgs a;
  a.SumDoc = 50, a.Dat = fromQDate(QDate(2024, 3, 15)), a.Prim = "x", a.DopPlata = 7;
  w.Open(a);
  // isHidden() is used because the window has not been shown yet; isVisible() would be false for
  // any field at this point.
  EXPECT_TRUE(w.EdFine->isHidden());
  w.show();
  w.reject();
  // After a cancel the arguments are overwritten, not left as they were: the date, the note "x"
  // and the additional sum 7 are all replaced, and the account becomes DefShMoney. The caller
  // recognises the cancel by the returned 0.
  EXPECT_DOUBLE_EQ(w.Result(a), 0);
  EXPECT_EQ(a.Dat, kDateTime2000);
  EXPECT_EQ(a.Money, 100);
  EXPECT_DOUBLE_EQ(a.DopPlata, 0);
  EXPECT_TRUE(a.Prim.isEmpty());
}

// The settlements journal and the receipt pay through the cash dialogs once
// their windows are registered: what they pass in and read back.
TEST_F(PlatDial, DocumentPaymentsGoThroughThePlusOrTheCurrencyDialog) {
  shell::WindowRegistry reg;
  // Registering the windows also installs the hook by which documents ask for a payment.
  registerCashWindows(reg);
  ASSERT_TRUE(static_cast<bool>(money::payDialogHook()));
  TPlatDialPlusArgs seenPlus;
  TPlatDialValArgs seenVal;
  // The hooks take the place of the real dialogs, so no window opens. The arguments are copied
  // before they are changed, to keep what the document passed in apart from what the dialog gave
  // back.
  platDialHooks().plus = [&](TPlatDialPlusArgs& a) {
    seenPlus = a;
    a.Fine = 3, a.Dat = fromQDate(QDate(2024, 3, 20)), a.Money = 7, a.DopPlata = 2, a.Prim = "часть";
    a.T1 = 4, a.T2 = 5;
    return 40.0;
  };
  platDialHooks().val = [&](TPlatDialValArgs& a) {
    seenVal = a;
    a.Money = 8, a.DopPlata = 120;
    return 0.0;  // closed without OK
  };
  money::PayDialog d;
  // On the way in codeB becomes T1 and fineKind becomes T2; on the way out T1 and T2 return to the
  // same two fields, and DopPlata arrives in sumB.
  d.docSum = 100, d.paid = 25, d.codeB = 2, d.fineKind = 3, d.account = 100;
  d.date = fromQDate(QDate(2024, 3, 15));
  EXPECT_TRUE(money::payDialogHook()(d));
  EXPECT_DOUBLE_EQ(seenPlus.SumDoc, 100);
  EXPECT_DOUBLE_EQ(seenPlus.SumFind, 25);
  EXPECT_EQ(seenPlus.T1, 2);
  EXPECT_EQ(seenPlus.T2, 3);
  EXPECT_FALSE(seenPlus.Plan);
  EXPECT_DOUBLE_EQ(d.sum, 40);
  EXPECT_DOUBLE_EQ(d.fine, 3);
  EXPECT_DOUBLE_EQ(d.sumB, 2);
  EXPECT_EQ(d.account, 7);
  EXPECT_EQ(d.codeB, 4);
  EXPECT_EQ(d.fineKind, 5);
  EXPECT_EQ(d.note, QStringLiteral("часть"));
  EXPECT_EQ(toQDate(d.date), QDate(2024, 3, 20));

  // With this flag the same hook goes to the currency dialog instead of the plus dialog.
  globals().FlagUseVal2 = true;
  money::PayDialog v;
  v.docSum = 60, v.paid = 0, v.codeB = 1, v.fineKind = 3;
  EXPECT_FALSE(money::payDialogHook()(v));  // no sum: nothing to store
  EXPECT_DOUBLE_EQ(seenVal.SumDoc, 60);
  EXPECT_DOUBLE_EQ(v.sum, 0);
  EXPECT_EQ(v.codeB, 1);  // the proposed type stays with the currency dialog
  // The lambdas hold references to locals of this test and the hooks are global, so they have to
  // be cleared before the test returns.
  platDialHooks() = {};
  money::payDialogHook() = nullptr;
}

}  // namespace
}  // namespace lmw::test
