#include "acceptance/WalkCube.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTableWidget>

#include "acceptance/Walk.h"
#include "shell/ui/main/MainF.h"

namespace lmw::test {

QStringList CubeGroupsByBuyerGroups(Walk& walk, shell::TMainF& m, const QString& buyerGroup) {
  Trigger(m, "MenuRepCube");
  QWidget* w = nullptr;
  Walk::until([&] { return (w = TopWindow(QStringLiteral("TFormRepCube"))) != nullptr; }, 500);
  if (!w) {
    ADD_FAILURE() << "2.3.1 did not open";
    return {};
  }
  const QDate today = QDate::currentDate();
  Type(w, QStringLiteral("Начальная дата"), today.toString(QStringLiteral("dd.MM.yy")));
  Type(w, QStringLiteral("Конечная дата"), today.addDays(1).toString(QStringLiteral("dd.MM.yy")));
  const int before = walk.boxes().shown.size();
  Click(w, QStringLiteral("ButtonWork"));
  EXPECT_TRUE(walk.boxes().errorsSince(before).isEmpty()) << walk.boxes().errorsSince(before).join('|').toStdString();
  Shot(w, QStringLiteral("cube-2.3.1"));
  QStringList out;
  auto* grid = Child<QTableWidget>(w, QStringLiteral("StGrid"));
  EXPECT_TRUE(grid && grid->isVisible()) << "the grid is not shown";
  if (grid) {
    int block = -1;
    for (int c = 2; c < grid->columnCount(); ++c)
      if (grid->item(0, c) && grid->item(0, c)->text() == buyerGroup) block = c;
    EXPECT_GE(block, 0) << "no block of " << buyerGroup.toStdString();
    for (int r = 2; block >= 0 && r < grid->rowCount(); ++r) {
      auto* name = grid->item(r, 1);
      auto* sum = grid->item(r, block + 3);
      out << (name ? name->text() : QString()) + QLatin1Char('=') + (sum ? sum->text().trimmed() : QString());
    }
  }
  w->close();
  return out;
}

}  // namespace lmw::test
