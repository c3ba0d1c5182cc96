#pragma once
// The popup of a line grid with "Добавить" (Ins) and "Удалить" (Del), the
// keys working while the grid has the focus.
class QAction;
class QMenu;
class QWidget;

namespace lmw {

class TStGGrid;

QMenu* AddInsDelMenu(QWidget* owner, TStGGrid* grid, QAction*& ins, QAction*& del);

}  // namespace lmw
