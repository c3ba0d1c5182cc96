/*
 * Gives a grid of goods its three columns and the texts for them, and makes shortcut actions for a
 * window.
 */
#include "common/ui/grids/AltNameGrid.h"

#include <QAction>
#include <QWidget>

#include "common/ui/grids/StGGrid.h"
#include "model/goods/BzElem.h"

namespace lmw {

void BindAltNameGrid(TStGGrid* g, std::function<QString(const TBzElem&)> nameText) {
  g->SetColCount(3);
  g->SetColWidth(0, 30);
  g->SetColWidth(1, 350);
  g->SetColWidth(2, 350);
  // The name function is moved into the callback and so lives as long as the callback does.
  g->BindTexts<TBzElem>([nameText = std::move(nameText)](const TBzElem& e, int col, int) {
    switch (col) {
      case 0: return e.KeySel ? QStringLiteral(" > ") : QStringLiteral("   ");
      case 1: return nameText(e);
      case 2: return e.More().Prim;
      default: return QString();
    }
  });
}

QAction* AddWindowAction(QWidget* w, const QString& text, const QKeySequence& key) {
  auto* a = new QAction(text, w);
  a->setShortcut(key);
  // The shortcut works while w or a child of it has the focus.
  a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  w->addAction(a);
  return a;
}

}  // namespace lmw
