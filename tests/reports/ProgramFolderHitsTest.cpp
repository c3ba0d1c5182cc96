// The goods rating and the sales structure by price types on a data folder
// the program made itself, against figures worked by hand from the
// folder's documents; the rating in both modes, read back by the account
// cube.
#include <gtest/gtest.h>

#include <QFile>

#include "base/text/CodePage.h"
#include "common/CodeSets.h"
#include "reports/ProgramFolderClients.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/sales/cubes/CubeSh.h"
#include "reports/sales/hits/HitSale.h"
#include "reports/sales/hits/Rating.h"
#include "reports/sales/hits/RepHitCen.h"
#include "store/FileTable.h"

namespace lmw::test {
namespace {

using ProgramFolderHits = ProgramFolderClients;

// The sales structure's ranks in its print order (the tea's 800 before the
// coffee's 400), merged into the folder's rating and shown by the cube.
TEST_F(ProgramFolderHits, TheRatingRanksTheFirstCard) {
  for (bool sql : {false, true}) {
    SCOPED_TRACE(sql ? "SQL" : "files");
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toWholeDatabase());
    }
    QFile::remove(fileTable().rating.path);
    TParamRec& p = march();
    reports::SetRepAccount(p, 0, Set100{});
    p.k = -1, p.k_set.clear();
    reports::THitSale s;
    s.Work();
    EXPECT_EQ(readFile(reports::RatingTempPath()), cp::toCp1251(QStringLiteral("Чай;1;\r\nКофе;2;\r\n")));
    reports::SaveRating(reports::RatingTempPath());
    EXPECT_EQ(readFile(fileTable().rating.path), cp::toCp1251(QStringLiteral("Кофе;2;\r\nЧай;1;\r\n")));
    reports::TRepCubeSh c;
    c.FillShNames();
    c.Work();
    ASSERT_EQ(c.StGrid.rows, 4);
    for (int r = 1; r <= 2; ++r) {
      EXPECT_EQ(c.StGrid.cell(1, r), c.StGrid.cell(0, r) == QStringLiteral("Чай") ? QStringLiteral("1") : QStringLiteral("2"))
          << c.StGrid.cell(0, r).toStdString();
    }
    reports::DelRating();
    EXPECT_EQ(readFile(fileTable().rating.path), QByteArray());
  }
}

// The lines of a new folder's cards, which carry no additional prices, go
// to the first price type; then the tea's prices 1 to 3 typed as 90, 100,
// 110 and the coffee's as 200, 150, 250, and the new buyer takes a tea and
// a coffee from the main warehouse and a tea from the second account:
// the tea's 100 is nearest its second price, the coffee's 200 its first;
// refused in SQL mode.
TEST_F(ProgramFolderHits, TheStructureByPriceTypesCountsTheFirstCard) {
  ASSERT_NO_FATAL_FAILURE(makeClients());
  ASSERT_NO_FATAL_FAILURE(setAdditionalPrices({{1001, {QStringLiteral("90"), QStringLiteral("100"), QStringLiteral("110")}},
                                               {1002, {QStringLiteral("200"), QStringLiteral("150"), QStringLiteral("250")}}}));
  ASSERT_NO_FATAL_FAILURE(sell({{1001, QStringLiteral("1")}, {1002, QStringLiteral("1")}}, 1003));
  ASSERT_NO_FATAL_FAILURE(sellFrom(1, {{1001, QStringLiteral("1")}}, 1003));
  struct Case {
    int32_t sh;
    double first, second;
  };
  // By hand: yesterday's and the morning's 1200 of the main warehouse at
  // the first type, the new coffee's 200 too; the new teas' 100 each at the
  // second.
  for (const Case& c : {Case{-1, 1400, 200}, Case{0, 1400, 100}, Case{1, 0, 100}}) {
    SCOPED_TRACE(c.sh);
    TParamRec& p = march();
    p.k = -1, p.k_set.clear();
    reports::TRepHitCenRun r;
    r.sh = c.sh;
    r.Work();
    EXPECT_EQ(r.Sum[1], c.first);
    EXPECT_EQ(r.Sum[2], c.second);
    double rest = 0;
    for (int i = 3; i <= 14; ++i) rest += r.Sum[size_t(i)];
    EXPECT_EQ(rest, 0);
  }
  ASSERT_NO_FATAL_FAILURE(toWholeDatabase());
  reports::TRepHitCenRun sql;
  sql.Work();
  EXPECT_EQ(sql.Sum[1], 0);
  EXPECT_TRUE(sql.Text.isEmpty());
}

}  // namespace
}  // namespace lmw::test
