// The column widths the reports' grids give the screen and the office
// exports: each builder's own, not the 64 pixels a fresh grid starts with.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "base/Globals.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/registers/ListSh.h"
#include "reports/sales/hits/HitSaleGr.h"
#include "reports/settlements/cards/MoveKl.h"
#include "reports/stock/OstGr.h"
#include "reports/stock/RepPstK.h"
#include "reports/stock/moves/ObVedom.h"
#include "reports/turnover/ObSum.h"
#include "store/FileTable.h"

using namespace lmw;
using namespace lmw::reports;

namespace {

template <class R>
RepGrid headerGrid(void (R::*build)()) {
  R r;
  (r.*build)();
  return r.StGrid;
}

}  // namespace

TEST(ReportGrids, ColumnsTakeTheReportsOwnWidths) {
  test::ReportEnv env;
  test::runFixture({test::reportFixture("store.py"), globals().DirBase, test::reportFixture("listnk.json")});
  AssignFileNames();
  globals().VideoBox = false;
  TParamRec& p = ParamRec();
  p.db = 11, p.mb = 3, p.gb = 24;
  p.de = 13, p.me = 3, p.ge = 24;

  struct Case {
    const char* name;
    std::function<RepGrid()> grid;
    int cols;
    std::vector<std::pair<int, int>> widths;  // column, pixels
  };
  const Case cases[] = {
      {"invoices for payment",
       [] {
         TListSh sh;
         sh.Work();
         return sh.StGrid;
       },
       7,
       {{0, 40}, {2, 150}, {3, 150}, {6, 70}}},
      {"supplier's sales and stock",
       [] { return headerGrid(&TRepPstK::VideoGrid); },
       11,
       {{0, 40}, {1, 150}, {10, 55}}},
      {"stock by groups", [] { return headerGrid(&TRepOstGr::InGrid); }, 6, {{0, 20}, {1, 250}, {5, 70}}},
      {"goods turnover", [] { return headerGrid(&TObVedom::VideoGrid); }, 16, {{0, 40}, {1, 170}, {15, 70}}},
      {"turnover sums", [] { return headerGrid(&TObSum::VideoGrid); }, 7, {{2, 250}, {6, 70}}},
      {"client's moves", [] { return headerGrid(&TMoveKl::VideoGrid); }, 7, {{2, 300}, {6, 30}}},
      {"best sellers by groups", [] { return headerGrid(&THitSaleGr::VideoGrid); }, 8, {{0, 20}, {2, 200}, {7, 90}}},
  };
  for (const Case& c : cases) {
    const RepGrid g = c.grid();
    ASSERT_EQ(g.cols, c.cols) << c.name;
    EXPECT_EQ(int(g.widthsPx.size()), g.cols) << c.name;
    for (const auto& [col, px] : c.widths) EXPECT_EQ(g.width(col), px) << c.name << ", column " << col;
  }
}

TEST(ReportGrids, AGridMadeAgainKeepsNoWidthOfItsLastBuildAndTakesThemEitherWay) {
  RepGrid g;
  g.resize(2, 3);
  for (int px : {10, 20, 30}) g.widthsPx.push_back(px);
  g.resize(2, 3);
  EXPECT_TRUE(g.widthsPx.empty());
  for (int c = 0; c < 3; ++c) EXPECT_EQ(g.width(c), 64) << c;
  // Appended, as most builders give them.
  for (int px : {40, 150, 70}) g.widthsPx.push_back(px);
  EXPECT_EQ(g.width(0), 40);
  EXPECT_EQ(g.width(2), 70);
  // Set one by one, past the ones given: those between take 64.
  g.resize(1, 6);
  g.setWidth(1, 77);
  g.setWidth(4, 99);
  const int expected[] = {64, 77, 64, 64, 99, 64};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(g.width(c), expected[c]) << c;
  g.setWidth(-1, 5);  // no column: nothing changes
  EXPECT_EQ(g.widthsPx.size(), 5u);
}

// A grid made again holds the null text in every cell, whether its table is
// made afresh, kept and shrunk, or kept and grown within its room; remake
// looks only at the cells the kept table had (a first build of millions of
// cells reads none of them back).
TEST(ReportGrids, AGridMadeAgainHoldsNoTextOfItsLastBuildAndLooksOnlyAtTheCellsItHad) {
  struct Case {
    const char* name;
    int rows0, cols0;  // the build before; 0 rows for none
    int rows, cols;
    long long walked;  // the cells remake looks at
  };
  const Case cases[] = {
      {"made afresh", 0, 0, 4000, 21, 0},
      {"the same size again", 10, 3, 10, 3, 30},
      {"fewer rows in the kept table", 10, 3, 6, 3, 18},
      {"more rows within the kept room", 10, 3, 14, 3, 30},
      {"other columns", 8, 4, 10, 3, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RepGrid g;
    if (c.rows0 > 0) {
      g.reserve(c.rows0 + 8, c.cols0);  // room for the grown case
      g.remake(c.rows0, c.cols0);
      for (int r = 0; r < c.rows0; ++r)
        for (int k = 0; k < c.cols0; ++k) g.cell(k, r) = QString::number(r * 100 + k);
      g.fixedRows = 1;
      g.widthsPx = {5, 6};
    }
    const long long made = RepGrid::tablesMade(), before = RepGrid::cellsRemakeWalked();
    g.remake(c.rows, c.cols);
    EXPECT_EQ(RepGrid::cellsRemakeWalked() - before, c.walked);
    if (c.rows0 > 0) {
      EXPECT_EQ(RepGrid::tablesMade(), made);  // the kept table serves
    }
    ASSERT_EQ(g.texts.size(), qsizetype(c.rows) * c.cols);
    EXPECT_EQ(g.rows, c.rows);
    EXPECT_EQ(g.cols, c.cols);
    EXPECT_EQ(g.fixedRows, 0);
    EXPECT_TRUE(g.widthsPx.empty());
    qsizetype texts = 0;
    for (const QString& s : g.texts) texts += s.isNull() ? 0 : 1;
    EXPECT_EQ(texts, 0);
  }
}
