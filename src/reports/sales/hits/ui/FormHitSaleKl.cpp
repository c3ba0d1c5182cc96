/*
 * Builds the options window of a report that splits sales by buyers and runs that report. The
 * constructor creates two pages of controls and a chart page, calls FormCreate() and then sets the
 * state that must not come from restored options. Button handlers change the supplier code, the
 * excluded client or the goods name between runs. Work() gathers the rest through take(), runs Rep
 * and passes its grid and the chart page to ShowRunResults().
 */
#include "reports/sales/hits/ui/FormHitSaleKl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "clients/KlientDir.h"
#include "base/text/StrUtils.h"
#include "goods/ListBz.h"
#include "model/clients/KlientLookup.h"
#include "platform/chart/ui/ChartWidget.h"
#include "reports/sales/ui/SalesControls.h"
#include "shell/WindowRegistry.h"
#include "shell/operators/OperRights.h"
#include "store/NamedLists.h"

namespace lmw::reports {

// The report object is made before the body runs, because the chart page is bound to Rep->Chart
// while the window is being built.
TFormHitSaleKl::TFormHitSaleKl(QWidget* parent) : TFormRepStandart(parent), Rep(std::make_unique<THitSaleKl>()) {
  setObjectName(QStringLiteral("FormHitSaleKl"));
  setWindowTitle(QStringLiteral("Структура продаж по покупателям"));
  auto* own = new QWidget(SheetOptions);
  auto* g = new QGridLayout(own);
  auto* rg = named(new QGroupBox(QStringLiteral("Показывать на графике"), own), "RGCode");
  auto* rl = new QVBoxLayout(rg);
  const char* measures[] = {"Валовую выручку", "Наценку", "Вес"};
  // The position of a button is the measure code that take() stores, so the captions must keep
  // this order.
  for (int i = 0; i < 3; ++i) rl->addWidget(RGCode[i] = new QRadioButton(QString::fromUtf8(measures[i]), rg));
  RGCode[0]->setChecked(true);
  g->addWidget(rg, 0, 0, 3, 1);
  g->addWidget(new QLabel(QStringLiteral("Кол-во строк на графике"), own), 0, 1);
  EdKolPos = named(new QLineEdit(QStringLiteral("10"), own), "EdKolPos");
  g->addWidget(EdKolPos, 0, 2);
  g->addWidget(new QLabel(QStringLiteral("Группировка"), own), 1, 1);
  ComBoxGrup = named(new QComboBox(own), "ComBoxGrup");
  // take() passes on the bare index, so the order is part of the contract with the report: 0 is no
  // grouping, 1 client groups, 2 managers, 3 sales channels.
  ComBoxGrup->addItems({QStringLiteral("(нет)"), QStringLiteral("по группам клиентов"), QStringLiteral("по менеджерам"),
                        QStringLiteral("по каналам сбыта")});
  g->addWidget(ComBoxGrup, 1, 2);
  int row = 0;
  CheckBoxRows boxes(g, own, 3, 0, 3);
  // b is a reference to the member pointer, so adding a box to the grid also sets the field read
  // by take().
  auto check = [&](QCheckBox*& b, const char* name, const char* text) { boxes.add(b, name, text); };
  check(CBoxNac, "CBoxNac", "Наценка");
  check(CBoxZSum, "CBoxZSum", "Закупочные суммы");
  check(CBoxMip2, "CBoxMip2", "Вес");
  check(CBoxKol, "CBoxKol", "Количество");
  check(CBoxStat, "CBoxStat", "Кол-во накладных");
  check(CBoxStatSum, "CBoxStatSum", "Средняя сумма накладных");
  check(CBoxR, "CBoxR", "Рейтинг покупателя");
  check(CBoxAdres, "CBoxAdres", "Адрес клиентов");
  check(CBoxPrim, "CBoxPrim", "Примечания клиентов");
  check(CBoxMg, "CBoxMg", "Менеджер клиентов");
  check(CBoxSortName, "CBoxSortName", "Сортировка по наименованиям");
  check(CBoxSortR, "CBoxSortR", "Сортировка по рейтингу");
  check(CBoxNil, "CBoxNil", "Показывать нулевые обороты");
  check(CBoxReturn, "CBoxReturn", "Только возвраты");
  OptionsBox->addWidget(own);

  SheetDop = named(new QWidget(PCReport), "SheetDop");
  auto* el = new QGridLayout(SheetDop);
  row = 0;
  el->addWidget(new QLabel(QStringLiteral("Канал сбыта"), SheetDop), row, 0);
  ComBoxChan = named(new QComboBox(SheetDop), "ComBoxChan");
  el->addWidget(ComBoxChan, row++, 1);
  el->addWidget(new QLabel(QStringLiteral("Менеджер (продавец)"), SheetDop), row, 0);
  ComBoxMg = named(new QComboBox(SheetDop), "ComBoxMg");
  el->addWidget(ComBoxMg, row++, 1);
  el->addWidget(new QLabel(QStringLiteral("Только выбр. товарные группы"), SheetDop), row, 0);
  el->addWidget(new QLabel(QStringLiteral("Кроме выбр. товарных групп"), SheetDop), row++, 1);
  CLBoxSelGr = named(new QListWidget(SheetDop), "CLBoxSelGr");
  CLBoxNotSelGr = named(new QListWidget(SheetDop), "CLBoxNotSelGr");
  el->addWidget(CLBoxSelGr, row, 0);
  el->addWidget(CLBoxNotSelGr, row++, 1);
  // Sets the three member pointers through references. The row number is used and then advanced:
  // the lists above took row 3, so this choice goes to row 4.
  AddChoiceRow(el, row++, CBoxSelKl, "CBoxSelKl", "Только товары выбранного поставщика", ButSelKl, "ButSelKl", "Поставщики", LabSelKl, "LabSelKl");
  auto* nameBox = named(new QGroupBox(QStringLiteral("Только выбранное наименование товара"), SheetDop), "GBoxName");
  auto* nl = new QHBoxLayout(nameBox);
  EdName = named(new QLineEdit(nameBox), "EdName");
  SButListBz = named(new QToolButton(nameBox), "SButListBz");
  SButListBz->setText(QStringLiteral("..."));
  SButListBz->setToolTip(QStringLiteral("Показать полный список товаров"));
  nl->addWidget(EdName);
  nl->addWidget(SButListBz);
  // Spans three columns, because the edit field and its button share one box instead of using
  // separate grid cells.
  el->addWidget(nameBox, row++, 0, 1, 3);
  AddChoiceRow(el, row++, CBoxSelKl2, "CBoxSelKl2", "Кроме выбранного клиента", ButSelKl2, "ButSelKl2", "Клиенты", LabSelKl2, "LabSelKl2");
  ButWork2 = named(new QPushButton(QStringLiteral("Показать печатный вид >>"), SheetDop), "ButWork2");
  el->addWidget(ButWork2, row++, 1);
  PCReport->insertTab(1, SheetDop, QStringLiteral("Дополнительные условия"));

  // Pairs the two sort options so that they are not requested together.
  UncheckEachOther(CBoxSortName, CBoxSortR);
  connect(ButSelKl, &QPushButton::clicked, this, [this] { ButSelKlClick(); });
  connect(ButSelKl2, &QPushButton::clicked, this, [this] { ButSelKl2Click(); });
  // Handles changes made by code as well as clicks, since toggled fires on either; setting the
  // state the box already has does nothing.
  connect(CBoxSelKl2, &QCheckBox::toggled, this, [this] { CBoxSelKl2Click(); });
  connect(SButListBz, &QToolButton::clicked, this, [this] { SButListBzClick(); });
  connect(ButWork2, &QPushButton::clicked, this, [this] { ButWork2Click(); });
  AttachClusterMenu(CLBoxSelGr);

  ChartHit = AddChartPage(PCReport, Rep->Chart);
  ChartHit->setObjectName(QStringLiteral("ChartHit"));

  // Gives hitkl-FormHitSaleKl.txt; the object name must already be set at this point.
  PrintFN = QStringLiteral("hitkl-") + objectName() + QStringLiteral(".txt");
  // Runs once all controls are built and named. What follows overrides any option it restored.
  FormCreate();
  // No supplier and no excluded client are chosen at the start; -1 is the code for none.
  Rep->sh = Rep->KodPst = Rep->KodDelKl = -1;
  Rep->h_set = {};
  // This list is kept outside the window, so it has to be emptied separately from the codes in
  // Rep.
  ExcludedKlList().clear();
  // Comes after the code and the list are cleared: if the box was restored as ticked, the toggled
  // handler runs here and updates the label.
  CBoxSelKl2->setChecked(false);
  FillGroupList(CLBoxSelGr);
  FillGroupList(CLBoxNotSelGr);
  // The group lists are filled either way but can be used only when the DivGrup setting is on.
  CLBoxSelGr->setEnabled(globals().DivGrup);
  CLBoxNotSelGr->setEnabled(globals().DivGrup);
  CBoxMip2->setEnabled(!globals().UsePV);
  RGValRub->setVisible(globals().FlagUseVal);
  FillAllNoneList(ComBoxMg, namedLists().ManagerNames);
  FillAllNoneList(ComBoxChan, namedLists().ChanNames);
  // Each new window starts without grouping, whatever was selected before.
  ComBoxGrup->setCurrentIndex(0);
  // The address column follows the operator's right 90: without it the box is off and locked, with
  // it the box starts ticked but can be cleared.
  const bool r90 = shell::CurrentOperDopRight(90);
  CBoxAdres->setEnabled(r90);
  CBoxAdres->setChecked(r90);
  setWindowTitle(ModeCaption(windowTitle()));
}

void TFormHitSaleKl::SetFlagL3() {
  FlagL3 = true;  // the tree is opened from the include list
  ReportCode = 8;
  // Empties the model selection that take() would otherwise copy into the next run.
  Models.clear();
}

void TFormHitSaleKl::ButSelKlClick() { ChooseSupplier(Rep->KodPst, LabSelKl); }

void TFormHitSaleKl::ButSelKl2Click() { ChooseExcludedClient(this, Rep->KodDelKl, LabSelKl2); }

// Ticking the box shows the exclusions held so far; clearing it drops them, so ticking it again
// does not bring them back.
void TFormHitSaleKl::CBoxSelKl2Click() {
  if (CBoxSelKl2->isChecked()) LabSelKl2->setText(ExcludedClientsLabel(Rep->KodDelKl));
  else DropExcludedClients(Rep->KodDelKl, LabSelKl2);
}

void TFormHitSaleKl::SButListBzClick() {
  // Clears the earlier choice before the list opens, so that the name read below comes from this
  // visit.
  goods::ResetChosenBaz();
  QObject* w = shell::windowRegistry().create({QStringLiteral("TFormListBz"), 8, QString(), this, {}});
  // Without a window, or when the user cancels, the name already in the field stays as it was.
  if (!w || shell::ShowWindowModal(w) != QDialog::Accepted) return;
  EdName->setText(TrimStrMode(goods::goodsChoice().ChosenBaz.name(), 3));
}

void TFormHitSaleKl::ButWork2Click() {
  // Takes the focus away from a field still being edited before the run reads the controls.
  ButWork2->setFocus();
  ButtonWorkClick();
}

void TFormHitSaleKl::take() {
  THitSaleKl::Cond& c = Rep->C;
  // Gives 1 for the second button, 2 for the third and 0 otherwise, matching the order in which
  // the constructor added them.
  c.RGCode = RGCode[1]->isChecked() ? 1 : RGCode[2]->isChecked() ? 2 : 0;
  c.EdKolPos = EdKolPos->text();
  c.ComBoxGrup = ComBoxGrup->currentIndex();
  c.CBoxNac = CBoxNac->isChecked();
  c.CBoxZSum = CBoxZSum->isChecked();
  c.CBoxMip2 = CBoxMip2->isChecked();
  c.CBoxKol = CBoxKol->isChecked();
  c.CBoxStat = CBoxStat->isChecked();
  c.CBoxStatSum = CBoxStatSum->isChecked();
  c.CBoxR = CBoxR->isChecked();
  c.CBoxAdres = CBoxAdres->isChecked();
  c.CBoxPrim = CBoxPrim->isChecked();
  c.CBoxMg = CBoxMg->isChecked();
  c.CBoxSortName = CBoxSortName->isChecked();
  c.CBoxSortR = CBoxSortR->isChecked();
  c.CBoxNil = CBoxNil->isChecked();
  c.CBoxReturn = CBoxReturn->isChecked();
  c.CBoxSelKl = CBoxSelKl->isChecked();
  c.CBoxSelKl2 = CBoxSelKl2->isChecked();
  // Picks the buttons by position inside the group box. The size is tested first, so a group with
  // fewer than two buttons gives 0 and is not indexed out of range.
  const QList<QRadioButton*> val = RGValRub->findChildren<QRadioButton*>();
  c.RGValRub = val.size() > 1 && val[1]->isChecked() ? 1 : 0;
  // With nothing selected the index is -1 and the code becomes 1000. The goods groups window uses
  // 0 for its manager in the same case, so the two fallbacks are not interchangeable.
  c.ChanCode = ComBoxChan->currentIndex() < 0 ? 1000 : ComBoxChan->currentData().toInt();
  c.MgCode = ComBoxMg->currentIndex() < 0 ? 1000 : ComBoxMg->currentData().toInt();
  c.ChanText = ComBoxChan->currentText();
  c.MgText = ComBoxMg->currentText();
  // The include and exclude lists are passed on separately; a group ticked in both is not resolved
  // here.
  c.GrChecked = CheckedGroups(CLBoxSelGr);
  c.NotGrChecked = CheckedGroups(CLBoxNotSelGr);
  c.EdName = EdName->text();
  c.StSelModel = Models.StSelModel;
  c.ListSelModel = Models.ListSelModel;
  Rep->ComponentName = objectName();
}

void TFormHitSaleKl::Work() {
  take();
  // An unticked condition gets the label for no client, so the window does not show a name the run
  // ignores. Only the label changes; the code in Rep stays.
  if (!CBoxSelKl->isChecked()) LabSelKl->setText(NameKl(-1, false));
  if (!CBoxSelKl2->isChecked()) LabSelKl2->setText(NameKl(-1, false));
  // The callback has to be in place before Rep->Work() starts, and the results can be shown only
  // after it returns.
  Rep->progress = RunProgress(this);
  Rep->Work();
  ShowRunResults(*this, Rep->PrintFN, Rep->StGrid, ChartHit);
}

}  // namespace lmw::reports
