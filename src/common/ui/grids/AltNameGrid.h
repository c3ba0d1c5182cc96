#pragma once
// What the editors of the goods' second names (for delivery services, the
// accounting program ...) share: their grid of the changed mark, the goods
// name as the editor shows it and the second name, and their shortcut menu
// items.
#include <QKeySequence>
#include <QString>
#include <functional>

class QAction;
class QWidget;

namespace lmw {

class TBzElem;
class TStGGrid;

// Three columns of 30, 350 and 350 pixels: " > " on a changed row, the name
// text, the second name (TBzElem::Prim).
void BindAltNameGrid(TStGGrid* g, std::function<QString(const TBzElem&)> nameText);
// An action of the window with its shortcut, working anywhere in it.
QAction* AddWindowAction(QWidget* w, const QString& text, const QKeySequence& key);

}  // namespace lmw
