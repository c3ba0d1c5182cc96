/*
 * Opens the dashboard under a borrowed configuration code, refreshes it and returns the day's
 * total from the report's data, with the matching grid cell on request.
 */
#include "acceptance/WalkDash.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTableWidget>

#include "acceptance/Walk.h"
#include "base/Globals.h"
#include "reports/dashboards/ui/FormDashBoard.h"
#include "shell/menu/MainMenu.h"
#include "shell/ui/main/MainF.h"

namespace lmw::test {

QString DashBoardDaySale(Walk& walk, shell::TMainF& m, QString* cell) {
  // The walk's store has no configuration code: the item shows and is
  // allowed as in the "Tarin" configuration.
  shell::TMainMenu* menu = nullptr;
  for (QObject* c : m.children())
    if (auto* mm = dynamic_cast<shell::TMainMenu*>(c)) menu = mm;
  EXPECT_NE(menu, nullptr);
  QAction* item = MenuItem(m, "MenuDashBoard");
  EXPECT_NE(item, nullptr);
  if (!item || !menu) return {};
  // The code is held in two places, the globals and the menu's context; both are changed before
  // the trigger and put back at the end. The early return above comes before any change.
  const QString saved = globals().ConfigCode, savedCode = menu->Context().sw.Code;
  globals().ConfigCode = menu->Context().sw.Code = QStringLiteral("Tarin");
  item->setVisible(true);
  Trigger(m, "MenuDashBoard");
  QWidget* w = nullptr;
  Walk::until([&] { return (w = TopWindow(QStringLiteral("TFormDashBoard"))) != nullptr; }, 200);
  QString out;
  if (auto* panel = qobject_cast<reports::TFormDashBoard*>(w)) {
    const int before = walk.boxes().shown.size();
    Click(w, QStringLiteral("ButRef"));
    EXPECT_TRUE(walk.boxes().errorsSince(before).isEmpty()) << walk.boxes().errorsSince(before).join('|').toStdString();
    Shot(w, QStringLiteral("dashboard-1"));
    // The total is the record under key "999", with two decimals: 1234.5 gives "1234.50".
    if (const TRecDashB* all = panel->Rep.ListRep.value(QStringLiteral("999")))
      out = QString::number(all->SumSale1, 'f', 2);
    const int rows = panel->SGRep->rowCount();
    // The cell is taken from the fourth row from the bottom, row 6 of 10; with fewer than 4 rows
    // the caller's text stays as it was.
    if (cell && rows >= 4 && panel->SGRep->item(rows - 4, 2)) *cell = panel->SGRep->item(rows - 4, 2)->text();
    w->close();
  }
  globals().ConfigCode = saved;
  menu->Context().sw.Code = savedCode;
  return out;
}

}  // namespace lmw::test
