/*
 * Lays out a tabbed window of reports and runs them through the Rep object, which holds the run's
 * parameters and the resulting grids. Before a run toRep copies the controls into Rep; after it
 * ShowRepGrid draws the result and finish reports the outcome. The refresh button and both export
 * commands work on whichever page is in front. With FlagAuto or FlagAuto2 set, the constructor
 * itself runs a job, leaves the result in exitCode_ and closes the window without message boxes
 * from finish.
 */
#include "reports/dashboards/ui/FormDashBoardVitr.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/dates/FormatSettings.h"
#include "base/messages/MessageCatalog.h"
#include "common/ui/grids/GridExport.h"
#include "platform/sys/Clock.h"
#include "reports/dashboards/ui/DashGrid.h"
#include "reports/framework/RepGrid.h"
#include "reports/sales/ui/SalesControls.h"

namespace lmw::reports {

namespace {
// Without a format the picker shows a full day; the bonus picker passes "MMMM yyyy" and so shows a
// month, which is why the locale matters for the names.
QDateEdit* datePicker(QWidget* p, const char* name, const char* format = "dd.MM.yyyy") {
  auto* d = named(new QDateEdit(p), name);
  d->setCalendarPopup(true);
  d->setDisplayFormat(QString::fromLatin1(format));
  d->setLocale(DateLocale());  // Russian month names
  return d;
}
}  // namespace

TFormDashBoardVitr::TFormDashBoardVitr(QWidget* owner, bool NewFlagAuto, bool NewFlagAuto2)
    : TFormFundament(owner), FlagAuto(NewFlagAuto), FlagAuto2(NewFlagAuto2) {
  setObjectName(QStringLiteral("FormDashBoardVitr"));
  setWindowTitle(QStringLiteral("Панель управления продажами (2)"));
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Дата с"), this));
  top->addWidget(DTPDatBegin = datePicker(this, "DTPDatBegin"));
  top->addWidget(new QLabel(QStringLiteral("по"), this));
  top->addWidget(DTPDatEnd = datePicker(this, "DTPDatEnd"));
  top->addWidget(new QLabel(QStringLiteral("Детализация"), this));
  top->addWidget(ComBoxDetal = named(new QComboBox(this), "ComBoxDetal"));
  ComBoxDetal->addItems({QStringLiteral("(нет)"), QStringLiteral("Кластер"), QStringLiteral("Товарная группа"),
                         QStringLiteral("Товар")});
  top->addWidget(new QLabel(QStringLiteral("Тип документа"), this));
  top->addWidget(ComBoxDocT = named(new QComboBox(this), "ComBoxDocT"));
  top->addWidget(CBoxBonus = named(new QCheckBox(QStringLiteral("уменьшить продажи на сумму бонусов"), this), "CBoxBonus"));
  top->addWidget(EdBonus = named(new QLineEdit(QStringLiteral("8"), this), "EdBonus"));
  EdBonus->setMaximumWidth(50);
  top->addWidget(ButRef = named(new QPushButton(QStringLiteral("Обновить"), this), "ButRef"));
  top->addStretch();

  PControl = named(new QTabWidget(this), "PControl");
  // The tab and grid pointers come in by reference, so one call both builds a page and fills the
  // two members that later tell the pages apart. The popup commands are not tied to their own
  // grid: they ask activeGrid for the front page when clicked.
  auto page = [this](QWidget*& ts, QTableWidget*& grid, const char* tsName, const char* gridName, const QString& caption) {
    ts = named(new QWidget(PControl), tsName);
    grid = named(new QTableWidget(ts), gridName);
    (new QVBoxLayout(ts))->addWidget(grid);
    GridPopup(grid, [this] { MenuExpotExcelClick(); }, [this] { MenuExpotCalcClick(); });
    PControl->addTab(ts, caption);
  };
  page(TSRep1, SGridRep1, "TSRep1", "SGridRep1", QStringLiteral("1. Потерянные продажи"));
  page(TSRep2, SGridRep2, "TSRep2", "SGridRep2", QStringLiteral("2. Остатки по дням продаж"));
  page(TSRep3, SGridRep3, "TSRep3", "SGridRep3", QStringLiteral("3. Продажи по объему"));
  page(TSRep31, SGridRep31, "TSRep31", "SGridRep31", QStringLiteral("3.1 Продажи по объему (доп.выбор)"));
  page(TSRep4, SGridRep4, "TSRep4", "SGridRep4", QStringLiteral("4. Продажи по % наценки"));
  page(TSRep41, SGridRep41, "TSRep41", "SGridRep41", QStringLiteral("4.1 Продажи по % наценки (доп.выбор)"));
  page(TSRep5, SGridRep5, "TSRep5", "SGridRep5", QStringLiteral("5. Динамика закупочных цен"));
  page(TSRep6, StGRep6, "TSRep6", "StGRep6", QStringLiteral("6. Бонусы по клиентам"));
  page(TSRep71, SGridRep71, "TSRep71", "SGridRep71", QStringLiteral("7.1 Продажи по кластерам (доп.выбор)"));
  TSOptions = named(new QWidget(PControl), "TSOptions");
  auto* opt = new QGridLayout(TSOptions);
  opt->addWidget(ButLoadVitr = named(new QPushButton(QStringLiteral("Обновить первичные данные"), TSOptions), "ButLoadVitr"), 0, 0);
  opt->addWidget(ButBonus = named(new QPushButton(QStringLiteral("Обновить первичные данные для бонусной программы"), TSOptions),
                                  "ButBonus"),
                 1, 0);
  opt->addWidget(DTPBonus = datePicker(TSOptions, "DTPBonus", "MMMM yyyy"), 1, 1);
  opt->setRowStretch(2, 1);
  opt->setColumnStretch(2, 1);
  PControl->addTab(TSOptions, QStringLiteral("Настройки"));

  auto* box = new QVBoxLayout(this);
  box->addLayout(top);
  box->addWidget(PControl, 1);
  resize(1100, 650);
  connect(ButRef, &QPushButton::clicked, this, &TFormDashBoardVitr::ButRefClick);
  connect(ButLoadVitr, &QPushButton::clicked, this, &TFormDashBoardVitr::ButLoadVitrClick);
  connect(ButBonus, &QPushButton::clicked, this, &TFormDashBoardVitr::ButBonusClick);
  // Has to stay last: it sets values in the controls built above, and in unattended mode it runs
  // the whole job before the constructor returns.
  FormCreate();
}

// No form-opening record for this window: its creation is its own.
void TFormDashBoardVitr::FormCreate() {
  Rep.FlagAuto = FlagAuto;
  Rep.FlagAuto2 = FlagAuto2;
  const QDate today = sys::clock().today();
  // The default period ends today and starts seven days earlier: opened on the 15th, it reads from
  // the 8th to the 15th.
  DTPDatBegin->setDate(today.addDays(-7));
  DTPDatEnd->setDate(today);
  ComBoxDetal->setCurrentIndex(0);
  PControl->setCurrentWidget(TSRep1);
  FillDocTypes(ComBoxDocT);
  // Inserted after the filling so that it stands first; its data, -1, is what toRep hands on as
  // the document type when no single type is chosen.
  ComBoxDocT->insertItem(0, QStringLiteral("(все)"), -1);
  ComBoxDocT->setCurrentIndex(0);
  const QDate prev = today.addMonths(-1);
  // The month before the current one, set to its first day. addMonths also steps the year back and
  // shortens the day where needed: 10 January 2024 gives 1 December 2023, and 31 March first gives
  // the end of February, then 1 February.
  DTPBonus->setDate(QDate(prev.year(), prev.month(), 1));
  ShowRepGrid(StGRep6, Rep.Grid6());
  // If both flags are set, only the loading runs. Either job ends before the constructor does, so
  // the exit code can be read as soon as the window object exists.
  if (FlagAuto) {
    toRep();
    finish(Rep.LoadVitr(0), QStringLiteral("DASHBOARDVITR"));
    close();
  } else if (FlagAuto2) {
    toRep();
    finish(Rep.RunBonusOborot(), QStringLiteral("RUNBONUSOBOROT"));
    close();
  }
}

// Rep sees the controls only through this copy, so it has to be called before each run; a later
// change in a control has no effect until the next call.
void TFormDashBoardVitr::toRep() {
  Rep.DatBegin = DTPDatBegin->date();
  Rep.DatEnd = DTPDatEnd->date();
  Rep.Detal = ComBoxDetal->currentIndex();
  // With no current item, or an item without data, the type falls back to -1, the same value as
  // "(все)".
  Rep.DocT = ComBoxDocT->currentData().isValid() ? ComBoxDocT->currentData().toInt() : -1;
  Rep.CBoxBonus = CBoxBonus->isChecked();
  Rep.EdBonus = EdBonus->text();
  Rep.Bonus = DTPBonus->date();
  // An unattended run gets an empty function instead of a progress display. Calling an empty
  // std::function throws, so it has to be tested before use.
  Rep.progress = FlagAuto || FlagAuto2 ? std::function<void(int, int)>() : RunProgress(this);
}

// Only the end date comes back: after the second report the picker shows the date Rep holds, which
// may differ from the one entered.
void TFormDashBoardVitr::fromRep() { DTPDatEnd->setDate(Rep.DatEnd); }

// Unattended, the result becomes exit code 0 or 1, and a failure is logged under key.
// Interactively key is not used, success is silent, and a refusal takes precedence over the error
// text; a failure with neither shows nothing.
void TFormDashBoardVitr::finish(bool ok, const QString& key) {
  if (FlagAuto || FlagAuto2) {
    exitCode_ = ok ? 0 : 1;
    if (!ok) LogJobLine(key, Rep.Error);
    return;
  }
  if (ok) return;
  if (Rep.Refused) ShowMessCode(300);
  else if (!Rep.Error.isEmpty()) MesError(Rep.Error);
}

void TFormDashBoardVitr::ButRefClick() {
  QWidget* p = PControl->currentWidget();
  if (p == TSOptions) return;
  toRep();
  bool ok = true;
  // Each branch is a comma expression: ok takes the run's result first, then the grid is drawn
  // whether or not the run succeeded. In the second branch fromRep has to follow the run, since it
  // reads what the run left in Rep.
  if (p == TSRep1) ok = Rep.RunRep1(), ShowRepGrid(SGridRep1, Rep.Grid1);
  else if (p == TSRep2) ok = Rep.RunRep2(), fromRep(), ShowRepGrid(SGridRep2, Rep.Grid2);
  else if (p == TSRep3) ok = Rep.RunRep3(), ShowRepGrid(SGridRep3, Rep.Grid3);
  else if (p == TSRep31) ok = Rep.RunRep31(), ShowRepGrid(SGridRep31, Rep.Grid31);
  else if (p == TSRep4) ok = Rep.RunRep4(), ShowRepGrid(SGridRep4, Rep.Grid4);
  else if (p == TSRep41) ok = Rep.RunRep41(), ShowRepGrid(SGridRep41, Rep.Grid41);
  else if (p == TSRep5) ok = Rep.RunRep5(), ShowRepGrid(SGridRep5, Rep.Grid5);
  else if (p == TSRep6) ok = Rep.RunRep6(), ShowRepGrid(StGRep6, Rep.Grid6());
  else if (p == TSRep71) ok = Rep.RunRep71(), ShowRepGrid(SGridRep71, Rep.Grid71);
  finish(ok, QString());
}

void TFormDashBoardVitr::ButLoadVitrClick() {
  toRep();
  // The button passes 1 where the unattended job passes 0.
  const bool ok = Rep.LoadVitr(1);
  finish(ok, QString());
  // finish says nothing on success, so the confirmation is given here.
  if (ok) MesInfo(QStringLiteral("Первичные данные обновлены"));
}

void TFormDashBoardVitr::ButBonusClick() {
  toRep();
  const bool ok = Rep.RunBonusOborot();
  finish(ok, QString());
  if (ok) MesInfo(QStringLiteral("Первичные данные для бонусной программы обновлены"));
}

// The pointer leads either into Rep or to the caller's scratch, so scratch has to live as long as
// the pointer is used.
const RepGrid* TFormDashBoardVitr::activeGrid(RepGrid& scratch) const {
  QWidget* p = PControl->currentWidget();
  if (p == TSRep1) return &Rep.Grid1;
  if (p == TSRep2) return &Rep.Grid2;
  if (p == TSRep3) return &Rep.Grid3;
  if (p == TSRep31) return &Rep.Grid31;
  if (p == TSRep4) return &Rep.Grid4;
  if (p == TSRep41) return &Rep.Grid41;
  if (p == TSRep5) return &Rep.Grid5;
  if (p == TSRep71) return &Rep.Grid71;
  // Grid6 is a call, unlike the other grids, which are members. Its result is put into scratch to
  // have an address that outlasts this method.
  if (p == TSRep6) return &(scratch = Rep.Grid6());
  return nullptr;
}

void TFormDashBoardVitr::MenuExpotExcelClick() {
  RepGrid scratch;
  const RepGrid* g = activeGrid(scratch);
  // The settings page and a grid without rows end here, leaving LastExport as it was.
  if (!g || g->rows == 0) return;
  try {
    // If the export throws, the assignment does not happen: LastExport keeps the previous file and
    // the exception's text, read as UTF-8, is shown.
    LastExport = ExportGridExcel(*g, GridWidthFactor(this));
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
}

void TFormDashBoardVitr::MenuExpotCalcClick() {
  RepGrid scratch;
  const RepGrid* g = activeGrid(scratch);
  if (!g || g->rows == 0) return;
  try {
    LastExport = ExportGridCalc(*g, GridWidthFactor(this), QString());
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
}

}  // namespace lmw::reports
