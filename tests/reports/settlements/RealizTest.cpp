// The agents' reports against the oracle of tests/reports/fixture/debts.py
// and their cases.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "reports/settlements/BuyerFixture.h"
#include "reports/settlements/SettlementRows.h"
#include "reports/settlements/debts/Realiz.h"
#include "reports/stock/StockTestSupport.h"

namespace lmw {
namespace {

using reports::TRealiz;
using reports::TRealizDay;

using test::realizRows;

class Realiz : public ::testing::Test {
 protected:
  test::BuyerFiles f;
};

TEST_F(Realiz, TheRowsAreTheOraclesOnes) {
  struct Case {
    int m1, m2;
    int32_t kl;
    bool dolg, real, r31;
  };
  for (const Case& k : {Case{2, 3, -1, false, false, true}, Case{2, 4, -1, true, false, true},
                        Case{2, 4, -1, false, true, true}, Case{2, 4, -1, true, true, false}, Case{3, 4, 102, false, false, true},
                        Case{2, 3, 1004, false, false, true}}) {
    SCOPED_TRACE(testing::Message() << k.m1 << k.m2 << " " << k.kl << k.dolg << k.real << k.r31);
    test::debtsPeriod(1, k.m1, 1, k.m2);
    reports::ParamRec().k = k.kl;
    if (!k.r31) test::denyPurchasePrices();
    QJsonObject cond = test::debtsCond(1, k.m1, 1, k.m2);
    cond["kl"] = k.kl;
    cond["dolg"] = k.dolg;
    cond["real"] = k.real;
    cond["r31"] = k.r31;
    TRealiz c;
    c.CBoxDolg = k.dolg;
    c.CBoxReal = k.real;
    ASSERT_TRUE(c.Work());
    test::allowPurchasePrices();
    EXPECT_EQ(test::compactJson(realizRows(c)), test::compactJson(test::debtsOracle("realiz", cond)));
  }
  struct DayCase {
    const char *min, *max, *proc;
  };
  for (const DayCase& k : {DayCase{"0", "10", "99"}, DayCase{"0", "11", "99"}, DayCase{"0", "11", "97,5"},
                           DayCase{"x", "11", "98"}, DayCase{"0", "11", "y"}}) {
    SCOPED_TRACE(testing::Message() << k.min << " " << k.max << " " << k.proc);
    test::debtsPeriod(1, 2, 1, 3);
    TRealizDay c;
    c.EdMin = QString::fromLatin1(k.min);
    c.EdMax = QString::fromLatin1(k.max);
    c.EdProcInt = QString::fromLatin1(k.proc);
    ASSERT_TRUE(c.Work());
    QJsonObject cond = test::debtsCond(1, 2, 1, 3);
    cond["day"] = true;
    cond["min"] = QString::fromLatin1(k.min);
    cond["max"] = QString::fromLatin1(k.max);
    cond["proc"] = QString::fromLatin1(k.proc);
    EXPECT_EQ(test::compactJson(realizRows(c)), test::compactJson(test::debtsOracle("realiz", cond)));
  }
}

// The cases: an invoice dated before the period and payable in it; "99" %
// with 995 and 980 paid; paid in full on day 10 and in part on day 9 with
// 0..10; another payer's payment; the reward without right 31.
TEST_F(Realiz, PaidInTimeCases) {
  test::debtsPeriod(1, 2, 1, 3);
  TRealiz all;
  ASSERT_TRUE(all.Work());
  auto has = [](const TRealiz& c, int32_t n) {
    return std::any_of(c.StGRep.begin(), c.StGRep.end(), [n](const TRecRealiz& r) { return r.DocNom == n; });
  };
  EXPECT_TRUE(has(all, 9));  // dated 20.01, payable 05.02
  // Payments after the period's end count: 300 on 05.02 and 200 on 20.03.
  for (const TRecRealiz& r : all.StGRep)
    if (r.DocNom == 9) {
      EXPECT_DOUBLE_EQ(r.SumM, 500);
    }
  TRealizDay day;
  ASSERT_TRUE(day.Work());
  EXPECT_FALSE(has(day, 9));
  EXPECT_TRUE(has(day, 10));   // 995 of 1000 paid on the ninth day
  EXPECT_FALSE(has(day, 11));  // 980 paid: below 99 %
  EXPECT_FALSE(has(day, 12));  // paid in full on the tenth day
  // A payment naming invoice 1 made by another payer does not count.
  test::debtsPeriod(1, 3, 1, 4);
  TRealiz march;
  ASSERT_TRUE(march.Work());
  for (const TRecRealiz& r : march.StGRep)
    if (r.DocNom == 1) {
      EXPECT_DOUBLE_EQ(r.SumM, 0);
    }
  // The reward: 995/1000 of the markup 200 at 10 %; 0.00 without right 31.
  test::debtsPeriod(1, 2, 1, 3);
  TRealizDay reward;
  reward.CBoxNacProc = true;
  reward.EdProc = QStringLiteral("10");
  ASSERT_TRUE(reward.Work());
  ASSERT_EQ(reward.StGRep.size(), 1u);
  EXPECT_NEAR(reward.Reward(reward.StGRep[0]), 19.9, 1e-9);
  EXPECT_TRUE(reward.MemoPrint.join(QLatin1Char('\n')).contains(QStringLiteral("     1000.00       19.90")));
  test::denyPurchasePrices();
  TRealizDay none;
  none.CBoxNacProc = true;
  none.EdProc = QStringLiteral("10");
  ASSERT_TRUE(none.Work());
  test::allowPurchasePrices();
  EXPECT_TRUE(none.MemoPrint.join(QLatin1Char('\n')).contains(QStringLiteral("     1000.00        0.00")));
}

// A long period's invoices, most paid ahead of the few owed and late ones
// at its end: the rows dropped leave the kept ones in their order, each
// moved once into its place.
TEST(RealizRows, TheRowsDroppedLeaveTheKeptInOrderEachMovedOnce) {
  constexpr int kRows = 1000;
  std::vector<TRecRealiz> rows;
  for (int i = 0; i < kRows; ++i) {
    const bool owed = i % 10 == 3 || i >= 900;
    const TDateTime sale = 45000 + i / 10;
    TRecRealiz r = TRecRealiz::CreateNul(i, 1001, sale, i % 7 == 0 ? sale : sale + 5, 100, 10);
    r.SumM = owed ? 40 : 100;
    r.DatMR = sale + i % 20;
    rows.push_back(r);
  }
  struct Case {
    const char* what;
    std::function<std::unique_ptr<TRealiz>()> make;
    std::function<bool(int)> kept;  // by the row's number, by hand
  };
  const std::vector<Case> cases{
      {"owed only",
       [] {
         auto c = std::make_unique<TRealiz>();
         c->CBoxDolg = true;
         return c;
       },
       [](int i) { return i % 10 == 3 || i >= 900; }},
      {"payable later only",
       [] {
         auto c = std::make_unique<TRealiz>();
         c->CBoxReal = true;
         return c;
       },
       [](int i) { return i % 7 != 0; }},
      {"paid within 0..10 days",
       [] { return std::make_unique<TRealizDay>(); },
       [](int i) { return !(i % 10 == 3 || i >= 900) && i % 20 < 10; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::unique_ptr<TRealiz> c = k.make();
    c->StGRep = rows;
    c->Clear();
    std::vector<int32_t> got, want;
    for (const TRecRealiz& r : c->StGRep) got.push_back(r.DocNom);
    for (int i = 0; i < kRows; ++i)
      if (k.kept(i)) want.push_back(i);
    EXPECT_EQ(got, want);
    EXPECT_LE(c->RowsMoved(), int64_t(want.size())) << "the later rows were moved for every row dropped";
  }
}

}  // namespace
}  // namespace lmw

#include "reports/settlements/debts/Purchaser.h"

namespace lmw {
namespace {

using reports::TPurchaser;

using test::purchRows;

class Purchaser : public ::testing::Test {
 protected:
  test::BuyerFiles f;
};

TEST_F(Purchaser, TheRowsAreTheOraclesOnes) {
  struct Case {
    int m1, m2;
    int32_t kl;
    bool usenal, problem, r31;
    std::vector<int32_t> types;
  };
  const Case cases[] = {{2, 3, -1, false, false, true, {}}, {2, 3, -1, true, false, true, {}},
                        {3, 4, -1, true, false, true, {}},  {3, 4, -1, true, true, false, {}},
                        {2, 4, 101, true, false, true, {2}}, {3, 4, 1005, true, false, true, {}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.m1 << k.m2 << " " << k.kl << k.usenal << k.problem << k.r31);
    test::debtsPeriod(1, k.m1, 1, k.m2);
    reports::ParamRec().k = k.kl;
    globals().UseNal = k.usenal;
    if (!k.r31) test::denyPurchasePrices();
    TPurchaser c;
    c.CBoxProblem = k.problem;
    QJsonArray types;
    for (int32_t t : k.types) {
      c.SetTD.insert(t);
      types.append(t);
    }
    ASSERT_TRUE(c.Work());
    test::allowPurchasePrices();
    globals().UseNal = false;
    QJsonObject cond = test::debtsCond(1, k.m1, 1, k.m2);
    cond["kl"] = k.kl;
    cond["usenal"] = k.usenal;
    cond["problem"] = k.problem;
    cond["r31"] = k.r31;
    cond["types"] = types;
    const QJsonObject want = QJsonDocument::fromJson(test::runFixture({test::reportFixture(QStringLiteral("debts.py")),
                                                                       QStringLiteral("purchaser"), test::debtsJson(),
                                                                       QString::fromUtf8(QJsonDocument(cond).toJson())}))
                                 .object();
    EXPECT_EQ(test::compactJson(purchRows(c.ListOldDoc, c, false)), test::compactJson(want["old"].toArray()));
    EXPECT_EQ(test::compactJson(purchRows(c.StGRep.rows, c, true)), test::compactJson(want["cur"].toArray()));
  }
}

// A payment in the period for an earlier invoice is booked to it; a payment
// of another client naming an invoice settles nothing of it; a return of
// the client settles its invoice; the derived values.
TEST_F(Purchaser, MatchingAndDerivedValues) {
  test::debtsPeriod(1, 3, 1, 4);
  globals().UseNal = true;
  TPurchaser c;
  ASSERT_TRUE(c.Work());
  globals().UseNal = false;
  auto cur = [&](int32_t kod, int32_t n) -> const TPurchRep* {
    for (const TPurchRep& r : c.StGRep.rows)
      if (r.CodeKl == kod && r.DNom == n) return &r;
    return nullptr;
  };
  ASSERT_TRUE(cur(1001, 1));
  EXPECT_DOUBLE_EQ(cur(1001, 1)->SumA, 0);  // 1005's payment naming it
  ASSERT_TRUE(cur(1005, -1));
  EXPECT_DOUBLE_EQ(cur(1005, -1)->SumA, 60);
  ASSERT_TRUE(cur(1001, 2));
  EXPECT_DOUBLE_EQ(cur(1001, 2)->SumRet, 30);
  EXPECT_DOUBLE_EQ(cur(1001, 2)->SumA, 50);
  EXPECT_DOUBLE_EQ(TPurchaser::DocDebt(*cur(1001, 2)), 120);
  // Paid markup: (200 - 120) * 50 / (200 - 30); markup 80, 66.7 %.
  EXPECT_NEAR(TPurchaser::PaidNac(*cur(1001, 2)), 80.0 * 50 / 170, 1e-9);
  EXPECT_DOUBLE_EQ(TPurchaser::Nac(*cur(1001, 2)), 80);
  EXPECT_NEAR(TPurchaser::NacProc(*cur(1001, 2)), 80.0 / 120 * 100, 1e-9);
  // 1005's invoice 7 paid in full by 1005: settled, no mark.
  ASSERT_TRUE(cur(1005, 7));
  EXPECT_TRUE(TPurchaser::Settled(*cur(1005, 7)));
  const QString text = c.MemoPrint.join(QLatin1Char('\n'));
  EXPECT_TRUE(text.contains(QStringLiteral("10.03.24         7       70.00       70.00")));
  EXPECT_TRUE(text.contains(QStringLiteral("14.03.24 *      * ")));
}

}  // namespace
}  // namespace lmw
