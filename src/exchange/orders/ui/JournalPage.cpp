#include "exchange/orders/ui/JournalPage.h"

#include <QString>
#include <QPalette>
#include <QColor>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include "docs/ui/ShowErrors.h"
#include "exchange/orders/OrderWatch.h"
#include "platform/sys/Clock.h"

namespace lmw::orders {

void FillJournalGrid(QTableWidget* grid, const OrderJournal& j) {
  grid->setRowCount(int(j.Items.size()));
  const QColor win = grid->palette().color(QPalette::Base), text = grid->palette().color(QPalette::Text);
  for (int r = 0; r < int(j.Items.size()); ++r)
    for (int col = 0; col < 12; ++col) {
      auto* it = new QTableWidgetItem(j.Cell(col, r));
      it->setForeground(j.TextColor(r, text));
      it->setBackground(j.BackColor(col, r, win));
      grid->setItem(r, col, it);
    }
  if (j.Row >= 0) grid->selectRow(j.Row);
}

void ConnectJournalButtons(QWidget* owner, OrderWatch& core, QTableWidget* grid, QPushButton* mark,
                           QPushButton* clearFlag, QPushButton* clear, const std::function<void()>& refill) {
  OrderWatch* c = &core;
  QObject::connect(mark, &QPushButton::clicked, owner, [c, grid, refill] {
    c->Journal.Row = grid->currentRow();
    ShowErrorsOf([c] { c->Journal.MarkDoc(); });
    refill();
  });
  QObject::connect(clearFlag, &QPushButton::clicked, owner, [c, grid, refill] {
    c->Journal.Row = grid->currentRow();
    ShowErrorsOf([c] { c->Journal.ClearBlockFlag(); });
    refill();
  });
  QObject::connect(clear, &QPushButton::clicked, owner, [c, refill] {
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
  core.Folders << d;
  list->addItem(d);
  ShowErrorsOf([&core] { SaveFolderList(core.WinName, core.Folders); });
}

void RemoveSelectedFolders(OrderWatch& core, QListWidget* list) {
  for (int i = list->count() - 1; i >= 0; --i)
    if (list->item(i)->isSelected()) {
      core.Folders.removeAt(i);
      delete list->takeItem(i);
    }
  ShowErrorsOf([&core] { SaveFolderList(core.WinName, core.Folders); });
}

}  // namespace lmw::orders
