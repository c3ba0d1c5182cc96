/*
 * Builds the window of a report on goods over time, used for both sales and purchases. The
 * constructor leaves the mode Rep->CodeT at 0, so IsRashod or IsPrihod has to be called before a
 * run; until then Work returns at once. A run copies the controls into Rep->C, calculates, shows
 * the results and colours the totals. After that the view can be switched without a new run, and
 * Rep->CurRow ties together the grid's row, the arrows and the chart.
 */
#include "reports/sales/dynamics/ui/FormRepProfTv.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "clients/KlientDir.h"
#include "goods/price/PriceSetFiles.h"
#include "model/clients/KlientLookup.h"
#include "platform/chart/ui/ChartWidget.h"
#include "reports/sales/ui/SalesControls.h"
#include "store/NamedLists.h"

namespace lmw::reports {

TFormRepProfTv::TFormRepProfTv(QWidget* parent) : TFormRepStandart(parent), Rep(std::make_unique<TRepProfTv>()) {
  setObjectName(QStringLiteral("FormRepProfTv"));
  setWindowTitle(QStringLiteral("Динамика продаж по товарам"));
  // The end follows from the report kind.
  MEDataE->setVisible(false);
  MEDataE->setEnabled(false);
  // The label is found by its caption, so this text must match the one the base window uses.
  // Otherwise the label would stay on screen without its field.
  for (QLabel* l : SheetOptions->findChildren<QLabel*>())
    if (l->text() == QStringLiteral("Конечная дата")) l->setVisible(false), l->setEnabled(false);

  auto* own = new QWidget(SheetOptions);
  auto* g = new QGridLayout(own);
  g->addWidget(new QLabel(QStringLiteral("Вид отчета"), own), 0, 0);
  CBoxType = named(new QComboBox(own), "CBoxType");
  CBoxType->addItems(TRepProfTv::KindItems());
  CBoxType->setMaxVisibleItems(16);
  g->addWidget(CBoxType, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Группировка"), own), 1, 0);
  ComBoxGroup = named(new QComboBox(own), "ComBoxGroup");
  ComBoxGroup->addItems({QStringLiteral("(нет)"), QStringLiteral("по товарным группам"), QStringLiteral("по кластерам")});
  g->addWidget(ComBoxGroup, 1, 1);
  CheckBoxRows boxes(g, own, 2, 0, 2);
  boxes.add(CBSum, "CBSum", "Суммы по строкам");
  boxes.add(CBKolMP, "CBKolMP", "Количество в минимальных партиях");
  boxes.add(CBGrup, "CBGrup", "Разделение по группам");
  boxes.add(CBoxOst, "CBoxOst", "Текущие остатки товаров");
  boxes.add(CBoxZeroOst, "CBoxZeroOst", "Включая нулевые остатки");
  // Ticked before FormCreate, so this is only a starting value that restored options may change.
  // The settings made after FormCreate replace what it restored.
  CBSum->setChecked(true);
  OptionsBox->addWidget(own);

  SheetDop = named(new QWidget(PCReport), "SheetDop");
  auto* el = new QGridLayout(SheetDop);
  int row = 0;
  auto check = [&](const char* name, const char* text) { return AddRowCheck(el, row, SheetDop, name, text); };
  CBoxSelGT = check("CBoxSelGT", "Только выбр. группы товаров");
  CLBoxGr = named(new QListWidget(SheetDop), "CLBoxGr");
  el->addWidget(CLBoxGr, row++, 1, 1, 2);
  CBoxNotGT = check("CBoxNotGT", "Кроме выбр. групп товаров");
  CLBoxNotGr = named(new QListWidget(SheetDop), "CLBoxNotGr");
  el->addWidget(CLBoxNotGr, row++, 1, 1, 2);
  AddChoiceRow(el, row++, CBoxSelKl, "CBoxSelKl", "Только товары выбранного поставщика", ButSelKl, "ButSelKl", "Поставщики",
               LabSelKl, "LabSelKl");
  CBoxTypeOnly = check("CBoxTypeOnly", "Только выбранный тип документов");
  ComBoxTOnly = named(new QComboBox(SheetDop), "ComBoxTOnly");
  el->addWidget(ComBoxTOnly, row++, 1, 1, 2);
  CBoxNameOnly = check("CBoxNameOnly", "Только выбранное наименование товара");
  EdName = named(new QLineEdit(SheetDop), "EdName");
  el->addWidget(EdName, row++, 1, 1, 2);
  el->addWidget(new QLabel(QStringLiteral("Базовый прайс-лист"), SheetDop), row, 0);
  ComBoxPrice = named(new QComboBox(SheetDop), "ComBoxPrice");
  el->addWidget(ComBoxPrice, row++, 1, 1, 2);
  AddChoiceRow(el, row++, CBoxSelKl2, "CBoxSelKl2", "Кроме выбранного клиента", ButSelKl2, "ButSelKl2", "Клиенты",
               LabSelKl2, "LabSelKl2");
  el->addWidget(new QLabel(QStringLiteral("Менеджер (продавец)"), SheetDop), row, 0);
  ComBoxMg = named(new QComboBox(SheetDop), "ComBoxMg");
  el->addWidget(ComBoxMg, row++, 1, 1, 2);
  ButtonWork2 = named(new QPushButton(QStringLiteral("Показать печатный вид"), SheetDop), "ButtonWork2");
  el->addWidget(ButtonWork2, row++, 1);
  PCReport->insertTab(1, SheetDop, QStringLiteral("Дополнительные условия"));

  EnableWhileChecked(CBoxSelGT, {CLBoxGr});
  EnableWhileChecked(CBoxNotGT, {CLBoxNotGr});
  EnableWhileChecked(CBoxTypeOnly, {ComBoxTOnly});
  // Only one box uses the edit in this window, so the edit can simply follow it.
  EnableWhileChecked(CBoxNameOnly, {EdName});
  connect(CBoxTypeOnly, &QCheckBox::toggled, this, [this](bool on) {
    if (on && ComBoxTOnly->count() > 0) ComBoxTOnly->setCurrentIndex(0);
  });
  // Zero balances depend on the balances being shown, so unticking the first box clears the
  // second. Ticking the first leaves the second as it is.
  connect(CBoxOst, &QCheckBox::toggled, this, [this](bool on) {
    if (!on) CBoxZeroOst->setChecked(false);
  });
  connect(ButSelKl, &QPushButton::clicked, this, [this] { ChooseSupplier(Rep->KodPst, LabSelKl); });
  connect(ButSelKl2, &QPushButton::clicked, this, [this] { ChooseExcludedClient(this, Rep->KodDelKl, LabSelKl2); });
  // Ticking shows the label for the current exclusions, and unticking hands the code and label to
  // the helper that drops them.
  connect(CBoxSelKl2, &QCheckBox::toggled, this, [this] {
    if (CBoxSelKl2->isChecked()) LabSelKl2->setText(ExcludedClientsLabel(Rep->KodDelKl));
    else DropExcludedClients(Rep->KodDelKl, LabSelKl2);
  });
  connect(ButtonWork2, &QPushButton::clicked, this, [this] {
    ButtonWork2->setFocus();
    ButtonWorkClick();
  });
  AttachClusterMenu(CLBoxGr);
  AttachClusterMenu(CLBoxNotGr);
  // The selection tree marks level 3 when asked from the include list.
  for (QListWidget* l : {CLBoxGr, CLBoxNotGr})
    connect(l, &QWidget::customContextMenuRequested, this, [this, l] { menuList_ = l; });

  // The arrows move the grid's row, not the chart's page.
  ChartInfo = AddRowChartPage(
      PCReport, Rep->Chart, "ChartInfo", [this] { ButPrevClick(); }, [this] { ButNextClick(); },
      [this] {
        // The report first refills the chart model for the current row, then the widget repaints.
        // ChartInfo is read through this when the callback runs, by which time the member must
        // have been assigned.
        Rep->InChart();
        ChartInfo->refresh();
      });
  SheetGraph = ChartInfo->parentWidget();

  PMenuInfo = named(new QMenu(this), "PMenuInfo");
  // An action group is exclusive by default, so ticking one of the three views unticks the others.
  auto* views = new QActionGroup(this);
  MenuKol = PMenuInfo->addAction(QStringLiteral("Показывать количество"), this, [this] { MenuKolClick(); });
  MenuKolMP = PMenuInfo->addAction(QStringLiteral("Показывать количество в МП"), this, [this] { MenuKolMPClick(); });
  MenuSum = PMenuInfo->addAction(QStringLiteral("Показывать суммы"), this, [this] { MenuSumClick(); });
  for (QAction* a : {MenuKol, MenuKolMP, MenuSum}) a->setCheckable(true), views->addAction(a);
  MenuKol->setChecked(true);
  PMenuInfo->addSeparator();
  MenuInfo = PMenuInfo->addAction(QStringLiteral("Показать график"), this, [this] { MenuInfoClick(); });
  MenuInfo->setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
  // The menu is only a popup, so the action is also added to the window itself. This lets the
  // shortcut work while the menu is closed.
  addAction(MenuInfo);
  PMenuInfo->addSeparator();
  PMenuInfo->addAction(QStringLiteral("Экспорт в Excel"), this, [this] { ExpExcelStGrid(false); });
  PMenuInfo->addAction(QStringLiteral("Экспорт в OpenOffice.org Calc"), this, [this] {
    try {
      ExpCalcStGrid();
    } catch (...) {
    }
  });
  // Naming only the signal removes each connection to it, so a menu handler attached earlier does
  // not run alongside the one connected next.
  StGrid->disconnect(SIGNAL(customContextMenuRequested(QPoint)));
  connect(StGrid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMenuInfo->popup(StGrid->viewport()->mapToGlobal(p)); });
  connect(StGrid, &QTableWidget::currentCellChanged, this, [this](int r, int) {
    // Row 0 of the table is the heading, so table row 5 is report row 4. The test also skips the
    // heading itself and the -1 that Qt sends when no cell is current.
    if (r >= 1) Rep->CurRow = r - 1;
  });

  PrintFN = QStringLiteral("prof_tv-") + objectName() + QStringLiteral(".txt");
  FormCreate();
  CBoxType->setCurrentIndex(TRepProfTv::MonthByWeeks);
  // Neither sales nor purchases yet: Work refuses to run until the mode is set.
  Rep->CodeT = 0;
  // Without DivGrup the box is disabled but may still be ticked, which is why take asks for both.
  CBGrup->setEnabled(globals().DivGrup);
  Rep->sh = -1;
  Rep->h_set = {};
  Rep->KodProv = Rep->KodPst = Rep->KodDelKl = -1;
  // Emptied explicitly, since unchecking a box that is already unchecked sends no signal and the
  // handler above would not run.
  ExcludedKlList().clear();
  CBoxSelKl2->setChecked(false);
  ComBoxGroup->setCurrentIndex(0);
  FillDocTypes(ComBoxTOnly);
  CBoxTypeOnly->setChecked(false);
  FillGroupList(CLBoxNotGr);
  FillGroupList(CLBoxGr);
  // This entry must stay first, because take reads index 0 as "no price list".
  ComBoxPrice->addItem(QStringLiteral("(нет)"), -1);
  // Creates the folder with its parents if needed, so the listing below has a folder to read even
  // on a first start.
  QDir().mkpath(goods::PriceSetDir());
  ComBoxPrice->addItems(goods::ListPriceSetNames());
  ComBoxPrice->setCurrentIndex(0);
  FillManagers(ComBoxMg);
  setWindowTitle(ModeCaption(windowTitle()));
  CBoxOst->setEnabled(true);
  CBoxZeroOst->setEnabled(true);
  CBoxOst->setChecked(false);
  CBoxZeroOst->setChecked(false);
}

// Switches the window to sales. The title is built from a plain string, since the constructor has
// already passed the current one through ModeCaption.
void TFormRepProfTv::IsRashod() {
  Rep->CodeT = 1;
  setWindowTitle(ModeCaption(QStringLiteral("Динамика продаж по товарам")));
  for (QCheckBox* b : {CBoxOst, CBoxZeroOst}) b->setEnabled(true), b->setChecked(false);
}

void TFormRepProfTv::IsPrihod() {
  Rep->CodeT = 2;
  setWindowTitle(ModeCaption(QStringLiteral("Динамика покупок по товарам")));
  // Balances are not offered for purchases, so the boxes are cleared as well as disabled.
  for (QCheckBox* b : {CBoxOst, CBoxZeroOst}) b->setEnabled(false), b->setChecked(false);
  ComBoxMg->setEnabled(false);
}

void TFormRepProfTv::SetFlagL3() {
  // True only when the last context menu was asked for on the include list. The exclude list has
  // the same menu here, so the flag cannot be fixed.
  FlagL3 = menuList_ == CLBoxGr;
  if (Rep->CodeT == 1) ReportCode = 6;
  if (Rep->CodeT == 2) ReportCode = 19;
  Models.clear();
}

// Takes a snapshot of the controls for one run. The supplier and client codes are not copied,
// because the choice handlers work directly on the fields of Rep.
void TFormRepProfTv::take() {
  TRepProfTv::Cond& c = Rep->C;
  c.CBoxType = CBoxType->currentIndex();
  c.ComBoxGroup = std::max(0, ComBoxGroup->currentIndex());
  c.CBSum = CBSum->isChecked();
  c.CBKolMP = CBKolMP->isChecked();
  c.CBGrup = CBGrup->isEnabled() && CBGrup->isChecked();
  c.CBoxOst = CBoxOst->isEnabled() && CBoxOst->isChecked();
  c.CBoxZeroOst = CBoxZeroOst->isEnabled() && CBoxZeroOst->isChecked();
  c.CBoxSelGT = CBoxSelGT->isChecked();
  c.CBoxNotGT = CBoxNotGT->isChecked();
  c.CBoxSelKl = CBoxSelKl->isChecked();
  c.CBoxTypeOnly = CBoxTypeOnly->isChecked();
  c.CBoxNameOnly = CBoxNameOnly->isChecked();
  c.CBoxSelKl2 = CBoxSelKl2->isChecked();
  c.GrChecked = CheckedGroups(CLBoxGr);
  c.NotGrChecked = CheckedGroups(CLBoxNotGr);
  // An empty selection has index -1, and its data would convert to 0, so -1 is given explicitly to
  // keep it apart from a type with code 0.
  c.TOnlyCode = ComBoxTOnly->currentIndex() < 0 ? -1 : ComBoxTOnly->currentData().toInt();
  c.TOnlyName = ComBoxTOnly->currentText();
  c.EdName = EdName->text();
  c.MgCode = ComBoxMg->currentIndex() < 0 ? 0 : ComBoxMg->currentData().toInt();
  c.MgText = ComBoxMg->currentText();
  // Index 0 is the "none" entry and gives an empty name; from index 1 on the text is the name of a
  // price set.
  c.PriceName = ComBoxPrice->currentIndex() > 0 ? ComBoxPrice->currentText() : QString();
  const QList<QRadioButton*> val = RGValRub->findChildren<QRadioButton*>();
  // The choice is read by position among the child buttons: the second one checked gives 1, and
  // anything else, including a group with fewer than two buttons, gives 0.
  c.RGValRub = val.size() > 1 && val[1]->isChecked() ? 1 : 0;
  c.StSelModel = Models.StSelModel;
  c.ListSelModel = Models.ListSelModel;
  Rep->ComponentName = objectName();
}

void TFormRepProfTv::Work() {
  if (Rep->CodeT != 1 && Rep->CodeT != 2) return;
  take();
  if (!CBoxSelKl2->isChecked()) LabSelKl2->setText(NameKl(-1, false));
  Rep->progress = RunProgress(this);
  Rep->Work();
  ShowRunResults(*this, Rep->PrintFN, Rep->StGrid, ChartInfo);
  // The colours are set on table items, so this has to wait until the results are shown.
  paintTotals();
}

// Table row r shows report row r - 1, so the scan starts below the heading. Cells without an item
// return null and are skipped.
void TFormRepProfTv::paintTotals() {
  // The totals row in red.
  for (int r = 1; r < StGrid->rowCount(); ++r)
    if (Rep->IsRedRow(r - 1))
      for (int c = 0; c < StGrid->columnCount(); ++c)
        if (QTableWidgetItem* it = StGrid->item(r, c)) it->setForeground(QColor(Qt::red));
}

// Redraws the finished run in another measure. The order matters: the report rebuilds its grid for
// the new view, the window takes it over, ShowStGrid draws it, and only then can the totals be
// coloured.
void TFormRepProfTv::setView(TRepProfTv::View v) {
  Rep->view = v;
  Rep->VideoGrid();
  StGridData = Rep->StGrid;
  ShowStGrid();
  paintTotals();
}

void TFormRepProfTv::MenuKolClick() { setView(TRepProfTv::ViewKol); }
void TFormRepProfTv::MenuKolMPClick() { setView(TRepProfTv::ViewKolMP); }
void TFormRepProfTv::MenuSumClick() { setView(TRepProfTv::ViewSum); }

void TFormRepProfTv::MenuInfoClick() {
  // The chart is filled for the current row before its page comes up, so the page does not open on
  // the row shown before.
  Rep->InChart();
  PCReport->setCurrentWidget(SheetGraph);
  ChartInfo->refresh();
}

// The report moves CurRow and the table follows, one row lower because of the heading. Selecting
// the cell writes the same value back: CurRow 4 selects table row 5, which sets CurRow to 4 again.
// With no current cell the column is -1, so column 0 is taken.
void TFormRepProfTv::ButPrevClick() {
  Rep->ButPrevClick();
  StGrid->setCurrentCell(Rep->CurRow + 1, std::max(0, StGrid->currentColumn()));
  ChartInfo->refresh();
}

// The limits of the move are left to the report; the window only selects the row it ends up on.
void TFormRepProfTv::ButNextClick() {
  Rep->ButNextClick();
  StGrid->setCurrentCell(Rep->CurRow + 1, std::max(0, StGrid->currentColumn()));
  ChartInfo->refresh();
}

}  // namespace lmw::reports
