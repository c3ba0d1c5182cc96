#pragma once
// What the journal page of every order-watcher window does alike: the grid
// filled from the journal, the mark, block-flag and clean-up buttons, and
// the watched folders added and removed.
#include <QAbstractTableModel>
#include <QColor>
#include <functional>

class QListWidget;
class QString;
class QPushButton;
class QTableView;
class QWidget;

namespace lmw::orders {

class OrderJournal;
class OrderWatch;

// The journal's rows as the grid shows them, each cell's text and colours
// made when the view asks for it (only the rows in sight are asked for), so
// a journal of many thousand orders is shown again at once after each order.
class JournalModel : public QAbstractTableModel {
 public:
  JournalModel(const OrderJournal& journal, QObject* parent) : QAbstractTableModel(parent), j_(journal) {}
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  // The journal changed: the view takes every row anew, in the given
  // normal text and background colours.
  void Refresh(const QColor& text, const QColor& window);
  const OrderJournal& Journal() const { return j_; }

 private:
  const OrderJournal& j_;
  QColor text_, window_;
};

// The journal page's grid over the journal: whole rows selected, nothing edited.
QTableView* NewJournalGrid(QWidget* parent, const OrderJournal& j);
// The grid shows the journal as it is now, its row Row selected.
void FillJournalGrid(QTableView* grid, const OrderJournal& j);
// The buttons over the selected row; Refill redraws the window's grid.
void ConnectJournalButtons(QWidget* owner, OrderWatch& core, QTableView* grid, QPushButton* mark,
                           QPushButton* clearFlag, QPushButton* clear, const std::function<void()>& refill);
// The trimmed folder added to the list and saved; nothing for a blank one.
void AddWatchedFolder(OrderWatch& core, QListWidget* list, const QString& folder);
void RemoveSelectedFolders(OrderWatch& core, QListWidget* list);

}  // namespace lmw::orders
