/*
 * Runs the order register and shows it as text and table. Leaving the conditions page starts the
 * run through ButtonWorkClick, and a double click on a row opens the document whose number stands
 * in its first column.
 */
#include "reports/stock/ui/orders/FormListZakaz.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/SmallProcs.h"

namespace lmw::reports {

TFormListZakaz::TFormListZakaz(QWidget* parent) : TFormRepStandart(parent), Rep(std::make_unique<TRepListZakaz>()) {
  setObjectName(QStringLiteral("FormListZakaz"));
  setWindowTitle(QStringLiteral("Список заказов"));
  CBoxDetal = new QCheckBox(QStringLiteral("Подробный отчет"), SheetOptions);
  CBoxDetal->setObjectName(QStringLiteral("CBoxDetal"));
  OptionsBox->addWidget(CBoxDetal);
  // The register is in roubles: the currency choice is not offered.
  if (RGValRub) RGValRub->setVisible(false);
  PrintFN = QStringLiteral("report6-") + objectName() + QStringLiteral(".txt");
  connect(PCReport, &QTabWidget::currentChanged, this, [this](int now) {
    const int before = lastPage_;
    // lastPage_ is updated before the run, so a page change made during the run is compared with
    // the right page and does not start it again.
    lastPage_ = now;
    if (PCReport->widget(before) == SheetOptions && PCReport->widget(now) != SheetOptions) ButtonWorkClick();
  });
  connect(StGrid, &QTableWidget::cellDoubleClicked, this, [this] { StGridDblClick(); });
  FormCreate();
  setWindowTitle(ModeCaption(windowTitle()));
}

void TFormListZakaz::Work() {
  Rep->ComponentName = objectName();
  Rep->CBoxDetal = CBoxDetal->isChecked();
  Rep->Roubles = true;
  Rep->Work();
  PrintFN = Rep->PrintFN;
  LoadPrintFile();
  StGridData = Rep->StGrid;
  ShowStGrid();
}

void TFormListZakaz::StGridDblClick() {
  const int row = StGrid->currentRow();
  if (row < 0 || !StGrid->item(row, 0)) return;
  bool ok = false;
  // A first cell that is not a whole number, such as a heading or a blank, fails the conversion
  // and opens nothing.
  const int n = StGrid->item(row, 0)->text().trimmed().toInt(&ok);
  if (ok) VideoDoc(2, n);
}

}  // namespace lmw::reports
