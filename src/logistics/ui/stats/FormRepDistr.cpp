/*
 * Loads the sales with delivery days of one branch into a read-only table and opens the buyer's
 * card list on a double click. BRefClick fills Rows and then the table in the same order, so a
 * table row number is also an index into Rows. The double click relies on that to find the buyer's
 * group and code.
 */
#include "logistics/ui/stats/FormRepDistr.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/ui/windows/FormDuma.h"
#include "logistics/RepDistr.h"
#include "shell/WindowRegistry.h"

namespace lmw {

TFormRepDistr::TFormRepDistr(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormRepDistr"));
  setWindowTitle(QStringLiteral("Отчет о продажах с днями доставки"));
  auto* vl = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  ComBoxBO = new QComboBox(this);
  ComBoxBO->setMaxVisibleItems(48);
  ComBoxBO->addItems(TRepDistr::Branches());
  if (ComBoxBO->count() > 0) ComBoxBO->setCurrentIndex(0);
  SelBO = ComBoxBO->currentText();
  BRef = new QPushButton(QStringLiteral("Обновить"), this);
  LabInfo = new QLabel(this);
  top->addWidget(new QLabel(QStringLiteral("Филиал"), this));
  top->addWidget(ComBoxBO);
  top->addWidget(BRef);
  top->addWidget(LabInfo, 1);
  vl->addLayout(top);
  const QStringList titles = TRepDistr::Titles();
  StGRep = new QTableWidget(0, int(titles.size()), this);
  StGRep->setHorizontalHeaderLabels(titles);
  StGRep->verticalHeader()->hide();
  StGRep->verticalHeader()->setDefaultSectionSize(20);
  StGRep->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Column 0 gets 60 pixels, columns 1 and 2 get 200, columns 3 to 9 get 40 and the rest 250.
  for (int c = 0; c < StGRep->columnCount(); ++c)
    StGRep->setColumnWidth(c, c == 0 ? 60 : c <= 2 ? 200 : c <= 9 ? 40 : 250);
  vl->addWidget(StGRep, 1);
  connect(BRef, &QPushButton::clicked, this, [this] { BRefClick(); });
  // The buyer in the directory of its group's clients.
  connect(StGRep, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
    // Sorting the table by itself would break the match between row and record that this index
    // needs.
    if (row < 0 || row >= int(Rows.size())) return;
    // The window is created by its registered name, so this code does not depend on its class.
    // When no dialog comes back, the double click does nothing.
    auto* w = qobject_cast<QDialog*>(shell::windowRegistry().create({"TFormKlient", 9, {}, nullptr, {}}));
    if (!w) return;
    // The group, the view and the code to find are set before exec, which blocks until the dialog
    // closes. The two methods are called by name, so a renamed method or a changed argument type
    // shows up only at run time.
    w->setProperty("GrKod", Rows[size_t(row)].GrKod);
    QMetaObject::invokeMethod(w, "SetVideoType", Q_ARG(int, 2));
    QMetaObject::invokeMethod(w, "SetFindCode", Q_ARG(int, Rows[size_t(row)].Kod));
    w->exec();
  });
  resize(1000, 500);
  FormCreate();
}

void TFormRepDistr::BRefClick() {
  {
    TFormDuma duma(this);  // hidden on every way out of the load
    duma.show();
    duma.SetGProc(50);
    SelBO = ComBoxBO->currentText();
    // Rows and the table are emptied together, so during the load no table row is left without its
    // record.
    Rows.clear();
    StGRep->setRowCount(0);
    Rows = TRepDistr::Load(SelBO);
  }
  StGRep->setRowCount(int(Rows.size()));
  for (int r = 0; r < int(Rows.size()); ++r) {
    const QStringList cells = TRepDistr::Cells(Rows[size_t(r)]);
    for (int c = 0; c < cells.size(); ++c) StGRep->setItem(r, c, new QTableWidgetItem(cells[c]));
  }
  LabInfo->setText(QStringLiteral("Загружено %1 записей.").arg(Rows.size()));
}

}  // namespace lmw
