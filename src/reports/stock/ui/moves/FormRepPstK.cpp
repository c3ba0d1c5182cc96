/*
 * Runs the supplier's sales and stock report and shows its print text. Showing the window resets
 * the client in the shared parameters to the workstation's default supplier and takes the grid
 * page off the tabs. Work hands the two switches to the core, runs it and loads the file it names.
 */
#include "reports/stock/ui/moves/FormRepPstK.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "model/clients/KlientLookup.h"
#include "reports/framework/RepConditions.h"

namespace lmw::reports {

TFormRepPstK::TFormRepPstK(QWidget* parent) : TFormRepStandart(parent), Rep(std::make_unique<TRepPstK>()) {
  setObjectName(QStringLiteral("FormRepPstK"));
  setWindowTitle(QStringLiteral("Продажи и остатки по поставщику"));
  if (BKl) BKl->setText(QStringLiteral("Поставщик"));
  for (QWidget* w : {static_cast<QWidget*>(BSh), static_cast<QWidget*>(LabSh)})
    if (w) w->setVisible(false);
  auto* box = new QGroupBox(SheetOptions);
  box->setObjectName(QStringLiteral("GroupBox1"));
  auto* l = new QVBoxLayout(box);
  CBoxNil = new QCheckBox(QStringLiteral("Показывать нулевые строки (1)"), box);
  CBoxNil->setObjectName(QStringLiteral("CBoxNil"));
  CBoxNil2 = new QCheckBox(QStringLiteral("Показывать нулевые строки (2)"), box);
  CBoxNil2->setObjectName(QStringLiteral("CBoxNil2"));
  l->addWidget(CBoxNil);
  l->addWidget(CBoxNil2);
  OptionsBox->addWidget(box);
  PrintFN = QStringLiteral("rep_pst-") + objectName() + QStringLiteral(".txt");
  FormCreate();
  setWindowTitle(ModeCaption(windowTitle()));
}

void TFormRepPstK::showEvent(QShowEvent* e) {
  // The default supplier of the workstation is the one to start from.
  ParamRec().k = globals().DefKodPst;
  TFormRepStandart::showEvent(e);
  if (LabKl && klientSource()) LabKl->setText(klientSource()->NameKS(ParamRec().k));
  // indexOf gives -1 once the page is gone, so showing the window again removes nothing. removeTab
  // does not delete the page widget itself.
  const int grid = PCReport->indexOf(SheetGrid);
  if (grid >= 0) PCReport->removeTab(grid);
}

void TFormRepPstK::Work() {
  Rep->CBoxNil = CBoxNil->isChecked();
  Rep->CBoxNil2 = CBoxNil2->isChecked();
  Rep->ComponentName = objectName();
  Rep->Work();
  // The name is taken from the core after its run and before LoadPrintFile, replacing the one set
  // in the constructor.
  PrintFN = Rep->PrintFN;
  LoadPrintFile();
  // The table is filled but its page stays hidden.
  StGridData = Rep->StGrid;
}

}  // namespace lmw::reports
