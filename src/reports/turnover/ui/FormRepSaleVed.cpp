/*
 * Shows the goods disposal statement with a choice of three sort orders and runs it when the user
 * leaves the conditions page. A click on a tab goes to PCReportChanging, which may call
 * ButtonWorkClick of the base form; Work then hands the sort order to Rep, runs it and loads the
 * print file it names.
 */
#include "reports/turnover/ui/FormRepSaleVed.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/SmallProcs.h"

namespace lmw::reports {

TFormRepSaleVed::TFormRepSaleVed(QWidget* parent) : TFormRepStandart(parent), Rep(std::make_unique<TRepSaleVedRun>()) {
  setObjectName(QStringLiteral("FormRepSaleVed"));
  setWindowTitle(QStringLiteral("Ведомость выбытия товаров"));
  for (QWidget* w : {static_cast<QWidget*>(BKl), static_cast<QWidget*>(LabKl)})
    if (w) w->setVisible(false);
  RGSort = new QGroupBox(QStringLiteral("Порядок сортировки"), SheetOptions);
  RGSort->setObjectName(QStringLiteral("RGSort"));
  auto* l = new QVBoxLayout(RGSort);
  // The position of a caption here is the sort code that Work passes to Rep, so reordering the
  // captions changes the meaning of the codes.
  const char* items[] = {"по наименованиям", "по группам", "по валовой выручке"};
  for (int i = 0; i < 3; ++i) {
    RGSortItems[i] = new QRadioButton(QString::fromUtf8(items[i]), RGSort);
    l->addWidget(RGSortItems[i]);
  }
  RGSortItems[0]->setChecked(true);
  OptionsBox->addWidget(RGSort);
  PrintFN = QStringLiteral("saleved-") + objectName() + QStringLiteral(".txt");
  FormCreate();
  const int grid = PCReport->indexOf(SheetGrid);
  if (grid >= 0) PCReport->removeTab(grid);
  connect(PCReport->tabBar(), &QTabBar::tabBarClicked, this, [this](int to) { PCReportChanging(to); });
  setWindowTitle(ModeCaption(windowTitle()));
}

void TFormRepSaleVed::PCReportChanging(int to) {
  // Leaving the conditions for another page runs the statement.
  const int options = PCReport->indexOf(SheetOptions);
  // The tab bar reports the click before it switches, so currentIndex is still the page being
  // left. A click beside the tabs comes as -1 and is ignored.
  if (PCReport->currentIndex() == options && to != options && to >= 0) ButtonWorkClick();
}

void TFormRepSaleVed::Work() {
  Rep->RGSort = -1;
  for (int i = 0; i < 3; ++i)
    if (RGSortItems[i]->isChecked()) Rep->RGSort = i;
  Rep->ComponentName = objectName();
  Rep->Work();
  PrintFN = Rep->PrintFN;
  LoadPrintFile();
}

}  // namespace lmw::reports
