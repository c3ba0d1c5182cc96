/*
 * Runs the route window: a client panel beside five tabs for a representative's day route, the
 * monitoring of all representatives, the GPS month, client links and the plan by cluster. The data
 * sits in Route, Monitor, Links and Plan. The grids are redrawn from them by the Load methods, and
 * a grid row is the index of its record, so the rows must be reloaded after a change in their
 * number. Pickers set the selection (SelDir, SelDat and the like) inside the Load methods, and
 * later actions such as the map reuse it. The busy_ flag separates cells written by the code from
 * cells typed by the user.
 */
#include "exchange/handhelds/packages/ui/FormMagTP2018.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/messages/MessageBox.h"
#include "common/ui/windows/FormDuma.h"
#include "common/ui/grids/GridExport.h"
#include "exchange/handhelds/packages/SendMes.h"
#include "exchange/handhelds/routes/DevelopmentPoints.h"
#include "exchange/handhelds/routes/MapPages.h"
#include "exchange/handhelds/packages/ui/FieldUi.h"
#include "platform/sys/Clock.h"
#include "shell/WindowRegistry.h"
#include "shell/operators/OperRights.h"
#include "store/NamedLists.h"

namespace lmw::reps {

// An invalid Rgb becomes an invalid QColor, which setCell takes as "keep the default background".
QColor RgbColour(const Rgb& c) { return c.valid() ? QColor(c.r, c.g, c.b) : QColor(); }

namespace {

TDateTime today() { return fromQDate(sys::clock().today()); }
TDateTime now() { return fromQDateTime(sys::clock().now()); }

// Closing the question with anything but Yes counts as a refusal.
bool ask(const QString& text) {
  return ShowMessage(MsgRequest{QStringLiteral("Вопрос"), text, MsgIcon::Question, MsgButtons::YesNo, MsgResult::Yes}) ==
         MsgResult::Yes;
}

// Common base of the grids: whole-row selection, no editing. The monitor and plan grids loosen
// both afterwards. The context menu policy makes the grid emit a signal, so a popup appears just
// where one is connected.
QTableWidget* routeGrid(QWidget* parent, const char* name, const QStringList& titles) {
  auto* g = new QTableWidget(parent);
  g->setObjectName(QLatin1String(name));
  g->setColumnCount(int(titles.size()));
  g->setHorizontalHeaderLabels(titles);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->verticalHeader()->hide();
  g->setContextMenuPolicy(Qt::CustomContextMenu);
  return g;
}

void setCell(QTableWidget* g, int r, int c, const QString& text, const QColor& bg = QColor()) {
  auto* it = new QTableWidgetItem(text);
  if (bg.isValid()) it->setBackground(bg);
  // The grid takes ownership of the item and deletes the one it replaces. Setting an item also
  // raises itemChanged, so grids with an edit handler must be filled with busy_ set.
  g->setItem(r, c, it);
}

// "Экспорт в Excel" and "Экспорт в OpenOffice.org Calc" on the grid's popup.
void exportMenu(QTableWidget* g, QWidget* owner) {
  // The menu is a child of the grid and goes with it. Action names are built from the grid's name,
  // as in StGPathExcel, so the grid must have its name before this call.
  auto* m = new QMenu(g);
  QAction* x = m->addAction(QStringLiteral("Экспорт в Excel"));
  QAction* c = m->addAction(QStringLiteral("Экспорт в OpenOffice.org Calc"));
  x->setObjectName(g->objectName() + QStringLiteral("Excel"));
  c->setObjectName(g->objectName() + QStringLiteral("Calc"));
  QObject::connect(x, &QAction::triggered, owner, [g, owner] { ExportStGToExcel(g, owner); });
  QObject::connect(c, &QAction::triggered, owner, [g, owner] { ExportStGToCalc(g, owner); });
  QObject::connect(g, &QWidget::customContextMenuRequested, m,
                   [g, m](const QPoint& p) { m->popup(g->viewport()->mapToGlobal(p)); });
}

// The representative's Kod is kept as item data, and repCodeOf turns it into the code string used
// as the selection. An empty list leaves the box without a current item.
QComboBox* repBox(QWidget* parent, const char* name, const std::vector<FieldRep>& reps) {
  auto* b = new QComboBox(parent);
  b->setObjectName(QLatin1String(name));
  for (const FieldRep& r : reps) b->addItem(r.Name, r.Kod);
  if (b->count() > 0) b->setCurrentIndex(0);
  return b;
}

// An empty string stands for "no representative"; ShowMap and addLink test for it before they act.
QString repCodeOf(const QComboBox* b) { return b->currentIndex() < 0 ? QString() : RepCode(b->currentData().toInt()); }

}  // namespace

TFormMagTP2018::TFormMagTP2018(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormMagTP2018"));
  setWindowTitle(QStringLiteral("Маршруты торговых представителей"));
  // Loaded before the tabs, because three combo boxes and the monitor's rows are built from this
  // one list.
  Reps = FieldReps();
  // Widgets created with the splitter as parent become its panes in order of creation: the client
  // panel on the left, the tabs on the right.
  auto* split = new QSplitter(this);
  auto* top = new QVBoxLayout(this);
  top->addWidget(split);

  // Client panel.
  PanelListKl = new QWidget(split);
  auto* pl = new QVBoxLayout(PanelListKl);
  ComBoxKl = new QComboBox(PanelListKl);
  ComBoxKl->setObjectName(QStringLiteral("ComBoxKl"));
  CBoxFull = new QCheckBox(QStringLiteral("Показывать полный список"), PanelListKl);
  CBoxFull->setObjectName(QStringLiteral("CBoxFull"));
  EdFind = new QLineEdit(PanelListKl);
  EdFind->setObjectName(QStringLiteral("EdFind"));
  EdFind->setPlaceholderText(QStringLiteral("Поиск"));
  StGListKl = routeGrid(PanelListKl, "StGListKl", {QString(), QStringLiteral("Наименование клиента"), QStringLiteral("Код")});
  MemoInfo = new QPlainTextEdit(PanelListKl);
  MemoInfo->setObjectName(QStringLiteral("MemoInfo"));
  MemoInfo->setReadOnly(true);
  MemoInfo->setMaximumHeight(120);
  PanelListKl->setMinimumWidth(300);
  StGListKl->setColumnWidth(0, 36);
  StGListKl->setColumnWidth(1, 170);
  StGListKl->setColumnWidth(2, 80);
  pl->addWidget(ComBoxKl);
  pl->addWidget(CBoxFull);
  pl->addWidget(EdFind);
  pl->addWidget(StGListKl, 1);
  pl->addWidget(MemoInfo);

  PControl = new QTabWidget(split);
  PControl->setObjectName(QStringLiteral("PControl"));

  // Route tab.
  TSPath = new QWidget(PControl);
  {
    auto* l = new QGridLayout(TSPath);
    ComBoxM = repBox(TSPath, "ComBoxM", Reps);
    MCalendar = new QCalendarWidget(TSPath);
    MCalendar->setObjectName(QStringLiteral("MCalendar"));
    MCalendar->setSelectedDate(sys::clock().today());
    LabDir = new QLabel(TSPath);
    LabStat = new QLabel(TSPath);
    LabStat->setObjectName(QStringLiteral("LabStat"));
    ButAdd = NamedButton(TSPath, "ButAdd", QStringLiteral("Добавить"));
    ButDel = NamedButton(TSPath, "ButDel", QStringLiteral("Удалить"));
    ButCopy = NamedButton(TSPath, "ButCopy", QStringLiteral("Копировать маршрут"));
    ButPaste = NamedButton(TSPath, "ButPaste", QStringLiteral("Вставить маршрут"));
    ButDelPath = NamedButton(TSPath, "ButDelPath", QStringLiteral("Очистить маршрут"));
    ButStat = NamedButton(TSPath, "ButStat", QStringLiteral("Показать статистику"));
    ButMap = NamedButton(TSPath, "ButMap", QStringLiteral("Показать карту"));
    auto* akb = new QGroupBox(QStringLiteral("Развитие АКБ"), TSPath);
    // Two rows of buttons: the box keeps to the left panel's width.
    auto* al = new QGridLayout(akb);
    ButDelNull = NamedButton(akb, "ButDelNull", QStringLiteral("Без продаж"));
    ButDelNull->setToolTip(QStringLiteral("Удалить клиентов без продаж"));
    ButProgresAKB = NamedButton(akb, "ButProgresAKB", QStringLiteral("Добавить"));
    ButProgresAKB->setToolTip(QStringLiteral("Добавить точки развития АКБ"));
    ButDelProgres = NamedButton(akb, "ButDelProgres", QStringLiteral("Удалить"));
    ButDelProgres->setToolTip(QStringLiteral("Удалить точки развития АКБ"));
    ButVideoProgres = NamedButton(akb, "ButVideoProgres", QStringLiteral("Рядом"));
    ButVideoProgres->setToolTip(QStringLiteral("Показать точки развития АКБ рядом "));
    ComBoxRadius = new QComboBox(akb);
    ComBoxRadius->setObjectName(QStringLiteral("ComBoxRadius"));
    for (const char* r : {"100", "200", "300", "400", "500", "600", "700", "800", "900", "1000", "1200", "1500", "2000",
                          "2500"})
      ComBoxRadius->addItem(QLatin1String(r));
    // Index 4 is "500", the radius offered at the start.
    ComBoxRadius->setCurrentIndex(4);
    al->addWidget(ButDelNull, 0, 0);
    al->addWidget(ButProgresAKB, 0, 1);
    al->addWidget(ComBoxRadius, 0, 2);
    al->addWidget(ButDelProgres, 1, 0);
    al->addWidget(ButVideoProgres, 1, 1);
    QStringList t = {QStringLiteral("NN"), QStringLiteral("Развитие АКБ"), QStringLiteral("Наименование клиента"),
                     QStringLiteral("Статус"), QStringLiteral("Время"), QStringLiteral("Информация GPS")};
    // Six fixed titles and four weeks make ten columns, the number LoadPath fills. Another column
    // here needs the same change there.
    for (int w = 0; w < 4; ++w) t << WeekTitle(w, now());
    StGPath = routeGrid(TSPath, "StGPath", t);
    exportMenu(StGPath, this);
    auto* leftBox = new QWidget(TSPath);
    leftBox->setFixedWidth(330);
    auto* left = new QVBoxLayout(leftBox);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(ComBoxM);
    left->addWidget(LabDir);
    left->addWidget(MCalendar);
    for (QPushButton* b : {ButAdd, ButDel, ButCopy, ButPaste, ButDelPath, ButStat, ButMap}) left->addWidget(b);
    left->addWidget(akb);
    left->addWidget(LabStat);
    left->addStretch();
    l->addWidget(leftBox, 0, 0);
    l->addWidget(StGPath, 0, 1);
    StGPath->setColumnWidth(0, 36);
    StGPath->setColumnWidth(1, 90);
    StGPath->setColumnWidth(2, 320);
    StGPath->setColumnWidth(5, 220);
    l->setColumnStretch(1, 1);
  }
  PControl->addTab(TSPath, QStringLiteral("Маршрут торгового представителя"));

  // Monitor tab.
  TSMonitor = new QWidget(PControl);
  {
    auto* l = new QGridLayout(TSMonitor);
    MCalendarMon = new QCalendarWidget(TSMonitor);
    MCalendarMon->setObjectName(QStringLiteral("MCalendarMon"));
    MCalendarMon->setSelectedDate(sys::clock().today());
    ButMapCom = NamedButton(TSMonitor, "ButMapCom", QStringLiteral("Показать карту"));
    auto* box = new QGroupBox(QStringLiteral("Сообщение для торгового представителя"), TSMonitor);
    auto* bl = new QVBoxLayout(box);
    EdTitle = new QLineEdit(box);
    EdTitle->setObjectName(QStringLiteral("EdTitle"));
    EdTitle->setPlaceholderText(QStringLiteral("Заголовок"));
    EdMes = new QLineEdit(box);
    EdMes->setObjectName(QStringLiteral("EdMes"));
    EdMes->setPlaceholderText(QStringLiteral("Сообщение"));
    ButSend = NamedButton(box, "ButSend", QStringLiteral("Отправить"));
    bl->addWidget(EdTitle);
    bl->addWidget(EdMes);
    bl->addWidget(ButSend);
    StGMonitor = routeGrid(TSMonitor, "StGMonitor",
                      {QStringLiteral("Команда"), QStringLiteral("Торговый представитель"), QStringLiteral("План кол-во"),
                       QStringLiteral("% выполнения"), QStringLiteral("Заказ"), QStringLiteral("Деньги"),
                       QStringLiteral("Посещение"), QStringLiteral("Дневной план"), QStringLiteral("Факт за день"),
                       QStringLiteral("% выполнения"), QStringLiteral("План на месяц"), QStringLiteral("Факт за месяц"),
                       QStringLiteral("% выполнения"), QStringLiteral("Прогноз выполнения"),
                       QStringLiteral("План наценки"), QStringLiteral("Факт наценки"), QStringLiteral("% выполнения"),
                       QStringLiteral("Прогноз выполнения"), QStringLiteral("Код обмена"), QStringLiteral("GPS"),
                       QString(), QStringLiteral("Развитие(день)"), QStringLiteral("Развитие(месяц)")});
    // Single cells can be selected and edited here, unlike in the other grids made by routeGrid.
    // LoadMonitor then takes the edit flag off all columns but 10 and 14.
    StGMonitor->setSelectionBehavior(QAbstractItemView::SelectItems);
    StGMonitor->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed);
    // The popup: the exports and the sales performance.
    auto* m = new QMenu(StGMonitor);
    QAction* x = m->addAction(QStringLiteral("Экспорт в Excel"));
    QAction* c = m->addAction(QStringLiteral("Экспорт в OpenOffice.org Calc"));
    QAction* perf = m->addAction(QStringLiteral("Эффективность продаж"));
    perf->setObjectName(QStringLiteral("MenuRepSalesPerformance"));
    connect(x, &QAction::triggered, this, [this] { ExportStGToExcel(StGMonitor, this); });
    connect(c, &QAction::triggered, this, [this] { ExportStGToCalc(StGMonitor, this); });
    connect(perf, &QAction::triggered, this, [this] {
      const int r = StGMonitor->currentRow();
      if (r < 0 || r >= int(Monitor.Rows.size())) return;
      // Looks for a link with a code below 1001 among the representative's links of list 0, the
      // "Долги" page. The last match wins: codes 1500, 12, 40 give 40. With no match the window
      // gets -1.
      int32_t group = -1;
      for (const TElemWorkTP& e : Links.Load(Monitor.Rows[size_t(r)].DirTP, 0))
        if (e.Rec.CodeKl < 1001) group = e.Rec.CodeKl;
      QObject* w = shell::windowRegistry().create(
          {QStringLiteral("TFormRepSalePerf"), 24, QStringLiteral("Эффективность продаж"), this, {group}});
      if (w) shell::ShowWindowModal(w);
    });
    connect(StGMonitor, &QWidget::customContextMenuRequested, m,
            [this, m](const QPoint& p) { m->popup(StGMonitor->viewport()->mapToGlobal(p)); });
    auto* left = new QVBoxLayout;
    left->addWidget(MCalendarMon);
    left->addWidget(ButMapCom);
    left->addWidget(box);
    left->addStretch();
    l->addLayout(left, 0, 0);
    l->addWidget(StGMonitor, 0, 1);
    l->setColumnStretch(1, 1);
  }
  PControl->addTab(TSMonitor, QStringLiteral("Общий мониторинг"));

  // GPS month tab.
  TSGPS = new QWidget(PControl);
  {
    auto* l = new QVBoxLayout(TSGPS);
    DTPSelGPS = new QDateEdit(TSGPS);
    DTPSelGPS->setObjectName(QStringLiteral("DTPSelGPS"));
    DTPSelGPS->setDisplayFormat(QStringLiteral("MMMM yyyy"));
    const QDate t = sys::clock().today();
    // The picker shows month and year, so the hidden day is set to the 1st.
    DTPSelGPS->setDate(QDate(t.year(), t.month(), 1));
    StGWeekRep = routeGrid(TSGPS, "StGWeekRep", {});
    exportMenu(StGWeekRep, this);
    l->addWidget(DTPSelGPS);
    l->addWidget(StGWeekRep, 1);
  }
  PControl->addTab(TSGPS, QStringLiteral("GPS за месяц"));

  // Links tab.
  TSLink = new QWidget(PControl);
  {
    auto* l = new QVBoxLayout(TSLink);
    auto* row = new QHBoxLayout;
    ComBoxMLink = repBox(TSLink, "ComBoxMLink", Reps);
    LabDirLink = new QLabel(TSLink);
    ButAddLink = NamedButton(TSLink, "ButAddLink", QStringLiteral("Добавить клиента"));
    ButAddGrLink = NamedButton(TSLink, "ButAddGrLink", QStringLiteral("Добавить группу"));
    ButDelLink = NamedButton(TSLink, "ButDelLink", QStringLiteral("Удалить"));
    row->addWidget(ComBoxMLink);
    row->addWidget(LabDirLink);
    row->addWidget(ButAddLink);
    row->addWidget(ButAddGrLink);
    row->addWidget(ButDelLink);
    row->addStretch();
    PCLink = new QTabWidget(TSLink);
    PCLink->setObjectName(QStringLiteral("PCLink"));
    const QStringList lt = {QString(), QStringLiteral("Наименование"), QStringLiteral("Код")};
    StGLink = routeGrid(PCLink, "StGLink", lt);
    StGLink2 = routeGrid(PCLink, "StGLink2", lt);
    // The order of the two pages matters: the page index is used directly as the day argument of
    // Links and as the index into LinkRows, 0 for debts and 1 for sales.
    PCLink->addTab(StGLink, QStringLiteral("Долги"));
    PCLink->addTab(StGLink2, QStringLiteral("Продажи"));
    l->addLayout(row);
    l->addWidget(PCLink, 1);
  }
  PControl->addTab(TSLink, QStringLiteral("Привязка клиентов к ТП"));

  // Plan tab.
  TSPlan = new QWidget(PControl);
  {
    auto* l = new QGridLayout(TSPlan);
    ComBoxMPlan = repBox(TSPlan, "ComBoxMPlan", Reps);
    LabDirPlan = new QLabel(TSPlan);
    DTPSelPlan = new QDateEdit(TSPlan);
    DTPSelPlan->setObjectName(QStringLiteral("DTPSelPlan"));
    DTPSelPlan->setDisplayFormat(QStringLiteral("MMMM yyyy"));
    const QDate t = sys::clock().today();
    DTPSelPlan->setDate(QDate(t.year(), t.month(), 1));
    ListBoxClaster = new QListWidget(TSPlan);
    ListBoxClaster->setObjectName(QStringLiteral("ListBoxClaster"));
    ListBoxClaster->setSortingEnabled(true);
    const TGrupNameList& cl = namedLists().ClusterNames;
    // Clusters are numbered from 1 but stored from 0, so cluster 1 is cl[0]. The list is sorted by
    // name, so the number goes into UserRole, where the add button finds it. Unused entries are
    // left out.
    for (int i = 1; i <= 200; ++i)
      if (cl[size_t(i - 1)].inUse()) {
        auto* it = new QListWidgetItem(cl[size_t(i - 1)].Name(), ListBoxClaster);
        it->setData(Qt::UserRole, i);
      }
    ButAddPlan = NamedButton(TSPlan, "ButAddPlan", QStringLiteral("Добавить"));
    ButDelPlan = NamedButton(TSPlan, "ButDelPlan", QStringLiteral("Удалить"));
    ButCopyPlan = NamedButton(TSPlan, "ButCopyPlan", QStringLiteral("Копировать прошлый месяц"));
    StGPlan = routeGrid(TSPlan, "StGPlan",
                   {QStringLiteral("Кластер"), QStringLiteral("План на месяц"), QStringLiteral("Факт за месяц"),
                    QStringLiteral("% выполнения"), QStringLiteral("План наценки"), QStringLiteral("Факт наценки"),
                    QStringLiteral("% выполнения"), QStringLiteral("АКБ от 200")});
    // Cells are selected singly and can be edited; LoadPlan leaves just columns 1 and 4, the two
    // plans, open to typing.
    StGPlan->setSelectionBehavior(QAbstractItemView::SelectItems);
    StGPlan->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    exportMenu(StGPlan, this);
    auto* left = new QVBoxLayout;
    left->addWidget(ComBoxMPlan);
    left->addWidget(LabDirPlan);
    left->addWidget(DTPSelPlan);
    left->addWidget(ListBoxClaster, 1);
    left->addWidget(ButAddPlan);
    left->addWidget(ButDelPlan);
    left->addWidget(ButCopyPlan);
    l->addLayout(left, 0, 0);
    l->addWidget(StGPlan, 0, 1);
    l->setColumnStretch(1, 1);
  }
  PControl->addTab(TSPlan, QStringLiteral("План/факт по товарам"));

  // Creation: the state, the client panel, the route, the monitor rows.
  SelDat = today();
  SelDatMon = today();
  SelMM = MonthKey(SelDatMon);
  for (const auto& [text, code] : RouteGroupItems()) ComBoxKl->addItem(text, code);
  if (ComBoxKl->count() > 0) ComBoxKl->setCurrentIndex(0);
  LoadListKl();
  PControl->setCurrentWidget(TSPath);
  LoadPath();
  MCalendarClick();
  LoadLink();
  LoadLink2();
  Monitor.Make(Reps);
  // Without this right three tabs are hidden but still built, so code that touches their widgets
  // needs no check. The route and plan tabs stay.
  if (!shell::CurrentOperDopRight(127)) {
    for (QWidget* t : {TSLink, TSGPS, TSMonitor}) PControl->setTabVisible(PControl->indexOf(t), false);
  }

  connect(ComBoxKl, &QComboBox::currentIndexChanged, this, [this] { LoadListKl(); });
  // With the full list on, the group box is greyed out but keeps its choice, which applies again
  // when the tick is removed.
  connect(CBoxFull, &QCheckBox::toggled, this, [this](bool on) {
    ComBoxKl->setEnabled(!on);
    LoadListKl();
  });
  connect(EdFind, &QLineEdit::textChanged, this, [this] { LoadListKl(); });
  connect(StGListKl, &QTableWidget::currentCellChanged, this, [this](int r, int, int pr, int) {
    // Moving along the same row keeps the card as it is. The range test covers -1, the row when no
    // cell is current, and rows that outlive a shortened client list.
    if (r != pr && r >= 0 && r < int(Clients.size())) MemoInfo->setPlainText(ClientCard(Clients[size_t(r)].Code));
  });
  connect(PControl, &QTabWidget::currentChanged, this, [this] { PControlChange(); });
  connect(ComBoxM, &QComboBox::currentIndexChanged, this, [this] { LoadPath(); });
  connect(MCalendar, &QCalendarWidget::selectionChanged, this, [this] { MCalendarClick(); });
  connect(ButAdd, &QPushButton::clicked, this, [this] {
    // SelectedClient gives 0 when no client is chosen, and then nothing is added.
    if (const int32_t c = SelectedClient()) {
      Route.Add(c);
      LoadPath();
    }
  });
  connect(ButDel, &QPushButton::clicked, this, [this] {
    Route.Delete(StGPath->currentRow());
    LoadPath();
  });
  // Copying leaves the shown route unchanged, so there is no reload, unlike pasting below.
  connect(ButCopy, &QPushButton::clicked, this, [this] { Route.Copy(); });
  connect(ButPaste, &QPushButton::clicked, this, [this] {
    Route.Paste();
    LoadPath();
  });
  connect(ButDelPath, &QPushButton::clicked, this, [this] {
    if (!ask(QStringLiteral("Очистить маршрут полностью ?"))) return;
    Route.Clear();
    LoadPath();
  });
  connect(ButDelNull, &QPushButton::clicked, this, [this] {
    if (!ask(QStringLiteral("Удалить всех клиентов без продаж ?"))) return;
    Route.DeleteWithoutSales();
    LoadPath();
  });
  connect(ButStat, &QPushButton::clicked, this, [this] { VideoStatPath(); });
  connect(ButMap, &QPushButton::clicked, this, [this] { ShowMap(); });
  connect(ButProgresAKB, &QPushButton::clicked, this, [this] {
    if (ask(QStringLiteral("Добавить точки развития АКБ ?"))) AddProgresAKB();
  });
  connect(ButDelProgres, &QPushButton::clicked, this, [this] {
    if (!ask(QStringLiteral("Удалить все точки развития АКБ ?"))) return;
    Route.DeleteDevelopment();
    LoadPath();
  });
  connect(ButVideoProgres, &QPushButton::clicked, this, [this] { VideoProgresAKB(); });

  connect(MCalendarMon, &QCalendarWidget::selectionChanged, this, [this] {
    // Takes the date from the calendar itself, since SelDatMon is brought up to date later, in
    // LoadMonitor. The map is offered for today and earlier days.
    ButMapCom->setEnabled(fromQDate(MCalendarMon->selectedDate()) <= today());
    LoadMonitor();
  });
  connect(ButMapCom, &QPushButton::clicked, this, [this] {
    const int r = StGMonitor->currentRow();
    if (r < 0 || r >= int(Monitor.Rows.size()) || Monitor.Rows[size_t(r)].DirTP.isEmpty()) return;
    const TElemMonTP& e = Monitor.Rows[size_t(r)];
    // The last argument is false where ShowMap passes "the day is after today", because this
    // button is disabled for later days.
    MapPages::Open(MapPages().Route(e.DirTP, SelDatMon, e.NameTP, false));
  });
  connect(ButSend, &QPushButton::clicked, this, [this] {
    const int r = StGMonitor->currentRow();
    // Checked before the row is used: with no current row the message goes to the first
    // representative, so there must be one.
    if (Monitor.Rows.empty()) return;
    const TElemMonTP& e = Monitor.Rows[size_t(r < 0 ? 0 : r)];
    try {
      TSendMesTP s;
      s.SaveAndSendMes(e.DirTP, EdTitle->text().trimmed(), EdMes->text().trimmed());
    } catch (...) {
    }
  });
  connect(StGMonitor, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
    // Fires for typing and for changes made by code; the flag lets the latter pass. Columns 10 and
    // 14 are the month plan and the markup plan.
    if (busy_) return;
    const int r = it->row(), c = it->column();
    if (c != 10 && c != 14) return;
    Monitor.Type(r, c, it->text());
    busy_ = true;
    // The typed text is replaced by the value as Monitor holds it, in the form the grid uses
    // elsewhere. setText raises itemChanged again, and without busy_ this handler would call
    // itself.
    it->setText(RepMonitor::Cell(Monitor.Rows[size_t(r)], c));
    busy_ = false;
  });
  connect(DTPSelGPS, &QDateEdit::dateChanged, this, [this] { LoadWeekGPS(); });

  connect(ComBoxMLink, &QComboBox::currentIndexChanged, this, [this] {
    LoadLink();
    LoadLink2();
  });
  connect(ButAddLink, &QPushButton::clicked, this, [this] { addLink(false); });
  connect(ButAddGrLink, &QPushButton::clicked, this, [this] { addLink(true); });
  connect(ButDelLink, &QPushButton::clicked, this, [this] {
    // Works on the visible page. The row is looked up in the LinkRows of that page, so the grid
    // and its vector must have been filled together, as showLinks does.
    const int day = PCLink->currentIndex();
    QTableWidget* g = day == 0 ? StGLink : StGLink2;
    const int r = g->currentRow();
    if (r < 0 || r >= int(LinkRows[day].size())) return;
    Links.Delete(LinkRows[day][size_t(r)]);
    day == 0 ? LoadLink() : LoadLink2();
  });

  connect(ComBoxMPlan, &QComboBox::currentIndexChanged, this, [this] { LoadPlan(); });
  connect(DTPSelPlan, &QDateEdit::dateChanged, this, [this] { LoadPlan(); });
  connect(ButAddPlan, &QPushButton::clicked, this, [this] {
    // With no cluster selected nothing is added and the plan is just shown again.
    if (QListWidgetItem* it = ListBoxClaster->currentItem()) Plan.Add(it->data(Qt::UserRole).toInt());
    LoadPlan();
  });
  connect(ButDelPlan, &QPushButton::clicked, this, [this] {
    Plan.Delete(StGPlan->currentRow());
    LoadPlan();
  });
  connect(ButCopyPlan, &QPushButton::clicked, this, [this] {
    // The picker goes to the 1st of its month first: the day before is then
    // always in the previous month.
    const QDate d = DTPSelPlan->date();
    // From 15 March the picker goes to 1 March, so the day before falls in February. The change
    // also fires dateChanged, which reloads the plan.
    if (d.day() != 1) DTPSelPlan->setDate(QDate(d.year(), d.month(), 1));
    // Selected here as well, because a picker already on the 1st sends no signal.
    Plan.Select(repCodeOf(ComBoxMPlan), fromQDate(DTPSelPlan->date()));
    // The returned text is the reason for refusing the copy; an empty one means there is nothing
    // to tell the user.
    const QString refusal = Plan.CopyPrevious();
    if (!refusal.isEmpty())
      ShowMessage(MsgRequest{QStringLiteral("Сообщение"), refusal, MsgIcon::Information});
    LoadPlan();
  });
  connect(StGPlan, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
    // Same scheme as in the monitor: the handler skips changes made by code, hands columns 1 and 4
    // to Plan and writes back its own form of the value under busy_.
    if (busy_) return;
    const int r = it->row(), c = it->column();
    if (c != 1 && c != 4) return;
    Plan.Type(r, c, it->text());
    busy_ = true;
    it->setText(ClusterPlan::Cell(Plan.Rows[size_t(r)], c));
    busy_ = false;
  });
  // Day and month names in Russian whatever the system's locale.
  const QLocale ru(QLocale::Russian, QLocale::Russia);
  for (QWidget* w : {static_cast<QWidget*>(MCalendar), static_cast<QWidget*>(MCalendarMon),
                     static_cast<QWidget*>(DTPSelGPS), static_cast<QWidget*>(DTPSelPlan)})
    w->setLocale(ru);
  resize(1280, 720);
  FormCreate();
}

// The grid row is an index into Clients, which LoadListKl fills together with the grid. Gives 0
// for no client, the value that callers test.
int32_t TFormMagTP2018::SelectedClient() const {
  const int r = StGListKl->currentRow();
  return r >= 0 && r < int(Clients.size()) ? Clients[size_t(r)].Code : 0;
}

int TFormMagTP2018::Radius() const { return RadiusOf(ComBoxRadius->currentText()); }

// Reads the tick, the group and the search text anew on each call, so it serves as the handler for
// all three. A group of -2 means none is chosen. The first client becomes current when there is
// one, so the add buttons have something to work with.
void TFormMagTP2018::LoadListKl() {
  Clients = PanelClients(CBoxFull->isChecked(), ComBoxKl->currentIndex() >= 0 ? ComBoxKl->currentData().toInt() : -2,
                         EdFind->text());
  StGListKl->setRowCount(int(Clients.size()));
  for (int i = 0; i < int(Clients.size()); ++i) {
    const PanelClient& c = Clients[size_t(i)];
    setCell(StGListKl, i, 0, QStringLiteral(" ") + QString::number(i + 1));
    setCell(StGListKl, i, 1, c.Name);
    setCell(StGListKl, i, 2, QString::number(c.Group) + QStringLiteral(" / ") + QString::number(c.Code));
  }
  if (!Clients.empty()) StGListKl->setCurrentCell(0, 1);
}

// Takes the representative and the day from the widgets and keeps them in SelDir and SelDat, which
// ShowMap uses later. The rows are drawn in the order of Route.Rows; deleting and the
// nearby-points text pass the grid's current row back to Route.
void TFormMagTP2018::LoadPath() {
  SelDir = repCodeOf(ComBoxM);
  LabDir->setText(SelDir);
  SelDat = fromQDate(MCalendar->selectedDate());
  Route.Select(SelDir, SelDat);
  StGPath->setRowCount(int(Route.Rows.size()));
  for (int i = 0; i < int(Route.Rows.size()); ++i)
    for (int c = 0; c < 10; ++c)
      setCell(StGPath, i, c, RouteBook::Cell(Route.Rows[size_t(i)], i, c), RgbColour(RouteCellColour(Route.Rows[size_t(i)], c)));
}

// A day that may not be edited blocks adding, deleting, pasting and clearing, while its map and
// copying stay available, so an old route can serve as the source for a new one.
void TFormMagTP2018::MCalendarClick() {
  const bool editable = RouteDayEditable(fromQDate(MCalendar->selectedDate()), today());
  for (QPushButton* b : {ButAdd, ButDel, ButPaste, ButDelPath}) b->setEnabled(editable);
  ButMap->setEnabled(true);
  ButCopy->setEnabled(true);
  LoadPath();
}

void TFormMagTP2018::VideoStatPath() {
  SelDir = repCodeOf(ComBoxM);
  SelDat = fromQDate(MCalendar->selectedDate());
  // The statistics use a RouteBook of their own with just the representative and the day set, so
  // Route and the rows on screen are not touched.
  RouteBook b;
  b.Dir = SelDir;
  b.Day = SelDat;
  LabStat->setText(b.Statistics());
}

void TFormMagTP2018::ShowMap() {
  // Without a representative there is no route to draw. The last argument tells the map page
  // whether the day is still to come.
  if (SelDir.isEmpty()) return;
  MapPages::Open(MapPages().Route(SelDir, SelDat, ComBoxM->currentText(), SelDat > today()));
}

void TFormMagTP2018::LoadMonitor() {
  SelDatMon = fromQDate(MCalendarMon->selectedDate());
  SelMM = MonthKey(SelDatMon);
  Monitor.Load(SelDatMon, today());
  // Both setItem and setFlags raise itemChanged. Without the flag, filling the columns 10 and 14
  // would reach the edit handler as if the user had typed there.
  busy_ = true;
  StGMonitor->setRowCount(int(Monitor.Rows.size()));
  for (int i = 0; i < int(Monitor.Rows.size()); ++i)
    for (int c = 0; c < 23; ++c) {
      const TElemMonTP& e = Monitor.Rows[size_t(i)];
      setCell(StGMonitor, i, c, RepMonitor::Cell(e, c), RgbColour(RepMonitor::Colour(e, c)));
      // Leaving out ItemIsEditable locks the cell, although the grid as a whole accepts editing.
      if (c != 10 && c != 14) StGMonitor->item(i, c)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
  busy_ = false;
}

// Uses the same Monitor rows as the monitoring tab, here with a month of GPS marks loaded into
// them. The name and the count of days come first, so day d stands in column d + 1: a 30-day month
// has 32 columns and its last day is in column 31.
void TFormMagTP2018::LoadWeekGPS() {
  Monitor.LoadMonth(fromQDate(DTPSelGPS->date()));
  const QDate first = toQDate(Monitor.MonthShown);
  const int days = first.daysInMonth();
  // Months differ in length, so the columns are rebuilt; clear() removes the old titles too, and
  // they are set again below.
  StGWeekRep->clear();
  StGWeekRep->setColumnCount(days + 2);
  QStringList titles = {QString(), QString()};
  for (int d = 1; d <= days; ++d) titles << first.addDays(d - 1).toString(QStringLiteral("dd.MM.yyyy"));
  StGWeekRep->setHorizontalHeaderLabels(titles);
  StGWeekRep->setRowCount(int(Monitor.Rows.size()));
  for (int i = 0; i < int(Monitor.Rows.size()); ++i) {
    const TElemMonTP& e = Monitor.Rows[size_t(i)];
    setCell(StGWeekRep, i, 0, e.NameTP);
    setCell(StGWeekRep, i, 1, QString::number(NoGPSDayCount(e)));
    for (int d = 1; d <= days; ++d) setCell(StGWeekRep, i, d + 1, NoGPSDaySt(e, d));
  }
}

// Shared by both link pages: day chooses the list in Links, the vector and the grid. Group links
// are painted yellow to set them apart from single clients.
void TFormMagTP2018::showLinks(int day) {
  SelDirLink = repCodeOf(ComBoxMLink);
  LabDirLink->setText(SelDirLink);
  LinkRows[day] = Links.Load(SelDirLink, day);
  QTableWidget* g = day == 0 ? StGLink : StGLink2;
  g->setRowCount(int(LinkRows[day].size()));
  for (int i = 0; i < int(LinkRows[day].size()); ++i) {
    const TElemWorkTP& e = LinkRows[day][size_t(i)];
    const QColor bg = LinkBook::IsGroup(e) ? QColor(255, 255, 0) : QColor();
    setCell(g, i, 0, QStringLiteral(" ") + QString::number(i + 1), bg);
    setCell(g, i, 1, e.NameKl, bg);
    setCell(g, i, 2, QString::number(e.Rec.CodeKl), bg);
  }
}

void TFormMagTP2018::LoadLink() { showLinks(0); }
void TFormMagTP2018::LoadLink2() { showLinks(1); }

// Adds to the visible page for the representative last shown there. A group is taken from the
// group box, a single client from the client grid. An empty client list stops both cases, and code
// 0 means nothing was chosen.
void TFormMagTP2018::addLink(bool group) {
  if (Clients.empty() || SelDirLink.isEmpty()) return;
  const int day = PCLink->currentIndex();
  const int32_t code = group ? (ComBoxKl->currentIndex() >= 0 ? ComBoxKl->currentData().toInt() : 0) : SelectedClient();
  if (code == 0) return;
  // Links.Add gets no representative as an argument, so Dir must be set before it.
  Links.Dir = SelDirLink;
  Links.Add(code, day);
  showLinks(day);
}

void TFormMagTP2018::LoadPlan() {
  SelDirPlan = repCodeOf(ComBoxMPlan);
  LabDirPlan->setText(SelDirPlan);
  Plan.Select(SelDirPlan, fromQDate(DTPSelPlan->date()));
  // Guards the filling against the edit handler, as in LoadMonitor.
  busy_ = true;
  StGPlan->setRowCount(int(Plan.Rows.size()));
  for (int i = 0; i < int(Plan.Rows.size()); ++i)
    for (int c = 0; c < 8; ++c) {
      const TRecPlanFakt& r = Plan.Rows[size_t(i)];
      // Just the two percentage columns get a colour from their value: 3 for the plan and 6 for
      // the markup.
      const Rgb bg = c == 3 ? ProcColour(r.Proc()) : c == 6 ? ProcColour(r.ProcDelta()) : Rgb{};
      setCell(StGPlan, i, c, ClusterPlan::Cell(r, c), RgbColour(bg));
      if (c != 1 && c != 4) StGPlan->item(i, c)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
  busy_ = false;
}

// Loads a tab's data when it is opened, so the monitor, GPS and plan tabs read it anew on each
// visit. The client panel is shown beside the route and link tabs, the two that take clients from
// it.
void TFormMagTP2018::PControlChange() {
  QWidget* t = PControl->currentWidget();
  if (t == TSMonitor) LoadMonitor();
  if (t == TSGPS) LoadWeekGPS();
  if (t == TSPlan) LoadPlan();
  PanelListKl->setVisible(t == TSPath || t == TSLink);
}

void TFormMagTP2018::AddProgresAKB() {
  // The window is a local object, so it closes by itself on return or if the search throws. It is
  // shown without blocking, and the work goes on behind it.
  TFormDuma duma(this);
  duma.show();
  duma.SetGProc(77);
  AddDevelopmentPoints(Route, Radius());
  // The points are added to Route, so the grid has to be drawn again from its rows.
  LoadPath();
}

void TFormMagTP2018::VideoProgresAKB() {
  // Needs a route to search around. An empty text means there is nothing to report, and no message
  // appears.
  if (Route.Rows.empty()) return;
  const QString text = DevelopmentText(Route, StGPath->currentRow(), Radius());
  if (text.isEmpty()) return;
  ShowMessage(MsgRequest{QStringLiteral("Информация !"), text, MsgIcon::Information});
}

}  // namespace lmw::reps
