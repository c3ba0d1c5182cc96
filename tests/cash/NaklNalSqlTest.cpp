// The cash-mode invoice in SQL mode on the embedded engine: the payment as
// BALANS rows, the month's turnover from the database, the counters of the
// organisations and the designer discount settings.
#include <gtest/gtest.h>

#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "common/StGCollect.h"
#include "support/DocSqlFixture.h"
#include "docs/NaklTestData.h"
#include "docs/cash/Bonus.h"
#include "docs/cash/DesignSale.h"
#include "docs/cash/NaklNal.h"
#include "docs/cash/NomSF.h"
#include "docs/cash/PlatDial.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "platform/sys/Clock.h"

namespace lmw::test {
namespace {

// Saves and accepts an invoice on the embedded database, pays it through a replaced payment dialog
// and reads the resulting rows back with plain SQL. The accounts set in SetUp, 100 for the cash
// desk, 3 for fines and 4 for commission, are the ones those rows must carry. The other two tests
// call the number counters and the discount settings directly, without an invoice.
class NaklNalSql : public DocSqlFixture {
 protected:
  void SetUp() override {
    DocSqlFixture::SetUp();
    Globals& g = globals();
    g.ControlKol = true;
    g.CurOperCode = 3;
    g.DefShMoney = 100;
    g.KodFine = 3;
    g.KodFee = 4;
    g.WorkDay = 15, g.WorkMonth = 3, g.WorkYear = 2024;
  }
  void TearDown() override {
    // The hooks are global and one lambda below refers to a local variable, so they must not
    // outlive the test.
    platDialHooks() = {};
    DocSqlFixture::TearDown();
  }
  Baz goods(double code, double kol, double price) {
    const Baz b = addGoods({.code = code, .name = {}, .price = price, .zc = price / 2, .ps = 1002}, 0, kol);
    dm->DisConnectDB();
    return b;
  }
  int count(int code) const { return shownCount(code); }
};

TEST_F(NaklNalSql, TheDollarButtonWritesTheThreeBalansRows) {
  const Baz a = goods(501, 10, 40), b = goods(502, 10, 15);
  TNaklNal nk(QStringLiteral("FormNaklNal"));
  nk.zn = newInvoiceHeader(5);
  nk.zn.setKod(1005);
  for (auto [g, kol] : {std::pair{a, 2.0}, std::pair{b, 2.0}})
    nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create01(g, kol, g.p_c(), 0, 0, 0, QString())));
  nk.SaveClick();
  nk.WorkClick();
  ASSERT_TRUE(nk.zn.f1());
  // Two at 40 and two at 15 make 110. The returned 100 is the sum paid, which leaves 10 open.
  platDialHooks().plus = [](TPlatDialPlusArgs& a) {
    EXPECT_DOUBLE_EQ(a.SumDoc, 110);
    a.Fine = 5, a.Fee = 2, a.Money = 100, a.Dat = a.Dat, a.T1 = 1, a.T2 = 3;
    return 100.0;
  };
  nk.SButPlataClick();
  EXPECT_EQ(count(28), 1);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BALANS"), "3");
  EXPECT_EQ(scalar("SELECT CAST(BALANS_SUM AS INTEGER) || '|' || BALANS_KODI || '|' || BALANS_KODP || '|' || "
                   "BALANS_DOCKOD || '|' || BALANS_DNOM FROM BALANS WHERE BALANS_DOCKOD = 2"),
            "100|1005|100|2|5");
  EXPECT_EQ(scalar("SELECT CAST(BALANS_SUM AS INTEGER) || '|' || BALANS_KODI || '|' || BALANS_KODP FROM BALANS "
                   "WHERE BALANS_KODI = 3"),
            "5|3|100");
  EXPECT_EQ(scalar("SELECT CAST(BALANS_SUM AS INTEGER) || '|' || BALANS_KODP FROM BALANS WHERE BALANS_KODP = 4"),
            "2|4");
  // What is paid now is read from the database: the rest of 10 opens the dialog again.
  double rest = -1;
  // SumDoc 110 less SumFind 100 gives 10, so the fine and the commission do not count as paid. The
  // start value -1 would show that the dialog never opened, and the returned 0 writes no row.
  platDialHooks().plus = [&rest](TPlatDialPlusArgs& a) {
    rest = a.SumDoc - a.SumFind;
    return 0.0;
  };
  nk.SButPlataClick();
  EXPECT_DOUBLE_EQ(rest, 10);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BALANS"), "3");
  EXPECT_DOUBLE_EQ(GetOborot(nk), 110);
}

TEST_F(NaklNalSql, CountersOfTheOrganisationsComeFromTheirSequences) {
  // Taking a number raises the last one by one and returns the result; getting it only reads.
  EXPECT_EQ(GetLastNomSF(0), 1);
  EXPECT_EQ(TakeNomSF(0), 2);
  SetLastNomSF(1, 150);
  EXPECT_EQ(TakeNomSF(1), 151);
}

TEST_F(NaklNalSql, DesignerSettingsKeepTheOldValueForATextThatIsNoNumber) {
  dm->UpdateInfoValFloat(2023, "ProcSale", 2.5);
  dm->UpdateInfoVal(2023, "Code", 7);
  dm->DisConnectDB();
  const TDesignSale d = LoadDesignSale();
  EXPECT_DOUBLE_EQ(d.ProcSale, 2.5);
  // The comma is read as a decimal sign, so "1,5" becomes 1.5. The empty text is no number, and
  // Code keeps the 7 held in d.
  EXPECT_TRUE(SaveDesignSale(d, "3", "1,5", ""));
  const TDesignSale e = LoadDesignSale();
  EXPECT_DOUBLE_EQ(e.ProcSale, 3);
  EXPECT_DOUBLE_EQ(e.ProcBonus, 1.5);
  EXPECT_EQ(e.Code, 7);
}

}  // namespace
}  // namespace lmw::test
