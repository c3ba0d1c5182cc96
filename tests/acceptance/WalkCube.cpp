/*
 * Builds the report for today and reads one buyer group's sums out of the grid, as "name=sum"
 * texts in row order.
 */
#include "acceptance/WalkCube.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTableWidget>

#include "acceptance/Walk.h"
#include "shell/ui/main/MainF.h"

namespace lmw::test {

QStringList CubeGroupsByBuyerGroups(Walk& walk, shell::TMainF& m, const QString& buyerGroup) {
  QWidget* w = OpenFromMenu(m, "MenuRepCube", QStringLiteral("TFormRepCube"), "2.3.1");
  if (!w) return {};
  TypeTodaysPeriod(w);
  RunReport(walk, w);
  Shot(w, QStringLiteral("cube-2.3.1"));
  QStringList out;
  auto* grid = Child<QTableWidget>(w, QStringLiteral("StGrid"));
  EXPECT_TRUE(grid && grid->isVisible()) << "the grid is not shown";
  if (grid) {
    int block = -1;
    // Row 0 carries a group's title over the first column of its block, and the blocks start at
    // column 2.
    for (int c = 2; c < grid->columnCount(); ++c)
      if (grid->item(0, c) && grid->item(0, c)->text() == buyerGroup) block = c;
    EXPECT_GE(block, 0) << "no block of " << buyerGroup.toStdString();
    for (int r = 2; block >= 0 && r < grid->rowCount(); ++r) {
      auto* name = grid->item(r, 1);
      // The sum stands three columns after the block's first: a title in column 6 puts it in
      // column 9. A missing cell gives an empty text, so the row still counts.
      auto* sum = grid->item(r, block + 3);
      out << (name ? name->text() : QString()) + QLatin1Char('=') + (sum ? sum->text().trimmed() : QString());
    }
  }
  w->close();
  return out;
}

}  // namespace lmw::test
