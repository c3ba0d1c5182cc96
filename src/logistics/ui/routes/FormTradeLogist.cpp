/*
 * Exports documents for a date range to the exchange folder and shows and prints the route files
 * found there. RefreshFiles fills Files, a double click makes ReadFile fill Routes, and a switch
 * to the print tab makes BuildSheet compose the selected route's text. BuildSheet shows that text
 * and writes it to a temporary file, which ButPrintClick prints. Grid rows serve as indexes into
 * Files and Routes, so the grids must keep the order of these vectors.
 */
#include "logistics/ui/routes/FormTradeLogist.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "logistics/LogisticsStorage.h"
#include "common/office/PrintForms.h"
#include "model/clients/KlientLookup.h"
#include "print/text/TextPrint.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "store/NamedLists.h"

namespace lmw {

TFormTradeLogist::TFormTradeLogist(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormTradeLogist"));
  setWindowTitle(QStringLiteral("Обмен данными с TradeLogist"));
  resize(760, 520);
  const ini::IniFile ini(fs::joinPath(globals().DirCommon, QStringLiteral("Global.ini")));
  // Read once, when the window is built, and then used by both the export and the route tab. The
  // path given here applies when the key is missing.
  ExDir = ini.readString(QStringLiteral("TradeLogist"), QStringLiteral("ExDir"), QStringLiteral("F:\\TradeLogist\\data"));
  SelSh = globals().DefShSkl;
  auto* vl = new QVBoxLayout(this);
  auto* pages = new QTabWidget(this);
  vl->addWidget(pages);

  auto* exp = new QWidget(pages);
  auto* el = new QVBoxLayout(exp);
  auto* doct = new QHBoxLayout;
  ComBoxDocT = new QComboBox(exp);
  ComBoxDocT->addItem(QStringLiteral("(все)"), -1);
  const auto& provs = namedLists().ProvNames;
  for (int c = 1; c <= 200; ++c)
    if (provs[size_t(c - 1)].Nom() > 0) ComBoxDocT->addItem(provs[size_t(c - 1)].Name().trimmed(), c);
  doct->addWidget(new QLabel(QStringLiteral("Только выбранный тип док-тов"), exp));
  doct->addWidget(ComBoxDocT, 1);
  el->addLayout(doct);
  CBoxBeginOnly = new QCheckBox(QStringLiteral("Использовать только начальную дату"), exp);
  // Set before toggled is connected, so the handler does not run here; that is why DTPEnd is
  // disabled by hand below.
  CBoxBeginOnly->setChecked(true);
  el->addWidget(CBoxBeginOnly);
  auto* dates = new QHBoxLayout;
  DTPBegin = new QDateEdit(exp);
  DTPEnd = new QDateEdit(exp);
  const QDate today = sys::clock().now().date();
  // The export starts with tomorrow and the day after it, the same one-day distance that the
  // handlers below keep. The route tab starts with today.
  DTPBegin->setDate(today.addDays(1));
  DTPEnd->setDate(today.addDays(2));
  DTPEnd->setEnabled(false);
  for (QDateEdit* d : {DTPBegin, DTPEnd}) d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  dates->addWidget(new QLabel(QStringLiteral("Даты с"), exp));
  dates->addWidget(DTPBegin);
  dates->addWidget(new QLabel(QStringLiteral("по"), exp));
  dates->addWidget(DTPEnd);
  dates->addStretch();
  el->addLayout(dates);
  el->addWidget(new QLabel(QStringLiteral("Учетный счет: ") + NameKl(SelSh, false), exp));
  BRefresh = new QPushButton(QStringLiteral("Выполнить экспорт"), exp);
  el->addWidget(BRefresh);
  el->addStretch();
  pages->addTab(exp, QStringLiteral("Экспорт данных"));

  auto* rep = new QWidget(pages);
  auto* rl = new QVBoxLayout(rep);
  auto* bar = new QHBoxLayout;
  DTPRepBegin = new QDateEdit(rep);
  DTPRepBegin->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  DTPRepBegin->setDate(today);
  ButRef = new QPushButton(QStringLiteral("Обновить"), rep);
  ButPrint = new QPushButton(QStringLiteral("Печать"), rep);
  ButPrint->setEnabled(false);
  bar->addWidget(new QLabel(QStringLiteral("Дата"), rep));
  bar->addWidget(DTPRepBegin);
  bar->addWidget(ButRef);
  bar->addWidget(ButPrint);
  ButPrintOptions = new QPushButton(QStringLiteral("Параметры печати"), rep);
  bar->addWidget(ButPrintOptions);
  bar->addStretch();
  rl->addLayout(bar);
  auto* split = new QHBoxLayout;
  StGRepFiles = new QTableWidget(0, 3, rep);
  StGRepFiles->setHorizontalHeaderLabels({QString(), QStringLiteral("Дата"), QStringLiteral("Файл")});
  const int fw[] = {20, 110, 150};
  for (int c = 0; c < 3; ++c) StGRepFiles->setColumnWidth(c, fw[c]);
  StGRepFiles->verticalHeader()->hide();
  StGRepFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
  split->addWidget(StGRepFiles, 1);
  PageCItems = new QTabWidget(rep);
  StGRepList = new QTableWidget(0, 4, PageCItems);
  StGRepList->setHorizontalHeaderLabels({QString(), QStringLiteral("Маршрут"), QStringLiteral("Машина"), QStringLiteral("Точек")});
  const int lw[] = {30, 160, 160, 50};
  for (int c = 0; c < 4; ++c) StGRepList->setColumnWidth(c, lw[c]);
  StGRepList->verticalHeader()->hide();
  StGRepList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StGRepList->setSelectionBehavior(QAbstractItemView::SelectRows);
  REPrint = new QPlainTextEdit(PageCItems);
  REPrint->setReadOnly(true);
  // A fixed-pitch font keeps text aligned with spaces in straight columns.
  REPrint->setFont(QFont(QStringLiteral("Courier New")));
  // The order of the tabs matters: the tab handler and BuildSheet both take index 1 to be the
  // print tab.
  PageCItems->addTab(StGRepList, QStringLiteral("Список маршрутов"));
  PageCItems->addTab(REPrint, QStringLiteral("Печать маршрута"));
  split->addWidget(PageCItems, 2);
  rl->addLayout(split, 1);
  pages->addTab(rep, QStringLiteral("Просмотр и печать маршрутов"));
  pages->addTab(new QWidget(pages), QStringLiteral("Настройки"));

  connect(CBoxBeginOnly, &QCheckBox::toggled, this, [this](bool on) {
    DTPEnd->setEnabled(!on);
    // Ticking the box puts the end date one day after the start: the 10th gives the 11th.
    // Unticking only unlocks the field and leaves its date.
    if (on) DTPEnd->setDate(DTPBegin->date().addDays(1));
  });
  connect(DTPBegin, &QDateEdit::dateChanged, this, [this](const QDate& d) {
    // A disabled end date means that only the start date is in use, so the end follows it. Once
    // the user can edit the end date, it is left alone.
    if (!DTPEnd->isEnabled()) DTPEnd->setDate(d.addDays(1));
  });
  connect(BRefresh, &QPushButton::clicked, this, [this] { ExportClick(); });
  connect(ButRef, &QPushButton::clicked, this, [this] { RefreshFiles(); });
  connect(DTPRepBegin, &QDateEdit::dateChanged, this, [this] { RefreshFiles(); });
  connect(StGRepFiles, &QTableWidget::cellDoubleClicked, this, [this](int row) { ReadFile(row); });
  connect(ButPrint, &QPushButton::clicked, this, [this] { ButPrintClick(); });
  connect(ButPrintOptions, &QPushButton::clicked, this, [this] { ButPrintOptionsClick(); });
  connect(PageCItems, &QTabWidget::currentChanged, this, [this](int page) {
    // Printing is possible only while the print tab is open. BuildSheet runs on each switch, in
    // both directions, so leaving the print tab empties the preview and the file.
    ButPrint->setEnabled(page == 1);
    BuildSheet();
  });
}

void TFormTradeLogist::ExportClick() {
  // The export reads the store's files only.
  logisticsStorage().RunTwin(
      [this] {
        TradeLogistExport e;
        e.exDir = ExDir;
        e.from = fromQDate(DTPBegin->date());
        e.to = fromQDate(DTPEnd->date());
        e.sh = SelSh;
        // The type comes from the item data, where "(все)" is -1, and not from the position in the
        // list.
        e.prov = ComBoxDocT->currentIndex() >= 0 ? ComBoxDocT->currentData().toInt() : 0;
        LastExport = WriteTradeLogistExport(e);
        ShowMessCode(90);
      },
      [] { ShowMessCode(300); });
}

void TFormTradeLogist::RefreshFiles() {
  // In each entry, first is the file name and second its time. Routes is not touched here: the
  // route list stays as last read until a file is double-clicked.
  Files = TradeLogistRouteFiles(ExDir, fromQDate(DTPRepBegin->date()));
  StGRepFiles->setRowCount(static_cast<int>(Files.size()));
  for (int r = 0; r < StGRepFiles->rowCount(); ++r) {
    StGRepFiles->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
    StGRepFiles->setItem(r, 1, new QTableWidgetItem(toQDateTime(Files[size_t(r)].second).toString(QStringLiteral("dd.MM.yy  hh:mm"))));
    StGRepFiles->setItem(r, 2, new QTableWidgetItem(Files[size_t(r)].first));
  }
}

void TFormTradeLogist::ReadFile(int row) {
  // Emptied first, so a row outside Files leaves an empty route list instead of the previous
  // file's routes.
  Routes = {};
  if (row >= 0 && row < static_cast<int>(Files.size()))
    Routes = ReadTradeLogistRoutes(fs::joinPath(ExDir, QStringLiteral("\\") + Files[size_t(row)].first));
  StGRepList->setRowCount(static_cast<int>(Routes.routes.size()));
  for (int r = 0; r < StGRepList->rowCount(); ++r) {
    const TRecMarsh& m = Routes.routes[size_t(r)];
    StGRepList->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
    StGRepList->setItem(r, 1, new QTableWidgetItem(m.InfoSt));
    // Car codes run from 1 to 200 and the array from 0, so code 200 reads slot 199. A code outside
    // that range, such as 0, is shown as "(нет)" and never reaches the array.
    StGRepList->setItem(r, 2, new QTableWidgetItem(m.CarCode >= 1 && m.CarCode <= 200
                                                       ? namedLists().CarNames[size_t(m.CarCode - 1)].Name().trimmed()
                                                       : QStringLiteral("(нет)")));
    StGRepList->setItem(r, 3, new QTableWidgetItem(QString::number(m.ShopCount)));
  }
  // Selecting the first route lets the user open the print tab straight away, as BuildSheet needs
  // a current row.
  if (StGRepList->rowCount() > 0) StGRepList->setCurrentCell(0, 1);
}

void TFormTradeLogist::BuildSheet() {
  const QString path = fs::joinPath(globals().DirTemp, QStringLiteral("\\tr_marsh.txt"));
  // Stays empty unless the print tab is open and a route is selected. The file and the preview are
  // still rewritten below, so the sheet of an earlier route is not left there to be printed.
  QString text;
  const int route = StGRepList->currentRow();
  if (PageCItems->currentIndex() == 1 && route >= 0 && route < static_cast<int>(Routes.routes.size())) {
    // The first action fills the local text by reference, and the code below uses it right after
    // the call, so the action has to run before RunTwin returns.
    logisticsStorage().RunTwin(
        [&] {
          const int f = StGRepFiles->currentRow();
          // The time belongs to the file row that is current now; with no such row, 0 is passed.
          const TDateTime t = f >= 0 && f < static_cast<int>(Files.size()) ? Files[size_t(f)].second : 0;
          text = TradeLogistRouteSheet(Routes.routes[size_t(route)], Routes.stopOf, t);
        },
        [] { ShowMessCode(300); });
  }
  QFile out(path);
  // The file is written in code page 1251, while the preview takes the Unicode text directly.
  if (out.open(QIODevice::WriteOnly)) out.write(cp::toCp1251(text));
  out.close();
  REPrint->setPlainText(text);
}

void TFormTradeLogist::ButPrintClick() {
  try {
    // The name must be the same as in BuildSheet: this prints the file as the last tab switch left
    // it and does not build the sheet again.
    print::TextPrint().PrintFile(fs::joinPath(globals().DirTemp, QStringLiteral("\\tr_marsh.txt")), true);
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
}

void TFormTradeLogist::ButPrintOptionsClick() {
  try {
    TFormSetPrn::ShowModal();
  } catch (const PrintNotAvailable& e) {
    MesError(e.text());
  }
}

}  // namespace lmw
