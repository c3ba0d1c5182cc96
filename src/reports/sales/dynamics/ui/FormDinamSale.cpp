/*
 * Builds the window of a dynamics report for sales and, through a small subclass, for purchases.
 * The constructor creates the controls, wires them and then sets the starting state, as the fill
 * calls need the lists to exist. A run goes through Work: take copies the controls into the
 * report's condition struct, the report calculates, and its text, grid and chart are shown. The
 * supplier and client codes bypass take, because the choice handlers work directly on the fields
 * of Rep.
 */
#include "reports/sales/dynamics/ui/FormDinamSale.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include "base/SmallProcs.h"
#include "clients/KlientDir.h"
#include "model/clients/KlientLookup.h"
#include "platform/chart/ui/ChartWidget.h"
#include "reports/sales/ui/SalesControls.h"
#include "store/NamedLists.h"

namespace lmw::reports {

// A null rep is replaced by a plain TDinamSale, so the handlers can use Rep without a check. The
// purchase window passes its own report and name instead.
TFormDinamSale::TFormDinamSale(QWidget* parent, std::unique_ptr<TDinamSale> rep, const QString& name)
    : TFormRepStandart(parent), Rep(rep ? std::move(rep) : std::make_unique<TDinamSale>()) {
  // The name before the options are restored: each window reads its own.
  setObjectName(name);
  setWindowTitle(QStringLiteral("Динамика продаж"));
  OptionsBox->addWidget(new QLabel(QStringLiteral("Интервал"), SheetOptions));
  CBoxInt = named(new QComboBox(SheetOptions), "CBoxInt");
  CBoxInt->addItems({QStringLiteral("день"), QStringLiteral("неделя"), QStringLiteral("декада"), QStringLiteral("месяц"),
                     QStringLiteral("квартал"), QStringLiteral("год")});
  OptionsBox->addWidget(CBoxInt);

  SheetDop = named(new QWidget(PCReport), "SheetDop");
  auto* el = new QGridLayout(SheetDop);
  int row = 0;
  auto check = [&](const char* name, const char* text) { return AddRowCheck(el, row, SheetDop, name, text); };
  CBoxSelGT = check("CBoxSelGT", "Только выбр. группы товаров");
  CLBoxGr = named(new QListWidget(SheetDop), "CLBoxGr");
  el->addWidget(CLBoxGr, row++, 1);
  CBoxNotGT = check("CBoxNotGT", "Кроме выбр. групп товаров");
  CLBoxNotGr = named(new QListWidget(SheetDop), "CLBoxNotGr");
  el->addWidget(CLBoxNotGr, row++, 1);
  CBoxSelKl = check("CBoxSelKl", "Только товары выбранного поставщика");
  ButSelKl = named(new QPushButton(QStringLiteral("Поставщики"), SheetDop), "ButSelKl");
  LabSelKl = named(new QLabel(QStringLiteral("*****"), SheetDop), "LabSelKl");
  // The button and its label share a row, so row moves on only with the label.
  el->addWidget(ButSelKl, row, 1);
  el->addWidget(LabSelKl, row++, 2);
  CBoxTypeOnly = check("CBoxTypeOnly", "Только выбранный тип документов");
  ComBoxTOnly = named(new QComboBox(SheetDop), "ComBoxTOnly");
  el->addWidget(ComBoxTOnly, row++, 1);
  CBoxNameOnly = check("CBoxNameOnly", "Только выбранное наименование товара");
  EdName = named(new QLineEdit(SheetDop), "EdName");
  el->addWidget(EdName, row++, 1);
  CBoxNameNot = check("CBoxNameNot", "Кроме выбранного наименования товара");
  // No other widget sits beside this box, so the row is advanced by hand. Without it the manager
  // label would land in the same row.
  ++row;
  Label7 = named(new QLabel(QStringLiteral("Менеджер (продавец)"), SheetDop), "Label7");
  el->addWidget(Label7, row, 0);
  ComBoxMg = named(new QComboBox(SheetDop), "ComBoxMg");
  el->addWidget(ComBoxMg, row++, 1);
  CBoxSelKl2 = check("CBoxSelKl2", "Кроме выбранного клиента");
  ButSelKl2 = named(new QPushButton(QStringLiteral("Клиенты"), SheetDop), "ButSelKl2");
  LabSelKl2 = named(new QLabel(QStringLiteral("*****"), SheetDop), "LabSelKl2");
  el->addWidget(ButSelKl2, row, 1);
  el->addWidget(LabSelKl2, row++, 2);
  ButtonWork2 = named(new QPushButton(QStringLiteral("Показать печатный вид"), SheetDop), "ButtonWork2");
  el->addWidget(ButtonWork2, row++, 1);
  PCReport->insertTab(1, SheetDop, QStringLiteral("Дополнительные условия"));

  // EdName is not tied to a box here: two boxes use it, and unchecking one of them must not lock
  // it for the other.
  EnableWhileChecked(CBoxSelGT, {CLBoxGr});
  EnableWhileChecked(CBoxNotGT, {CLBoxNotGr});
  EnableWhileChecked(CBoxSelKl, {ButSelKl, LabSelKl});
  EnableWhileChecked(CBoxSelKl2, {ButSelKl2, LabSelKl2});
  EnableWhileChecked(CBoxTypeOnly, {ComBoxTOnly});
  // Ticking the box goes back to the first document type, so a choice left from earlier is not
  // taken over unnoticed. An empty list is left alone.
  connect(CBoxTypeOnly, &QCheckBox::toggled, this, [this](bool on) {
    if (on && ComBoxTOnly->count() > 0) ComBoxTOnly->setCurrentIndex(0);
  });
  // The two name filters read the one edit: checking one unchecks the other.
  connect(CBoxNameOnly, &QCheckBox::toggled, this, [this](bool on) {
    // The change reaches the other handler with on = false, which does nothing, so the two
    // handlers cannot call each other in a loop.
    if (on) CBoxNameNot->setChecked(false);
  });
  connect(CBoxNameNot, &QCheckBox::toggled, this, [this](bool on) {
    if (on) CBoxNameOnly->setChecked(false);
  });
  connect(ButSelKl, &QPushButton::clicked, this, [this] { ButSelKlClick(); });
  connect(ButSelKl2, &QPushButton::clicked, this, [this] { ButSelKl2Click(); });
  connect(CBoxSelKl2, &QCheckBox::toggled, this, [this] { CBoxSelKl2Click(); });
  connect(ButtonWork2, &QPushButton::clicked, this, [this] { ButtonWork2Click(); });
  AttachClusterMenu(CLBoxGr);

  // The page is given the chart model inside Rep, so Rep must already exist.
  ChartDinam = AddChartPage(PCReport, Rep->Chart);
  ChartDinam->setObjectName(QStringLiteral("ChartDinam"));
  QMenu* m = ChartDinam->menu();
  MenuGist = m->addAction(QStringLiteral("Гистограмма"), this, [this] { Rep->MenuGistClick(); });
  MenuLine = m->addAction(QStringLiteral("Zazed"), this, [this] { Rep->MenuLineClick(); });
  m->addSeparator();
  // Qt flips a checkable action by itself on a click. The mark is therefore set again from the
  // report's own flag, which decides whether smoothing is on.
  MenuHi = m->addAction(QStringLiteral("Сглаживание"), this, [this] {
    Rep->MenuHiClick();
    MenuHi->setChecked(Rep->MenuHiChecked);
  });
  MenuHi->setCheckable(true);
  MenuHi->setChecked(true);

  // The window name keeps the files apart: FormDinamSale gives dinams-FormDinamSale.txt.
  PrintFN = QStringLiteral("dinams-") + objectName() + QStringLiteral(".txt");
  FormCreate();
  // Counting from zero, index 3 is the month. It is set after FormCreate, so it replaces an
  // interval restored there.
  CBoxInt->setCurrentIndex(3);
  Rep->sh = -1;
  Rep->h_set = {};
  Rep->KodProv = Rep->KodPst = Rep->KodDelKl = -1;
  Rep->SetDelGrupKl.clear();
  // The excluded clients are kept outside the window and have to be emptied here. Unchecking the
  // box is not enough, since a box that is already unchecked sends no toggled signal.
  ExcludedKlList().clear();
  CBoxSelKl2->setChecked(false);
  FillDocTypes(ComBoxTOnly);
  CBoxTypeOnly->setChecked(false);
  FillGroupList(CLBoxNotGr);
  FillGroupList(CLBoxGr);
  FillManagers(ComBoxMg);
  setWindowTitle(ModeCaption(windowTitle()));
}

void TFormDinamSale::ButSelKlClick() { ChooseSupplier(Rep->KodPst, LabSelKl); }

void TFormDinamSale::ButSelKl2Click() { ChooseExcludedClient(this, Rep->KodDelKl, LabSelKl2); }

// Ticking the box shows the label for the current exclusions; unticking it hands the code and the
// label to the helper that drops them.
void TFormDinamSale::CBoxSelKl2Click() {
  if (CBoxSelKl2->isChecked()) LabSelKl2->setText(ExcludedClientsLabel(Rep->KodDelKl));
  else DropExcludedClients(Rep->KodDelKl, LabSelKl2);
}

// Moving the focus first makes a field that is being edited lose it before the run reads the
// controls.
void TFormDinamSale::ButtonWork2Click() {
  ButtonWork2->setFocus();
  ButtonWorkClick();
}

void TFormDinamSale::SetFlagL3() {
  FlagL3 = true;  // the tree is opened from the include list
  ReportCode = 4;
  // Models chosen earlier are dropped, so take does not mix them into the new selection.
  Models.clear();
}

// Takes a snapshot for one run. Later changes to the controls reach the conditions only with the
// next call.
void TFormDinamSale::take() {
  TDinamSale::Cond& c = Rep->C;
  c.CBoxInt = CBoxInt->currentIndex();
  c.CBoxSelGT = CBoxSelGT->isChecked();
  c.CBoxNotGT = CBoxNotGT->isChecked();
  c.CBoxSelKl = CBoxSelKl->isChecked();
  c.CBoxTypeOnly = CBoxTypeOnly->isChecked();
  c.CBoxNameOnly = CBoxNameOnly->isChecked();
  c.CBoxNameNot = CBoxNameNot->isChecked();
  c.CBoxSelKl2 = CBoxSelKl2->isVisibleTo(this) && CBoxSelKl2->isChecked();
  c.GrChecked = CheckedGroups(CLBoxGr);
  c.NotGrChecked = CheckedGroups(CLBoxNotGr);
  // An empty selection has index -1, and its data would convert to 0. The explicit -1 keeps "no
  // type" apart from a type whose code is 0.
  c.TOnlyCode = ComBoxTOnly->currentIndex() < 0 ? -1 : ComBoxTOnly->currentData().toInt();
  c.TOnlyName = ComBoxTOnly->currentText();
  c.EdName = EdName->text();
  c.MgCode = ComBoxMg->currentIndex() < 0 ? 0 : ComBoxMg->currentData().toInt();
  c.MgText = ComBoxMg->currentText();
  c.StSelModel = Models.StSelModel;
  c.ListSelModel = Models.ListSelModel;
  Rep->ComponentName = objectName();
}

void TFormDinamSale::Work() {
  take();
  // With a filter off, its label goes back to the text for code -1, so it does not name a
  // counterparty the run was not limited by.
  if (!CBoxSelKl->isChecked()) LabSelKl->setText(NameKl(-1, false));
  if (!CBoxSelKl2->isChecked()) LabSelKl2->setText(NameKl(-1, false));
  Rep->progress = RunProgress(this);
  Rep->Work();
  ShowRunResults(*this, Rep->PrintFN, Rep->StGrid, ChartDinam);
}

// The base constructor has run in full by now, so the title and file name set here replace those
// of the sales window.
TFormDinamPk::TFormDinamPk(QWidget* parent)
    : TFormDinamSale(parent, std::make_unique<TDinamPk>(), QStringLiteral("FormDinamPk")) {
  setWindowTitle(ModeCaption(QStringLiteral("Динамика покупок")));
  PrintFN = QStringLiteral("dinams_p-") + objectName() + QStringLiteral(".txt");
  // These controls are hidden and not deleted, because the inherited take and Work still read
  // them.
  for (QWidget* w : std::initializer_list<QWidget*>{Label7, ComBoxMg, CBoxSelKl2, ButSelKl2, LabSelKl2})
    w->setVisible(false);
  CBoxSelKl2->setChecked(false);
}

void TFormDinamPk::SetFlagL3() {
  TFormDinamSale::SetFlagL3();
  // Must follow the base call, which sets the code to 4.
  ReportCode = 18;
}

}  // namespace lmw::reports
