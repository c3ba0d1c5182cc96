/*
 * Shows an OrderJournal in a table and connects the buttons and the folder list of an order window
 * to its OrderWatch. JournalModel reads the journal directly and keeps no copy, so after a change
 * FillJournalGrid must run to reset the view. The button handlers therefore end with the caller's
 * refill.
 */
#include "exchange/orders/ui/JournalPage.h"

#include <QBrush>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTableView>

#include "docs/ui/ShowErrors.h"
#include "exchange/orders/OrderWatch.h"
#include "platform/sys/Clock.h"

namespace lmw::orders {

// A table has no child rows, so a valid parent gives 0.
int JournalModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(j_.Items.size());
}

int JournalModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 12; }

QVariant JournalModel::data(const QModelIndex& index, int role) const {
  const int r = index.row(), c = index.column();
  if (!index.isValid() || r >= int(j_.Items.size())) return {};
  switch (role) {
    case Qt::DisplayRole: return j_.Cell(c, r);
    case Qt::ForegroundRole: return QBrush(j_.TextColor(r, text_));
    case Qt::BackgroundRole: return QBrush(j_.BackColor(c, r, window_));
    case Qt::TextAlignmentRole:
      // The row number, the document number, the sum and the two percentages.
      if (c == 0 || c == 2 || (c >= 5 && c <= 7)) return int(Qt::AlignRight | Qt::AlignVCenter);
      return {};
    default: return {};
  }
}

QVariant JournalModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || section < 0) return {};
  if (orientation == Qt::Vertical) return section + 1;
  const QStringList h = OrderJournal::Headings();
  return section < h.size() ? QVariant(h[section]) : QVariant();
}

// The colours are kept for data, which derives the cell colours from them. The reset makes the
// view read everything anew.
void JournalModel::Refresh(const QColor& text, const QColor& window) {
  beginResetModel();
  text_ = text;
  window_ = window;
  endResetModel();
}

QTableView* NewJournalGrid(QWidget* parent, const OrderJournal& j) {
  auto* grid = new QTableView(parent);
  grid->setObjectName(QStringLiteral("StGMag"));
  grid->setModel(new JournalModel(j, grid));
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return grid;
}

void FillJournalGrid(QTableView* grid, const OrderJournal& j) {
  auto* model = dynamic_cast<JournalModel*>(grid->model());
  // A grid with another model, or one bound to a different journal, gets a new model; otherwise
  // the present one is reused.
  if (!model || &model->Journal() != &j) {
    model = new JournalModel(j, grid);
    grid->setModel(model);
  }
  model->Refresh(grid->palette().color(QPalette::Text), grid->palette().color(QPalette::Base));
  // Stands after Refresh, because a model reset drops the view's selection.
  if (j.Row >= 0) grid->selectRow(j.Row);
}

void ConnectJournalButtons(QWidget* owner, OrderWatch& core, QTableView* grid, QPushButton* mark,
                           QPushButton* clearFlag, QPushButton* clear, const std::function<void()>& refill) {
  // The handlers keep pointers to core and grid, so both must outlive the connections, which end
  // with owner.
  OrderWatch* c = &core;
  QObject::connect(mark, &QPushButton::clicked, owner, [c, grid, refill] {
    // The journal acts on its own Row, so the grid's current row is copied first; it is -1 when
    // there is none.
    c->Journal.Row = grid->currentIndex().row();
    ShowErrorsOf([c] { c->Journal.MarkDoc(); });
    refill();
  });
  QObject::connect(clearFlag, &QPushButton::clicked, owner, [c, grid, refill] {
    c->Journal.Row = grid->currentIndex().row();
    ShowErrorsOf([c] { c->Journal.ClearBlockFlag(); });
    refill();
  });
  QObject::connect(clear, &QPushButton::clicked, owner, [c, refill] {
    // The watch rests while the journal is cleared. As errors are swallowed below, it is started
    // again after a failure too.
    c->StopWatch();
    try {
      c->Journal.ClearJournal(sys::clock().now());
    } catch (...) {
      // A clean-up that fails stops where it failed.
    }
    c->StartWatch();
    refill();
  });
}

void AddWatchedFolder(OrderWatch& core, QListWidget* list, const QString& folder) {
  const QString d = folder.trimmed();
  if (d.isEmpty()) return;
  // Folders and list grow together at the end, which keeps their indexes equal for
  // RemoveSelectedFolders.
  core.Folders << d;
  list->addItem(d);
  ShowErrorsOf([&core] { SaveFolderList(core.WinName, core.Folders); });
}

void RemoveSelectedFolders(OrderWatch& core, QListWidget* list) {
  // Goes backwards because a removal shifts the later rows: with 1 and 3 selected, 3 goes first
  // and 1 keeps its index.
  for (int i = list->count() - 1; i >= 0; --i)
    if (list->item(i)->isSelected()) {
      core.Folders.removeAt(i);
      // takeItem hands the item over to the caller, hence the delete.
      delete list->takeItem(i);
    }
  ShowErrorsOf([&core] { SaveFolderList(core.WinName, core.Folders); });
}

}  // namespace lmw::orders
