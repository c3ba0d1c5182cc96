/*
 * Provides the journal of planned goods arrivals, the dialog that edits one plan, and the grid
 * export menu that the supplier order window uses too. In the dialog, an edit in a field goes into
 * the core at once, and ShowValues() brings the core's values back after a button has changed
 * them. The journal hands its date fields to the core with takePeriods() before it loads the list
 * or runs a report, while the monthly page works from the chosen group and month. The core opens
 * the plan dialog through a callback and learns from it only whether it was accepted.
 */
#include "docs/receipts/ui/FormPrStep.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "clients/KlientLookups.h"
#include "common/ui/windows/FormDuma.h"
#include "common/ui/grids/GridExport.h"
#include "common/ui/grids/StGGrid.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/Clock.h"
#include "shell/WindowRegistry.h"

namespace lmw {

namespace {

QDateEdit* dateEdit(QWidget* parent, const QString& fmt = QStringLiteral("dd.MM.yyyy")) {
  auto* d = new QDateEdit(parent);
  d->setDisplayFormat(fmt);
  d->setCalendarPopup(true);
  // This date is day zero of TDateTime, so a date value of 0 can still be shown, and earlier days,
  // which would be negative numbers, cannot be entered.
  d->setMinimumDate(QDate(1899, 12, 30));
  return d;
}

// The fraction of the day is turned into milliseconds: 0.5 gives 43200000, that is 12:00. Rounding
// evens out floating-point error, and the remainder turns a fraction that rounds up to a full
// 86400000 into 00:00.
QTime timeOf(TDateTime t) { return QTime(0, 0).addMSecs(int(std::llround(timePart(t) * 86400000.0)) % 86400000); }
// The inverse of timeOf(): 06:00 is 21600000 ms and gives 0.25. The result has no day part, since
// the date of a stage is kept in a separate field.
TDateTime fromTime(const QTime& t) { return t.msecsSinceStartOfDay() / 86400000.0; }

// The widths decide the number of columns; a column without a caption gets an empty one. Row 0 of
// the grid is its heading row.
void setWidths(TStGGrid* g, const std::vector<int>& w, const QStringList& caps) {
  g->SetColCount(int(w.size()));
  for (size_t c = 0; c < w.size(); ++c) {
    g->SetColWidth(int(c), w[c]);
    g->SetCells(int(c), 0, c < size_t(caps.size()) ? caps[int(c)] : QString());
  }
}

}  // namespace

QMenu* NewGridExportMenu(QWidget* owner, const std::vector<TStGGrid*>& grids, const std::function<void()>& excel,
                         const std::function<void()>& calc) {
  // One menu serves all the grids passed in and does not tell the callbacks which grid was
  // clicked. An owner with several grids has to work that out itself, as ActiveGrid() does for the
  // journal.
  auto* m = new QMenu(owner);
  QAction* ex = m->addAction(QStringLiteral("Экспорт в Excel"));
  ex->setObjectName(QStringLiteral("MenuExpotExcel"));
  QAction* ca = m->addAction(QStringLiteral("Экспорт в OpenOffice.org Calc"));
  ca->setObjectName(QStringLiteral("MenuExpotCalc"));
  QObject::connect(ex, &QAction::triggered, owner, excel);
  QObject::connect(ca, &QAction::triggered, owner, calc);
  for (TStGGrid* g : grids) {
    // Without this policy the grid does not emit customContextMenuRequested and the menu would
    // never open.
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(g, &QWidget::customContextMenuRequested, owner,
                     [m, g](const QPoint& p) { m->popup(g->viewport()->mapToGlobal(p)); });
  }
  return m;
}

// ---- the plan dialog ----

TFormNewPrStep::TFormNewPrStep(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormNewPrStep"));
  setWindowTitle(QStringLiteral("Плановый приход товаров"));
  setAttribute(Qt::WA_DeleteOnClose, false);  // the journal reads it after it closes
  core_ = std::make_unique<TNewPrStep>();
  auto* l = new QGridLayout(this);
  int row = 0;
  ButKl = new QPushButton(QStringLiteral("Поставщик"), this);
  LabKl = new QLabel(this);
  l->addWidget(ButKl, row, 0);
  l->addWidget(LabKl, row++, 1, 1, 3);
  EdPrim = new QLineEdit(this);
  EdPrim->setMaxLength(120);
  l->addWidget(new QLabel(QStringLiteral("Примечание"), this), row, 0);
  l->addWidget(EdPrim, row++, 1, 1, 3);
  DTPPlan = dateEdit(this);
  l->addWidget(new QLabel(QStringLiteral("Дата поступления (план)"), this), row, 0);
  l->addWidget(DTPPlan, row++, 1);
  // Lays out one date with its two buttons. The pointers come by reference, so the helper fills
  // the form's own members, and row moves on only with the last widget, which keeps all four cells
  // on one line.
  auto pair = [&](const QString& cap, QDateEdit*& d, QPushButton*& now, QPushButton*& clear) {
    d = dateEdit(this);
    now = new QPushButton(QStringLiteral("Сейчас"), this);
    clear = new QPushButton(QStringLiteral("Очистить"), this);
    l->addWidget(new QLabel(cap, this), row, 0);
    l->addWidget(d, row, 1);
    l->addWidget(now, row, 2);
    l->addWidget(clear, row++, 3);
  };
  pair(QStringLiteral("Дата прихода (факт)"), DTPPr, BNowPr, BClearPr);
  pair(QStringLiteral("Дата обработки"), DTPClose, BNowClose, BClearClose);
  const QString stages[4] = {QStringLiteral("Прибытие на склад"), QStringLiteral("Начало разгрузки"),
                             QStringLiteral("Завершение разгрузки"), QStringLiteral("Завершение прихода")};
  for (int i = 0; i < 4; ++i) {
    DTPStep[i] = dateEdit(this);
    DTPStepTime[i] = new QTimeEdit(this);
    DTPStepTime[i]->setDisplayFormat(QStringLiteral("HH:mm"));
    BNowStep[i] = new QPushButton(QStringLiteral("Сейчас"), this);
    BClearStep[i] = new QPushButton(QStringLiteral("Очистить"), this);
    auto* h = new QHBoxLayout;
    h->addWidget(DTPStep[i]);
    h->addWidget(DTPStepTime[i]);
    l->addWidget(new QLabel(stages[i], this), row, 0);
    l->addLayout(h, row, 1);
    l->addWidget(BNowStep[i], row, 2);
    l->addWidget(BClearStep[i], row++, 3);
  }
  StGWorker = new TStGGrid(this);
  StGWorker->FlagNotFreeAll = true;
  setWidths(StGWorker, {30, 300, 100}, {QString(), QStringLiteral("Сотрудник"), QStringLiteral("Сумма")});
  l->addWidget(StGWorker, row++, 0, 1, 4);
  ButSave = new QPushButton(QStringLiteral("Сохранить"), this);
  ButNotSave = new QPushButton(QStringLiteral("Не сохранять"), this);
  auto* b = new QHBoxLayout;
  b->addStretch();
  b->addWidget(ButSave);
  b->addWidget(ButNotSave);
  l->addLayout(b, row, 0, 1, 4);

  TNewPrStep* c = core_.get();
  StGWorker->AsStringXE = [c](TStGCollect*, int col, int r) { return c->WorkerCell(r, col); };
  // Only the sum can be typed in; InGrid below checks the same column again before it writes.
  StGWorker->TestEdit = [](TStGCollect*, int col, int) { return col == 2; };
  StGWorker->InGrid = [this, c](QObject*, int col, int r, const QString& st) {
    if (col == 2) c->WorkerInGrid(r, st);
    StGWorker->SelRowRefresh();
  };
  // The grid gets pointers to the elements of Workers and does not own them. The list must be
  // complete here and must not be resized while the grid shows it, or the pointers would go stale.
  for (TNewPrStep::Worker& w : c->Workers) StGWorker->AtInsert(StGWorker->Count(), TStGItem::Borrowed(&w));
  StGWorker->GridRefresh();

  connect(ButKl, &QPushButton::clicked, this, [this] { ButKlClick(); });
  connect(EdPrim, &QLineEdit::textChanged, this, [c](const QString& t) { c->Prim = t; });
  connect(DTPPlan, &QDateEdit::dateChanged, this, [c](const QDate& d) { c->DTPPlan = fromQDate(d); });
  connect(DTPPr, &QDateEdit::dateChanged, this, [c](const QDate& d) { c->DTPPr = fromQDate(d); });
  connect(DTPClose, &QDateEdit::dateChanged, this, [c](const QDate& d) { c->DTPClose = fromQDate(d); });
  // The now and clear buttons change values in the core, not in the widgets, so each action is
  // followed by ShowValues(). The function is captured by value because the connection outlives
  // this constructor.
  const auto act = [this](QPushButton* btn, std::function<void()> f) {
    connect(btn, &QPushButton::clicked, this, [this, f] {
      f();
      ShowValues();
    });
  };
  act(BNowPr, [c] { c->BNowPrClick(); });
  act(BClearPr, [c] { c->BClearPrClick(); });
  act(BNowClose, [c] { c->BNowCloseClick(); });
  act(BClearClose, [c] { c->BClearCloseClick(); });
  for (int i = 0; i < 4; ++i) {
    connect(DTPStep[i], &QDateEdit::dateChanged, this, [c, i](const QDate& d) { c->DTPStep[i] = fromQDate(d); });
    connect(DTPStepTime[i], &QTimeEdit::timeChanged, this, [c, i](const QTime& t) { c->DTPStepTime[i] = fromTime(t); });
    // The arrays here run from 0 to 3, the core counts stages from 1 to 4: the button at index 0
    // calls stage 1.
    act(BNowStep[i], [c, i] { c->BNowStepClick(i + 1); });
    act(BClearStep[i], [c, i] { c->BClearStepClick(i + 1); });
  }
  // Both buttons end in done(), as does closing the dialog with Escape, so the closing work is
  // kept there.
  connect(ButSave, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButNotSave, &QPushButton::clicked, this, &QDialog::reject);
  ShowValues();
  FormCreate();
}

TFormNewPrStep::~TFormNewPrStep() = default;

void TFormNewPrStep::ShowValues() {
  const TNewPrStep& c = *core_;
  // Without the blockers, filling the fields would emit their change signals and write back into
  // the core while its values are still being shown. A date limited by the field's minimum would
  // then replace the stored one.
  const QSignalBlocker b0(EdPrim), b1(DTPPlan), b2(DTPPr), b3(DTPClose);
  LabKl->setText(c.NameKl);
  // setText() moves the cursor to the end and clears the undo history, so an unchanged note is
  // left alone.
  if (EdPrim->text() != c.Prim) EdPrim->setText(c.Prim);
  DTPPlan->setDate(toQDate(c.DTPPlan));
  DTPPr->setDate(toQDate(c.DTPPr));
  DTPClose->setDate(toQDate(c.DTPClose));
  for (int i = 0; i < 4; ++i) {
    // The stage fields have the same write-back handlers and need blocking too; these blockers
    // last for one pass of the loop.
    const QSignalBlocker s1(DTPStep[i]), s2(DTPStepTime[i]);
    DTPStep[i]->setDate(toQDate(c.DTPStep[i]));
    DTPStepTime[i]->setTime(timeOf(c.DTPStepTime[i]));
  }
}

void TFormNewPrStep::ButKlClick() {
  // The choice starts from the group of the client now in the plan. Whatever code comes back goes
  // to ChooseKl(), and the name shown is then taken from the core again.
  const int32_t code = SelectKl(GrupOfKl(core_->Rec.CodeKl()));
  core_->ChooseKl(code);
  ShowValues();
}

void TFormNewPrStep::done(int r) {
  // The note is taken from the field once more, so FormClose() works with the text as it stands at
  // closing.
  core_->Prim = EdPrim->text();
  // Runs for saving and for cancelling alike, and before the base class ends the dialog. The
  // result r is not passed to the core here, so whoever opened the dialog has to act on it.
  core_->FormClose();
  TFormFundament::done(r);
}

// ---- the journal ----

TFormPrStep::TFormPrStep(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormPrStep"));
  setWindowTitle(QStringLiteral("Журнал планирования прихода товаров"));
  auto* top = new QVBoxLayout(this);
  PControl = new QTabWidget(this);
  top->addWidget(PControl);
  // Adds a tab, stores its page in the member passed by reference and returns the page's layout
  // for the caller to fill.
  auto page = [this](const QString& cap, QWidget*& w) {
    w = new QWidget(PControl);
    PControl->addTab(w, cap);
    return new QVBoxLayout(w);
  };
  // Builds the row with a period and its refresh button, filling the caller's members by
  // reference. The row is returned so that the journal page can append its own buttons and the
  // report pages a stretch.
  auto period = [this](QVBoxLayout* l, QWidget* w, QDateEdit*& b, QDateEdit*& e, QPushButton*& run) {
    auto* h = new QHBoxLayout;
    b = dateEdit(w, QStringLiteral("dd.MM.yyyy"));
    e = dateEdit(w, QStringLiteral("dd.MM.yyyy"));
    run = new QPushButton(QStringLiteral("Обновить"), w);
    h->addWidget(new QLabel(QStringLiteral("Даты с"), w));
    h->addWidget(b);
    h->addWidget(new QLabel(QStringLiteral("по"), w));
    h->addWidget(e);
    h->addWidget(run);
    l->addLayout(h);
    return h;
  };
  auto grid = [](QWidget* w, QVBoxLayout* l) {
    auto* g = new TStGGrid(w);
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    l->addWidget(g);
    return g;
  };

  QVBoxLayout* l1 = page(QStringLiteral("Журнал"), TSMag);
  QHBoxLayout* h1 = period(l1, TSMag, DTPBegin, DTPEnd, BRefresh);
  ButIns = new QPushButton(QStringLiteral("Добавить"), TSMag);
  ButDel = new QPushButton(QStringLiteral("Удалить"), TSMag);
  ButEdit = new QPushButton(QStringLiteral("Изменить"), TSMag);
  h1->addWidget(ButIns);
  h1->addWidget(ButDel);
  h1->addWidget(ButEdit);
  h1->addStretch();
  StGPrStep = grid(TSMag, l1);

  QVBoxLayout* l2 = page(QStringLiteral("Табличный вид"), TabSheet2);
  auto* h2 = new QHBoxLayout;
  ComBoxKl = new QComboBox(TabSheet2);
  ComBoxM = new QComboBox(TabSheet2);
  ButRef2 = new QPushButton(QStringLiteral("Обновить"), TabSheet2);
  h2->addWidget(new QLabel(QStringLiteral("Группа клиентов"), TabSheet2));
  h2->addWidget(ComBoxKl);
  h2->addWidget(new QLabel(QStringLiteral("Месяц"), TabSheet2));
  h2->addWidget(ComBoxM);
  h2->addWidget(ButRef2);
  h2->addStretch();
  l2->addLayout(h2);
  StGMag = grid(TabSheet2, l2);

  QVBoxLayout* l3 = page(QStringLiteral("Отчет по разгрузкам"), TSRep1);
  period(l3, TSRep1, DTPBeginRep1, DTPEndRep1, ButRunRep1)->addStretch();
  StGRep1 = grid(TSRep1, l3);
  QVBoxLayout* l4 = page(QStringLiteral("Отчет по сотрудникам"), TSRep2);
  period(l4, TSRep2, DTPBeginRep2, DTPEndRep2, ButRunRep2)->addStretch();
  StGRep2 = grid(TSRep2, l4);

  // The core is bound to all four grids by reference, which is why the pages are built first.
  core_ = std::make_unique<TPrStepJournal>(*StGPrStep, *StGMag, *StGRep1, *StGRep2);
  TPrStepJournal* c = core_.get();
  c->showDialog = [this] {
    // A fresh dialog on the stack for each call. This works because its constructor turns
    // delete-on-close off; by the time the callback returns the dialog is gone and just the yes or
    // no is left.
    TFormNewPrStep d(this);
    return d.ShowModal() == QDialog::Accepted;
  };
  c->onProgress = [this](int n) {
    if (!duma_) duma_ = new TFormDuma(this);
    if (!duma_->isVisible()) duma_->show();
    // The core reports a running count without a total, so the number goes into the window title
    // and not into a percentage.
    duma_->setWindowTitle(QString::number(n));
  };

  setWidths(StGPrStep, TPrStepJournal::Widths(), TPrStepJournal::Headings());
  StGPrStep->SetRowSelect(true);
  StGPrStep->AsStringXE = [c](TStGCollect*, int col, int r) { return c->Cell(r, col); };
  StGPrStep->OnDblClick = [this] { ButEditClick(); };

  StGMag->AsStringXE = [c](TStGCollect*, int col, int r) { return c->MonthCell(r, col); };
  StGMag->AsColorBkXE = [c](TStGCollect*, int col, int r) { return c->MonthColor(r, col); };
  StGMag->OnDblClick = [this] { MenuEditClick(); };

  setWidths(StGRep1, {40, 80, 250, 250, 80},
            {QString(), QStringLiteral(" Дата"), QStringLiteral(" Поставщик"), QStringLiteral(" Сотрудник"),
             QStringLiteral(" Сумма")});
  StGRep1->AsStringXE = [c](TStGCollect*, int col, int r) { return c->Rep1Cell(r, col); };
  setWidths(StGRep2, {40, 250, 80}, {QString(), QStringLiteral(" Сотрудник"), QStringLiteral(" Сумма")});
  StGRep2->AsStringXE = [c](TStGCollect*, int col, int r) { return c->Rep2Cell(r, col); };

  // StGMag is not in this list because its right click opens PMenuMag, connected below.
  PMenuExp = NewGridExportMenu(this, {StGPrStep, StGRep1, StGRep2}, [this] { MenuExpotExcelClick(); },
                               [this] { MenuExpotCalcClick(); });
  PMenuMag = new QMenu(this);
  QAction* np = PMenuMag->addAction(QStringLiteral("Запланировать приход"));
  np->setObjectName(QStringLiteral("MenuNewPlan"));
  QAction* ed = PMenuMag->addAction(QStringLiteral("Изменить запись"));
  ed->setObjectName(QStringLiteral("MenuEdit"));
  connect(np, &QAction::triggered, this, [this] { MenuNewPlanClick(); });
  connect(ed, &QAction::triggered, this, [this] { MenuEditClick(); });
  connect(StGMag, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMenuMag->popup(StGMag->viewport()->mapToGlobal(p)); });

  const QDate today = sys::clock().today();
  // The default periods must reach the date fields before SetData() runs below. It starts with
  // takePeriods(), which would otherwise overwrite the core's periods with the fields' initial
  // dates.
  c->DefaultPeriods(today);
  DTPBegin->setDate(toQDate(c->DatBegin));
  DTPEnd->setDate(toQDate(c->DatEnd));
  DTPBeginRep1->setDate(toQDate(c->DatBeginRep1));
  DTPEndRep1->setDate(toQDate(c->DatEndRep1));
  DTPBeginRep2->setDate(toQDate(c->DatBeginRep2));
  DTPEndRep2->setDate(toQDate(c->DatEndRep2));
  // Comes before the combos are filled, as they take their items and their selection from the
  // core.
  c->InitTable(today);
  for (const auto& [name, code] : c->Groups) ComBoxKl->addItem(name, code);
  // If the selected group is not in the list, a negative index is raised to 0 and the first group
  // is chosen.
  ComBoxKl->setCurrentIndex(std::max(0, c->GroupIndexOf(c->SelGroup)));
  const QStringList months = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                              "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};
  ComBoxM->addItems(months);
  // SelMonth counts from 1 and the combo from 0: March is month 3 and index 2.
  ComBoxM->setCurrentIndex(c->SelMonth - 1);

  connect(BRefresh, &QPushButton::clicked, this, [this] { SetData(); });
  connect(ButIns, &QPushButton::clicked, this, [this] { ButInsClick(); });
  connect(ButDel, &QPushButton::clicked, this, [this] { ButDelClick(); });
  connect(ButEdit, &QPushButton::clicked, this, [this] { ButEditClick(); });
  connect(ButRef2, &QPushButton::clicked, this, [this] { RefreshMonth(); });
  // The combos are connected after they have been filled, so filling them does not reload the
  // month; the first load is the explicit RefreshMonth() below.
  connect(ComBoxKl, &QComboBox::currentIndexChanged, this, [this] { RefreshMonth(); });
  connect(ComBoxM, &QComboBox::currentIndexChanged, this, [this] { RefreshMonth(); });
  connect(ButRunRep1, &QPushButton::clicked, this, [this] { ButRunRep1Click(); });
  connect(ButRunRep2, &QPushButton::clicked, this, [this] { ButRunRep2Click(); });

  SetData();
  RefreshMonth();
  PControl->setCurrentIndex(0);
  resize(1100, 600);
  FormCreate();
}

TFormPrStep::~TFormPrStep() {
  // This body runs before the members are destroyed, so core_ and its client list are still alive
  // while the grid lets go of the rows.
  StGMag->FreeAll();  // borrowed rows of the client list freed below
}

void TFormPrStep::takePeriods() {
  // All six dates are copied whichever page is in use, so a caller need not know which pair its
  // action reads.
  TPrStepJournal& c = *core_;
  c.DatBegin = fromQDate(DTPBegin->date());
  c.DatEnd = fromQDate(DTPEnd->date());
  c.DatBeginRep1 = fromQDate(DTPBeginRep1->date());
  c.DatEndRep1 = fromQDate(DTPEndRep1->date());
  c.DatBeginRep2 = fromQDate(DTPBeginRep2->date());
  c.DatEndRep2 = fromQDate(DTPEndRep2->date());
}

void TFormPrStep::SetData() {
  takePeriods();
  core_->SetData();
  // The core has no end-of-progress callback here, so the window is hidden after the call; duma_
  // is null if nothing was reported.
  if (duma_) duma_->hide();
}

void TFormPrStep::ButInsClick() { core_->ButInsClick(); }
void TFormPrStep::ButEditClick() { core_->ButEditClick(StGPrStep->SelInd()); }
void TFormPrStep::ButDelClick() {
  takePeriods();
  core_->ButDelClick(StGPrStep->SelInd());
}

void TFormPrStep::RefreshMonth() {
  TPrStepJournal& c = *core_;
  // An empty combo has index -1 and no data; SelGroup then keeps its value instead of becoming 0.
  if (ComBoxKl->currentIndex() >= 0) c.SelGroup = ComBoxKl->currentData().toInt();
  c.SelMonth = ComBoxM->currentIndex() + 1;
  // With no month selected the index is -1 and the sum is 0, which is raised to January so that
  // the month stays within 1 to 12.
  if (c.SelMonth < 1) c.SelMonth = 1;
  c.LoadMonthPlans();
  // Works on the plans just loaded, so the two calls must stay in this order.
  c.FillMonthGrid();
  StGMag->SetColWidth(0, 270);
  StGMag->SetCells(0, 0, QStringLiteral("    Клиент"));
  // ColCount() is read after the grid has been filled, so the captions match the columns it now
  // has. Column 0 is the client and column d is day d of the month.
  for (int d = 1; d < StGMag->ColCount(); ++d) {
    StGMag->SetColWidth(d, 22);
    StGMag->SetCells(d, 0, QString::number(d));
  }
  if (duma_) duma_->hide();
}

void TFormPrStep::MenuNewPlanClick() {
  takePeriods();
  // The column goes along with the row because it tells the day: a click in column 15 means the
  // 15th, and column 0 is the client's name.
  core_->MenuNewPlanClick(StGMag->SelInd(), StGMag->Col());
}

void TFormPrStep::MenuEditClick() {
  takePeriods();
  // Double click and the menu both come here, with the cell given as client row and day column.
  core_->MenuEditClick(StGMag->SelInd(), StGMag->Col());
}

void TFormPrStep::ButRunRep1Click() {
  takePeriods();
  core_->RunUnloadReport();
}

void TFormPrStep::ButRunRep2Click() {
  takePeriods();
  core_->RunWorkerReport();
}

TStGGrid* TFormPrStep::ActiveGrid() const {
  // The export menu does not say which grid it was opened on, but a grid can be clicked only on
  // the visible tab, so the current page identifies it. The journal grid is the fallback and
  // covers the first tab.
  QWidget* p = PControl->currentWidget();
  if (p == TSRep1) return StGRep1;
  if (p == TSRep2) return StGRep2;
  if (p == TabSheet2) return StGMag;
  return StGPrStep;
}

QString TFormPrStep::MenuExpotExcelClick() { return ExportStGToExcel(ActiveGrid(), this); }
QString TFormPrStep::MenuExpotCalcClick() { return ExportStGToCalc(ActiveGrid(), this); }

void registerPrStepWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormPrStep"), 10, [](QObject* owner, const QVariantList&) -> QObject* {
    // As with the other windows, an owner that is not a widget leaves the journal without a
    // parent.
    return new TFormPrStep(qobject_cast<QWidget*>(owner));
  });
}

}  // namespace lmw
