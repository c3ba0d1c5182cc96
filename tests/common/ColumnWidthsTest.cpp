// The columns of the grids: a title is never cut by a narrow width, a column
// of a few pixels stays hidden, and a width the user drags is kept when the
// grid is filled again (as a tab switch or a new period does).
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>
#include <memory>

#include "common/StGCollect.h"
#include "common/ui/ColumnWidths.h"
#include "common/ui/StGGrid.h"

using namespace lmw;

namespace {

struct Row {
  int key;
};

class StGGridColumns : public ::testing::Test {
 protected:
  void SetUp() override {
    grid.SetColCount(3);
    grid.SetFixedRows(1);
    grid.SetCells(0, 0, QStringLiteral("Код"));
    grid.SetCells(1, 0, QStringLiteral("Количество"));
    grid.SetCells(2, 0, QStringLiteral("Служебная"));
    grid.SetColWidth(0, 30);
    grid.SetColWidth(1, 40);  // narrower than its title
    grid.SetColWidth(2, 2);   // hidden on purpose
    fill(3);
    grid.resize(500, 200);
    grid.show();
    QApplication::processEvents();
  }
  void fill(int n) {
    grid.FreeAll();
    for (int k = 1; k <= n; ++k) grid.AtInsert(grid.Count(), std::make_unique<Row>(Row{k}));
    grid.BindTexts<Row>([](const Row& r, int col, int) { return QString::number(r.key * 10 + col); });
    grid.GridRefresh();
  }
  int titleWidth(int c) {
    const QString t = grid.model()->headerData(c, Qt::Horizontal).toString();
    return QFontMetrics(grid.horizontalHeader()->font()).horizontalAdvance(t);
  }
  TStGGrid grid;
};

}  // namespace

TEST_F(StGGridColumns, ATitleIsNeverCutAndAHiddenColumnStaysHidden) {
  EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), "Количество");
  EXPECT_GT(grid.columnWidth(1), titleWidth(1));
  EXPECT_GT(grid.columnWidth(0), titleWidth(0));
  EXPECT_LT(grid.columnWidth(2), titleWidth(2));  // not widened to its title
  EXPECT_EQ(grid.ColWidth(1), 40);  // the column's own width is left as set
}

TEST_F(StGGridColumns, ADraggedWidthIsKeptWhenTheGridIsFilledAgain) {
  grid.horizontalHeader()->resizeSection(0, 150);  // as a drag of the title's edge does
  EXPECT_EQ(grid.ColWidth(0), 150);
  fill(7);
  QApplication::processEvents();
  EXPECT_EQ(grid.columnWidth(0), 150);
  grid.SetRowCount(2);
  EXPECT_EQ(grid.columnWidth(0), 150);
}

// A table built anew from its rows, the first row its titles (as the stock
// list's grid is at every visit of its tab).
TEST(ColumnWidths, ARebuiltTableKeepsDraggedWidthsAndShowsWholeTitles) {
  QTableWidget t;
  TColumnWidths widths(&t);
  const QStringList titles{QStringLiteral("Наименование"), QStringLiteral("Количество"), QStringLiteral("Скрыт")};
  const int given[] = {200, 40, 2};
  auto build = [&] {
    t.clear();
    t.setRowCount(2);
    t.setColumnCount(3);
    for (int c = 0; c < 3; ++c) {
      t.setItem(0, c, new QTableWidgetItem(titles[c]));
      widths.Apply(c, titles[c], given[c]);
    }
  };
  build();
  t.show();
  QApplication::processEvents();
  EXPECT_GE(t.columnWidth(1), QFontMetrics(t.font()).horizontalAdvance(titles[1]));
  EXPECT_EQ(t.columnWidth(0), 200);
  const int hidden = t.columnWidth(2);
  EXPECT_LT(hidden, QFontMetrics(t.font()).horizontalAdvance(titles[2]));  // not widened to its title
  t.horizontalHeader()->resizeSection(0, 120);  // a drag
  build();
  EXPECT_EQ(t.columnWidth(0), 120);
  EXPECT_EQ(t.columnWidth(2), hidden);
}
