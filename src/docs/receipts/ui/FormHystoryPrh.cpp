/*
 * Shows the purchase history of one goods item in a read-only table and opens the receipt behind a
 * row. Work() loads Rows once and Refresh() redraws the table from them, so switching the quantity
 * display needs no new loading. Table row r stands for Rows[r], which MenuVideoClick() uses to
 * find the document number. OpenReceipt() needs no history window and also serves the receipt
 * journal.
 */
#include "docs/receipts/ui/FormHystoryPrh.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "shell/WindowRegistry.h"

namespace lmw {

void OpenReceipt(int32_t nom, QWidget* owner) {
  // Each setting of the receipt variants opens its own window; the plain
  // editor only when neither is on.
  const Globals& g = globals();
  // With both settings on the list holds two classes, and two windows open on the same receipt
  // number.
  QStringList classes;
  if (g.FlagUseFastOpt) classes << QStringLiteral("TFormPrh07");
  if (g.FlagUseUkrPr) classes << QStringLiteral("TFormPrhUkr");
  if (classes.isEmpty()) classes << QStringLiteral("TFormPrh");
  for (const QString& cls : classes) {
    shell::WindowRequest req;
    req.className = cls;
    req.subsystem = 10;
    req.owner = owner;
    req.args = {nom};
    // If the registry yields no widget for a class, the cast gives null and that class is skipped
    // without a message.
    if (auto* w = qobject_cast<QWidget*>(shell::windowRegistry().create(req))) w->show();
  }
}

TFormHystoryPrh::TFormHystoryPrh(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(ModeCaption(QStringLiteral("История покупок")));
  auto* l = new QVBoxLayout(this);
  StGRep = new QTableWidget(0, 6, this);
  StGRep->setObjectName(QStringLiteral("StGRep"));
  StGRep->setHorizontalHeaderLabels({QStringLiteral("Дата"), QStringLiteral("Кол-во"), QStringLiteral("Зак.цена"),
                                     QStringLiteral("Сумма"), QStringLiteral("Учет.цена"), QStringLiteral("Поставщик")});
  StGRep->verticalHeader()->hide();
  StGRep->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StGRep->setSelectionBehavior(QAbstractItemView::SelectRows);
  l->addWidget(StGRep);
  StGRep->setContextMenuPolicy(Qt::ActionsContextMenu);
  MenuMP = new QAction(QStringLiteral("Количество в МП"), this);
  MenuMP->setCheckable(true);
  MenuMP->setShortcut(QKeySequence(QStringLiteral("Ctrl+M")));
  auto* video = new QAction(QStringLiteral("Показать документ"), this);
  StGRep->addAction(MenuMP);
  StGRep->addAction(video);
  // A checkable action changes its state before triggered is emitted, so Refresh() already reads
  // the new choice.
  connect(MenuMP, &QAction::triggered, this, [this] { Refresh(); });
  connect(video, &QAction::triggered, this, [this] { MenuVideoClick(); });
  connect(StGRep, &QTableWidget::cellDoubleClicked, this, [this] { MenuVideoClick(); });
  resize(640, 400);
}

void TFormHystoryPrh::Work(double nn) {
  Rows = PurchaseHistory(nn);
  Refresh();
}

void TFormHystoryPrh::Refresh() {
  // Shrinking the row count drops surplus rows, and setItem() deletes the item it replaces, so
  // repeated refreshes do not pile up items.
  StGRep->setRowCount(static_cast<int>(Rows.size()));
  for (int r = 0; r < static_cast<int>(Rows.size()); ++r)
    for (int c = 0; c < 6; ++c)
      StGRep->setItem(r, c, new QTableWidgetItem(HistoryCell(Rows[static_cast<size_t>(r)], c, MenuMP->isChecked())));
}

void TFormHystoryPrh::MenuVideoClick() {
  const int r = StGRep->currentRow();
  // currentRow() is -1 when nothing is selected. Sorting must stay off in this table, or the row
  // number would no longer match the index in Rows.
  if (Rows.empty() || r < 0 || r >= static_cast<int>(Rows.size())) return;
  OpenReceipt(Rows[static_cast<size_t>(r)].DocNom, nullptr);
}

}  // namespace lmw
