/*
 * Shows an archive of route sheets as a filtered list, lets the user add, edit, copy and delete
 * sheets, and prints or exports them and their invoices. Refresh copies the filter widgets into
 * Core.Filter, has Core load the rows, and Redraw paints Core.Rows into Grid row for row, so a
 * grid row number doubles as an index into Core.Rows. The invoice tabs and the text view are
 * filled when they are opened, from the current row or the loaded rows. Changes to sheets pass
 * through runSheet for the dialog and store for writing. Percent fields, window size and column
 * widths are read at construction and saved on close.
 */
#include "logistics/ui/routes/FormMagPath.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstdlib>

#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "clients/KlientLookups.h"
#include "common/Utilities.h"
#include "common/office/PrintForms.h"
#include "common/ui/windows/FormDuma.h"
#include "common/ui/TextViewFont.h"
#include "platform/fs/Path.h"
#include "base/Dates.h"
#include "platform/report/Report.h"
#include "platform/report/ui/PreviewWidget.h"
#include "print/text/TextPrint.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/EditorChoice.h"
#include "store/NamedLists.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "common/ui/grids/GridExport.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepOptions.h"
#include "logistics/LogisticsStorage.h"
#include "logistics/routes/MagPath.h"
#include "logistics/routes/PathArchive.h"
#include "logistics/ui/routes/FormNewPath.h"
#include "logistics/ui/routes/FormRouteLists.h"
#include "model/exchange/ElemPath.h"
#include "model/ShortText.h"
#include "platform/sys/Clock.h"
#include "logistics/routes/RouteForming.h"

namespace lmw {


namespace {

// Setting name of percent field i, which must be 0..9. Fields 0..8 are a 3 by 3 table read row by
// row, so i = 5 ("Proc31") is Core.Proc[1][2]; field 9 is Core.ProcNR. Loading and saving both go
// through this order, so a changed name or place detaches the values already saved.
QString procKey(int i) {
  static const char* const keys[10] = {"Proc1", "Proc2", "Proc3", "Proc11", "Proc21", "Proc31",
                                       "Proc12", "Proc22", "Proc32", "ProcNR"};
  return QString::fromLatin1(keys[i]);
}
// The default depends on the place within a group of three: fields 0, 3 and 6 get 2.5, fields 1, 4
// and 7 get 3.5, fields 2, 5 and 8 get 5, and field 9 gets 0.
double procDefault(int i) { return i == 9 ? 0 : (i % 3 == 0 ? 2.5 : i % 3 == 1 ? 3.5 : 5); }
QString procText(double v) { return QString::number(v, 'f', 1); }

}  // namespace

// Order matters here: widgets are built and filled first, signals are connected after that, then
// saved settings are applied, and one Refresh at the end does the first load. Connecting earlier
// would start a load for every item put into a filter.
TFormMagPath::TFormMagPath(QWidget* parent, int32_t newFCode) : TFormFundament(parent), SelFCode(newFCode) {
  setObjectName(QStringLiteral("FormMagPath"));
  setWindowTitle(QStringLiteral("Архив маршрутных листов"));
  resize(1100, 600);
  Core.SelFCode = newFCode;
  auto* vl = new QVBoxLayout(this);
  Tabs = new QTabWidget(this);
  vl->addWidget(Tabs);

  auto* list = new QWidget(Tabs);
  auto* ll = new QVBoxLayout(list);
  auto* filters = new QHBoxLayout;
  DatB = new QDateEdit(list);
  DatE = new QDateEdit(list);
  for (QDateEdit* d : {DatB, DatE}) {
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    d->setCalendarPopup(true);
  }
  const QDate today = sys::clock().now().date();
  DatB->setDate(today.addDays(-3));
  // The range starts three days back and ends two months after that start, not after today: on 10
  // May it runs from 7 May to 7 July.
  DatE->setDate(today.addDays(-3).addMonths(2));
  filters->addWidget(new QLabel(QStringLiteral("Дата с"), list));
  filters->addWidget(DatB);
  filters->addWidget(new QLabel(QStringLiteral("до"), list));
  filters->addWidget(DatE);
  CBoxCar = new QComboBox(list);
  // The item data, not the position, goes into the filter: -1 for the "all" entry, otherwise the
  // car's code.
  CBoxCar->addItem(QStringLiteral("(все)"), -1);
  for (const auto& [code, name] : TRouteForming::Cars()) CBoxCar->addItem(name, code);
  filters->addWidget(new QLabel(QStringLiteral("Машина"), list));
  filters->addWidget(CBoxCar);
  CBoxCarT = new QComboBox(list);
  CBoxCarT->addItem(QStringLiteral("(все)"));
  // Types carry no item data. Refresh takes the combo index less one, so "all" at index 0 gives -1
  // and index 3 gives type 2. An entry inserted before or between these would shift the types.
  for (int t = 0; t <= 4; ++t) CBoxCarT->addItem(CarTypeName(t));
  filters->addWidget(new QLabel(QStringLiteral("Тип машины"), list));
  filters->addWidget(CBoxCarT);
  CBoxCarNum = new QComboBox(list);
  CBoxCarNum->setEditable(true);
  filters->addWidget(new QLabel(QStringLiteral("Машина/водитель"), list));
  filters->addWidget(CBoxCarNum);
  CBoxTeam = new QComboBox(list);
  CBoxTeam->addItem(QStringLiteral("(все)"), -1);
  // Code 0 asks for sheets without a team and is a different choice from -1, which stands for all
  // teams.
  CBoxTeam->addItem(QStringLiteral("(нет)"), 0);
  for (const auto& [code, name] : TRouteForming::Teams()) CBoxTeam->addItem(name, code);
  filters->addWidget(new QLabel(QStringLiteral("Команда"), list));
  filters->addWidget(CBoxTeam);
  CheckColor = new QCheckBox(QStringLiteral("цвет"), list);
  filters->addWidget(CheckColor);
  filters->addStretch();
  ll->addLayout(filters);
  auto* checks = new QHBoxLayout;
  CLBoxGZ = new QListWidget(list);
  // Geozones are numbered from 1 but list rows from 0, so row 0 holds zone 1. Refresh relies on
  // this order and on there being exactly four rows.
  for (int g = 1; g <= 4; ++g) {
    auto* it = new QListWidgetItem(GeozoneName(g), CLBoxGZ);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Checked);
  }
  CLBoxTrend = new QListWidget(list);
  CLBoxDay = new QListWidget(list);
  // Monday comes first, and the row number is used directly as the index into the filter's
  // weekdays, so the order of names must stay.
  for (const char* d : {"понедельник", "вторник", "среда", "четверг", "пятница", "суббота", "воскресенье"}) {
    auto* it = new QListWidgetItem(QString::fromUtf8(d), CLBoxDay);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Checked);
  }
  for (QListWidget* w : {CLBoxGZ, CLBoxTrend, CLBoxDay}) {
    w->setMaximumHeight(90);
    checks->addWidget(w);
  }
  auto* labels = new QVBoxLayout;
  for (int i = 0; i < 4; ++i) {
    LabItog[i] = new QLabel(list);
    labels->addWidget(LabItog[i]);
  }
  checks->addLayout(labels);
  ll->addLayout(checks);
  auto* procs = new QHBoxLayout;
  static const char* const procCaptions[10] = {"город", "", "", "ближняя обл.", "", "", "дальняя обл.", "", "",
                                               "Процент расходов без логистики"};
  for (int i = 0; i < 10; ++i) {
    // An empty caption adds no label, so one caption stands before its group of three fields, and
    // the last field has its own.
    if (procCaptions[i][0]) procs->addWidget(new QLabel(QString::fromUtf8(procCaptions[i]), list));
    EdProc[i] = new QLineEdit(list);
    EdProc[i]->setMaximumWidth(50);
    procs->addWidget(EdProc[i]);
  }
  procs->addStretch();
  ll->addLayout(procs);
  auto* bar = new QHBoxLayout;
  ButAdd = new QPushButton(QStringLiteral("Добавить"), list);
  ButEdit = new QPushButton(QStringLiteral("Изменить"), list);
  ButDel = new QPushButton(QStringLiteral("Удалить"), list);
  ButCopy = new QPushButton(QStringLiteral("Копировать"), list);
  ButRef = new QPushButton(QStringLiteral("Обновить"), list);
  auto* exit = new QPushButton(QStringLiteral("Выход"), list);
  ButExcel = new QPushButton(QStringLiteral("Экспорт в Excel"), list);
  ButCalc = new QPushButton(QStringLiteral("Экспорт в OpenOffice.org Calc"), list);
  for (QPushButton* b : {ButAdd, ButEdit, ButDel, ButCopy, ButRef, exit, ButExcel, ButCalc}) bar->addWidget(b);
  bar->addStretch();
  ll->addLayout(bar);
  Grid = new QTableWidget(0, 18, list);
  Grid->setObjectName(QStringLiteral("StGList"));
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->verticalHeader()->hide();
  // Wide enough for a money value of millions.
  const int widths[] = {40, 70, 100, 110, 80, 100, 110, 95, 95, 70, 90, 90, 70, 80, 80, 110, 70, 70};
  for (int c = 0; c < 18; ++c) {
    Grid->setHorizontalHeaderItem(c, new QTableWidgetItem(TMagPath::Header(c)));
    Grid->setColumnWidth(c, widths[c]);
  }
  InnerTabs = new QTabWidget(list);
  InnerTabs->addTab(Grid, QStringLiteral("Список"));
  {
    auto* page = new QWidget(InnerTabs);
    auto* pl = new QVBoxLayout(page);
    CheckAllNkl = new QCheckBox(QStringLiteral("все накладные"), page);
    pl->addWidget(CheckAllNkl);
    auto* row = new QHBoxLayout;
    GridItems = new QTableWidget(0, 7, page);
    GridItems->setObjectName(QStringLiteral("StGItems"));
    MemoItems = new QPlainTextEdit(page);
    MemoItems->setReadOnly(true);
    MemoItems->setFont(QFont(QStringLiteral("Courier New"), 9));
    row->addWidget(GridItems, 5);
    row->addWidget(MemoItems, 3);
    pl->addLayout(row, 1);
    InnerTabs->addTab(page, QStringLiteral("Накладные"));
  }
  {
    auto* page = new QWidget(InnerTabs);
    auto* pl = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    CBoxOrg = new QComboBox(page);
    CBoxOrg->addItem(QStringLiteral("(все)"), 1000);
    for (const auto& [name, code] : LoadOrgCombo()) CBoxOrg->addItem(name, code);
    CBoxDocT = new QComboBox(page);
    CBoxDocT->addItem(QStringLiteral("(все)"), -1);
    const auto& provs = namedLists().ProvNames;
    // The item data is the place in the table counted from 1, and the table itself is indexed from
    // 0. Entries whose Nom() is not positive are left out, so combo positions and codes do not
    // match and the code has to be read from the item data.
    for (int c = 1; c <= 200; ++c)
      if (provs[size_t(c - 1)].Nom() > 0) CBoxDocT->addItem(provs[size_t(c - 1)].Name().trimmed(), c);
    top->addWidget(new QLabel(QStringLiteral("Организация"), page));
    top->addWidget(CBoxOrg, 1);
    top->addWidget(new QLabel(QStringLiteral("Тип документа"), page));
    top->addWidget(CBoxDocT, 1);
    pl->addLayout(top);
    auto* buttons = new QHBoxLayout;
    ButPrintDoc = new QPushButton(QStringLiteral("Печать документа"), page);
    ButPrintZ = new QPushButton(QStringLiteral("Печать заявки"), page);
    ButPrintList = new QPushButton(QStringLiteral("Печать маршрутного листа"), page);
    ButPdf = new QPushButton(QStringLiteral("Экспорт документа в PDF"), page);
    ButPdfAll = new QPushButton(QStringLiteral("Экспорт всех документов в PDF"), page);
    for (QPushButton* b : {ButPrintDoc, ButPrintZ, ButPrintList, ButPdf, ButPdfAll}) buttons->addWidget(b);
    buttons->addStretch();
    pl->addLayout(buttons);
    auto* folder = new QHBoxLayout;
    EdFolder = new QLineEdit(page);
    ButBrowse = new QPushButton(QStringLiteral("Обзор"), page);
    folder->addWidget(new QLabel(QStringLiteral("Папка для экспорта"), page));
    folder->addWidget(EdFolder, 1);
    folder->addWidget(ButBrowse);
    pl->addLayout(folder);
    GridPrint = new QTableWidget(0, 7, page);
    GridPrint->setObjectName(QStringLiteral("StGItemsPrint"));
    pl->addWidget(GridPrint, 1);
    InnerTabs->addTab(page, QStringLiteral("Накладные (печать)"));
  }
  for (QTableWidget* g : {GridItems, GridPrint}) {
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->hide();
    const int w[] = {30, 55, 70, 200, 105, 105, 120};
    for (int c = 0; c < 7; ++c) {
      // The print list's heading row stays empty.
      g->setHorizontalHeaderItem(c, new QTableWidgetItem(g == GridItems ? TPathInvoices::Header(c) : QString()));
      g->setColumnWidth(c, w[c]);
    }
  }
  ll->addWidget(InnerTabs, 1);
  Tabs->addTab(list, QStringLiteral("Список маршрутных листов"));
  {
    auto* page = new QWidget(Tabs);
    auto* pl = new QVBoxLayout(page);
    auto* bar2 = new QHBoxLayout;
    ButShowList = new QPushButton(QStringLiteral("Показать список"), page);
    ButStartPrint = new QPushButton(QStringLiteral("Начать печать"), page);
    // Needed for the right click handled in eventFilter; the clicked signal comes from the left
    // button only.
    ButStartPrint->installEventFilter(this);
    bar2->addWidget(ButShowList);
    bar2->addWidget(ButStartPrint);
    bar2->addStretch();
    pl->addLayout(bar2);
    MemoPrint = new QPlainTextEdit(page);
    MemoPrint->setReadOnly(true);
    MemoPrint->setLineWrapMode(QPlainTextEdit::NoWrap);
    ApplyVideoFont(MemoPrint);
    pl->addWidget(MemoPrint, 1);
    Tabs->addTab(page, QStringLiteral("Печатный вид"));
  }
  PageTrend = new TTrendListPage(false, Tabs);
  PageCar = new TTrendListPage(true, Tabs);
  Tabs->addTab(PageTrend, QStringLiteral("Список направлений"));
  Tabs->addTab(PageCar, QStringLiteral("Список машин/водителей "));
  // Both pages must be loaded before the code below, which fills the direction filter and the
  // car/driver combo from their lists. Those two filters are filled once, here.
  PageTrend->Load();
  PageCar->Load();
  for (const TRecTrend& t : PageTrend->List) {
    auto* it = new QListWidgetItem(t.Name, CLBoxTrend);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
  }
  QStringList cars;
  for (const TRecTrend& t : PageCar->List) cars << t.Name;
  cars.sort();
  // The empty first entry is selected at the start and gives an empty carNum in the filter. The
  // combo is editable, so typed text also reaches the filter, with a reload on each change of the
  // text.
  CBoxCarNum->addItem(QString());
  CBoxCarNum->addItems(cars);
  CBoxCarNum->setCurrentIndex(0);

  const auto reload = [this] { Refresh(); };
  connect(DatB, &QDateEdit::dateChanged, this, reload);
  connect(DatE, &QDateEdit::dateChanged, this, reload);
  for (QComboBox* b : {CBoxCar, CBoxCarT, CBoxTeam}) connect(b, &QComboBox::currentIndexChanged, this, reload);
  connect(CBoxCarNum, &QComboBox::currentTextChanged, this, reload);
  for (QListWidget* w : {CLBoxGZ, CLBoxTrend, CLBoxDay}) connect(w, &QListWidget::itemChanged, this, reload);
  // Colouring changes nothing in the selection of sheets, so a repaint of the loaded rows is
  // enough.
  connect(CheckColor, &QCheckBox::toggled, this, [this] { Redraw(); });
  connect(ButAdd, &QPushButton::clicked, this, [this] { AddSheet(); });
  connect(ButEdit, &QPushButton::clicked, this, [this] { EditSheet(); });
  connect(Grid, &QTableWidget::cellDoubleClicked, this, [this] { EditSheet(); });
  connect(ButDel, &QPushButton::clicked, this, [this] { DeleteSheet(); });
  connect(ButCopy, &QPushButton::clicked, this, [this] { CopySheet(); });
  connect(ButRef, &QPushButton::clicked, this, reload);
  connect(exit, &QPushButton::clicked, this, &QWidget::close);
  connect(ButExcel, &QPushButton::clicked, this, [this] { ExportGridToExcel(Grid, this); });
  connect(ButCalc, &QPushButton::clicked, this, [this] { ExportGridToCalc(Grid, this); });
  PopupMenu = new QMenu(this);
  // Each menu item clicks its button, so both run the same code. FlagCD is tested here as well
  // because the buttons themselves are switched off only near the end of the constructor, after
  // these items exist.
  const auto item = [this](const char* text, QPushButton* b) {
    QAction* a = PopupMenu->addAction(QString::fromUtf8(text));
    connect(a, &QAction::triggered, b, &QPushButton::click);
    // Read-only mode disables the menu item with its button.
    a->setEnabled(b->isEnabled() && !globals().FlagCD);
    return a;
  };
  item("Довавить запись", ButAdd);
  item("Исправить запись", ButEdit);
  item("Удалить запись", ButDel);
  item("Копировать запись", ButCopy);
  PopupMenu->addSeparator();
  PopupMenu->addAction(QStringLiteral("Обновить"), this, [this] { Refresh(); });
  PopupMenu->addAction(QStringLiteral("Экспорт в Excel"), this, [this] { ExportGridToExcel(Grid, this); });
  PopupMenu->addAction(QStringLiteral("Экспорт в OpenOffice.org Calc"), this, [this] { ExportGridToCalc(Grid, this); });
  // Lets eventFilter take Home and End before the table handles them.
  Grid->installEventFilter(this);
  Grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Grid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu->popup(Grid->viewport()->mapToGlobal(at)); });
  // Pages are filled on entry, for the sheet that is current in the list at that moment. Page
  // numbers follow the order of the addTab calls above.
  connect(InnerTabs, &QTabWidget::currentChanged, this, [this](int page) {
    if (page == 1) LoadItems();
    if (page == 2) LoadPrintList();
  });
  connect(Tabs, &QTabWidget::currentChanged, this, [this](int page) {
    if (page == 1) BuildTextPrint();
  });
  connect(CheckAllNkl, &QCheckBox::toggled, this, [this] { LoadItems(); });
  connect(GridItems, &QTableWidget::cellDoubleClicked, this, [this](int row) {
    // The row is checked against Items because the index goes straight into the vector; the grid
    // row and the vector index are the same by the way fillInvoiceGrid works.
    if (row >= 0 && row < static_cast<int>(Items.Items.size())) openInvoice(Items.Items[size_t(row)].Rec.n());
  });
  connect(GridPrint, &QTableWidget::cellDoubleClicked, this, [this](int row) {
    if (row >= 0 && row < static_cast<int>(Prints.Items.size())) openInvoice(Prints.Items[size_t(row)].Rec.n());
  });
  for (QComboBox* b : {CBoxOrg, CBoxDocT}) connect(b, &QComboBox::currentIndexChanged, this, [this] { LoadPrintList(); });
  connect(ButShowList, &QPushButton::clicked, this, [this] { Tabs->setCurrentIndex(0); });
  connect(ButStartPrint, &QPushButton::clicked, this, [this] { StartPrint(); });
  connect(ButPrintDoc, &QPushButton::clicked, this, [this] { PrintReport(PathReport::Waybill); });
  connect(ButPrintZ, &QPushButton::clicked, this, [this] { PrintReport(PathReport::Request); });
  connect(ButPrintList, &QPushButton::clicked, this, [this] { PrintReport(PathReport::Sheet); });
  connect(ButPdf, &QPushButton::clicked, this, [this] { ExportPdf(); });
  connect(ButPdfAll, &QPushButton::clicked, this, [this] { ExportAllPdf(); });
  connect(ButBrowse, &QPushButton::clicked, this, [this] {
    const QString d = AskFolder(this, QStringLiteral("Папка для экспорта"), EdFolder->text().trimmed());
    // An empty answer leaves the folder typed earlier in place.
    if (!d.isEmpty()) EdFolder->setText(d);
  });
  // A click on any cell puts the total of its column into the tooltip of the whole grid, where it
  // stays until the next click.
  connect(Grid, &QTableWidget::cellClicked, this, [this](int, int col) {
    const double s = Core.ColumnSum(col);
    Grid->setToolTip(TMagPath::Header(col) + QStringLiteral(": ") + FmtNumDash(12, 2, s));
  });
  {
    std::vector<reports::RepOptionValue> v;
    // The defaults go in before the load, so an option the load leaves untouched keeps its
    // default. The size and column widths below follow the same idea with the current values.
    for (int i = 0; i < 10; ++i) v.push_back({procKey(i), false, procText(procDefault(i)), false});
    reports::LoadRepOptions(objectName(), v);
    for (int i = 0; i < 10; ++i) EdProc[i]->setText(v[size_t(i)].text);
    int w = width(), h = height();
    reports::LoadRepSize(objectName(), w, h);
    resize(w, h);
    for (int c = 0; c < 18; ++c)
      Grid->setColumnWidth(c, reports::LoadRepInt(objectName(), QStringLiteral("Colum%1").arg(c), Grid->columnWidth(c)));
  }
  // Done before the first Refresh, so the first drawing already works with the saved percentages
  // and not with Core's initial ones.
  ReadThresholds();
  // Runs when Enter is pressed or the field loses focus, not on each key. The sheets are not read
  // again, only drawn anew with the new values.
  for (int i = 0; i < 10; ++i)
    connect(EdProc[i], &QLineEdit::editingFinished, this, [this] {
      ReadThresholds();
      Redraw();
    });
  if (globals().FlagCD)
    for (QPushButton* b : {ButAdd, ButEdit, ButDel, ButCopy}) b->setEnabled(false);
  Refresh();
}


// Copies the ten percent fields into Core. A decimal comma is accepted: "4,2" in field 7 becomes
// 4.2 in Core.Proc[2][1].
void TFormMagPath::ReadThresholds() {
  for (int i = 0; i < 10; ++i) {
    QString t = EdProc[i]->text().trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (i == 9) {
      // Text that is not a number keeps the previous value here, and the field is then rewritten
      // from it. The other nine fields fall back to their default in Core instead.
      if (ok) Core.ProcNR = v;
      EdProc[i]->setText(procText(Core.ProcNR));
    } else {
      Core.Proc[i / 3][i % 3] = ok ? v : procDefault(i);
    }
  }
}

void TFormMagPath::SaveSettings() {
  std::vector<reports::RepOptionValue> v;
  for (int i = 0; i < 10; ++i)
    v.push_back({procKey(i), false, procText(i == 9 ? Core.ProcNR : Core.Proc[i / 3][i % 3]), false});
  reports::SaveRepOptions(objectName(), v);
  // The size of a maximized or minimized window is not stored, otherwise the next opening would
  // start with the size of the screen or of an icon as its normal size.
  if (!isMaximized() && !isMinimized()) reports::SaveRepSize(objectName(), width(), height());
  for (int c = 0; c < 18; ++c) reports::SaveRepInt(objectName(), QStringLiteral("Colum%1").arg(c), Grid->columnWidth(c));
}

void TFormMagPath::closeEvent(QCloseEvent* e) {
  // The report filters' single account is all accounts again.
  reports::SetRepAccount(reports::ParamRec(), -1, reports::ParamRec().h_set);
  SaveSettings();
  TFormFundament::closeEvent(e);
}

// Rebuilds the whole filter from the widgets before each load, so Core.Filter always describes the
// rows on screen. BuildTextPrint depends on that for the dates in its heading.
void TFormMagPath::Refresh() {
  MagPathFilter& f = Core.Filter;
  f.from = fromQDate(DatB->date());
  f.to = fromQDate(DatE->date());
  f.car = CBoxCar->currentData().toInt();
  f.carType = CBoxCarT->currentIndex() - 1;
  f.team = CBoxTeam->currentData().toInt();
  f.carNum = CBoxCarNum->currentText().trimmed();
  // The checked names are joined with a semicolon before each and one after the last: A and B give
  // ";A;B;". A whole name can then be looked for as ";A;" without hitting a longer name that
  // contains it. With nothing checked the string stays empty.
  f.trends.clear();
  for (int i = 0; i < CLBoxTrend->count(); ++i)
    if (CLBoxTrend->item(i)->checkState() == Qt::Checked) f.trends += QLatin1Char(';') + CLBoxTrend->item(i)->text();
  if (!f.trends.isEmpty()) f.trends += QLatin1Char(';');
  // Zone g + 1 sits in row g, so slots 1 to 4 are written and slot 0 is left alone.
  for (int g = 0; g < 4; ++g) f.geozones[size_t(g + 1)] = CLBoxGZ->item(g)->checkState() == Qt::Checked;
  for (int d = 0; d < 7; ++d) f.weekdays[size_t(d)] = CLBoxDay->item(d)->checkState() == Qt::Checked;
  Core.Load();
  Redraw();
}

// Repaints from Core.Rows without reading the archive. What is kept is the row number, not the
// sheet: after a reload with another filter the same position can hold a different sheet, and when
// the list became shorter than that position it is not restored.
void TFormMagPath::Redraw() {
  const int keep = Grid->currentRow();
  Grid->setRowCount(static_cast<int>(Core.Rows.size()));
  for (int r = 0; r < Grid->rowCount(); ++r) {
    // A default QColor is invalid, which the test below reads as "leave the background alone".
    const QColor back = CheckColor->isChecked() ? Core.BackColor(size_t(r)) : QColor();
    // A negative number marks a deleted sheet that is still in the list; it is shown in red text.
    const bool deleted = Core.Rows[size_t(r)].Ind() < 0;
    for (int c = 0; c < 18; ++c) {
      auto* it = new QTableWidgetItem(Core.CellText(c, size_t(r)));
      if (c >= 7) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (back.isValid()) it->setBackground(back);
      if (deleted) it->setForeground(QColor(Qt::red));
      Grid->setItem(r, c, it);
    }
  }
  const QStringList t = Core.TotalTexts();
  // value(i) gives an empty string when there are fewer than four totals, so a label is cleared
  // rather than read past the end.
  for (int i = 0; i < 4; ++i) LabItog[i]->setText(t.value(i));
  if (keep >= 0 && keep < Grid->rowCount()) Grid->setCurrentCell(keep, 1);
}

// Lets the user edit rec and tells whether to go on. With the window, rec is overwritten only
// after acceptance, so a cancelled dialog leaves the caller's record as it was. SheetDialog, when
// set, takes the place of the window entirely.
bool TFormMagPath::runSheet(TRecPath& rec) {
  if (SheetDialog) return SheetDialog(rec);
  TFormNewPath w(this);
  w.SetParam(rec);
  if (w.exec() != QDialog::Accepted) return false;
  rec = w.Rec;
  return true;
}

// pos is -1 for a new sheet and the sheet's own number for an existing one. The operator check
// comes first, and if it refuses, acceptPath is not called and nothing is written. Either refusal
// ends in a message with err.
void TFormMagPath::store(TRecPath& rec, int32_t pos) {
  QString err;
  if (!OperFitsSheet(err) || !logisticsStorage().acceptPath(rec, pos, SelFCode, err)) MesError(err);
}

void TFormMagPath::AddSheet() {
  TRecPath rec = TElemPath::CreateNull().Rec;
  rec.setFCode(SelFCode);
  // Stamped before the dialog opens, so the window already shows the stamped record.
  StampSheet(rec);
  if (!runSheet(rec)) return;
  store(rec, -1);
  Refresh();
  Grid->setFocus();
}

void TFormMagPath::EditSheet() {
  const int row = Grid->currentRow();
  if (row < 0 || row >= static_cast<int>(Core.Rows.size())) return;
  const TRecPath old = Core.Rows[size_t(row)];
  TRecPath rec = old;
  if (!runSheet(rec)) return;
  // Only these fields decide whether a sheet is written; an accepted dialog with none of them
  // changed leaves the archive untouched. A field newly made editable in the dialog must be added
  // here, or a change to it alone is dropped.
  const bool changed = rec.Dat() != old.Dat() || rec.Sum() != old.Sum() || rec.SumZ() != old.SumZ() ||
                       rec.Path() != old.Path() || rec.Cost() != old.Cost() || rec.Cost2() != old.Cost2() ||
                       rec.CarNum() != old.CarNum() || rec.CodeCar() != old.CodeCar() ||
                       rec.CodeTeam() != old.CodeTeam() || rec.CodeGZ() != old.CodeGZ() ||
                       rec.CodeCarT() != old.CodeCarT() || rec.TrendName() != old.TrendName();
  if (!changed) return;
  store(rec, rec.Ind());
  // The row is replaced in memory with no reload, so an edited sheet keeps its place in the list
  // even if it no longer passes the filter.
  Core.Rows[size_t(row)] = rec;
  Redraw();
}

void TFormMagPath::CopySheet() {
  const int row = Grid->currentRow();
  if (row < 0 || row >= static_cast<int>(Core.Rows.size())) return;
  TRecPath rec = Core.Rows[size_t(row)];
  // The copy must not carry the number of its source. It is then stamped as a new sheet, shown for
  // editing and stored with -1, so cancelling the dialog leaves no copy behind.
  rec.setInd(0);
  StampSheet(rec);
  if (!runSheet(rec)) return;
  store(rec, -1);
  Refresh();
}

void TFormMagPath::DeleteSheet() {
  const int row = Grid->currentRow();
  if (row < 0 || row >= static_cast<int>(Core.Rows.size())) return;
  // A reference, so the change of sign below marks the row in Core.Rows itself. Once the second
  // branch has erased the row, rec no longer refers to this sheet and must not be used.
  TRecPath& rec = Core.Rows[size_t(row)];
  // Asked only for a sheet with a positive number; one already marked as deleted goes on without a
  // question.
  if (rec.Ind() > 0 && !MesQuestion(QStringLiteral("Удалить запись ?"))) return;
  QString err;
  // A return inside a branch leaves only that lambda, so the flag carries the failure out to the
  // common message below.
  bool failed = false;
  logisticsStorage().RunTwin(
      [&] {
        // The file keeps a deleted sheet marked at its place, to be stored
        // again by a second deletion.
        const int32_t pos = std::abs(rec.Ind());
        if (rec.Ind() > 0 || (rec.Ind() == 0 && pos == 0)) {
          if (!logisticsStorage().deletePath(pos, err)) {
            failed = true;
            return;
          }
          // The minus sign is the deletion mark: sheet 7 becomes -7 and Redraw shows it in red.
          // When it is deleted again, the absolute value gives place 7 back and the record goes to
          // acceptPath for that place, under the sheet's own FCode.
          rec.setInd(-pos);
        } else if (!logisticsStorage().acceptPath(rec, pos, rec.FCode(), err)) {
          MesError(err);
        }
      },
      [&] {
        if (!logisticsStorage().deletePath(std::abs(rec.Ind()), err))
          failed = true;
        else
          Core.Rows.erase(Core.Rows.begin() + row);
      });
  if (failed) {
    MesError(err);
    return;
  }
  Redraw();
}

bool TFormMagPath::eventFilter(QObject* o, QEvent* e) {
  // In the list End goes to the last sheet and Home to the first.
  if (o == Grid && e->type() == QEvent::KeyPress && Grid->rowCount() > 0) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Home || key == Qt::Key_End) {
      // The column is kept. currentColumn() is -1 while no cell is current, and max turns that
      // into column 0.
      Grid->setCurrentCell(key == Qt::Key_Home ? 0 : Grid->rowCount() - 1, std::max(0, Grid->currentColumn()));
      // Stops the key here; the table itself would move along the row instead of through the
      // sheets.
      return true;
    }
  }
  // A right click on "Начать печать" sets the printer up.
  if (o == ButStartPrint && e->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
    // Caught on the spot because an exception must not leave a Qt event handler.
    try {
      TFormSetPrn::ShowModal();
    } catch (const PrintNotAvailable& x) {
      MesError(x.text());
    }
    return true;
  }
  return TFormFundament::eventFilter(o, e);
}

// The editor class is chosen at run time and created by name through the registry, so its type is
// not needed here. "Find" is also called by name and has to match a method of that editor. If no
// window is created, nothing happens.
void TFormMagPath::openInvoice(int32_t n) {
  const QString cls = shell::SaleInvoiceEditorClass();
  QObject* w = shell::windowRegistry().create({cls, shell::SaleInvoiceEditorSubsystem(cls), QString(), this, {3, n}});
  if (!w) return;
  shell::InvokeWindow(w, "Find", {3, n});
  shell::ShowWindowModal(w);
}

// Shared by both invoice lists. Grid row r always shows items[r], and double clicks, printing and
// export use the row as an index, so these grids must not be sorted on their own.
void TFormMagPath::fillInvoiceGrid(QTableWidget* g, const std::vector<TZagNkl>& items) {
  g->setRowCount(static_cast<int>(items.size()));
  for (int r = 0; r < g->rowCount(); ++r)
    for (int c = 0; c < 7; ++c) {
      auto* it = new QTableWidgetItem(TPathInvoices::ItemCell(items[size_t(r)], c, size_t(r)));
      if (c == 1 || c == 4 || c == 5) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      g->setItem(r, c, it);
    }
}

void TFormMagPath::LoadItems() {
  {
    // The window lives only inside this block and is gone before the grids are filled.
    TFormDuma duma(this);
    duma.show();
    Items.Load(Core.InvoiceText(Grid->currentRow(), CheckAllNkl->isChecked()));
  }
  fillInvoiceGrid(GridItems, Items.Items);
  MemoItems->setPlainText(Items.ShareLines().join(QLatin1Char('\n')));
}

// Works on the rows and dates already loaded, without a new Refresh. A failed write gives a
// message, but the text is still shown in the memo.
void TFormMagPath::BuildTextPrint() {
  PathPrintHead head;
  head.stamp = LogStampOperator(0);
  head.dateFrom = DateToShortStr(Core.Filter.from);
  head.dateTo = DateToShortStr(Core.Filter.to);
  head.car = CBoxCar->currentText();
  for (int g = 0; g < CLBoxGZ->count(); ++g)
    if (CLBoxGZ->item(g)->checkState() == Qt::Checked) head.geozones << CLBoxGZ->item(g)->text();
  QStringList lines;
  {
    TFormDuma duma(this);
    duma.show();
    lines = PathListLines(Core, head);
  }
  try {
    WritePathList(lines);
  } catch (const std::exception& x) {
    MesError(QString::fromUtf8(x.what()));
  }
  MemoPrint->setPlainText(lines.join(QLatin1Char('\n')));
}

void TFormMagPath::StartPrint() {
  try {
    // Prints lpath.txt from the temporary folder, not the text in the memo.
    print::TextPrint().PrintFile(fs::joinPath(globals().DirTemp, QStringLiteral("\\lpath.txt")), true);
  } catch (const std::exception& x) {
    MesError(QString::fromUtf8(x.what()));
  }
}

void TFormMagPath::LoadPrintList() {
  // Both choices must be in Prints before Load, which receives only the sheet.
  Prints.OrgClientCode = CBoxOrg->currentData().toInt();
  Prints.DocType = CBoxDocT->currentData().toInt();
  const int row = Grid->currentRow();
  if (row >= 0 && row < static_cast<int>(Core.Rows.size())) {
    Prints.Load(Core.Rows[size_t(row)]);
  } else {
    // Without a current sheet the list is emptied, so invoices of the sheet shown before cannot be
    // printed or exported by mistake.
    Prints.Items.clear();
  }
  fillInvoiceGrid(GridPrint, Prints.Items);
  // Selecting the first invoice gives the print buttons a document to work on at once.
  if (GridPrint->rowCount() > 0) GridPrint->setCurrentCell(0, 1);
}

// The route sheet report needs no selected invoice; the other kinds do, and without a valid row
// they end silently. A report that could not be prepared is told by its error text.
void TFormMagPath::PrintReport(PathReport kind) {
  Prints.SelDocInd = GridPrint->currentRow();
  if (kind != PathReport::Sheet && (Prints.SelDocInd < 0 || Prints.SelDocInd >= static_cast<int>(Prints.Items.size())))
    return;
  QString err;
  auto r = Prints.Prepare(kind, &err);
  if (!r) {
    MesError(err);
    return;
  }
  report::showPreviewDialog(this, r.get(), r->title());
}

void TFormMagPath::ExportPdf() {
  if (EdFolder->text().trimmed().isEmpty()) return;
  QString err;
  // There are three outcomes: success shows a message, failure with a text shows that text, and
  // failure with an empty text stays silent.
  if (Prints.ExportWaybill(EdFolder->text(), GridPrint->currentRow(), &err)) {
    ShowMessCode(90);
  } else if (!err.isEmpty()) {
    MesError(err);
  }
}

void TFormMagPath::ExportAllPdf() {
  // An empty folder field writes nothing (the files would go to the root).
  if (EdFolder->text().trimmed().isEmpty() || Prints.Items.empty()) return;
  QString err;
  const int written = Prints.ExportAll(EdFolder->text(), &err);
  // Success means that every invoice in the list was written; 3 files for 5 invoices gives the
  // message with both counts and the error text. The early return on an empty list matters here,
  // since 0 of 0 would count as success.
  if (written == static_cast<int>(Prints.Items.size())) {
    ShowMessCode(90);
  } else {
    MesError(QStringLiteral("Записано файлов: %1 из %2. %3").arg(written).arg(Prints.Items.size()).arg(err));
  }
}

}  // namespace lmw
