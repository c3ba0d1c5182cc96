#pragma once
// What the journal page of every order-watcher window does alike: the grid
// filled from the journal, the mark, block-flag and clean-up buttons, and
// the watched folders added and removed.
#include <functional>

class QListWidget;
class QString;
class QPushButton;
class QTableWidget;
class QWidget;

namespace lmw::orders {

class OrderJournal;
class OrderWatch;

void FillJournalGrid(QTableWidget* grid, const OrderJournal& j);
// The buttons over the selected row; Refill redraws the window's grid.
void ConnectJournalButtons(QWidget* owner, OrderWatch& core, QTableWidget* grid, QPushButton* mark,
                           QPushButton* clearFlag, QPushButton* clear, const std::function<void()>& refill);
// The trimmed folder added to the list and saved; nothing for a blank one.
void AddWatchedFolder(OrderWatch& core, QListWidget* list, const QString& folder);
void RemoveSelectedFolders(OrderWatch& core, QListWidget* list);

}  // namespace lmw::orders
