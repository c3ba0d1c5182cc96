/*
 * Lists a client's unpaid invoices in a modal dialog where the sums in the last column can be
 * changed. Core holds the data, and the table is only a picture of it: an edit or a double click
 * goes to Core, then Redraw rebuilds all cells from Core. The buttons just set the dialog's
 * result; nothing is stored here.
 */
#include "logistics/ui/journal/FormListDolg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/ui/windows/FormDuma.h"
#include "model/clients/KlientLookup.h"

namespace lmw {

TFormListDolg::TFormListDolg(QWidget* parent, int32_t kl, const QString& cheques) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormListDolg"));
  setWindowTitle(QStringLiteral("Накладные с долгами"));
  setAttribute(Qt::WA_DeleteOnClose, false);  // shown modally by its caller, which owns it
  auto* vl = new QVBoxLayout(this);
  LabKl = new QLabel(this);
  vl->addWidget(LabKl);
  StGListDolg = new QTableWidget(0, 6, this);
  StGListDolg->setHorizontalHeaderLabels(TListDolg::Headers());
  StGListDolg->verticalHeader()->hide();
  StGListDolg->verticalHeader()->setDefaultSectionSize(15 + 6);
  const int widths[] = {51, 64, 64, 64, 64, 64};
  for (int c = 0; c < 6; ++c) StGListDolg->setColumnWidth(c, widths[c] + 16);
  vl->addWidget(StGListDolg, 1);
  auto* bl = new QHBoxLayout;
  ButSave = new QPushButton(QStringLiteral("Сохранить"), this);
  ButExit = new QPushButton(QStringLiteral("Выход"), this);
  bl->addStretch();
  bl->addWidget(ButSave);
  bl->addWidget(ButExit);
  vl->addLayout(bl);
  connect(ButSave, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButExit, &QPushButton::clicked, this, &QDialog::reject);
  connect(StGListDolg, &QTableWidget::cellChanged, this, [this](int row, int col) {
    // The signal also fires when Redraw puts items in, so without the drawing_ flag each redraw
    // would feed cells back to Core and start another one.
    if (drawing_ || col != 5) return;
    Core.SetChSum(size_t(row), StGListDolg->item(row, col)->text());
    // Redrawn at once, so the cell shows the sum as Core keeps it, not as it was typed.
    Redraw();
  });
  connect(StGListDolg, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
    if (col == 5) return;  // the cell is edited there
    Core.DblClick(size_t(row));
    Redraw();
  });
  {
    TFormDuma duma(this);  // hidden on every way out of the load
    duma.show();
    Core.LoadDolg(kl, cheques);
  }
  LabKl->setText(NameKl(kl, false));
  Redraw();
  resize(520, 360);
  FormCreate();
}

void TFormListDolg::Redraw() {
  drawing_ = true;
  StGListDolg->setRowCount(int(Core.Rows.size()));
  for (size_t r = 0; r < Core.Rows.size(); ++r)
    for (int c = 0; c < 6; ++c) {
      auto* it = new QTableWidgetItem(Core.CellText(c, r));
      if (c >= 2) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // Column 5 alone stays editable, matching the column the cellChanged handler accepts.
      if (c != 5) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
      StGListDolg->setItem(int(r), c, it);
    }
  drawing_ = false;
}

}  // namespace lmw
