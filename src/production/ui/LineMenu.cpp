/*
 * Builds the two-command popup of a line grid and hands both actions back for the caller to
 * connect.
 */
#include "production/ui/LineMenu.h"

#include <QAction>
#include <QMenu>

#include "common/ui/grids/StGGrid.h"

namespace lmw {

QMenu* AddInsDelMenu(QWidget* owner, TStGGrid* grid, QAction*& ins, QAction*& del) {
  auto* menu = new QMenu(owner);
  ins = menu->addAction(QStringLiteral("Добавить"));
  ins->setShortcut(QKeySequence(Qt::Key_Insert));
  del = menu->addAction(QStringLiteral("Удалить"));
  del->setShortcut(QKeySequence(Qt::Key_Delete));
  for (QAction* a : {ins, del}) {
    // Adding the actions to the grid lets their keys work without the popup, and this context
    // limits them to the grid and its children.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    grid->addAction(a);
  }
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(grid, &QWidget::customContextMenuRequested, menu,
                   [menu, grid](const QPoint& p) { menu->popup(grid->viewport()->mapToGlobal(p)); });
  return menu;
}

}  // namespace lmw
