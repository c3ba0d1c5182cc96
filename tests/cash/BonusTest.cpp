// Bonuses of the cash-mode invoice: the showcase base on whole thousands of
// each percent, the turnover factor, the loyalty points, and the month's
// turnover read from the data folder.
#include "base/Dates.h"
#include "common/StGCollect.h"
#include "docs/DocsFixture.h"
#include "docs/cash/Bonus.h"
#include "model/docs/NkElem.h"

namespace lmw::test {
namespace {

// Each test gets a fresh invoice on top of the data folder of DocsFile. The tests of pure
// arithmetic leave it alone, the others fill its rows through lines() or its head through zn.
class Bonus : public DocsFile {
 protected:
  // Declared before nk, which is given their addresses, so they are destroyed after it.
  TStGCollect baza, body;
  std::unique_ptr<TNakl> nk;
  void SetUp() override {
    DocsFile::SetUp();
    nk = std::make_unique<TNakl>("FormNaklNal", &baza, &body);
  }
  void lines(std::vector<std::pair<int, double>> groupAndSum) {
    // Emptied first, so that the rows of one case do not add to the next.
    nk->StGBody().FreeAll();
    for (auto [g, sum] : groupAndSum) {
      auto e = std::make_unique<TNkElem>();
      e->tl.setS(static_cast<uint8_t>(g));
      // Quantity 1 makes the price the sum of the row.
      e->tl.setKol(1);
      e->tl.setCzg(sum);
      nk->StGBody().Insert(std::move(e));
    }
  }
};

TEST_F(Bonus, TheBaseCountsWholeThousandsOfEachPercent) {
  const auto pct = [](int g) { return g == 1 || g == 2 ? 1.0 : g == 3 ? 1.5 : g == 4 ? 2.0 : 0.0; };
  struct Case {
    std::vector<std::pair<int, double>> rows;
    double B;
  } cases[] = {
      {{{1, 600}, {2, 700}}, 1},     // one percent shares its accumulator
      {{{1, 999.99}}, 0},
      {{{3, 3000}, {4, 3100}}, 10.5},
      {{{9, 50000}}, 0},             // a group without a percent
  };
  // Groups 1 and 2 give 600 + 700 = 1300, one whole thousand at 1; taken apart they would give 0.
  // The third case is 3 * 1.5 + 3 * 2 = 10.5.
  for (const Case& c : cases) {
    lines(c.rows);
    EXPECT_DOUBLE_EQ(BonusBase(*nk, pct), c.B);
  }
}

TEST_F(Bonus, TheFactorFollowsLastMonthsTurnoverUnlessADebtIsOverdue) {
  // A turnover exactly on 200000 stays in the lower step. A debt of 0.99 changes nothing, while
  // 1.00 gives 0 whatever the turnover.
  struct Case {
    double debt, T, F;
  } cases[] = {{0, 200000, 0.25}, {0, 200000.01, 0.5}, {0, 300000.5, 1.0}, {0, 450000, 1.25},
               {0, 600000, 1.5},   {0, 1000000.01, 2.0}, {0.99, 250000, 0.5}, {1.00, 2000000, 0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(BonusFactor(c.debt, c.T), c.F) << c.T;
}

TEST_F(Bonus, LoyaltyPointsAndTheGroupsPercent) {
  EXPECT_DOUBLE_EQ(LoyaltyBonus(3, 7, 7, 1234.5, 0, 2), 37);   // 37.035
  EXPECT_DOUBLE_EQ(LoyaltyBonus(1, 7, 7, 250, 0, 2), 2);       // 2.5 halves to even
  // 2 for each of the 19 whole hundreds in 1999.99; 2 percent of it would round to 40.
  EXPECT_DOUBLE_EQ(LoyaltyBonus(3, 7, 8, 1234.5, 1999.99, 2), 38);
  EXPECT_DOUBLE_EQ(LoyaltyBonus(0, 7, 7, 1234.5, 1999.99, 2), 38);
}

TEST_F(Bonus, TheMonthsTurnoverTakesWrittenAcceptedInvoicesOfTheBuyer) {
  auto head = [](int32_t n, int32_t kod, int d, int m, bool f1) {
    Naklad_1 z;
    z.setN(n);
    z.setKod(kod);
    z.setD(static_cast<uint8_t>(d));
    z.setM(static_cast<uint8_t>(m));
    z.setG(24);
    z.setF1(f1);
    z.setF2(true);
    return z;
  };
  // Days 1 and 31 check that both ends of the month count.
  appendStoredInvoice(head(1, 1005, 1, 3, true), {line(1, "a", 2, 100)});
  appendStoredInvoice(head(2, 1005, 31, 3, true), {line(1, "a", 1, 50), line(2, "b", 3, 10)});
  appendStoredInvoice(head(3, 1005, 1, 4, true), {line(1, "a", 1, 1000)});   // next month
  appendStoredInvoice(head(4, 1005, 10, 3, false), {line(1, "a", 1, 1000)});  // not accepted
  appendStoredInvoice(head(5, 1006, 10, 3, true), {line(1, "a", 1, 1000)});   // another buyer
  nk->zn = head(9, 1005, 15, 3, false);
  // 2 * 100 + 50 + 3 * 10; an invoice let in wrongly would add 1000.
  EXPECT_DOUBLE_EQ(GetOborot(*nk), 280);
}

}  // namespace
}  // namespace lmw::test
