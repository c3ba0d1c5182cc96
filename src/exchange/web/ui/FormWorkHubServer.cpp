/*
 * Builds the tabbed window for working with the exchange server and turns its clicks into calls on
 * five helper objects that share one post_. The constructor makes the pages of both roles, wires
 * the buttons and then hides the tabs the role does not use, by root_. A typical command reads the
 * date fields and boxes, calls a helper, keeps the answer in a member list and refills a grid from
 * it. A grid's row number is the index into that list, so list and grid have to change together.
 * Failures and progress go as lines into the memo under the pages.
 */
#include "exchange/web/ui/FormWorkHubServer.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "base/dates/FormatSettings.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "common/PleaseWait.h"
#include "common/StGCollect.h"
#include "common/ui/grids/GridExport.h"
#include "common/ui/fields/RussianDates.h"
#include "docs/receipts/ui/FormPrhExchange.h"
#include "exchange/web/WebStorage.h"
#include "model/clients/KlientCard.h"
#include "platform/sys/Clock.h"
#include "print/text/TextPrint.h"
#include "shell/WindowRegistry.h"

namespace lmw::web {

namespace {

// The trailing figures give the same colours with the bytes in the order blue, green, red: $4763FF
// is red FF, green 63, blue 47.
const QColor kColorNegative = QColor(0xFF, 0x63, 0x47);  // $4763FF
// Used by two lists: stock rows found on one side alone, and promotions active today that do not
// forbid discounts.
const QColor kColorOneSide = QColor(0xFF, 0xFF, 0x00);   // $FFFF
const QColor kColorDiffer = QColor(0x7F, 0xFF, 0xD4);    // $D4FF7F
const QColor kColorNoSale = QColor(0xFF, 0xA0, 0x7A);    // $7AA0FF

// Read from the program's clock, not from QDate::currentDate, so the default dates and the marking
// of active promotions follow whatever that clock reports.
QDate today() { return sys::clock().now().date(); }

QDateEdit* dateEdit(QWidget* owner, const QDate& d) {
  auto* e = new QDateEdit(d, owner);
  e->setCalendarPopup(true);
  e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  return e;
}

// The headings fix the number of columns, so a row given to fillGrid must have as many texts, less
// one where the running number is added. One whole row is selected at a time and cells can't be
// edited, which lets the handlers use currentRow() as a list index.
QTableWidget* grid(QWidget* owner, const QStringList& heads, const char* name) {
  auto* t = new QTableWidget(owner);
  t->setObjectName(QLatin1String(name));
  t->setColumnCount(int(heads.size()));
  t->setHorizontalHeaderLabels(heads);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->verticalHeader()->setVisible(false);
  t->horizontalHeader()->setStretchLastSection(true);
  t->resizeColumnsToContents();  // an empty list shows its headings whole
  return t;
}

// Numbers stand right-aligned, as the figures of a list do.
bool looksNumeric(const QString& s) {
  // Digits, blanks, no-break blanks, points, commas and minuses are let through; another character
  // ends the test. "1 234,50" and "12.05.2024" pass, so a date written this way is right-aligned
  // too, while "Shop / 12" fails at its first letter.
  bool digit = false;
  for (QChar c : s) {
    if (c.isDigit())
      digit = true;
    else if (c != QLatin1Char(' ') && c != QChar(0x00A0) && c != QLatin1Char('.') && c != QLatin1Char(',') &&
             c != QLatin1Char('-'))
      return false;
  }
  // At least one digit is required, so an empty text or a lone dash stays left-aligned. A dash
  // followed by a blank also counts as text: "-5" is a number here, "- 5" is not.
  return digit && !s.contains(QLatin1String("- "));
}

// Rows of texts; the first column is the running number when numbered.
void fillGrid(QTableWidget* t, const std::vector<QStringList>& rows, bool numbered = true) {
  // Remembered before the rows change, so a refresh leaves the user at about the same place.
  // Resizing and setCurrentCell can fire currentCellChanged, and for the protocol and the received
  // documents that loads the lower list; the member list must therefore hold its new content
  // before this is called.
  const int keep = t->currentRow();
  t->clearContents();
  t->setRowCount(int(rows.size()));
  for (int r = 0; r < int(rows.size()); ++r) {
    int c = 0;
    // The running number takes column 0 and pushes the row's texts one column to the right.
    // Callers whose headings have no number column of their own to fill pass false.
    if (numbered) t->setItem(r, c++, new QTableWidgetItem(QString::number(r + 1)));
    for (const QString& s : rows[size_t(r)]) {
      auto* it = new QTableWidgetItem(s);
      if (looksNumeric(s)) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      t->setItem(r, c++, it);
    }
  }
  t->resizeColumnsToContents();
  // With 3 new rows an old row 7 becomes 2, and -1 (no current row) becomes 0. The check for an
  // empty list is needed because std::clamp has no defined result when its upper bound, here -1,
  // lies below the lower one.
  if (!rows.empty()) t->setCurrentCell(std::clamp(keep, 0, int(rows.size()) - 1), 0);
}

// Colours belong to the cell items, and fillGrid replaces the items, so painting has to follow
// each fill. A cell without an item is skipped.
void paintRow(QTableWidget* t, int row, const QColor& c) {
  for (int col = 0; col < t->columnCount(); ++col)
    if (QTableWidgetItem* it = t->item(row, col)) it->setBackground(c);
}

QString whole(double x) { return FmtNumN(1, 0, x); }
QString dayText(TDateTime d) { return ProgramDateText(d); }
QString dmy(const Vdok_1& z) { return dayText(EncodeDateSafe(z.d(), z.m(), z.g())); }
// Two decimals unless whole.
QString num2(double x) { return FmtNumPoint(1, IsWholeNumber(x) ? 0 : 2, x); }

QPushButton* button(QWidget* owner, const QString& caption, QLayout* into) {
  auto* b = new QPushButton(caption, owner);
  into->addWidget(b);
  return b;
}

}  // namespace

// Widgets and connections are made for both roles, so code here may use a control without asking
// whether its page is shown. The order matters in several places: names before what is derived
// from them, pages before the tabs are hidden, and the lists before the first refresh.
TFormWorkHubServer::TFormWorkHubServer(QWidget* parent, int32_t selNumVnk) : TFormFundament(parent) {
  SelNumVnk = selNumVnk;  // before the window is built
  setObjectName(QStringLiteral("FormWorkHubServer"));
  setWindowTitle(QStringLiteral("Работа с сервером обмена"));
  // The role is read once and kept for the life of the window: true for the central office, false
  // for a shop.
  root_ = globals().DiscountRoot;
  const bool shop = !root_;
  bool sql = false;
  // sql becomes true only if RunTwin runs its second callback. It decides below whether the shops
  // are read from the log.
  webStorage().RunTwin([] {}, [&] { sql = true; });
  // The helpers get this callback before MemoInfo exists. The memo is looked up when a line is
  // written, so nothing may report until it has been created below. THubSale's base class also
  // installs the callback in the shared post_, which brings the lines of failed requests into the
  // same memo.
  auto protocol = [this](const QString& l) { Protocol(l); };
  docOut_ = std::make_unique<THubDocOut>(post_, protocol);
  docIn_ = std::make_unique<THubDocIn>(post_, protocol);
  sale_ = std::make_unique<THubSale>(post_, protocol);
  ost_ = std::make_unique<THubOst>(post_, protocol);
  mes_ = std::make_unique<THubMes>(post_, protocol);
  ost_->clearProtocol = [this] { MemoInfo->clear(); };
  // Derived from the object name, so setObjectName has to come first. CompareOst receives this
  // file name and ButPrintClick prints the file under it.
  PrintFN = THubOst::ReportFile(objectName());

  auto* rootLayout = new QVBoxLayout(this);
  auto* split = new QSplitter(Qt::Vertical, this);
  rootLayout->addWidget(split);
  PageControl = new QTabWidget(split);
  MemoInfo = new QPlainTextEdit(split);
  MemoInfo->setObjectName(QStringLiteral("MemoInfo"));
  MemoInfo->setReadOnly(true);
  split->setStretchFactor(0, 4);
  split->setStretchFactor(1, 1);
  // Taken once, so the default dates of the pages agree with each other even if midnight passes
  // while the window is being built.
  const QDate d0 = today();

  // "Перемещения и переоценки"
  {
    auto* p = new QWidget(PageControl);
    auto* l = new QVBoxLayout(p);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Даты с"), p));
    DatVnkB = dateEdit(p, d0.addDays(-10));
    top->addWidget(DatVnkB);
    top->addWidget(new QLabel(QStringLiteral("по"), p));
    DatVnkE = dateEdit(p, d0.addDays(1));
    top->addWidget(DatVnkE);
    top->addWidget(new QLabel(QStringLiteral("Учетный счет"), p));
    ComBoxShVnk = new QComboBox(p);
    top->addWidget(ComBoxShVnk, 1);
    ButSendDoc = button(p, QStringLiteral("Отправить документ на сервер"), top);
    ButRefreshVnk = button(p, QStringLiteral("Обновить"), top);
    l->addLayout(top);
    StGVnk = grid(p,
                  {QStringLiteral("№"), QStringLiteral("Номер"), QStringLiteral("Дата"), QStringLiteral("Сдал"),
                   QStringLiteral("Получил"), QStringLiteral("Кол-во"), QStringLiteral("Сумма"),
                   QStringLiteral("Тип операции"), QStringLiteral("Статус")},
                  "StGVnk");
    l->addWidget(StGVnk);
    PageControl->addTab(p, QStringLiteral("Перемещения и переоценки"));
    connect(ButSendDoc, &QPushButton::clicked, this, [this] { ButSendDocClick(); });
    connect(ButRefreshVnk, &QPushButton::clicked, this, [this] { RefreshDocOut(); });
    connect(StGVnk, &QTableWidget::cellDoubleClicked, this, [this] { StGVnkDblClick(); });
  }
  // "Протокол отмены и исправления накладных"
  {
    auto* p = new QWidget(PageControl);
    auto* l = new QVBoxLayout(p);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Даты с"), p));
    DatProtB = dateEdit(p, d0.addDays(-30));
    top->addWidget(DatProtB);
    top->addWidget(new QLabel(QStringLiteral("по"), p));
    // RefreshProt leaves the end date out of its range, so tomorrow is needed to include today.
    // Opened on 10 May, the page covers 10 April up to and including 10 May.
    DatProtE = dateEdit(p, d0.addDays(1));
    top->addWidget(DatProtE);
    top->addWidget(new QLabel(QStringLiteral("Торговая точка"), p));
    ComBoxShopProt = new QComboBox(p);
    top->addWidget(ComBoxShopProt, 1);
    ButRefreshProt = button(p, QStringLiteral("Обновить"), top);
    l->addLayout(top);
    StGProt = grid(p,
                   {QStringLiteral("№"), QStringLiteral("Дата"), QStringLiteral("Номер док-та"),
                    QStringLiteral("Торговая точка"), QStringLiteral("Статус")},
                   "StGProt");
    StGProtItems = grid(p,
                        {QStringLiteral("№"), QStringLiteral("Время операции"), QStringLiteral("Дата"),
                         QStringLiteral("Наименование товара"), QStringLiteral("Кол-во"),
                         QStringLiteral("Цена витрины"), QStringLiteral("Цена со скидкой"),
                         QStringLiteral("Номер карты")},
                        "StGProtItems");
    l->addWidget(StGProt);
    l->addWidget(StGProtItems);
    PageControl->addTab(p, QStringLiteral("Протокол отмены и исправления накладных"));
    connect(ButRefreshProt, &QPushButton::clicked, this, [this] { RefreshProt(); });
    // The slot takes just the new row of the signal's four arguments; it is -1 when the grid loses
    // its current cell, which ShowProtItems accepts. A move to another column of the same row
    // fires as well and reads the items again.
    connect(StGProt, &QTableWidget::currentCellChanged, this, [this](int r) { ShowProtItems(r); });
  }
  // "Сравнение остатков"
  {
    auto* p = new QWidget(PageControl);
    auto* l = new QVBoxLayout(p);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Учетный счет"), p));
    ComBoxShOst = new QComboBox(p);
    top->addWidget(ComBoxShOst, 1);
    CBoxOnlyDiff = new QCheckBox(QStringLiteral("Показывать только отличающиеся строки"), p);
    CBoxAutoOst = new QCheckBox(QStringLiteral("Использовать автоматические остатки"), p);
    top->addWidget(CBoxOnlyDiff);
    top->addWidget(CBoxAutoOst);
    ButCompare = button(p, QStringLiteral("Сравнить"), top);
    ButPrint = button(p, QStringLiteral("Печать документа"), top);
    l->addLayout(top);
    auto* sums = new QHBoxLayout;
    LabSumServer = new QLabel(p);
    LabSumLocal = new QLabel(p);
    sums->addWidget(LabSumServer);
    sums->addWidget(LabSumLocal);
    l->addLayout(sums);
    PageOst = new QTabWidget(p);
    StGOst = grid(PageOst,
                  {QStringLiteral(" (сервер) Наименование товара"), QStringLiteral(" Цена"), QStringLiteral(" Кол-во"),
                   QStringLiteral(" (уч.счет) Наименование товара"), QStringLiteral(" Цена"),
                   QStringLiteral(" Кол-во")},
                  "StGOst");
    // Under this policy Qt builds the context menu from the actions attached to the grid itself.
    StGOst->setContextMenuPolicy(Qt::ActionsContextMenu);
    AddGridExportActions(StGOst, this, false);
    MemoOst = new QPlainTextEdit(PageOst);
    MemoOst->setReadOnly(true);
    QFont mono(QStringLiteral("Liberation Mono"));
    // The style hint gives another fixed-pitch font where the named one is not installed; a report
    // laid out in columns of characters would lose its alignment in a proportional font.
    mono.setStyleHint(QFont::Monospace);
    MemoOst->setFont(mono);
    PageOst->addTab(StGOst, QStringLiteral("Табличный вид"));
    PageOst->addTab(MemoOst, QStringLiteral("Печатный вид"));
    l->addWidget(PageOst);
    PageControl->addTab(p, QStringLiteral("Сравнение остатков"));
    connect(ButCompare, &QPushButton::clicked, this, [this] { ButCompareClick(); });
    connect(ButPrint, &QPushButton::clicked, this, [this] { ButPrintClick(); });
  }
  // "Загрузка продаж"
  {
    auto* p = new QWidget(PageControl);
    auto* l = new QHBoxLayout(p);
    auto* left = new QVBoxLayout;
    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("начиная с"), p));
    // RunSale takes the first date in and leaves the last one out, so yesterday and today as
    // defaults invoice yesterday's sales alone. Today's need the second date moved to tomorrow.
    DatSaleB = dateEdit(p, d0.addDays(-1));
    dates->addWidget(DatSaleB);
    dates->addWidget(new QLabel(QStringLiteral("до"), p));
    DatSaleE = dateEdit(p, d0);
    dates->addWidget(DatSaleE);
    left->addLayout(dates);
    ButLoadSale = button(p, QStringLiteral("Загрузить продажи с сервера"), left);
    ButRunSale = button(p, QStringLiteral("Обработать новые продажи"), left);
    ButLoadAvans = button(p, QStringLiteral("Загрузить предоплаты с сервера"), left);
    auto* block = new QGroupBox(QStringLiteral("Дата блокировки"), p);
    auto* bl = new QHBoxLayout(block);
    DatBlock = dateEdit(block, QDate(2000, 1, 1));  // the program's empty date
    bl->addWidget(DatBlock);
    ButSaveDatB = button(block, QStringLiteral("Сохранить"), bl);
    left->addWidget(block);
    left->addStretch(1);
    l->addLayout(left);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Торговые точки"), p));
    LBoxShops = new QListWidget(p);
    LBoxShops->setObjectName(QStringLiteral("LBoxShops"));
    right->addWidget(LBoxShops);
    l->addLayout(right, 1);
    PageControl->addTab(p, QStringLiteral("Загрузка продаж"));
    connect(ButLoadSale, &QPushButton::clicked, this, [this] { ButLoadSaleClick(); });
    connect(ButRunSale, &QPushButton::clicked, this, [this] { ButRunSaleClick(); });
    // The wait indicator is put up here because LoadAvansOfServer does not do it itself.
    connect(ButLoadAvans, &QPushButton::clicked, this, [this] {
      PleaseWait wait;
      LoadAvansOfServer();
    });
    connect(ButSaveDatB, &QPushButton::clicked, this, [this] { ButSaveDatBClick(); });
  }
  // "Входящие документы"
  {
    auto* p = new QWidget(PageControl);
    auto* l = new QVBoxLayout(p);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Даты с"), p));
    DatInB = dateEdit(p, d0.addDays(-10));
    top->addWidget(DatInB);
    top->addWidget(new QLabel(QStringLiteral("по"), p));
    DatInE = dateEdit(p, d0.addDays(1));
    top->addWidget(DatInE);
    top->addStretch(1);
    ButWorkDocIn = button(p, QStringLiteral("Обработать документ"), top);
    ButWorkDocIn->setEnabled(false);  // until the first refresh
    ButRefreshDocIn = button(p, QStringLiteral("Обновить"), top);
    l->addLayout(top);
    StGDocIn = grid(p,
                    {QStringLiteral("№"), QStringLiteral("Номер"), QStringLiteral("Дата"), QStringLiteral("Кол-во"),
                     QStringLiteral("Сумма"), QStringLiteral("Статус"), QStringLiteral("Отдел (склад)"),
                     QStringLiteral("Примечание")},
                    "StGDocIn");
    StGDocInItems = grid(p,
                         {QStringLiteral("№"), QStringLiteral("Наименование товара"), QStringLiteral("Кол-во"),
                          QStringLiteral("Цена витрины"), QStringLiteral("Цена со скидкой")},
                         "StGDocInItems");
    l->addWidget(StGDocIn);
    l->addWidget(StGDocInItems);
    PageControl->addTab(p, QStringLiteral("Входящие документы"));
    connect(ButRefreshDocIn, &QPushButton::clicked, this, [this] { RefreshDocIn(); });
    connect(ButWorkDocIn, &QPushButton::clicked, this, [this] { WorkDocIn(); });
    connect(StGDocIn, &QTableWidget::currentCellChanged, this, [this](int r) { ShowDocInItems(r); });
  }
  // "Отправка остатков"
  {
    auto* p = new QWidget(PageControl);
    auto* l = new QVBoxLayout(p);
    ButSendOst = button(p, QStringLiteral("Отправить остатки на сервер"), l);
    ButSendAvans = button(p, QStringLiteral("Отправить предоплаты на сервер"), l);
    l->addStretch(1);
    PageControl->addTab(p, QStringLiteral("Отправка остатков"));
    connect(ButSendOst, &QPushButton::clicked, this, [this] {
      // SendOstToSrever passes this member on, so it is cleared first and a send started by the
      // button goes out as not automatic.
      flagAuto_ = false;
      SendOstToSrever();
    });
    connect(ButSendAvans, &QPushButton::clicked, this, [this] { SendAvansToSrever(); });
  }
  // "Сообщения"
  {
    auto* p = new QWidget(PageControl);
    auto* l = new QVBoxLayout(p);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Торговая точка"), p));
    ComBoxShopMes = new QComboBox(p);
    top->addWidget(ComBoxShopMes, 1);
    ButRefreshMes = button(p, QStringLiteral("Обновить"), top);
    l->addLayout(top);
    MemoMes = new QPlainTextEdit(p);
    MemoMes->setObjectName(QStringLiteral("MemoMes"));
    MemoMes->setReadOnly(true);
    l->addWidget(MemoMes, 3);
    PanelSendMes = new QWidget(p);
    auto* pl = new QHBoxLayout(PanelSendMes);
    MemoEditMes = new QPlainTextEdit(PanelSendMes);
    pl->addWidget(MemoEditMes, 1);
    ButSendMes = button(PanelSendMes, QStringLiteral("Отправить сообщение на сервер"), pl);
    l->addWidget(PanelSendMes, 1);
    // Writing messages is for shops; the central office sees the page without the input panel.
    PanelSendMes->setVisible(shop);
    PageControl->addTab(p, QStringLiteral("Сообщения"));
    connect(ButRefreshMes, &QPushButton::clicked, this, [this] { RefreshMes(); });
    connect(ButSendMes, &QPushButton::clicked, this, [this] { ButSendMesClick(); });
  }
  // "Скидки/акции"
  {
    auto* p = new QWidget(PageControl);
    auto* l = new QVBoxLayout(p);
    auto* top = new QHBoxLayout;
    ButRefreshSA = button(p, QStringLiteral("Обновить список"), top);
    ButEditSA = button(p, QStringLiteral("Изменить"), top);
    ButStopSA = button(p, QStringLiteral("Остановить акцию"), top);
    ButAddSA = button(p, QStringLiteral("Добавить"), top);
    ButStartSA = button(p, QStringLiteral("Запустить акцию"), top);
    top->addStretch(1);
    l->addLayout(top);
    StGSA = grid(p,
                 {QStringLiteral("№"), QStringLiteral("ID"), QStringLiteral("Первый день"),
                  QStringLiteral("Последний день"), QStringLiteral("Шаблон"), QStringLiteral("% скидки"),
                  QStringLiteral("Статус запуска"), QStringLiteral("Статус остановки"), QStringLiteral("Пользователь")},
                 "StGSA");
    l->addWidget(StGSA);
    // A shop may look at the promotions and refresh them but not change them.
    for (QPushButton* b : {ButEditSA, ButStopSA, ButAddSA, ButStartSA}) b->setEnabled(root_);
    PageControl->addTab(p, QStringLiteral("Скидки/акции"));
    connect(ButRefreshSA, &QPushButton::clicked, this, [this] { RefreshSA(); });
    connect(ButEditSA, &QPushButton::clicked, this, [this] { ButEditSAClick(); });
    connect(ButStopSA, &QPushButton::clicked, this, [this] { ButStopSAClick(); });
    connect(ButAddSA, &QPushButton::clicked, this, [this] { ButAddSAClick(); });
    connect(ButStartSA, &QPushButton::clicked, this, [this] { ButStartSAClick(); });
    // A double click does not pass through the disabled button, and ButEditSAClick does not ask
    // for the role, so the test is repeated here.
    connect(StGSA, &QTableWidget::cellDoubleClicked, this, [this] {
      if (root_) ButEditSAClick();
    });
  }
  // "Архив продаж"
  {
    auto* p = new QWidget(PageControl);
    auto* l = new QVBoxLayout(p);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Даты с"), p));
    DatArhB = dateEdit(p, QDate(d0.year(), d0.month(), 1));
    top->addWidget(DatArhB);
    top->addWidget(new QLabel(QStringLiteral("по"), p));
    DatArhE = dateEdit(p, d0.addDays(1));
    top->addWidget(DatArhE);
    top->addWidget(new QLabel(QStringLiteral("Наименование"), p));
    EdFind = new QLineEdit(p);
    top->addWidget(EdFind, 1);
    ButFind = button(p, QStringLiteral("Поиск"), top);
    l->addLayout(top);
    StGFind = grid(p,
                   {QString(), QStringLiteral("Номер док-та"), QStringLiteral("Дата"), QStringLiteral("Наименование"),
                    QStringLiteral("Кол-во"), QStringLiteral("Цена продажи"), QStringLiteral("Цена витрины"),
                    QStringLiteral("% скидки"), QStringLiteral("Номер карты"), QStringLiteral("Магазин")},
                   "StGFind");
    l->addWidget(StGFind);
    PageControl->addTab(p, QStringLiteral("Архив продаж"));
    connect(ButFind, &QPushButton::clicked, this, [this] { ButFindClick(); });
  }

  // The shop lists of the log (database only), "(все)" first.
  QStringList shops = sql ? webStorage().LogShops() : QStringList();
  // Trimming comes before the removal of empty and repeated codes: "A1" and "A1 " are different
  // texts until then and would both stay in the list.
  for (QString& s : shops) s = s.trimmed();
  shops.removeAll(QString());
  shops.removeDuplicates();
  shops.sort();
  // Both the text and the place of the first entry carry meaning: the protocol page passes "(все)"
  // on to THubSale, which takes it as all shops, while RefreshMes goes by index 0. The boxes are
  // filled here once and not by the later refreshes.
  for (QComboBox* c : {ComBoxShopProt, ComBoxShopMes}) {
    c->addItem(QStringLiteral("(все)"));
    c->addItems(shops);
    c->setCurrentIndex(0);
  }
  if (root_) {
    // The data value -1 asks for all accounts, and the other entries carry their account number.
    // RefreshDocOut reads the data, not the text.
    ComBoxShVnk->addItem(QStringLiteral("(все)"), -1);
    for (int32_t h = 0; h <= globals().KSMax; ++h) {
      const Pk card = AttrKS(h);
      const QString name = card.name().trimmed(), code = card.okkod01().trimmed();
      // An account is offered if its card has both a name and a shop code. The loop includes KSMax
      // itself.
      if (name.isEmpty() || code.isEmpty()) continue;
      const QString text = name + QStringLiteral(" / ") + QString::number(h) + QStringLiteral(" / ") + code;
      ComBoxShVnk->addItem(text, h);
      // This box gets no "(все)" entry, since a comparison is made for one account; with no
      // suitable account it stays empty and ButCompareClick does nothing.
      ComBoxShOst->addItem(text, h);
    }
    ComBoxShVnk->setCurrentIndex(0);
    if (ComBoxShOst->count() > 0) ComBoxShOst->setCurrentIndex(0);
    // Codes shared by several accounts are missing here, though the boxes above show them. If
    // accounts 12 and 40 both carry "A7", both can be chosen for transfers or comparison, but "A7"
    // can't be ticked for invoicing, as it does not lead to one account.
    for (const QString& code : ShopCodesOfOneAccount()) {
      auto* it = new QListWidgetItem(code, LBoxShops);
      it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
      // Qt draws the box of an item once it has a check state. Starting unticked means no shop is
      // handed to RunSale until the user picks one.
      it->setCheckState(Qt::Unchecked);
    }
    const TDateTime block = webStorage().BlockDat();
    // Without a stored date the field keeps 1 January 2000 from its creation.
    if (block > 0) DatBlock->setDate(toQDate(block));
  }
  // The pages of the role.
  const auto show = [this](const QString& caption, bool on) {
    // The tab is found by its caption, which must match the addTab text letter for letter. With a
    // different text Page returns null, indexOf gives -1 and the tab silently stays as it was.
    // Hiding keeps the page and its index, so lookups work for hidden tabs too.
    PageControl->setTabVisible(PageControl->indexOf(Page(caption)), on);
  };
  // Messages, promotions and the sales archive are not in this list and so remain visible to both
  // roles.
  show(QStringLiteral("Перемещения и переоценки"), root_);
  show(QStringLiteral("Протокол отмены и исправления накладных"), root_);
  show(QStringLiteral("Сравнение остатков"), root_);
  show(QStringLiteral("Загрузка продаж"), root_);
  show(QStringLiteral("Входящие документы"), shop);
  show(QStringLiteral("Отправка остатков"), shop);
  // Each role starts on a page that the calls above left visible for it.
  PageControl->setCurrentWidget(Page(root_ ? QStringLiteral("Перемещения и переоценки")
                                           : QStringLiteral("Входящие документы")));
  resize(1180, 720);
  applyRussianDates(this);
  FormCreate();
  // Fills DocsOut before the window appears, because showEvent looks for the wanted document
  // there. The default dates apply, so a document outside them will not be selected.
  if (SelNumVnk > 0 && root_) RefreshDocOut();
}

TFormWorkHubServer::~TFormWorkHubServer() = default;

// Gives the first page with exactly this caption, hidden ones included, or null when there is
// none.
QWidget* TFormWorkHubServer::Page(const QString& caption) const {
  for (int i = 0; i < PageControl->count(); ++i)
    if (PageControl->tabText(i) == caption) return PageControl->widget(i);
  return nullptr;
}

QStringList TFormWorkHubServer::VisiblePages() const {
  QStringList out;
  for (int i = 0; i < PageControl->count(); ++i)
    if (PageControl->isTabVisible(i)) out << PageControl->tabText(i);
  return out;
}

void TFormWorkHubServer::showEvent(QShowEvent* e) {
  TFormFundament::showEvent(e);
  // Qt sends a show event each time the window is shown again; the flag limits the preselection to
  // the first one, so a row chosen later by the user is not lost.
  if (selectedOnShow_ || SelNumVnk <= 0) return;
  selectedOnShow_ = true;
  // Index i is also the grid row, as FillDocOut writes one row per document in list order. Without
  // a match the current row stays.
  for (size_t i = 0; i < DocsOut.size(); ++i)
    if (DocsOut[i].Rec.n() == SelNumVnk) StGVnk->setCurrentCell(int(i), 0);
}

void TFormWorkHubServer::Protocol(const QString& line) { MemoInfo->appendPlainText(line); }

// A store or file error of a command ends it and goes to the protocol.
void TFormWorkHubServer::Guarded(const std::function<void()>& command) {
  // The caller goes on after a failed command: when the exception comes before an assignment
  // inside it, the member list keeps its former content and the code that follows redraws that.
  // Only exceptions derived from std::exception are caught.
  try {
    command();
  } catch (const std::exception& e) {
    Protocol(QString::fromUtf8(e.what()));
  }
}

TDateTime TFormWorkHubServer::DateOf(const QDateEdit* e) { return fromQDate(e->date()); }

// ---- Transfers ----

void TFormWorkHubServer::FillDocOut() {
  // One row for each document, in the order of DocsOut; sending, opening and preselecting a
  // document rely on this when they turn a row number into a document.
  std::vector<QStringList> rows;
  for (const TRecDocVnk& d : DocsOut)
    rows.push_back({QString::number(d.Rec.n()), dmy(d.Rec),
                    QString::number(d.Rec.hi()) + QStringLiteral(" / ") + d.IName.trimmed() + QStringLiteral(" / ") +
                        d.ICode,
                    QString::number(d.Rec.hp()) + QStringLiteral(" / ") + d.PName.trimmed() + QStringLiteral(" / ") +
                        d.PCode,
                    whole(d.ItKol), whole(d.Sum), DocOutKindText(d.DocType), d.StatusInfo()});
  fillGrid(StGVnk, rows);
}

void TFormWorkHubServer::RefreshDocOut() {
  PleaseWait wait;
  // In an empty box currentData() is invalid and toInt() would give 0, which the constructor's
  // loop treats as an account number like the others. Hence the explicit -1, all accounts.
  const int32_t account = ComBoxShVnk->currentData().isValid() ? ComBoxShVnk->currentData().toInt() : -1;
  Guarded([&] { DocsOut = docOut_->RefreshDocOut(DateOf(DatVnkB), DateOf(DatVnkE), account); });
  FillDocOut();
}

void TFormWorkHubServer::ButSendDocClick() {
  PleaseWait wait;
  const int r = StGVnk->currentRow();
  // The row may be -1 when nothing is selected, so it is tested before it is used as an index.
  if (DocsOut.empty() || r < 0 || r >= int(DocsOut.size())) return;
  Guarded([&] { docOut_->SendSelDocOut(DocsOut[size_t(r)]); });
  // Runs after a failed send too, since Guarded returns normally. It replaces DocsOut, so it must
  // come after the call that works on a reference into that list.
  RefreshDocOut();
}

void TFormWorkHubServer::StGVnkDblClick() {
  const int r = StGVnk->currentRow();
  if (r < 0 || r >= int(DocsOut.size())) return;
  // The setting FlagUseFastOpt chooses between two window classes; both are then driven by the
  // same "Find" call. The registry may answer null, and then the double click has no effect.
  QObject* w = shell::windowRegistry().create(
      {globals().FlagUseFastOpt ? QStringLiteral("TFormVNkl07") : QStringLiteral("TFormVNkl"), 14, QString(), this, {}});
  if (!w) return;
  // The document is looked up before the window is shown, by the number taken from the selected
  // row.
  shell::InvokeWindow(w, "Find", {3, DocsOut[size_t(r)].Rec.n()});
  shell::ShowWindowModal(w);
}

// ---- The protocol of the shops' sales ----

void TFormWorkHubServer::RefreshProt() {
  PleaseWait wait;
  Guarded([&] { Prot = sale_->RefreshProt(DateOf(DatProtB), DateOf(DatProtE), ComBoxShopProt->currentText()); });
  std::vector<QStringList> rows;
  for (const TNklLogElem& e : Prot)
    rows.push_back({dayText(e.Rec.Dat()), QString::number(e.Rec.DocNom()), e.Rec.CodeTT().trimmed(), e.GetStatus()});
  fillGrid(StGProt, rows);
  // Called directly because fillGrid may leave the same cell current, and then no signal comes and
  // the lower list would still show the previous sale's lines. With an empty list the row is -1
  // and the lines are cleared.
  ShowProtItems(StGProt->currentRow());
}

void TFormWorkHubServer::ShowProtItems(int row) {
  // Emptied before the row is checked, so an invalid row leaves no lines of another sale on the
  // screen.
  StGProtItems->setRowCount(0);
  if (row < 0 || row >= int(Prot.size())) return;
  const std::vector<TNklLog> items = sale_->ShowProtItems(Prot[size_t(row)], DateOf(DatProtB), DateOf(DatProtE));
  std::vector<QStringList> rows;
  for (const TNklLog& l : items)
    rows.push_back({ProgramDateTimeText(l.DatWork()), dayText(l.Dat()),
                    l.NameT().trimmed(), FmtNumPoint(1, 0, l.Count()), whole(l.UCen()), whole(l.RCen()),
                    l.CardNom() != 0 ? QString::number(l.CardNom()) : QString()});
  fillGrid(StGProtItems, rows);
  // Follows the fill because painting needs the new items; row i of the grid is items[i]. Lines
  // with a negative count stand out.
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].Count() < 0) paintRow(StGProtItems, int(i), kColorNegative);
}

// ---- Stock comparison ----

void TFormWorkHubServer::ButCompareClick() {
  PleaseWait wait;
  // An empty box has index -1; the last result then stays on the screen.
  if (ComBoxShOst->currentIndex() < 0) return;
  const int32_t account = ComBoxShOst->currentData().toInt();
  Compared = ost_->CompareOst(account, CBoxOnlyDiff->isChecked(), CBoxAutoOst->isChecked(), PrintFN);
  std::vector<QStringList> rows;
  // The figures of a missing side are left blank, so goods absent from one side can be told from
  // goods held there with a count of zero.
  for (const TRecTL& r : Compared.rows)
    rows.push_back({r.Name1, r.HasServer ? FmtNumDash(1, 2, r.Cen1) : QString(), r.HasServer ? num2(r.Kol1) : QString(),
                    r.Name2, r.HasLocal ? FmtNumDash(1, 2, r.Cen2) : QString(), r.HasLocal ? num2(r.Kol2) : QString()});
  // No running number here: the six headings match the six texts of a row, and an extra column
  // would shift both halves.
  fillGrid(StGOst, rows, false);
  for (size_t i = 0; i < Compared.rows.size(); ++i) {
    const TRecTL& r = Compared.rows[i];
    // The missing side is tested first, as comparing figures makes sense only where both exist.
    // Price 120 with a count of 5 against 120 with 4 takes the colour of a difference; equal rows
    // stay unpainted. The comparison is exact, without a tolerance.
    if (!r.HasServer || !r.HasLocal)
      paintRow(StGOst, int(i), kColorOneSide);
    else if (r.Cen1 != r.Cen2 || r.Kol1 != r.Kol2)
      paintRow(StGOst, int(i), kColorDiffer);
  }
  MemoOst->setPlainText(Compared.report);
  LabSumServer->setText(FmtNumNZero(1, 2, QStringLiteral("- "), Compared.serverTotal) + QStringLiteral(" (на сервере)"));
  LabSumLocal->setText(FmtNumNZero(1, 2, QStringLiteral("- "), Compared.localTotal) +
                       QStringLiteral(" (на учетном счете)"));
}

void TFormWorkHubServer::ButPrintClick() {
  // Prints the file named PrintFN, not the content of the grid. Unlike the commands run through
  // Guarded, an error is told in a message box.
  try {
    print::TextPrint().PrintFile(PrintFN, true);
  } catch (const std::exception& e) {
    MesInfo(QString::fromUtf8(e.what()));
  }
}

// ---- Sales into invoices ----

void TFormWorkHubServer::ButLoadSaleClick() {
  PleaseWait wait;
  // The result is not used here; a failed request has already written its lines into the protocol
  // through the shared post.
  sale_->LoadSaleOfServer();
}

void TFormWorkHubServer::ButRunSaleClick() {
  QStringList ticked;
  for (int i = 0; i < LBoxShops->count(); ++i)
    if (LBoxShops->item(i)->checkState() == Qt::Checked) ticked << LBoxShops->item(i)->text();
  // The block date comes from the field as it stands, so a date changed but not yet saved already
  // applies to this run. RunSale reports a refusal in its own box, so its answer is not looked at.
  Guarded([&] { sale_->RunSale(DateOf(DatSaleB), DateOf(DatSaleE), DateOf(DatBlock), ticked); });
}

// Stores the date, which the constructor puts back into the field when the window is next opened.
void TFormWorkHubServer::ButSaveDatBClick() { sale_->SaveBlockDat(DateOf(DatBlock)); }

// ---- Received documents ----

void TFormWorkHubServer::FillDocIn() {
  // Quantity and sum are multiplied by IsType4() for display alone; the records in DocsIn keep
  // their own figures.
  std::vector<QStringList> rows;
  for (const TRecDocHub& d : DocsIn)
    rows.push_back({QString::number(d.DocN), dayText(d.DocDat), whole(d.ItKol * d.IsType4()),
                    whole(d.Sum * d.IsType4()), d.StatusInfo(), d.DopInfo(), d.Prim});
  fillGrid(StGDocIn, rows);
}

void TFormWorkHubServer::RefreshDocIn() {
  PleaseWait wait;
  // DocsIn and ListItemsDocIn are filled by the same call and belong together: the lines of a
  // document are picked out of the common item list by DocInItems.
  Guarded([&] { docIn_->RefreshDocIn(DateOf(DatInB), DateOf(DatInE), DocsIn, ListItemsDocIn); });
  FillDocIn();
  // As with the sales protocol, the signal does not come when the current cell is unchanged, so
  // the lines are refreshed explicitly.
  ShowDocInItems(StGDocIn->currentRow());
  // Processing is opened again after a refresh, also one that ended in an error.
  ButWorkDocIn->setEnabled(true);
}

void TFormWorkHubServer::ShowDocInItems(int row) {
  StGDocInItems->setRowCount(0);
  if (row < 0 || row >= int(DocsIn.size())) return;
  std::vector<QStringList> rows;
  for (const TRecDocItemsHub& t : THubDocIn::DocInItems(DocsIn[size_t(row)], ListItemsDocIn))
    rows.push_back({t.name, whole(t.kol), whole(t.czg), whole(t.sale_cen)});
  fillGrid(StGDocInItems, rows);
}

void TFormWorkHubServer::WorkDocIn() {
  const int r = StGDocIn->currentRow();
  if (DocsIn.empty() || r < 0 || r >= int(DocsIn.size())) return;
  // Switched off before the check below, so a document refused as already processed also needs a
  // refresh before the next attempt.
  ButWorkDocIn->setEnabled(false);  // once per refresh
  const TRecDocHub& d = DocsIn[size_t(r)];
  if (THubDocIn::DocInProcessed(d)) {
    ShowMessage({QStringLiteral("Сообщение !"), QStringLiteral("Документ уже обработан. Повторная операция запрещена."),
                 MsgIcon::Information, MsgButtons::Ok, MsgResult::Ok});
    return;
  }
  TStGCollect lines;
  // Each line is copied and the copy handed over to the collection, which leaves ListItemsDocIn as
  // it was for the grid. The collection is local and ends with this method, after OpenPrhFromHub
  // has returned.
  for (const TRecDocItemsHub& t : THubDocIn::DocInItems(d, ListItemsDocIn))
    lines.Insert(std::make_unique<TRecDocItemsHub>(t));
  Guarded([&] { OpenPrhFromHub(this, d.DocN, d.DocDat, lines); });
}

// ---- Stock and prepayments ----

void TFormWorkHubServer::SendOstToSrever() {
  Guarded([&] { ost_->SendOstToSrever(flagAuto_); });
}

void TFormWorkHubServer::SendAvansToSrever() {
  Guarded([&] { ost_->SendAvansToSrever(); });
}

void TFormWorkHubServer::LoadAvansOfServer() {
  Guarded([&] { ost_->LoadAvansOfServer(); });
}

// ---- Messages ----

void TFormWorkHubServer::ButSendMesClick() {
  // The text is cleared only when SendMes reports success, so after a failure the user can send it
  // again without retyping. An empty field still gives a list of one empty line.
  if (mes_->SendMes(MemoEditMes->toPlainText().split(QLatin1Char('\n')))) MemoEditMes->clear();
  RefreshMes();
}

void TFormWorkHubServer::RefreshMes() {
  MemoMes->clear();
  QString shop;
  // The central office may pick a shop, and index 0 or an empty box gives a null text. A shop is
  // tied to its own code, whatever its box shows.
  if (root_)
    shop = ComBoxShopMes->currentIndex() > 0 ? ComBoxShopMes->currentText() : QString();
  else
    shop = globals().DiscountShopCode;
  const QString text = mes_->RefreshMes(shop);
  if (!text.isNull()) MemoMes->setPlainText(text);
}

// ---- Promotions ----

void TFormWorkHubServer::FillSA() {
  std::vector<QStringList> rows;
  for (const TRecSA& sa : ListSA) rows.push_back(SAColumns(sa, root_));
  fillGrid(StGSA, rows);
  // Taken anew at each fill and once for the whole list, so the rows are judged by the same day
  // even if the window has been open since yesterday.
  const TDateTime day = fromQDate(today());
  for (size_t i = 0; i < ListSA.size(); ++i)
    if (SAActive(ListSA[i], day))
      paintRow(StGSA, int(i), ListSA[i].FlagNotSale == 1 ? kColorNoSale : kColorOneSide);
}

void TFormWorkHubServer::RefreshSA() {
  mes_->RefreshSA(ListSA);
  FillSA();
}

// The record is a copy and the editor changes a copy of its own, so cancelling leaves ListSA
// untouched. After saving, the list is read again instead of being patched here.
void TFormWorkHubServer::EditSA(TRecSA sa) {
  TFormEditSA ed(this, sa);
  if (ed.exec() != QDialog::Accepted) return;
  // The current operator's code is set after acceptance, so it replaces the one the record came
  // with.
  ed.Rec.OperCode = globals().CurOperCode;
  mes_->SaveSA(ed.Rec);
  RefreshSA();
}

void TFormWorkHubServer::ButAddSAClick() { EditSA(TRecSA::CreateNew()); }

void TFormWorkHubServer::ButEditSAClick() {
  const int r = StGSA->currentRow();
  if (ListSA.empty() || r < 0 || r >= int(ListSA.size())) return;
  // Once started, a promotion can't be edited. FlagStart stays set when it is stopped, so stopped
  // ones are closed to editing as well.
  if (ListSA[size_t(r)].FlagStart != 0) {
    MesInfo(QStringLiteral("Изменение запущенной акции запрещено."));
    return;
  }
  EditSA(ListSA[size_t(r)]);
}

void TFormWorkHubServer::ButStartSAClick() {
  const int r = StGSA->currentRow();
  if (r < 0 || r >= int(ListSA.size()) || ListSA[size_t(r)].FlagStart != 0) return;
  if (!MesQuestionWarn(QStringLiteral("Запустить акцию ?"))) return;
  // The flag is set in a copy; the list shows the new state only through the refresh that follows,
  // not when the save is merely attempted.
  TRecSA sa = ListSA[size_t(r)];
  sa.FlagStart = 1;
  mes_->SaveSA(sa);
  RefreshSA();
}

void TFormWorkHubServer::ButStopSAClick() {
  const int r = StGSA->currentRow();
  // The flags move one way, started and then stopped: a promotion not yet started or already
  // stopped is left alone without a message.
  if (r < 0 || r >= int(ListSA.size()) || ListSA[size_t(r)].FlagStart != 1 || ListSA[size_t(r)].FlagStop != 0) return;
  if (!MesQuestionWarn(QStringLiteral("Остановить акцию ?"))) return;
  TRecSA sa = ListSA[size_t(r)];
  sa.FlagStop = 1;
  mes_->SaveSA(sa);
  RefreshSA();
}

// ---- The sales archive ----

void TFormWorkHubServer::ButFindClick() {
  // Found is handed over to be filled. THubSale limits it to 101 rows and notes in the protocol
  // that there were more.
  sale_->FindSale(DateOf(DatArhB), DateOf(DatArhE), EdFind->text(), Found);
  std::vector<QStringList> rows;
  // The first text is empty for the column without a heading, so no running number is added. The
  // showcase price appears only where it differs from the sale price: 1500 against 1350 shows
  // both, 1500 against 1500 leaves it blank. A zero discount or card number is blank too.
  for (const TFindSaleRow& f : Found)
    rows.push_back({QString(), QString::number(f.docNom), dayText(f.dat), f.nameT, num2(f.count), num2(f.rCen),
                    f.uCen != f.rCen ? num2(f.uCen) : QString(),
                    f.cardProc != 0 ? QString::number(f.cardProc) : QString(),
                    f.cardNom != 0 ? QString::number(f.cardNom) : QString(), f.codeTT});
  fillGrid(StGFind, rows, false);
}

// ---- The promotion editor ----

TFormEditSA::TFormEditSA(QWidget* parent, const TRecSA& sa) : TFormFundament(parent), Rec(sa) {
  setObjectName(QStringLiteral("FormEditSA"));
  // EditSA also keeps the dialog on its stack, so deletion by Qt on closing would destroy it a
  // second time.
  setAttribute(Qt::WA_DeleteOnClose, false);  // the caller reads the record after it closes
  setWindowTitle(QStringLiteral("Скидка/акция"));
  const QDate d0 = today();
  auto* l = new QVBoxLayout(this);
  auto row = [&](const QString& label, QWidget* w) {
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(label, this));
    h->addWidget(w, 1);
    l->addLayout(h);
  };
  // A zero date is shown as today, and saving writes today into the record even if the field was
  // not touched.
  DatBegin = dateEdit(this, Rec.DatBegin == 0 ? d0 : toQDate(Rec.DatBegin));
  DatEnd = dateEdit(this, Rec.DatEnd == 0 ? d0 : toQDate(Rec.DatEnd));
  EdName = new QLineEdit(Rec.Name.trimmed(), this);
  EdName->setMaxLength(255);
  EdProc = new QLineEdit(SAProcText(Rec.Proc), this);
  CBoxNotSale = new QCheckBox(QStringLiteral("Запрет скидки"), this);
  CBoxNotSale->setChecked(Rec.FlagNotSale == 1);
  // With discounts forbidden the percentage can't be typed, though the stored value is still
  // displayed.
  EdProc->setEnabled(!CBoxNotSale->isChecked());
  row(QStringLiteral("Первый день акции"), DatBegin);
  row(QStringLiteral("Последний день акции"), DatEnd);
  row(QStringLiteral("Наименование"), EdName);
  row(QStringLiteral("Процент скидки"), EdProc);
  l->addWidget(CBoxNotSale);
  auto* b = new QHBoxLayout;
  ButSave = button(this, QStringLiteral("Сохранить"), b);
  ButCancel = button(this, QStringLiteral("Не сохранять"), b);
  l->addLayout(b);
  // Connected after the box got its initial state: otherwise opening a record that forbids
  // discounts would at once reset its percentage to 0. Later, a toggle in either direction resets
  // it.
  connect(CBoxNotSale, &QCheckBox::toggled, this, [this](bool on) {
    EdProc->setText(QStringLiteral("0"));
    EdProc->setEnabled(!on);
  });
  connect(ButSave, &QPushButton::clicked, this, [this] { ButSaveClick(); });
  connect(ButCancel, &QPushButton::clicked, this, [this] { reject(); });
  applyRussianDates(this);
  FormCreate();
}

void TFormEditSA::ButSaveClick() {
  // The fields reach Rec only here, so closing with the other button leaves the record as it was
  // given.
  Rec.DatBegin = fromQDate(DatBegin->date());
  Rec.DatEnd = fromQDate(DatEnd->date());
  Rec.Name = EdName->text().trimmed().left(255);
  QString t = EdProc->text();
  t.remove(QLatin1Char(' '));
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double p = t.toDouble(&ok);
  if (ok) Rec.Proc = p;  // an unreadable text keeps the previous value
  Rec.FlagNotSale = CBoxNotSale->isChecked() ? 1 : 0;
  accept();
}

}  // namespace lmw::web
