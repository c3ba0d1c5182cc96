/*
 * Ticks the UseBook box in the configuration dialog, checks that the sales book's menu item has
 * come into view, and leaves the report itself to SettlementSheet. An empty string is returned
 * when the item is still hidden.
 */
#include "acceptance/WalkSalesBook.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>

#include "acceptance/Walk.h"
#include "acceptance/WalkSettle.h"
#include "shell/ui/main/MainF.h"

namespace lmw::test {

QString SalesBookOfTheMonth(Walk& walk, shell::TMainF& m) {
  walk.onModal({QStringLiteral("the configuration (2) for the books"),
                [](QWidget* w) { return w->isModal() && w->objectName() == QStringLiteral("FormOptionsSpec"); },
                [](QWidget* w) {
                  auto* on = Child<QCheckBox>(w, QStringLiteral("UseBook"));
                  ASSERT_NE(on, nullptr);
                  // A click on a ticked box would clear it, so an already set switch is left
                  // alone.
                  if (!on->isChecked()) on->click();
                  Click(w, QStringLiteral("Сохранить"));
                  if (w->isVisible()) Click(w, QStringLiteral("Выход"));
                }});
  // The dialog is modal, so its handler above is registered before it opens.
  Trigger(m, "MenuOptionsSpec");
  QAction* book = MenuItem(m, "MenuBookProd");
  EXPECT_TRUE(book && book->isVisible()) << "the sales book is not in the menu after the switch was saved";
  if (!book || !book->isVisible()) return {};
  return SettlementSheet(walk, m, "MenuBookProd", QStringLiteral("TFormRepBookProd"), QStringLiteral("sales-book"));
}

}  // namespace lmw::test
