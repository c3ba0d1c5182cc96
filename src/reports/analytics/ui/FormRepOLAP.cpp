/*
 * Calculates monthly goods profitability figures in one window and analyses calculated months in
 * another, with a filter dialog between the data and the grid. Each window copies its controls
 * into its Core object, runs Core.Work, and goes on to load the print text only when that returns
 * true. In the analysis window, sorting and filtering change Core's rows and ShowVideo then
 * redraws the grid from them. The print text and the chart are renewed when their tabs are opened.
 * The filter dialog edits the TFilter inside Core directly, through a pointer.
 */
#include "reports/analytics/ui/FormRepOLAP.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "common/ui/windows/FormDuma.h"
#include "common/ui/windows/FormFind.h"
#include "model/clients/KlientLookup.h"
#include "platform/chart/ui/ChartWidget.h"
#include "platform/sys/Clock.h"
#include "reports/analytics/ui/HandlerGuard.h"
#include "store/NamedLists.h"

namespace lmw::reports {

// ---- the calculation ----

TFormRepOLAPRun::TFormRepOLAPRun(QWidget* parent) : TFormRepStB(parent) {
  setObjectName(QStringLiteral("FormRepOLAPRun"));
  setWindowTitle(QStringLiteral("Расчет показателей рентабельности товаров"));
  PrintFN = QStringLiteral("RepOLAP-") + objectName() + QStringLiteral(".txt");
  OptionsBox->addWidget(new QLabel(QStringLiteral("Месяц"), SheetOptions));
  ComBoxM = new QComboBox(SheetOptions);
  ComBoxM->setObjectName(QStringLiteral("ComBoxM"));
  // Months are added from 1 to 12, so the list index is the month less one, and Work adds it back.
  for (int m = 1; m <= 12; ++m) ComBoxM->addItem(OlapMonthName(m));
  ComBoxM->setCurrentIndex(0);
  OptionsBox->addWidget(ComBoxM);
  OptionsBox->addWidget(new QLabel(QStringLiteral("Год"), SheetOptions));
  EdYear = new QLineEdit(QString::number(sys::clock().now().date().year()), SheetOptions);
  EdYear->setObjectName(QStringLiteral("EdYear"));
  OptionsBox->addWidget(EdYear);
  OptionsBox->addWidget(new QLabel(QStringLiteral("Учетные счета"), SheetOptions));
  ListBoxSh = new QListWidget(SheetOptions);
  ListBoxSh->setObjectName(QStringLiteral("ListBoxSh"));
  OptionsBox->addWidget(ListBoxSh);
  PMenuSh = new QMenu(ListBoxSh);
  MenuIns = PMenuSh->addAction(QStringLiteral("Добавить"));
  MenuIns->setShortcut(QKeySequence(Qt::Key_Insert));
  MenuDel = PMenuSh->addAction(QStringLiteral("Удалить"));
  MenuDel->setShortcut(QKeySequence(Qt::Key_Delete));
  for (QAction* a : {MenuIns, MenuDel}) {
    // This context, together with adding the actions to the list, limits Insert and Delete to the
    // time when the list has the focus; in the year field they keep their usual meaning.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    ListBoxSh->addAction(a);
  }
  // Qt builds the right-click menu from the actions added to the list, so no handler has to open
  // one.
  ListBoxSh->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(MenuIns, &QAction::triggered, this, &TFormRepOLAPRun::MenuInsClick);
  connect(MenuDel, &QAction::triggered, this, &TFormRepOLAPRun::MenuDelClick);
  // The list starts with the default account, and MenuDelClick refuses to remove the last one, so
  // a calculation has at least one account.
  AddAccount(globals().DefShSkl);
  FormCreate();
}

void TFormRepOLAPRun::AddAccount(int code) {
  auto* it = new QListWidgetItem(NameKl(code, false), ListBoxSh);
  // The row shows only the name, so the code is kept in the item's data, where Work reads it.
  it->setData(Qt::UserRole, code);
  ListBoxSh->setCurrentItem(it);
}

void TFormRepOLAPRun::MenuInsClick() {
  TFindCounterparties* dir = FindCounterparties();
  // The counterparty directory may be absent, and a negative code means that nothing was chosen;
  // in both cases the list stays as it was.
  if (!dir) return;
  const int code = dir->ChooseCode(1);
  if (code >= 0) AddAccount(code);
}

void TFormRepOLAPRun::MenuDelClick() {
  // The last remaining account cannot be deleted.
  if (ListBoxSh->count() < 2) return;
  const int row = std::max(0, ListBoxSh->currentRow());
  delete ListBoxSh->takeItem(row);
  // Selects the row that moved up, or the new last one: deleting row 2 of three leaves two rows
  // and selects min(2, 1) = 1.
  ListBoxSh->setCurrentRow(std::min(row, ListBoxSh->count() - 1));
}

void TFormRepOLAPRun::Work() {
  Core.ComponentName = objectName();
  Core.Month = ComBoxM->currentIndex() + 1;
  // The year goes over as typed, without any check in this window.
  Core.EdYear = EdYear->text();
  Core.Accounts.clear();
  for (int i = 0; i < ListBoxSh->count(); ++i) Core.Accounts.push_back(ListBoxSh->item(i)->data(Qt::UserRole).toInt());
  TFormDuma duma(this);
  duma.show();
  // The callback refers to the local progress window, so it may not outlive this call.
  Core.progress = [&duma](int pos, int max, int stage, int stages) { duma.SetGProcInt(pos, max, stage, stages); };
  // Removes the callback on every way out, including the early return below and an exception; it
  // is destroyed before duma because it is declared later.
  struct Reset {
    TRepOLAPRun& c;
    ~Reset() { c.progress = nullptr; }
  } reset{Core};
  // When Core.Work returns false, the print name and the text on view stay as they were.
  if (!Core.Work()) return;
  PrintFN = Core.PrintFN;
  LoadPrintFile();
}

// ---- the filter dialog ----

namespace {

// The order must match the pointers in boundOf, since one row number picks both the caption and
// the bounds.
const char* const kBoundNames[] = {"Средний остаток ", "Сумма продаж", "Валовая прибыль",
                                   "% наценки",        "% прибыли",    "Коэф. обор."};

// Maps a row of the dialog to its pair of bounds, so that showing and storing can share one loop.
// The row must be 0 to 5, as it is not checked here.
TFilterBounds* boundOf(TFilter& f, int row) {
  TFilterBounds* b[] = {&f.Ost, &f.Prod, &f.Nac, &f.ProcNac, &f.ProcProfit, &f.KOb};
  return b[row];
}

}  // namespace

TFormFilterOLAP::TFormFilterOLAP(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormFilterOLAP"));
  setWindowTitle(QStringLiteral("Фильтр выбора"));
  auto* lay = new QVBoxLayout(this);
  CBoxUse = new QCheckBox(QStringLiteral("Филтр включен"), this);
  CBoxUse->setObjectName(QStringLiteral("CBoxUse"));
  lay->addWidget(CBoxUse);
  auto* box = new QGroupBox(QStringLiteral("Интервал"), this);
  auto* grid = new QGridLayout(box);
  for (int r = 0; r < 6; ++r) {
    grid->addWidget(new QLabel(QString::fromUtf8(kBoundNames[r]), box), r, 0);
    for (int k = 0; k < 2; ++k) {
      // Each row takes two neighbouring fields, the minimum and then the maximum. Row 3 uses
      // Edits[6] and Edits[7], whose object names are Edit7 and Edit8.
      QLineEdit*& e = Edits[2 * r + k];
      e = new QLineEdit(box);
      e->setObjectName(QStringLiteral("Edit%1").arg(2 * r + k + 1));
      // A typed comma is the decimal separator as well.
      connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        if (t.contains(QLatin1Char(','))) e->setText(QString(t).replace(QLatin1Char(','), QLatin1Char('.')));
      });
      grid->addWidget(e, r, 1 + k);
    }
  }
  lay->addWidget(box);
  auto* gr = new QGroupBox(QStringLiteral("Только выбранные тов.группы"), this);
  auto* grl = new QVBoxLayout(gr);
  CLBoxGr = new QListWidget(gr);
  CLBoxGr->setObjectName(QStringLiteral("CLBoxGr"));
  grl->addWidget(CLBoxGr);
  lay->addWidget(gr);
  auto* nm = new QGroupBox(QStringLiteral("Только выбранное наименование"), this);
  auto* nml = new QVBoxLayout(nm);
  EdName = new QLineEdit(nm);
  EdName->setObjectName(QStringLiteral("EdName"));
  nml->addWidget(EdName);
  lay->addWidget(nm);
  BBRun = new QPushButton(QStringLiteral("Применить"), this);
  BBRun->setObjectName(QStringLiteral("BBRun"));
  lay->addWidget(BBRun);
  connect(BBRun, &QPushButton::clicked, this, &TFormFilterOLAP::BBRunClick);
  // The switch is written to the filter at once, whereas the name, groups and bounds wait for
  // BBRunClick.
  connect(CBoxUse, &QCheckBox::toggled, this, [this](bool on) {
    if (FRecOLAP) FRecOLAP->FUse = on;
  });
}

void TFormFilterOLAP::SetF(TFilter* f) {
  // The dialog keeps only the pointer, so the filter must live at least as long as the dialog is
  // in use.
  FRecOLAP = f;
  FormShow();
}

void TFormFilterOLAP::FormShow() {
  if (!FRecOLAP) return;
  const TFilter& f = *FRecOLAP;
  CBoxUse->setChecked(f.FUse);
  EdName->setText(f.Name);
  CLBoxGr->clear();
  const auto& names = namedLists().GrupNames;
  for (int g = 1; g <= 200; ++g) {
    const TGrupName& e = names[size_t(g - 1)];
    // Unused slots are skipped, so a row number says nothing about the group; the code is stored
    // with the item for BBRunClick.
    if (!e.inUse()) continue;
    auto* it = new QListWidgetItem(e.Name(), CLBoxGr);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setData(Qt::UserRole, int(e.Kod()));
    // Codes from 208 up are shown unticked, and the limit is tested first so that the set is not
    // asked about them.
    it->setCheckState(e.Kod() < 208 && f.SetGr.test(e.Kod()) ? Qt::Checked : Qt::Unchecked);
  }
  for (int r = 0; r < 6; ++r) {
    const TFilterBounds& b = *boundOf(*FRecOLAP, r);
    const double v[2] = {b.Min, b.Max};
    // Bounds at or beyond 1.7e38 in either direction mean no limit and are shown as an empty
    // field. Others are padded to ten characters, so 12.5 appears as 12.50 after five spaces,
    // which BBRunClick trims.
    for (int k = 0; k < 2; ++k)
      Edits[2 * r + k]->setText(v[k] > -1.7e38 && v[k] < 1.7e38 ? QString::asprintf("%10.2f", v[k]) : QString());
  }
}

void TFormFilterOLAP::BBRunClick() {
  if (FRecOLAP) {
    TFilter& f = *FRecOLAP;
    f.Name = EdName->text().left(255);
    // Cleared first, so groups that were unticked drop out and only the ticked rows are set again.
    f.SetGr.reset();
    for (int i = 0; i < CLBoxGr->count(); ++i) {
      const int g = CLBoxGr->item(i)->data(Qt::UserRole).toInt();
      if (CLBoxGr->item(i)->checkState() == Qt::Checked && g >= 0 && g < 208) f.SetGr.set(size_t(g));
    }
    for (int r = 0; r < 6; ++r) {
      TFilterBounds& b = *boundOf(f, r);
      for (int k = 0; k < 2; ++k) {
        bool ok = false;
        // An empty or unreadable field opens its side of the interval. With 12.5 typed as the
        // minimum and nothing as the maximum, the row stores 12.5 and 1.7e38.
        const double v = Edits[2 * r + k]->text().trimmed().toDouble(&ok);
        if (!ok) Edits[2 * r + k]->clear();
        (k == 0 ? b.Min : b.Max) = ok ? v : (k == 0 ? -1.7e38 : 1.7e38);
      }
    }
  }
  // Sets the Accepted result, on which MenuFilterClick rebuilds the rows.
  accept();
}

// ---- the analysis ----

TFormRepOLAPA::TFormRepOLAPA(QWidget* parent) : TFormRepStB(parent) {
  setObjectName(QStringLiteral("FormRepOLAPA"));
  setWindowTitle(QStringLiteral("Анализ показателей рентабельности товаров"));
  PrintFN = QStringLiteral("RepOLAPA-") + objectName() + QStringLiteral(".txt");
  LBoxRes = new QListWidget(SheetOptions);
  LBoxRes->setObjectName(QStringLiteral("LBoxRes"));
  OptionsBox->addWidget(LBoxRes);
  SheetVideo = new QWidget(PCReport);
  auto* vl = new QVBoxLayout(SheetVideo);
  StGVideo = new QTableWidget(SheetVideo);
  StGVideo->setObjectName(QStringLiteral("StGVideo"));
  StGVideo->setColumnCount(11);
  StGVideo->setHorizontalHeaderLabels(TRepOLAPA::Headings());
  StGVideo->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StGVideo->verticalHeader()->setVisible(false);  // column 0 numbers the rows
  StGVideo->setMouseTracking(true);
  // Mouse events of a table go to its viewport, so the filter that shows the cell hints is
  // installed there and not on the table.
  StGVideo->viewport()->installEventFilter(this);
  const int widths[] = {30, 60, 60, 200, 60, 60, 60, 60, 60, 60, 60};
  for (int c = 0; c < 11; ++c) StGVideo->setColumnWidth(c, widths[c]);
  vl->addWidget(StGVideo);
  PCReport->insertTab(1, SheetVideo, QStringLiteral("Табличный вид"));
  SheetInfo = new QWidget(PCReport);
  SheetInfo->setObjectName(QStringLiteral("SheetInfo"));
  auto* il = new QVBoxLayout(SheetInfo);
  ChartInfoModel.addSeries(chart::SeriesKind::Bars, QStringLiteral("Продажа"), chart::kRed);
  ChartInfoModel.addSeries(chart::SeriesKind::Bars, QStringLiteral("Остаток"), chart::kGreen);
  ChartInfoModel.setLegendVisible(true);
  ChartInfoModel.setLegendPlace(chart::LegendPlace::Bottom);
  // The chart widget works on a model that is a member of this window, so the model must outlive
  // it.
  ChartInfo = new chart::ChartWidget(&ChartInfoModel, SheetInfo);
  ChartInfo->setObjectName(QStringLiteral("ChartInfo"));
  il->addWidget(ChartInfo);
  PCReport->addTab(SheetInfo, QStringLiteral("Информация о строке"));
  PMenuGrid = new QMenu(StGVideo);
  MenuSortMax = PMenuGrid->addAction(QStringLiteral("Сортировка по возрастанию"));
  MenuSortMin = PMenuGrid->addAction(QStringLiteral("Сортировка по убыванию"));
  MenuFilter = PMenuGrid->addAction(QStringLiteral("Фильтр просмотра"));
  MenuFilter->setCheckable(true);
  MenuChart = PMenuGrid->addAction(QStringLiteral("Показать график"));
  MenuChart->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  for (QAction* a : {MenuSortMax, MenuSortMin, MenuFilter, MenuChart}) {
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    StGVideo->addAction(a);
  }
  StGVideo->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StGVideo, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The tick is taken from the filter each time the menu opens.
    MenuFilter->setChecked(Core.FRec.FUse);
    PMenuGrid->exec(StGVideo->viewport()->mapToGlobal(at));
  });
  connect(MenuSortMax, &QAction::triggered, this, &TFormRepOLAPA::MenuSortMaxClick);
  connect(MenuSortMin, &QAction::triggered, this, &TFormRepOLAPA::MenuSortMinClick);
  connect(MenuFilter, &QAction::triggered, this, [this] { RunHandler([this] { MenuFilterClick(); }); });
  connect(MenuChart, &QAction::triggered, this, [this] { RunHandler([this] { MenuChartClick(); }); });
  connect(PCReport, &QTabWidget::currentChanged, this, [this](int) {
    RunHandler([this] {
      // The text is printed anew when its tab is opened, because sorting and filtering redraw only
      // the grid. Before any data is there, nothing is printed.
      if (PCReport->currentWidget() == SheetPrint && !Core.StGRep.empty()) {
        Core.Print();
        LoadPrintFile();
      } else if (PCReport->currentWidget() == SheetInfo) {
        InChart();
      }
    });
  });
  FormCreate();
  // The rows copied from Core.LBoxRes must keep their order, since Work passes the row number back
  // as Core.Selected.
  Core.FillMonthList();
  LBoxRes->addItems(Core.LBoxRes);
  if (LBoxRes->count() > 0) LBoxRes->setCurrentRow(0);
}

TFormRepOLAPA::~TFormRepOLAPA() {
  // The chart draws the window's model and the grid reports to the window:
  // both go before the members do.
  StGVideo->viewport()->removeEventFilter(this);
  // The null pointer makes eventFilter pass over the grid for events that still arrive during
  // destruction.
  StGVideo = nullptr;
  delete ChartInfo;
}

// Rebuilds the grid from Core.Video in its present order, so it has to follow each change to those
// rows.
void TFormRepOLAPA::ShowVideo() {
  const int n = int(Core.Video.size());
  StGVideo->setRowCount(n);
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < 11; ++c) {
      auto* it = new QTableWidgetItem(Core.Cell(c, r).trimmed());
      if (c >= 4) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      StGVideo->setItem(r, c, it);
    }
  // Goes back to the first row but keeps the column, because the sort commands act on the current
  // column. After an ascending sort by column 5, a descending one still applies to column 5.
  if (n > 0) StGVideo->setCurrentCell(0, std::max(0, StGVideo->currentColumn()));
}

void TFormRepOLAPA::Work() {
  Core.ComponentName = objectName();
  Core.Selected = LBoxRes->currentRow();
  // With no calculated month in the list the current row is -1, and the run stops before Core sees
  // that index.
  if (Core.Selected < 0) throw std::runtime_error("Нет рассчитанных месяцев: сначала выполните расчет показателей.");
  if (!Core.Work()) return;
  ShowVideo();
  PrintFN = Core.PrintFN;
  LoadPrintFile();
}

void TFormRepOLAPA::MenuSortMaxClick() {
  // The second argument gives the direction: 1 sorts ascending, and -1 in MenuSortMinClick sorts
  // descending.
  Core.SortBy(StGVideo->currentColumn(), 1);
  ShowVideo();
}

void TFormRepOLAPA::MenuSortMinClick() {
  Core.SortBy(StGVideo->currentColumn(), -1);
  ShowVideo();
}

void TFormRepOLAPA::MenuFilterClick() {
  TFormFilterOLAP dlg(this);
  dlg.SetF(&Core.FRec);
  int rc;
  // A set filterPreset fills in the dialog in place of the user, and the dialog is not run. Its
  // result is Accepted only if the preset accepted it, for example through BBRunClick.
  if (filterPreset) {
    filterPreset(dlg);
    rc = dlg.result();
  } else {
    rc = dlg.exec();
  }
  // Choosing a checkable action flips its tick by itself, so the tick is set again from the
  // filter's real state, whatever the dialog's result.
  MenuFilter->setChecked(Core.FRec.FUse);
  // The rows are rebuilt only after the filter was applied; closing the dialog otherwise leaves
  // the grid as it is.
  if (rc == QDialog::Accepted) {
    Core.InVideo();
    ShowVideo();
  }
}

void TFormRepOLAPA::InChart() {
  Core.InChart(StGVideo->currentRow(), ChartInfoModel);
  // The model was changed behind the widget, so the widget has to be told to redraw.
  ChartInfo->refresh();
}

void TFormRepOLAPA::MenuChartClick() {
  // Switching tabs also draws the chart, but only when the tab really changes; this call covers
  // the case where the chart's tab is already open.
  InChart();
  PCReport->setCurrentWidget(SheetInfo);
}

bool TFormRepOLAPA::eventFilter(QObject* o, QEvent* e) {
  if (StGVideo && e->type() == QEvent::MouseMove && o == StGVideo->viewport()) {
    const auto* m = static_cast<QMouseEvent*>(e);
    const QModelIndex at = StGVideo->indexAt(m->position().toPoint());
    QString hint;
    // Only the current cell gets a hint. Over other cells the empty text removes the last one, so
    // it cannot appear at the wrong place.
    if (at.isValid() && at.row() == StGVideo->currentRow() && at.column() == StGVideo->currentColumn())
      hint = Core.SumHint(at.column(), at.row());
    StGVideo->setToolTip(hint);
  }
  // The event is passed on to the base class, so the grid's own mouse handling still works.
  return TFormRepStB::eventFilter(o, e);
}

}  // namespace lmw::reports
