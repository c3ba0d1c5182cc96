/*
 * Builds the options window of a report that splits sales by goods groups, and a variant of it for
 * purchases. The constructor lays out the controls, calls FormCreate() and then resets the client
 * choices and the options that depend on global settings. On a run, Work() has take() copy the
 * controls into Rep->C, lets Rep compute, and hands its grid and the chart page to
 * ShowRunResults(). The supplier and client codes bypass take(): the buttons pass the fields of
 * Rep straight to the choosers.
 */
#include "reports/sales/hits/ui/FormHitSaleGr.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "clients/KlientDir.h"
#include "model/clients/KlientLookup.h"
#include "platform/chart/ui/ChartWidget.h"
#include "reports/sales/SalesRepStorage.h"
#include "reports/sales/ui/SalesControls.h"
#include "store/NamedLists.h"

namespace lmw::reports {

// A derived window can pass in its own report object, as TFormHitPrGr does. With null a plain
// THitSaleGr is made, so Rep is set before the body binds the chart to it.
TFormHitSaleGr::TFormHitSaleGr(QWidget* parent, std::unique_ptr<THitSaleGr> rep, const QString& name)
    : TFormRepStandart(parent), Rep(rep ? std::move(rep) : std::make_unique<THitSaleGr>()) {
  // The name before the options are restored: each window reads its own.
  setObjectName(name);
  setWindowTitle(QStringLiteral("Структура продаж по товарным группам"));
  auto* own = new QWidget(SheetOptions);
  auto* g = new QGridLayout(own);
  auto* rg = named(new QGroupBox(QStringLiteral("Показывать на графике"), own), "RGSort");
  auto* rl = new QVBoxLayout(rg);
  const char* measures[] = {"Валовую выручку", "Наценку", "Количество"};
  // The index is the value take() stores for the measure: 0, 1 or 2 from top to bottom. The shared
  // parent rg makes the buttons exclude each other.
  for (int i = 0; i < 3; ++i) rl->addWidget(RGSort[i] = new QRadioButton(QString::fromUtf8(measures[i]), rg));
  RGSort[0]->setChecked(true);
  g->addWidget(rg, 0, 0, 3, 1);
  auto* g1 = named(new QGroupBox(own), "GroupBox1");
  auto* gl = new QHBoxLayout(g1);
  gl->addWidget(named(new QLabel(QStringLiteral("Кол-во строк на графике"), g1), "Label3"));
  EdKolPos = named(new QLineEdit(QStringLiteral("10"), g1), "EdKolPos");
  gl->addWidget(EdKolPos);
  g->addWidget(g1, 0, 1, 1, 2);
  int row = 0;
  CheckBoxRows boxes(g, own, 1, 1, 3);
  // b refers to the member pointer itself, so each call also sets the field that the connections
  // and take() use later.
  auto check = [&](QCheckBox*& b, const char* name, const char* text) { boxes.add(b, name, text); };
  check(CBoxSortCode, "CBoxSortCode", "сортировка по кодам");
  check(CBoxSortName, "CBoxSortName", "сортировка по наименованиям");
  check(CBoxVideoNul, "CBoxVideoNul", "показывать нулевые продажи");
  check(CBoxNDS, "CBoxNDS", "добавить суммы без НДС");
  check(CBoxCluster, "CBoxCluster", "кластеры вместо товарных групп");
  check(CBoxNotZeroCen, "CBoxNotZeroCen", "кроме товаров по нулевой цене");
  OptionsBox->addWidget(own);

  SheetAddOpt = named(new QWidget(PCReport), "SheetAddOpt");
  auto* el = new QGridLayout(SheetAddOpt);
  row = 0;
  el->addWidget(new QLabel(QStringLiteral("Только выбр. товарные группы"), SheetAddOpt), row, 0);
  el->addWidget(new QLabel(QStringLiteral("Кроме выбр. товарных групп"), SheetAddOpt), row++, 1);
  CLBoxSelGr = named(new QListWidget(SheetAddOpt), "CLBoxSelGr");
  CLBoxNotSelGr = named(new QListWidget(SheetAddOpt), "CLBoxNotSelGr");
  el->addWidget(CLBoxSelGr, row, 0);
  el->addWidget(CLBoxNotSelGr, row++, 1);
  el->addWidget(new QLabel(QStringLiteral("Менеджер (продавец)"), SheetAddOpt), row, 0);
  ComBoxMg = named(new QComboBox(SheetAddOpt), "ComBoxMg");
  el->addWidget(ComBoxMg, row++, 1);
  // The box, button and label pointers are set here through references, so this must come before
  // the connections below. With the labels on row 0, the lists on 1 and the manager on 2, the two
  // choice rows land on 3 and 4.
  AddChoiceRow(el, row++, CBoxSelKl, "CBoxSelKl", "Только товары выбранного поставщика", ButSelKl, "ButSelKl", "Поставщики", LabSelKl, "LabSelKl");
  AddChoiceRow(el, row++, CBoxSelKl2, "CBoxSelKl2", "Кроме выбранного клиента", ButSelKl2, "ButSelKl2", "Клиенты", LabSelKl2, "LabSelKl2");
  ButWork2 = named(new QPushButton(QStringLiteral("Показать печатный вид"), SheetAddOpt), "ButWork2");
  el->addWidget(ButWork2, row++, 1);
  PCReport->insertTab(1, SheetAddOpt, QStringLiteral("Дополнительные условия"));

  UncheckEachOther(CBoxSortCode, CBoxSortName);
  connect(ButSelKl, &QPushButton::clicked, this, [this] { ChooseSupplier(Rep->KodPst, LabSelKl); });
  connect(ButSelKl2, &QPushButton::clicked, this, [this] { ChooseExcludedClient(this, Rep->KodDelKl, LabSelKl2); });
  // The signal toggled also fires when code changes the box, but only if its state really changes.
  connect(CBoxSelKl2, &QCheckBox::toggled, this, [this] {
    if (CBoxSelKl2->isChecked()) LabSelKl2->setText(ExcludedClientsLabel(Rep->KodDelKl));
    else DropExcludedClients(Rep->KodDelKl, LabSelKl2);
  });
  connect(ButWork2, &QPushButton::clicked, this, [this] {
    // Moving the focus first makes a field that is still being edited lose it before the run
    // starts.
    ButWork2->setFocus();
    ButtonWorkClick();
  });
  AttachClusterMenu(CLBoxSelGr);

  ChartHit = AddChartPage(PCReport, Rep->Chart);
  ChartHit->setObjectName(QStringLiteral("ChartHit"));

  // For the default name this gives hit_tg-FormHitSaleGr.txt, so windows with different names get
  // different files.
  PrintFN = QStringLiteral("hit_tg-") + objectName() + QStringLiteral(".txt");
  // The controls and their names must exist by now. The settings below come after this call so
  // that they win over restored options.
  FormCreate();
  // The code -1 stands for no client chosen; Work() passes the same value to NameKl() for the
  // empty label.
  Rep->KodPst = Rep->KodDelKl = -1;
  ExcludedKlList().clear();
  // If the box was restored as ticked, this also runs the toggled handler above, which drops the
  // exclusion and updates the label.
  CBoxSelKl2->setChecked(false);
  FillGroupList(CLBoxSelGr);
  FillGroupList(CLBoxNotSelGr);
  CLBoxSelGr->setEnabled(globals().DivGrup);
  CLBoxNotSelGr->setEnabled(globals().DivGrup);
  RGValRub->setVisible(globals().FlagUseVal);
  FillManagers(ComBoxMg);
  // Both options need a storage that offers them and a program not running in cloud mode.
  const bool db = salesRepStorage().OffersVatAndClusters() && !globals().FlagCloud;
  CBoxNDS->setVisible(db);
  CBoxCluster->setVisible(db);
  // Hiding a box does not untick it and take() reads it regardless, so a restored tick would
  // otherwise still reach the report.
  if (!db) CBoxNDS->setChecked(false), CBoxCluster->setChecked(false);
  setWindowTitle(ModeCaption(windowTitle()));
}

void TFormHitSaleGr::SetFlagL3() {
  FlagL3 = true;  // the tree is opened from the include list
  ReportCode = 9;
  // take() copies the chosen models into the conditions on each run, so a selection left here
  // would narrow the next report.
  Models.clear();
}

void TFormHitSaleGr::take() {
  THitSaleGr::Cond& c = Rep->C;
  // The first button needs no test: 0 is the result whenever neither the second nor the third is
  // checked.
  c.RGSort = RGSort[1]->isChecked() ? 1 : RGSort[2]->isChecked() ? 2 : 0;
  c.EdKolPos = EdKolPos->text();
  c.CBoxSortCode = CBoxSortCode->isChecked();
  c.CBoxSortName = CBoxSortName->isChecked();
  c.CBoxVideoNul = CBoxVideoNul->isChecked();
  c.CBoxNDS = CBoxNDS->isChecked();
  c.CBoxCluster = CBoxCluster->isChecked();
  c.CBoxNotZeroCen = CBoxNotZeroCen->isChecked();
  c.CBoxSelKl = CBoxSelKl->isChecked();
  c.CBoxSelKl2 = CBoxSelKl2->isChecked();
  // The buttons are looked up inside the group box. Only a checked second button gives 1; with
  // fewer than two buttons the result is 0.
  const QList<QRadioButton*> val = RGValRub->findChildren<QRadioButton*>();
  c.RGValRub = val.size() > 1 && val[1]->isChecked() ? 1 : 0;
  // An empty list has the index -1 and gives the code 0.
  c.MgCode = ComBoxMg->currentIndex() < 0 ? 0 : ComBoxMg->currentData().toInt();
  c.MgText = ComBoxMg->currentText();
  c.GrChecked = CheckedGroups(CLBoxSelGr);
  c.NotGrChecked = CheckedGroups(CLBoxNotSelGr);
  c.StSelModel = Models.StSelModel;
  c.ListSelModel = Models.ListSelModel;
  Rep->ComponentName = objectName();
}

// The conditions are taken afresh on each run, and the progress callback is set before Rep starts.
// take() is virtual, so a derived window can add its own conditions without replacing this method.
void TFormHitSaleGr::Work() {
  take();
  if (!CBoxSelKl2->isChecked()) LabSelKl2->setText(NameKl(-1, false));
  Rep->progress = RunProgress(this);
  Rep->Work();
  ShowRunResults(*this, Rep->PrintFN, Rep->StGrid, ChartHit);
}

TFormHitPrGr::TFormHitPrGr(QWidget* parent)
    : TFormHitSaleGr(parent, std::make_unique<THitPrGr>(), QStringLiteral("FormHitPrGr")) {
  // The base constructor has already put its own title through ModeCaption(), so this starts from
  // a plain caption and not from windowTitle().
  setWindowTitle(ModeCaption(QStringLiteral("Структура покупок по товарным группам")));
  CBoxVideoNul->setText(QStringLiteral("показывать нулевые приходы"));
  // Replaces the name set by the base constructor; the result is hit_pgr-FormHitPrGr.txt.
  PrintFN = QStringLiteral("hit_pgr-") + objectName() + QStringLiteral(".txt");
}

void TFormHitPrGr::SetFlagL3() {
  // The base call comes first because it sets the code to 9, which the next line replaces with 12.
  TFormHitSaleGr::SetFlagL3();
  ReportCode = 12;
}

}  // namespace lmw::reports
