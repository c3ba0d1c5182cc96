/*
 * Opens the third dashboard under a temporarily changed configuration code, refreshes it and reads
 * figures from its grid. The code is held in two places, the globals and the menu's context, and
 * both are changed before the menu item is triggered and put back at the end.
 */
#include "acceptance/WalkPanels.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTableWidget>

#include "acceptance/Walk.h"
#include "base/Globals.h"
#include "reports/dashboards/ui/FormDashBoard3.h"
#include "shell/menu/MainMenu.h"
#include "shell/ui/main/MainF.h"

namespace lmw::test {

QString DashBoard3DaySale(Walk& walk, shell::TMainF& m, QStringList* green) {
  // The walk's store has no configuration code: the item shows and is
  // allowed as in the "Tarin" configuration.
  shell::TMainMenu* menu = nullptr;
  for (QObject* c : m.children())
    if (auto* mm = dynamic_cast<shell::TMainMenu*>(c)) menu = mm;
  QAction* item = MenuItem(m, "MenuDashBoard3");
  EXPECT_NE(item, nullptr);
  if (!item || !menu) return {};
  // Both old values are kept separately, as they need not be equal.
  const QString saved = globals().ConfigCode, savedCode = menu->Context().sw.Code;
  globals().ConfigCode = menu->Context().sw.Code = QStringLiteral("Tarin");
  item->setVisible(true);
  Trigger(m, "MenuDashBoard3");
  QWidget* w = nullptr;
  Walk::until([&] { return (w = TopWindow(QStringLiteral("TFormDashBoard3"))) != nullptr; }, 200);
  QString out;
  if (auto* panel = qobject_cast<reports::TFormDashBoard3*>(w)) {
    const int before = walk.boxes().shown.size();
    Click(w, QStringLiteral("ButRef"));
    EXPECT_TRUE(walk.boxes().errorsSince(before).isEmpty()) << walk.boxes().errorsSince(before).join('|').toStdString();
    Shot(w, QStringLiteral("dashboard-3"));
    // Row 1: the title of the first cluster's goods sales; its rows follow.
    const QTableWidget* g = panel->SGRep;
    // Joins the first two words of the title with the value in column 2.
    if (g->rowCount() > 1 && g->item(1, 2)) out = g->item(1, 0)->text().section(' ', 0, 1) + '|' + g->item(1, 2)->text();
    // Names are collected only when the caller passed a list, up to the clients' section or the
    // first row without an item.
    for (int r = 2; green && r < g->rowCount() && g->item(r, 0); ++r) {
      if (g->item(r, 0)->text().startsWith(QStringLiteral("Продажи (клиенты)"))) break;
      *green << g->item(r, 0)->text();
    }
    w->close();
  }
  // Expectations above are non-fatal, so a failed one still reaches this restore.
  globals().ConfigCode = saved;
  menu->Context().sw.Code = savedCode;
  return out;
}

}  // namespace lmw::test
