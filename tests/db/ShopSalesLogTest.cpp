// The sale lines of the shops copied from the hub.
#include <gtest/gtest.h>

#include <set>

#include "support/SqlFixture.h"
#include "model/journals/RecordsJournal.h"

using namespace lmw;

namespace {

class ShopSalesLog : public test::SqlFixture {
 protected:
  // Prices 10 and 9 are fixed so that sums can be worked out from the quantity alone. The second
  // code "A-7" is no number, which is why CODE2 is expected to be 0.
  TNklLog line(int docNom, double kol, const char* code1 = "101", int workCode = 1) {
    TNklLog r;
    r.setCode1(QLatin1String(code1));
    r.setCode2(QStringLiteral("A-7"));
    r.setNameT(QStringLiteral("Чай"));
    r.setCount(kol);
    r.setRCen(10);
    r.setUCen(9);
    r.setWorkCode(workCode);
    r.setDat(day);
    r.setDocNom(docNom);
    r.setCodeTT(QStringLiteral("M1"));
    return r;
  }
  // A null query gives {-1}, so a select that failed cannot pass for one that found nothing. The
  // set also drops repeats, as when several lines belong to one receipt.
  std::set<int> docs(fb::Query* q, const char* col = "DOCNOM") {
    std::set<int> out;
    if (!q) return {-1};
    for (q->open(); !q->eof(); q->next()) out.insert(q->asInt(QLatin1String(col)));
    q->close();
    return out;
  }
  const TDateTime day = fromQDate(QDate(2024, 3, 5));
};

TEST_F(ShopSalesLog, CopiedLinesReplaceByIdAndCodesThatAreNoNumbersBecomeZero) {
  EXPECT_EQ(dm->GetMaxIDLogNkl(), 0);
  // The id from the hub is the key: the second line with id 7 replaces the first, leaving two rows
  // in all and quantity 3, not 2 or 5.
  dm->UpdateLogNkl(7, day + 0.5, line(1, 2));
  dm->UpdateLogNkl(7, day + 0.5, line(1, 3));  // received again
  dm->UpdateLogNkl(9, day + 0.5, line(2, 1, "x12"));
  EXPECT_EQ(dm->GetMaxIDLogNkl(), 9);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM LOG_NKL"), "2");
  EXPECT_EQ(scalar("SELECT KOL || '/' || CODE1 || '/' || CODE2 FROM LOG_NKL WHERE ID = 7"), "3.000000000000000/101/0");
  EXPECT_EQ(scalar("SELECT CODE1 FROM LOG_NKL WHERE ID = 9"), "0");

  // The line passed in has quantity 0 while the stored one has 3, so the quantity plays no part in
  // finding the row. Row 9, with another receipt and code, keeps card 0.
  dm->UpdateLogNklCardNom(line(1, 0), 555);
  EXPECT_EQ(scalar("SELECT CARDNOM FROM LOG_NKL WHERE ID = 7"), "555");
  EXPECT_EQ(scalar("SELECT CARDNOM FROM LOG_NKL WHERE ID = 9"), "0");

  // The old entry must vanish, as the list is refilled and not extended. M1 comes once although
  // two rows carry it.
  QStringList shops{QStringLiteral("old")};
  dm->LoadListShopLogNkl(shops);
  EXPECT_EQ(shops, QStringList{"M1"});
}

TEST_F(ShopSalesLog, SuspiciousReceiptsHaveANegativeLineOrCancelOut) {
  int id = 1;
  // Ids run from 1 in the order of this list, so receipt 11 owns ids 3 and 4, which the items
  // select must return below.
  for (auto [doc, kol] : std::vector<std::pair<int, double>>{{10, 2}, {10, -2}, {11, 2}, {11, 3}, {12, 0}, {13, 5},
                                                             {13, -1}})
    dm->UpdateLogNkl(id++, day, line(doc, kol));
  // Receipt 10 sums to 2 - 2 = 0 and receipt 12 to 0. Receipt 13 sums to 4 but has a line of -1.
  // Receipt 11, with 2 and 3, is in order.
  EXPECT_EQ(docs(dm->SelectLogNklProblem(day, day + 1)), (std::set<int>{10, 12, 13}));
  EXPECT_EQ(docs(dm->SelectLogNkl(day, day + 1)), (std::set<int>{10, 11, 13}));  // a line of 0 is left out
  EXPECT_TRUE(docs(dm->SelectLogNkl(day + 1, day + 2)).empty());

  fb::Query* q = dm->SelectLogNkl(day, day + 1);
  for (q->open(); !q->eof(); q->next())
    if (q->asInt("DOCNOM") == 11) {
      // Receipt 11 has 2 + 3 = 5 pieces: 5 * 10 = 50 at the first price and 5 * 9 = 45 at the
      // second.
      EXPECT_DOUBLE_EQ(q->asDouble("SUMR"), 50);
      EXPECT_DOUBLE_EQ(q->asDouble("SUMU"), 45);
    }
  q->close();
  EXPECT_EQ(docs(dm->SelectLogNklItems(11, QStringLiteral("M1"), day, day + 1), "ID"), (std::set<int>{3, 4}));
  EXPECT_TRUE(docs(dm->SelectLogNklItems(11, QStringLiteral("M2"), day, day + 1)).empty());
}

TEST_F(ShopSalesLog, AUsedLineNeverComesBackForSale) {
  dm->UpdateLogNkl(1, day, line(1, 2));
  dm->UpdateLogNkl(2, day, line(1, 1));
  // Work code 0 keeps this line out of the selects made for work code 1.
  dm->UpdateLogNkl(3, day, line(2, 1, "101", 0));
  EXPECT_EQ(docs(dm->SelectLogNklForSale(day, day + 1, 1), "ID"), (std::set<int>{1, 2}));
  // Invoice number 0 marks the line as used just as 77 does. The second call for the same line
  // adds no second row.
  dm->UpdateLogNklSale(1, 0);
  dm->UpdateLogNklSale(1, 77);  // whatever its invoice
  EXPECT_EQ(docs(dm->SelectLogNklForSale(day, day + 1, 1), "ID"), (std::set<int>{2}));
  EXPECT_EQ(docs(dm->SelectLogNklForSale(day, day + 1, 0), "ID"), (std::set<int>{3}));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM LOG_NKL_SALE"), "1");
}

}  // namespace
