/*
 * Builds a report window around a core object, rep_, which holds the conditions and the computed
 * rows. A full computation goes through SetDataAndShow: the controls are copied into the core, the
 * core computes and orders its rows, and the grid and the pie are redrawn from it. Sorting skips
 * the computation and reorders the rows already there. The functions at the end pick the core and
 * register the windows. StGRep names both the grid widget of the window and the row list of the
 * core, so check which one a line uses.
 */
#include "reports/sales/structures/ui/FormRepSt.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QShowEvent>
#include <QSplitter>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

#include "base/dates/DateTime.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "clients/KlientDir.h"
#include "common/ui/windows/FormFind.h"
#include "common/ui/grids/GridExport.h"
#include "model/clients/KlientLookup.h"
#include "platform/chart/ChartModel.h"
#include "platform/chart/ui/ChartWidget.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/ui/RepUi.h"
#include "reports/sales/structures/RepOstSt.h"
#include "reports/sales/ui/SalesControls.h"
#include "shell/WindowRegistry.h"

namespace lmw::reports {

namespace {

QDateEdit* datePicker(QWidget* parent, const char* name) {
  auto* d = new QDateEdit(parent);
  d->setObjectName(QString::fromLatin1(name));
  d->setCalendarPopup(true);
  d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  return d;
}

// An empty set means that the report covers the single account in h; setCaption relies on this.
bool emptySet(const Set100& s) {
  return std::all_of(s.begin(), s.end(), [](uint8_t b) { return b == 0; });
}

}  // namespace

// rep must not be null, as it is used at once. The name serves both as the window's object name
// and as the core's ComponentName.
TFormRepSt::TFormRepSt(QWidget* parent, std::unique_ptr<TRepSt> rep, const char* name)
    : TFormFundament(parent), rep_(std::move(rep)), chart_(std::make_unique<chart::ChartModel>()) {
  setObjectName(QString::fromLatin1(name));
  rep_->ComponentName = objectName();
  resize(1120, 560);  // the tool bar holds the dates and the excluded client
  auto* top = new QVBoxLayout(this);
  auto* TBar = new QToolBar(this);
  TBar->setObjectName(QStringLiteral("TBar"));
  top->addWidget(TBar);

  // The action is also added to the window itself, so a shortcut such as Ctrl+G works without the
  // context menu being open.
  auto act = [this](const char* n, const QString& text, auto fn) {
    auto* a = new QAction(text, this);
    a->setObjectName(QString::fromLatin1(n));
    connect(a, &QAction::triggered, this, fn);
    addAction(a);
    return a;
  };
  ASort1 = act("ASort1", QStringLiteral("Сортировка по убыванию"), [this] { ASort1Execute(); });
  ASort2 = act("ASort2", QStringLiteral("Сортировка по возрастанию"), [this] { ASort2Execute(); });
  AVideoGraf = act("AVideoGraf", QStringLiteral("Показать на графике"), [this] { AVideoGrafExecute(); });
  AVideoGraf->setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
  ASelectSh = act("ASelectSh", QStringLiteral("Выбрать учетный счет"), [this] { ASelectShExecute(); });
  APrint = act("APrint", QStringLiteral("Печать отчета"), [this] { APrintExecute(); });
  AExit = act("AExit", QStringLiteral("Выход"), [this] { close(); });
  MenuRef = act("MenuRef", QStringLiteral("Обновить отчет"), [this] { SetDataAndShow(); });
  ExpExcel = act("ExpExcel", QStringLiteral("Экспорт в Excel"), [this] { ExpExcelClick(); });

  TBar->addAction(ASelectSh);
  TBar->addAction(APrint);
  TBar->addAction(AExit);
  TBar->addWidget(new QLabel(QStringLiteral(" Остаток на "), TBar));
  DTP01 = datePicker(TBar, "DTP01");
  TBar->addWidget(DTP01);
  TBar->addWidget(new QLabel(QStringLiteral(" Продажа с "), TBar));
  DTPDatB = datePicker(TBar, "DTPDatB");
  TBar->addWidget(DTPDatB);
  TBar->addWidget(new QLabel(QStringLiteral(" по "), TBar));
  DTPDatE = datePicker(TBar, "DTPDatE");
  TBar->addWidget(DTPDatE);
  CBoxNot = new QCheckBox(QStringLiteral("кроме выбр. клиента"), TBar);
  CBoxNot->setObjectName(QStringLiteral("CBoxNot"));
  TBar->addWidget(CBoxNot);
  ToolButton9 = new QToolButton(TBar);
  ToolButton9->setObjectName(QStringLiteral("ToolButton9"));
  ToolButton9->setText(QStringLiteral("..."));
  connect(ToolButton9, &QToolButton::clicked, this, [this] { ToolButton9Click(); });
  TBar->addWidget(ToolButton9);
  LabNotKl = new QLabel(TBar);
  LabNotKl->setObjectName(QStringLiteral("LabNotKl"));
  TBar->addWidget(LabNotKl);
  // The three pickers share one handler, which compares the dates together, so it does not matter
  // which of them was left.
  for (QDateEdit* d : {DTP01, DTPDatB, DTPDatE}) connect(d, &QDateEdit::editingFinished, this, [this] { DTP01Exit(); });

  auto* Splitter1 = new QSplitter(Qt::Horizontal, this);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  top->addWidget(Splitter1, 1);
  // Children of a splitter are placed in the order of creation: the grid comes first and the
  // chart, made further down, stands to its right.
  StGRep = new QTableWidget(0, 10, Splitter1);
  StGRep->setObjectName(QStringLiteral("StGRep"));
  StGRep->setHorizontalHeaderLabels(TRepSt::Headings());
  StGRep->verticalHeader()->setVisible(false);
  StGRep->setEditTriggers(QAbstractItemView::NoEditTriggers);
  const int widths[] = {20, 160, 60, 60, 60, 50, 60, 60, 60, 50};
  // The base widths are enlarged by half in whole numbers: 20 becomes 30, 50 becomes 75 and 160
  // becomes 240.
  for (int c = 0; c < 10; ++c) StGRep->setColumnWidth(c, widths[c] * 3 / 2);
  // The double click has already moved the current cell, so the pie is drawn for the clicked
  // column.
  connect(StGRep, &QTableWidget::cellDoubleClicked, this, [this] { AVideoGrafExecute(); });
  PMenu = new QMenu(this);
  PMenu->setObjectName(QStringLiteral("PMenu"));
  PMenu->addAction(ASort1);
  PMenu->addAction(ASort2);
  PMenu->addSeparator();
  PMenu->addAction(AVideoGraf);
  PMenu->addSeparator();
  PMenu->addAction(ASelectSh);
  PMenu->addAction(APrint);
  PMenu->addSeparator();
  PMenu->addAction(MenuRef);
  PMenu->addSeparator();
  PMenu->addAction(ExpExcel);
  StGRep->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StGRep, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMenu->popup(StGRep->viewport()->mapToGlobal(p)); });

  // The series index is kept because AVideoGrafExecute passes it to the core each time the pie is
  // refilled.
  pie_ = chart_->addSeries(chart::SeriesKind::Pie, QString());
  chart_->series(pie_).marks = chart::Marks::Percent;
  chart_->setLegendVisible(false);
  ChartInfo = new chart::ChartWidget(chart_.get(), Splitter1);
  ChartInfo->setObjectName(QStringLiteral("ChartInfo"));
  Splitter1->setStretchFactor(0, 3);
  Splitter1->setStretchFactor(1, 2);

  // The opening conditions (computed when the window first shows).
  const QDate today = sys::clock().today();
  // A window opened on the 15th takes the 15th as the stock date, the 1st of that month as the
  // period's start and the 1st of the next month as its end. The Old dates must match the pickers,
  // or DTP01Exit would ask about a change nobody made.
  OldDat = today;
  OldDatB = QDate(today.year(), today.month(), 1);
  OldDatE = OldDatB.addMonths(1);
  DTP01->setDate(OldDat);
  DTPDatB->setDate(OldDatB);
  DTPDatE->setDate(OldDatE);
  // 1 sorts in descending order and -1 in ascending order, as ASort1Execute and ASort2Execute set
  // it.
  rep_->SortCode = 1;
  rep_->h = globals().DefShSkl;
  rep_->h_set = {};
  // -1 stands for no excluded client.
  rep_->KodNotKl = -1;
  LabNotKl->setText(NameKl(-1, false));
  setCaption();
  FormCreate();
}

// Defined here and not in the header, because the header only declares TRepSt and ChartModel, and
// unique_ptr needs the full types to delete them.
TFormRepSt::~TFormRepSt() = default;

// Reads h and h_set from the core, so it has to be called after they change. With an empty set the
// title ends in the name of the account, otherwise in "Выборка".
void TFormRepSt::setCaption() {
  setWindowTitle(rep_->NameRep() + QStringLiteral(" / ") +
                 (emptySet(rep_->h_set) ? KlientDir().NameKS(rep_->h) : QStringLiteral("Выборка")));
}

void TFormRepSt::showEvent(QShowEvent* e) {
  TFormFundament::showEvent(e);
  // A window can be shown many times, after being hidden for instance; the flag keeps the opening
  // computation to the first time.
  if (shown_) return;
  shown_ = true;
  StGRep->setCurrentCell(0, 2);
  SetDataAndShow();
}

// Copies the controls into the core just before a computation. The account and the excluded client
// are not read here, since their choosers write them straight into rep_. Ticking CBoxNot has no
// handler of its own and so takes effect at the next computation.
void TFormRepSt::takeConditions() {
  TRepSt& r = *rep_;
  r.Dat = fromQDate(DTP01->date());
  r.DatB = fromQDate(DTPDatB->date());
  r.DatE = fromQDate(DTPDatE->date());
  r.CBoxNot = CBoxNot->isChecked();
  // With no current cell the column is -1, and column 2 is taken instead; the sort and pie
  // handlers use the same fallback.
  r.Col = StGRep->currentColumn() < 0 ? 2 : StGRep->currentColumn();
}

void TFormRepSt::SetDataAndShow() {
  takeConditions();
  try {
    rep_->SetData();
  } catch (const std::exception& e) {
    // The rows are dropped and the method goes on, so that after a failure the grid and the pie do
    // not keep showing figures of the previous conditions.
    rep_->StGRep.clear();
    MesError(QString::fromUtf8(e.what()));
  }
  // The rows must be ordered before the grid is filled, because GridRefresh takes them by their
  // position in the core.
  rep_->ReInsert();
  GridRefresh();
  AVideoGrafExecute();
}

// Rebuilds the cells from the core's rows without computing or sorting. StD is handed to AsString
// as the number format, which is how ExpExcelClick gets different texts into the same grid.
void TFormRepSt::GridRefresh() {
  const int col = StGRep->currentColumn();
  const int n = int(rep_->StGRep.size());
  // The grid keeps at least one row, so with no data AsString is still asked for row 0 and must be
  // able to answer.
  StGRep->setRowCount(std::max(n, 1));
  for (int r = 0; r < std::max(n, 1); ++r)
    for (int c = 0; c < 10; ++c) {
      auto* it = new QTableWidgetItem(rep_->AsString(c, r, StD));
      if (c >= 2) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // The same colours repeat four columns apart, so the matching columns of the two halves look
      // alike: 2 and 6, 3 and 7, 4 and 8.
      if (c == 2 || c == 6) it->setForeground(Qt::red);
      if (c == 3 || c == 7) it->setForeground(Qt::darkGreen);
      if (c == 4 || c == 8) it->setForeground(Qt::blue);
      StGRep->setItem(r, c, it);
    }
  if (col >= 0) StGRep->setCurrentCell(std::min(StGRep->currentRow() < 0 ? 0 : StGRep->currentRow(), n), col);
}

void TFormRepSt::DTP01Exit() {
  // Leaving a picker without a change also ends an edit, so equal dates return before the question
  // is asked.
  if (DTP01->date() == OldDat && DTPDatB->date() == OldDatB && DTPDatE->date() == OldDatE) return;
  // On a refusal the Old dates stay as they were while the pickers keep the new ones, so the next
  // finished edit asks again.
  if (!MesQuestion(QStringLiteral("Пересчитать отчет с новыми датами ?"))) return;
  OldDat = DTP01->date();
  OldDatB = DTPDatB->date();
  OldDatE = DTPDatE->date();
  SetDataAndShow();
}

void TFormRepSt::ASort1Execute() {
  rep_->SortCode = 1;
  // The column is taken at the moment of sorting, so the user picks the sort key by standing on a
  // cell.
  rep_->Col = StGRep->currentColumn() < 0 ? 2 : StGRep->currentColumn();
  rep_->ReInsert();
  GridRefresh();
  AVideoGrafExecute();
}

void TFormRepSt::ASort2Execute() {
  rep_->SortCode = -1;
  rep_->Col = StGRep->currentColumn() < 0 ? 2 : StGRep->currentColumn();
  rep_->ReInsert();
  GridRefresh();
  AVideoGrafExecute();
}

// Fills the pie from the rows already computed, for the current column. The model is changed first
// and the widget refreshed after it, so that it draws the new values.
void TFormRepSt::AVideoGrafExecute() {
  rep_->Col = StGRep->currentColumn() < 0 ? 2 : StGRep->currentColumn();
  rep_->VideoGraf(*chart_, pie_);
  ChartInfo->refresh();
}

void TFormRepSt::ASelectShExecute() {
  TFindCounterparties* dir = FindCounterparties();
  if (!dir) return;
  TParamRec& p = ParamRec();
  // The shared parameter record is given the current account and an empty set before the directory
  // opens, and the chosen set is read back from the same record afterwards.
  SetRepAccount(p, rep_->h, {});
  const int32_t chosen = dir->ChooseCode(1);
  rep_->h = chosen;
  rep_->h_set = HasAccountSet(ParamRec()) ? ParamRec().h_set : Set100{};
  // The caption comes before the computation, so it already names the new account if the
  // computation fails.
  setCaption();
  SetDataAndShow();
}

// The choice is made on a local copy and written back to the core. Nothing is recomputed here: the
// rows change at the next SetDataAndShow.
void TFormRepSt::ToolButton9Click() {
  int32_t k = rep_->KodNotKl;
  ChooseExcludedClient(this, k, LabNotKl);
  rep_->KodNotKl = k;
}

QString TFormRepSt::PrintText() { return rep_->Print(); }

// Both writing the text and sending it to print can throw, so both stand inside the try.
void TFormRepSt::APrintExecute() {
  try {
    PrintTextFile(PrintText());
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
}

// The export reads the grid's own cells, so they are first rewritten in the "f" format and
// afterwards put back to "n". The catch does not return, so a failed export also reaches the lines
// that restore the display.
void TFormRepSt::ExpExcelClick() {
  StD = QStringLiteral("f");
  GridRefresh();
  QString written;
  try {
    written = ExportStGToExcel(StGRep, this);
  } catch (const std::exception& e) {
    // A failed write is told, not swallowed.
    MesError(QStringLiteral("Экспорт в Excel не выполнен: ") + QString::fromUtf8(e.what()));
  }
  StD = QStringLiteral("n");
  GridRefresh();
}

// The two structures use the same window class; the core passed in is what makes them differ.
QWidget* NewFormRepOstStPst(QWidget* owner) {
  return new TFormRepSt(owner, std::make_unique<TRepOstStPst>(), "FormRepOstStPst");
}

QWidget* NewFormRepOstStGr(QWidget* owner) {
  return new TFormRepSt(owner, std::make_unique<TRepOstStGr>(), "FormRepOstStGr");
}

void registerStockSalesStructureWindows(shell::WindowRegistry& r) {
  // If the owner is not a widget, qobject_cast gives null and the window is created without a
  // parent.
  r.add(QStringLiteral("TFormRepOstStPst"), 23,
        [](QObject* owner, const QVariantList&) -> QObject* { return NewFormRepOstStPst(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormRepOstStGr"), 23,
        [](QObject* owner, const QVariantList&) -> QObject* { return NewFormRepOstStGr(qobject_cast<QWidget*>(owner)); });
}

}  // namespace lmw::reports
