/*
 * Builds a window that analyses sales and stock by goods groups or by a mask, with its result
 * shown as text. The constructor adds its own options to the page of the base form, calls
 * FormCreate and then takes the table page away. Work copies the options into Rep, runs it and
 * loads the print file the run has named.
 */
#include "reports/sales/structures/ui/FormRepGrupSale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/SmallProcs.h"
#include "reports/sales/structures/GrupSale.h"
#include "reports/sales/ui/SalesControls.h"

namespace lmw::reports {

TFormRepGrupSale::TFormRepGrupSale(QWidget* parent) : TFormRepStandart(parent), Rep(std::make_unique<TRepGrupSale>()) {
  setObjectName(QStringLiteral("FormRepGrupSale"));
  setWindowTitle(QStringLiteral("Анализ продаж и остатков по группам"));
  // The cast gives the braced list one element type, which the loop needs. The controls are hidden
  // rather than deleted, so the base form can still use them.
  for (QWidget* w : {static_cast<QWidget*>(BKl), static_cast<QWidget*>(LabKl), static_cast<QWidget*>(RGValRub)})
    if (w) w->setVisible(false);
  OptionsBox->addWidget(new QLabel(QStringLiteral("Вид разбивки"), SheetOptions));
  ComBoxVid = named(new QComboBox(SheetOptions), "ComBoxVid");
  ComBoxVid->addItems({QStringLiteral("разбивка по товарным группам"), QStringLiteral("разбивка по маске")});
  OptionsBox->addWidget(ComBoxVid);
  OptionsBox->addWidget(new QLabel(QStringLiteral("Маска"), SheetOptions));
  EdMask = named(new QLineEdit(SheetOptions), "EdMask");
  OptionsBox->addWidget(EdMask);
  CBoxCalcB =
      named(new QCheckBox(QStringLiteral("расчет начального остатка по конечному"), SheetOptions), "CBoxCalcB");
  OptionsBox->addWidget(CBoxCalcB);
  OptionsBox->addWidget(new QLabel(QStringLiteral("Порядок сортировки"), SheetOptions));
  ComBoxSort = named(new QComboBox(SheetOptions), "ComBoxSort");
  ComBoxSort->addItems(
      {QStringLiteral("по наименованиям"), QStringLiteral("по прибыли"), QStringLiteral("по рентабельности")});
  OptionsBox->addWidget(ComBoxSort);
  auto* frame = new QGroupBox(QStringLiteral("Только выбранные тов. группы"), SheetOptions);
  auto* fl = new QVBoxLayout(frame);
  CLBoxGr = named(new QListWidget(frame), "CLBoxGr");
  FillGroupList(CLBoxGr);
  fl->addWidget(CLBoxGr);
  OptionsBox->addWidget(frame);
  // Built from the object name, so setObjectName has to come first; Work later replaces it with
  // the name used by the run.
  PrintFN = QStringLiteral("rep_gs-") + objectName() + QStringLiteral(".txt");
  FormCreate();
  // The text print view only: the table page stays hidden.
  const int grid = PCReport->indexOf(SheetGrid);
  // removeTab takes the page off the tab bar but does not delete it, so SheetGrid stays a valid
  // pointer. indexOf gives -1 for a page that is not there.
  if (grid >= 0) PCReport->removeTab(grid);
  Rep->progress = RunProgress(this);
  setWindowTitle(ModeCaption(windowTitle()));
}

// Defined here because the header only declares TRepGrupSale, and unique_ptr needs the complete
// type to delete it.
TFormRepGrupSale::~TFormRepGrupSale() = default;

void TFormRepGrupSale::Work() {
  Rep->ComponentName = objectName();
  // Index 1 is the mask entry; the group entry, or no choice at all (-1), gives false. The mask
  // text is passed in both cases.
  Rep->FMask = ComBoxVid->currentIndex() == 1;
  Rep->Mask = EdMask->text();
  Rep->CBoxCalcB = CBoxCalcB->isChecked();
  // An empty choice has index -1, which becomes 0, the order by names.
  Rep->ComBoxSort = std::max(0, ComBoxSort->currentIndex());
  Rep->GrSet = CheckedGroups(CLBoxGr);
  Rep->Work();
  PrintFN = Rep->PrintFN;
  LoadPrintFile();
}

}  // namespace lmw::reports
