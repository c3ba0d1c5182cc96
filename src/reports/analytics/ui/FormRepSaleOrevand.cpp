/*
 * Builds the option controls of a sales report window and passes their state to the report core.
 * The two click handlers keep one chosen counterparty code and its label in step, and a show made
 * by the program resets the shared report conditions. Work then copies the options into Core, runs
 * it under a progress window and loads the resulting text file and grid.
 */
#include "reports/analytics/ui/FormRepSaleOrevand.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "base/SmallProcs.h"
#include "common/ui/windows/FormDuma.h"
#include "common/ui/windows/FormFind.h"
#include "common/ui/fields/NamedListFill.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"

namespace lmw::reports {

TFormRepSaleOrevand::TFormRepSaleOrevand(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepSaleOrevand"));
  setWindowTitle(QStringLiteral("Отчет о продажах (Ореванд)"));
  PrintFN = QStringLiteral("saleOrevand-") + objectName() + QStringLiteral(".txt");
  auto* gr = new QGroupBox(QStringLiteral("Только выбранные тов.группы"), SheetOptions);
  auto* grl = new QVBoxLayout(gr);
  CLBoxGr = new QListWidget(gr);
  CLBoxGr->setObjectName(QStringLiteral("CLBoxGr"));
  FillCheckListGrup(CLBoxGr, namedLists().GrupNames);
  AttachClusterMenu(CLBoxGr);
  grl->addWidget(CLBoxGr);
  OptionsBox->addWidget(gr);
  CBoxNameOnly = new QCheckBox(QStringLiteral("Только выбранное наименование товара"), SheetOptions);
  CBoxNameOnly->setObjectName(QStringLiteral("CBoxNameOnly"));
  EdName = new QLineEdit(SheetOptions);
  EdName->setObjectName(QStringLiteral("EdName"));
  EdName->setEnabled(false);
  connect(CBoxNameOnly, &QCheckBox::toggled, EdName, &QWidget::setEnabled);
  OptionsBox->addWidget(CBoxNameOnly);
  OptionsBox->addWidget(EdName);
  OptionsBox->addWidget(new QLabel(QStringLiteral("Менеджер (продавец)"), SheetOptions));
  ComBoxMg = new QComboBox(SheetOptions);
  ComBoxMg->setObjectName(QStringLiteral("ComBoxMg"));
  // Work reads the item's data, not its position: 1000 goes to the core for "(все)" and 0 for
  // "(нет)".
  ComBoxMg->addItem(QStringLiteral("(все)"), 1000);
  ComBoxMg->addItem(QStringLiteral("(нет)"), 0);
  FillComboGrup(ComBoxMg, namedLists().ManagerNames, QString());
  ComBoxMg->setCurrentIndex(0);
  OptionsBox->addWidget(ComBoxMg);
  CheckBoxSelKl = new QCheckBox(QStringLiteral("Только выбранный поставщик"), SheetOptions);
  CheckBoxSelKl->setObjectName(QStringLiteral("CheckBoxSelKl"));
  ButSelKl = new QPushButton(QStringLiteral("Клиенты"), SheetOptions);
  ButSelKl->setObjectName(QStringLiteral("ButSelKl"));
  LabSelPst = new QLabel(QStringLiteral("*****"), SheetOptions);
  LabSelPst->setObjectName(QStringLiteral("LabSelPst"));
  OptionsBox->addWidget(CheckBoxSelKl);
  OptionsBox->addWidget(ButSelKl);
  OptionsBox->addWidget(LabSelPst);
  connect(CheckBoxSelKl, &QCheckBox::clicked, this, &TFormRepSaleOrevand::CheckBoxSelKlClick);
  connect(ButSelKl, &QPushButton::clicked, this, &TFormRepSaleOrevand::ButSelKlClick);
  // The clicked signal is not emitted for a state set in code, so this call sets the first one:
  // button and label disabled, SelPst at -1.
  CheckBoxSelKlClick();
  FormCreate();
  setWindowTitle(ModeCaption(windowTitle()));
}

// Unticking forgets the choice, so ticking again starts from -1 until a counterparty is picked.
void TFormRepSaleOrevand::CheckBoxSelKlClick() {
  const bool on = CheckBoxSelKl->isChecked();
  ButSelKl->setEnabled(on);
  LabSelPst->setEnabled(on);
  if (!on) {
    LabSelPst->setText(QStringLiteral("*****"));
    SelPst = -1;
  }
}

void TFormRepSaleOrevand::ButSelKlClick() {
  TFindCounterparties* dir = FindCounterparties();
  if (!dir) return;
  const int code = dir->ChooseCode(3);
  // A code of 1000 or less leaves the earlier choice and its label as they were.
  if (code > 1000) {
    SelPst = code;
    LabSelPst->setText(NameKl(code, false));
  }
}

void TFormRepSaleOrevand::showEvent(QShowEvent* e) {
  // Spontaneous shows come from the window system, as when a minimised window is restored;
  // skipping them keeps the conditions entered since.
  if (!e->spontaneous()) {
    TParamRec& p = ParamRec();
    SetRepAccount(p, -1, {});
    p.k = -1;
    p.k_set.clear();
    const QDate today = sys::clock().now().date();
    // The year is cut to two digits: 2025 gives 25.
    p.de = uint16_t(today.day()), p.me = uint16_t(today.month()), p.ge = uint16_t(today.year() % 100);
  }
  TFormRepStandart::showEvent(e);
}

void TFormRepSaleOrevand::Work() {
  TRepSaleOrevand& c = Core;
  c.ComponentName = objectName();
  c.GrSet.reset();
  for (int i = 0; i < CLBoxGr->count(); ++i) {
    const int g = CLBoxGr->item(i)->data(Qt::UserRole).toInt();
    // Item data outside 0 to 207 is passed over; a negative group cast to size_t would become a
    // huge index.
    if (CLBoxGr->item(i)->checkState() == Qt::Checked && g >= 0 && g <= 207) c.GrSet.set(size_t(g));
  }
  c.SelMCode = ComBoxMg->currentIndex() >= 0 ? ComBoxMg->currentData().toInt() : 0;
  c.ManagerText = ComBoxMg->currentText();
  c.NameOnly = CBoxNameOnly->isChecked();
  c.SelName = c.NameOnly ? EdName->text() : QString();
  c.SelPst = SelPst;
  c.PstText = LabSelPst->text();
  TFormDuma duma(this);
  duma.show();
  c.progress = [&duma](int pos, int max) { duma.SetGProcInt(pos, max, 1, 1); };
  // The callback refers to the local duma. Being declared after it, this guard is destroyed first
  // and clears the callback before the window goes, also when Work throws.
  struct Reset {
    TRepSaleOrevand& c;
    ~Reset() { c.progress = nullptr; }
  } reset{c};
  c.Work();
  // An empty name from the core ends the run here, leaving the form's previous file name and grid
  // in place.
  if (c.PrintFN.isEmpty()) return;
  PrintFN = c.PrintFN;
  LoadPrintFile();
  StGridData = c.StGrid;
  ShowStGrid();
}

}  // namespace lmw::reports
