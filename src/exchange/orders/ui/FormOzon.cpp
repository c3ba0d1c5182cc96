/*
 * Shows marketplace orders in a journal grid and edits the settings and the article-to-goods-code
 * map used to process them. List holds the orders of the chosen dates and grid row i shows
 * List[i], so the row actions find their order by row number. Loading a file, processing, skipping
 * and deleting work through outside functions or the order storage, after which LoadOrderList
 * reads the list again and redraws it. Processing uses the map and the main codes as they stand on
 * screen, saved or not.
 */
#include "exchange/orders/ui/FormOzon.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/dates/DateTime.h"
#include "base/dates/FormatSettings.h"
#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "clients/KlientLookups.h"
#include "docs/ui/ShowErrors.h"
#include "exchange/orders/OrderStorage.h"
#include "exchange/orders/marketplace/Marketplace.h"
#include "exchange/orders/ui/InvoiceBoxes.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepSelect.h"
#include "store/NamedLists.h"

namespace lmw::orders {

namespace {

void infoBox(const QString& text) { ShowMessage({QStringLiteral("Сообщение"), text, MsgIcon::Information}); }

// Zero becomes a dash. Other values use the Russian decimal comma and DigitsKol places, a negative
// DigitsKol counting as 0: with 3 places 2.5 reads "2,500".
QString kolText(double v) {
  if (v == 0) return QStringLiteral("- ");
  QLocale ru(QLocale::Russian);
  return ru.toString(v, 'f', std::max(0, globals().DigitsKol));
}

// Spaces around the number are ignored, and empty or non-numeric text gives def. A typed 0 or
// negative number parses and is returned as it is, so def does not replace it.
int intOf(QLineEdit* e, int def) {
  bool ok = false;
  const int v = e->text().trimmed().toInt(&ok);
  return ok ? v : def;
}

}  // namespace

// The grids, date fields and map table must exist before loadMap and LoadOrderList run at the end,
// since both use them directly.
TFormOzon::TFormOzon(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormOzon"));
  setWindowTitle(QStringLiteral("Оформление заказов Ozon и WB"));
  auto* root = new QVBoxLayout(this);
  PC = new QTabWidget(this);
  root->addWidget(PC);

  auto* pj = new QWidget(PC);
  auto* lj = new QVBoxLayout(pj);
  auto* top = new QHBoxLayout;
  const QDateTime now = sys::clock().now();
  // The default range goes 120 hours back and 24 hours ahead: noon on 10.03.2024 gives 05.03.2024
  // to 11.03.2024.
  DTPBegin = new QDateEdit(now.addSecs(-120 * 3600).date(), pj);
  DTPEnd = new QDateEdit(now.addSecs(24 * 3600).date(), pj);
  for (QDateEdit* d : {DTPBegin, DTPEnd}) {
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    d->setCalendarPopup(true);
  }
  ButRef = new QPushButton(QStringLiteral("Обновить"), pj);
  top->addWidget(new QLabel(QStringLiteral("Даты с"), pj));
  top->addWidget(DTPBegin);
  top->addWidget(new QLabel(QStringLiteral("по"), pj));
  top->addWidget(DTPEnd);
  top->addWidget(ButRef);
  top->addStretch();
  lj->addLayout(top);
  // The nine columns follow the order of the strings returned by Cells; a change in one needs the
  // same change in the other.
  StGList = new QTableWidget(0, 9, pj);
  StGList->setObjectName(QStringLiteral("StGList"));
  StGList->setHorizontalHeaderLabels({QString(), QStringLiteral("Дата и время"), QStringLiteral("Номер отправления"),
                                      QStringLiteral("Артикул"), QStringLiteral("Наименование"),
                                      QStringLiteral("Кол-во"), QStringLiteral("Статус"),
                                      QStringLiteral("Номер накладной"), QStringLiteral("Информация")});
  StGList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StGList->setSelectionBehavior(QAbstractItemView::SelectRows);
  // One whole row at a time can be selected, which fits selected(): it returns a single index for
  // the menu and the double click.
  StGList->setSelectionMode(QAbstractItemView::SingleSelection);
  StGList->verticalHeader()->hide();
  lj->addWidget(StGList, 1);
  auto* buttons = new QHBoxLayout;
  ButLoadOfFile = new QPushButton(QStringLiteral("Загрузить из файла Ozon"), pj);
  ButLoadOfFileWB = new QPushButton(QStringLiteral("Загрузить из файла WB"), pj);
  ButLoadSticWB = new QPushButton(QStringLiteral("Загрузить стикеры WB"), pj);
  ButRun = new QPushButton(QStringLiteral("Обработать новые заказы"), pj);
  for (QPushButton* b : {ButLoadOfFile, ButLoadOfFileWB, ButLoadSticWB, ButRun}) buttons->addWidget(b);
  lj->addLayout(buttons);
  PC->addTab(pj, QStringLiteral("Журнал заказов"));

  const MarketSettings s = ReadMarketSettings();
  auto* ps = new QWidget(PC);
  auto* ls = new QHBoxLayout(ps);
  auto* f = new QFormLayout;
  const InvoiceBoxes boxes = MakeInvoiceBoxes(ps, s.ShCode, s.DocType, s.OrgCode);
  ComBoxSh = boxes.sh;
  ComBoxDocType = boxes.docType;
  ComBoxOrg = boxes.org;
  f->addRow(QStringLiteral("Учетный счет склада"), ComBoxSh);
  f->addRow(QStringLiteral("Тип документа"), ComBoxDocType);
  f->addRow(QStringLiteral("Организация"), ComBoxOrg);
  // The pointer is taken by reference, so one call creates the edit, stores it in the member and
  // adds its captioned row to the form.
  auto line = [&](QLineEdit*& e, const QString& caption, const QString& text) {
    e = new QLineEdit(text, ps);
    f->addRow(caption, e);
  };
  line(EdKlCode, QStringLiteral("Код покупателя Ozon"), QString::number(s.KlCode));
  line(EdKlCodeWB, QStringLiteral("Код покупателя WB"), QString::number(s.KlCodeWB));
  f->addRow(new QLabel(QStringLiteral("Соответствие колонок в файле WB"), ps));
  line(EdDatWB, QStringLiteral("Дата создания"), s.DatWB);
  line(EdNumWB, QStringLiteral("Номер задания"), s.NumWB);
  line(EdNameWB, QStringLiteral("Название товара"), s.NameWB);
  line(EdArtWB, QStringLiteral("Артикул поставщика"), s.ArtWB);
  line(EdKolWB, QStringLiteral("Количество"), s.KolWB);
  line(EdDatSum, QStringLiteral("Стоимость"), s.DatSum);
  line(EdSticWB, QStringLiteral("Стикер"), s.SticWB);
  ButSave = new QPushButton(QStringLiteral("Сохранить настройки"), ps);
  f->addRow(QString(), ButSave);
  ls->addLayout(f);
  auto* lm = new QVBoxLayout;
  lm->addWidget(new QLabel(QStringLiteral("Коды товаров"), ps));
  ValEdArt = new QTableWidget(0, 2, ps);
  ValEdArt->setObjectName(QStringLiteral("ValEdArt"));
  ValEdArt->setHorizontalHeaderLabels({QStringLiteral("Артикул"), QStringLiteral("Коды товаров")});
  ValEdArt->horizontalHeader()->setStretchLastSection(true);
  lm->addWidget(ValEdArt, 1);
  ButRunSort = new QPushButton(QStringLiteral("Выполнить сортировку артикулов"), ps);
  lm->addWidget(ButRunSort);
  ls->addLayout(lm, 1);
  PC->addTab(ps, QStringLiteral("Настройка"));

  PMenu = new QMenu(this);
  QAction* skip = PMenu->addAction(QStringLiteral("Не обрабатывать"));
  QAction* del = PMenu->addAction(QStringLiteral("Удалить заказ"));
  StGList->setContextMenuPolicy(Qt::CustomContextMenu);
  // The position arrives in viewport coordinates, so it is mapped through the viewport and not
  // through the table, whose header would shift it. The menu actions work on the current row, not
  // on this point.
  connect(StGList, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMenu->popup(StGList->viewport()->mapToGlobal(p)); });
  connect(skip, &QAction::triggered, this, [this] { ToggleSkip(); });
  connect(del, &QAction::triggered, this, [this] { DeleteOrderLine(); });
  connect(StGList, &QTableWidget::cellDoubleClicked, this, [this] { OpenInvoice(); });
  connect(ButRef, &QPushButton::clicked, this, [this] { LoadOrderList(); });
  connect(ButLoadOfFile, &QPushButton::clicked, this, [this] { LoadOzonFileClick(); });
  connect(ButLoadOfFileWB, &QPushButton::clicked, this, [this] { LoadWbFileClick(); });
  connect(ButLoadSticWB, &QPushButton::clicked, this, [this] { LoadWbStickersClick(); });
  connect(ButRun, &QPushButton::clicked, this, [this] { ProcessNewOrders(); });
  connect(ButSave, &QPushButton::clicked, this, [this] { ButSaveClick(); });
  connect(ButRunSort, &QPushButton::clicked, this, [this] { SortArticleMapClick(); });
  loadMap();
  PC->setCurrentIndex(0);
  LoadOrderList();
  resize(900, 560);
  FormCreate();
}

void TFormOzon::loadMap() {
  // If the read throws, m stays empty and the table shows just its blank row.
  ArticleMap m;
  try {
    m = orders::LoadArticleMap();
  } catch (...) {
  }
  // One row more than the map is kept for typing a new pair: 3 pairs make 4 rows. mapOnScreen
  // drops this row again while its article is empty.
  ValEdArt->setRowCount(int(m.size()) + 1);
  for (int i = 0; i < int(m.size()); ++i) {
    ValEdArt->setItem(i, 0, new QTableWidgetItem(m[size_t(i)].first));
    ValEdArt->setItem(i, 1, new QTableWidgetItem(m[size_t(i)].second));
  }
  ValEdArt->setItem(int(m.size()), 0, new QTableWidgetItem);
  ValEdArt->setItem(int(m.size()), 1, new QTableWidgetItem);
}

// Turns one order into the grid's texts. DocN carries the state: -1 is marked as not to be
// processed, 0 leaves the status empty, and other values read as processed. The invoice number
// appears from 1 up, so DocN 57 gives the processed status and "57", while -1 gives no number.
QStringList TFormOzon::Cells(const TRecOzon& r) {
  QString status;
  if (r.DocN == -1)
    status = QStringLiteral("Не обрабатывать");
  else if (r.DocN != 0)
    status = QStringLiteral("Обработан");
  QString inf = r.Info;
  // For shop code 2, ZNum is added in brackets when it differs from PackNum: Info "abc" with ZNum
  // 77 and PackNum 12 becomes "abc [77]".
  if (r.ShopCode == 2 && r.ZNum != r.PackNum) inf += QStringLiteral(" [") + r.ZNum + QLatin1Char(']');
  return {QString::number(r.ID),
          ProgramDateTimeText(r.Dat),
          r.PackNum,
          r.Art,
          r.TovName,
          kolText(r.Kol),
          status,
          r.DocN >= 1 ? QString::number(r.DocN) : QString(),
          inf};
}

void TFormOzon::showList() {
  // Setting the row count first drops surplus rows of a longer earlier list. setItem then replaces
  // the remaining cells, and the table deletes the items it held.
  StGList->setRowCount(int(List.size()));
  for (int i = 0; i < int(List.size()); ++i) {
    const QStringList c = Cells(List[size_t(i)]);
    for (int k = 0; k < c.size(); ++k) StGList->setItem(i, k, new QTableWidgetItem(c[k]));
  }
}

// Reads the orders between the two dates and redraws the grid. If the load throws, the assignment
// does not happen, so List keeps its former rows and still matches the grid. Indexes taken from
// selected() before this call may point to another order afterwards.
void TFormOzon::LoadOrderList() {
  ShowErrorsOf([this] { List = orders::LoadOrderList(DTPBegin->date(), DTPEnd->date()); });
  showList();
}

void TFormOzon::LoadOzonFileClick() {
  const QString file = AskOpenFileName(this, QStringLiteral("Загрузка заказов Ozon"), globals().DirTemp,
                                       QStringLiteral("Файлы CSV (*.csv);;Все файлы (*)"));
  if (!file.isEmpty() && QFileInfo::exists(file)) ShowErrorsOf([&] { LoadOzonFile(file); });
  LoadOrderList();
  infoBox(QStringLiteral("Загрузка данных завершена."));
}

void TFormOzon::LoadWbFileClick() {
  const QString file = AskOpenFileName(this, QStringLiteral("Загрузка заказов WB"), globals().DirTemp,
                                       QStringLiteral("Файлы Excel (*.xlsx *.xls);;Все файлы (*)"));
  if (!file.isEmpty() && QFileInfo::exists(file)) ShowErrorsOf([&] { LoadWbFile(file); });
  LoadOrderList();
  infoBox(QStringLiteral("Загрузка данных завершена."));
}

void TFormOzon::LoadWbStickersClick() {
  const QString file = AskOpenFileName(this, QStringLiteral("Загрузка заказов WB"), globals().DirTemp,
                                       QStringLiteral("Файлы Excel (*.xlsx *.xls);;Все файлы (*)"));
  // A cancelled dialog gives an empty name; that or a file that no longer exists ends here, with
  // the list untouched.
  if (file.isEmpty() || !QFileInfo::exists(file)) return;
  ShowErrorsOf([&] { LoadWbStickers(file); });
  LoadOrderList();
  infoBox(QStringLiteral("Обработка данных завершена."));
}

void TFormOzon::ProcessNewOrders() {
  // The stored settings are the base and the five codes below are replaced from the screen. Column
  // names edited but not yet saved therefore do not take part.
  MarketSettings s = ReadMarketSettings();
  s.ShCode = ComBoxSh->currentData().toInt();
  s.OrgCode = ComBoxOrg->currentData().toInt();
  s.DocType = ComBoxDocType->currentData().toInt();
  // Text that is not a number falls back to DefKodPl, for both buyer codes.
  s.KlCode = intOf(EdKlCode, globals().DefKodPl);
  s.KlCodeWB = intOf(EdKlCodeWB, globals().DefKodPl);
  const ArticleMap map = mapOnScreen();
  ButRun->setEnabled(false);
  // The whole loaded List is handed over, including rows that already have a DocN, so the dates on
  // screen bound what can be processed. The button stays off meanwhile against a second start, and
  // the reload then shows the new state.
  ShowErrorsOf([&] { orders::ProcessNewOrders(List, map, s); });
  ButRun->setEnabled(true);
  LoadOrderList();
}

void TFormOzon::ButSaveClick() {
  // The map is taken from the table before anything is written. It is stored ahead of the
  // settings, so if SaveArticleMap throws, the settings are not written.
  const ArticleMap map = mapOnScreen();
  ShowErrorsOf([&] {
    SaveArticleMap(map);
    // Reading the stored settings first keeps the values of fields that are not set below.
    MarketSettings s = ReadMarketSettings();
    s.ShCode = ComBoxSh->currentData().toInt();
    s.OrgCode = ComBoxOrg->currentData().toInt();
    s.DocType = ComBoxDocType->currentData().toInt();
    s.KlCode = intOf(EdKlCode, globals().DefKodPl);
    s.KlCodeWB = intOf(EdKlCodeWB, globals().DefKodPl);
    s.DatWB = EdDatWB->text();
    s.NumWB = EdNumWB->text();
    s.NameWB = EdNameWB->text();
    s.ArtWB = EdArtWB->text();
    s.KolWB = EdKolWB->text();
    s.DatSum = EdDatSum->text();
    s.SticWB = EdSticWB->text();
    WriteMarketSettings(s);
  });
  // Reloading clears out rows whose article was left empty and adds a fresh blank row for the next
  // pair.
  loadMap();
}

void TFormOzon::SortArticleMapClick() {
  const ArticleMap map = mapOnScreen();
  try {
    // The sort receives the pairs on screen, while loadMap shows what is stored. An exception from
    // the sort skips both the reload and the message, so the table stays as edited.
    orders::SortArticleMap(map);
    loadMap();
    infoBox(QStringLiteral("Сортировка завершена."));
  } catch (...) {
  }
}

// Collects the pairs in row order with both texts trimmed. A row without an article is skipped,
// but an article without a goods code is kept with an empty value, and repeated articles all stay.
// Cells that were never filled have no item, hence the null checks.
ArticleMap TFormOzon::mapOnScreen() const {
  ArticleMap map;
  for (int i = 0; i < ValEdArt->rowCount(); ++i) {
    const QString k = ValEdArt->item(i, 0) ? ValEdArt->item(i, 0)->text().trimmed() : QString();
    if (!k.isEmpty()) map.emplace_back(k, ValEdArt->item(i, 1) ? ValEdArt->item(i, 1)->text().trimmed() : QString());
  }
  return map;
}

// Gives the current row as an index into List, or -1 when there is none. The upper bound keeps
// callers from indexing past List, so they need to test just for a negative result.
int TFormOzon::selected() const {
  const int r = StGList->currentRow();
  return r >= 0 && r < int(List.size()) ? r : -1;
}

void TFormOzon::ToggleSkip() {
  const int r = selected();
  if (r < 0) return;
  // The prefix selects the free function, since the method has the same name. The reload then
  // shows the changed mark in the status column.
  ShowErrorsOf([&] { orders::ToggleSkip(List[size_t(r)]); });
  LoadOrderList();
}

void TFormOzon::DeleteOrderLine() {
  const int r = selected();
  // The question comes up only when a row is selected, because the first test ends the condition
  // early.
  if (r < 0 || !MesQuestionWarn(QStringLiteral("Удалить заказ ?"))) return;
  ShowErrorsOf([&] { orderStorage().DeleteLine(List[size_t(r)]); });
  LoadOrderList();
}

void TFormOzon::OpenInvoice() {
  const int r = selected();
  // DocN 0 and -1 carry no invoice, so a double click on such a row does nothing.
  if (r < 0 || List[size_t(r)].DocN < 1) return;
  reports::VideoDoc(this, 2, List[size_t(r)].DocN);
}

}  // namespace lmw::orders
