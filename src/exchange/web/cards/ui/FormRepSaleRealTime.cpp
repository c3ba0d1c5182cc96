/*
 * Lists the sales log of a period in a grid, renders the same rows as a printable text, fetches
 * new lines from the card server and binds a discount card to a chosen sale. RefreshList is the
 * centre: the constructor, the filters, the fetch and a successful binding all end in it. It
 * refills List, which the grid callbacks, the two labels and the text report read. StD is the
 * number format the cells are drawn with, switched only for the export to Calc. The printout is
 * taken from the text page, so that page has to be filled first.
 */
#include "exchange/web/cards/ui/FormRepSaleRealTime.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/SmallProcs.h"
#include "common/ui/grids/GridExport.h"
#include "docs/cash/DisCard.h"
#include "exchange/web/WebStorage.h"
#include "exchange/web/cards/ui/CardsGrid.h"
#include "platform/sys/Clock.h"
#include "print/text/TextPrint.h"
#include "shell/WindowRegistry.h"
#include "shell/operators/OperRights.h"
#include "model/journals/OperList.h"

namespace lmw::web {

// Builds the controls and the shop list before the first RefreshList, which reads all the filters.
TFormRepSaleRealTime::TFormRepSaleRealTime(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormRepSaleRealTime"));
  setWindowTitle(ModeCaption(QStringLiteral("Анализ продаж в реальном времени")));
  resize(1150, 640);
  auto* top = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  const QDate t = sys::clock().now().date();
  // The default period runs from the first of this month to the first of the next: on 17 March,
  // from 1 March to 1 April. addMonths also carries December over into January of the next year.
  const QDate first(t.year(), t.month(), 1);
  DTPBeginLog = CardsDateEdit(this, first, "DTPBeginLog");
  DTPEndLog = CardsDateEdit(this, first.addMonths(1), "DTPEndLog");
  EdName = new QLineEdit(this);
  EdName->setObjectName(QStringLiteral("EdName"));
  CLBoxShop = new QListWidget(this);
  CLBoxShop->setObjectName(QStringLiteral("CLBoxShop"));
  CBoxAvans = new QCheckBox(QStringLiteral("отображать авансы"), this);
  CBoxAvans->setObjectName(QStringLiteral("CBoxAvans"));
  ButSync = CardsButton(this, QStringLiteral("Выполнить синхронизацию"), "ButSync");
  ButRefresh = CardsButton(this, QStringLiteral("Обновить"), "ButRefresh");
  ButBindCard = CardsButton(this, QStringLiteral("Привязать дисконтную карту"), "ButBindCard");
  left->addLayout(Labeled(QStringLiteral("Дата с"), DTPBeginLog));
  left->addLayout(Labeled(QStringLiteral("до"), DTPEndLog));
  left->addLayout(Labeled(QStringLiteral("Наименование"), EdName));
  left->addWidget(CLBoxShop, 1);
  left->addWidget(CBoxAvans);
  left->addWidget(ButSync);
  left->addWidget(ButRefresh);
  left->addWidget(ButBindCard);
  top->addLayout(left);
  auto* right = new QVBoxLayout;
  PControl = new QTabWidget(this);
  StGRep = new TCardsGrid(PControl,
                          {QStringLiteral("ТТ"), QStringLiteral("Дата"), QStringLiteral("N карты"),
                           QStringLiteral("Наименование товара"), QStringLiteral("Кол-во"),
                           QStringLiteral("Цена витрины"), QStringLiteral("Цена продажи"), QStringLiteral("% скидки"),
                           QStringLiteral("Серийный номер"), QStringLiteral("УИН")},
                          "StGRep");
  // The cells are drawn from List and StD on demand, so a change of either shows only after
  // refresh(). The colour depends on the row alone, so a whole line is painted alike.
  StGRep->count = [this] { return int(List.rows.size()); };
  StGRep->text = [this](int r, int c) { return RealTimeCell(List.rows[size_t(r)], c, StD); };
  StGRep->color = [this](int r, int) { return RealTimeColor(List.rows[size_t(r)]); };
  StGRep->setWidths({60, 130, 80, 260, 70, 90, 90, 70, 120, 120});
  auto* excel = new QAction(QStringLiteral("Экспорт в Excel"), StGRep);
  auto* calc = new QAction(QStringLiteral("Экспорт в OpenOffice.org Calc"), StGRep);
  StGRep->addAction(excel);
  StGRep->addAction(calc);
  connect(excel, &QAction::triggered, this, [this] { ExportStGToExcel(StGRep, this); });
  // Calc goes through ExportCalc, which changes the number format for the time of the export; the
  // Excel action exports the grid with its current one.
  connect(calc, &QAction::triggered, this, [this] { ExportCalc(); });
  PControl->addTab(StGRep, QStringLiteral("Журнал продаж"));
  auto* textPage = new QWidget(PControl);
  auto* tl = new QVBoxLayout(textPage);
  auto* buttons = new QHBoxLayout;
  ButRefreshRep = CardsButton(textPage, QStringLiteral("Обновить отчет"), "ButRefreshRep");
  ButPrintRep = CardsButton(textPage, QStringLiteral("Печать отчета"), "ButPrintRep");
  buttons->addWidget(ButRefreshRep);
  buttons->addWidget(ButPrintRep);
  buttons->addStretch(1);
  tl->addLayout(buttons);
  MemoRep = CardsMemo(textPage, "MemoRep");
  // Without wrapping, each report line stays one line on the screen, and the monospace hint makes
  // Qt look for a fixed-pitch font if the configured one is not installed.
  MemoRep->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont font(globals().PrintFontName, globals().PrintFontSize);
  font.setStyleHint(QFont::Monospace);
  MemoRep->setFont(font);
  tl->addWidget(MemoRep, 1);
  PControl->addTab(textPage, QStringLiteral("Печатный вид"));
  right->addWidget(PControl, 1);
  LabSum = new QLabel(this);
  LabCount = new QLabel(this);
  right->addWidget(LabSum);
  right->addWidget(LabCount);
  top->addLayout(right, 1);

  connect(ButSync, &QPushButton::clicked, this, [this] { ButSyncClick(); });
  connect(ButRefresh, &QPushButton::clicked, this, [this] { RefreshList(); });
  // clicked comes only from the user, so setting the box from code does not reload the list.
  connect(CBoxAvans, &QCheckBox::clicked, this, [this] { RefreshList(); });
  connect(ButBindCard, &QPushButton::clicked, this, [this] { ButBindCardClick(); });
  connect(ButRefreshRep, &QPushButton::clicked, this, [this] { ButRefreshRepClick(); });
  connect(ButPrintRep, &QPushButton::clicked, this, [this] { ButPrintRepClick(); });
  // A replaceable function: it fills the text and returns false when the input is cancelled, so
  // the binding can run without a dialog.
  askCardNumber = [this](QString& text) {
    bool ok = false;
    text = QInputDialog::getText(this, QStringLiteral("Ввод номера дисконтной карты"),
                                 QStringLiteral("Номер дисконтной карты"), QLineEdit::Normal, QString(), &ok);
    return ok;
  };

  QStringList shops = webStorage().LogShops();
  shops.removeDuplicates();
  // All shops start unchecked, so the first load passes an empty shop list.
  for (const QString& s : shops) {
    auto* it = new QListWidgetItem(s, CLBoxShop);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
  }
  PControl->setCurrentIndex(0);
  ButBindCard->setEnabled(shell::CurrentOperDopRight(128));
  RefreshList();
  FormCreate();
}

TFormRepSaleRealTime::~TFormRepSaleRealTime() = default;

// Runs the prepayment load first where it applies, then the sales-line fetch, and reloads the list
// whatever the outcome of either.
void TFormRepSaleRealTime::ButSyncClick() {
  const Globals& g = globals();
  // The central workplace takes the shops' prepayments first.
  bool takesShops = false;
  // Three conditions meet here: the root flag, the storage that runs the second function and a
  // server name that is not blank. Otherwise the flag stays false and only the sales log is
  // fetched.
  if (g.DiscountRoot) webStorage().RunTwin([] {}, [&] { takesShops = !g.DiscountServer.trimmed().isEmpty(); });
  if (takesShops) {
    shell::WindowRegistry& reg = shell::windowRegistry();
    QObject* hub = reg.current(QStringLiteral("TFormWorkHubServer"));
    if (!hub) hub = reg.hidden({QStringLiteral("TFormWorkHubServer"), 29, {}, this, {}});
    if (hub) QMetaObject::invokeMethod(hub, "LoadAvansOfServer");
  }
  const TLogFetch f = FetchSalesLog(post_);
  // Status 0 gives no message at this point. For example, 500 shows the server error, 200 with 12
  // rows reports success, and 200 with no rows says nothing.
  if (f.status != 0 && f.status != 200) CardServerMessage(CardServerError());
  if (f.status == 200 && f.rows > 0) CardServerMessage(QStringLiteral("Данные успешно получены."));
  RefreshList();
}

void TFormRepSaleRealTime::RefreshList() {
  // The old rows are dropped and the grid refreshed before the load, so it does not show lines of
  // the former filter meanwhile.
  List = TRealTimeList{};
  StGRep->refresh();
  QStringList shops;
  for (int i = 0; i < CLBoxShop->count(); ++i)
    if (CLBoxShop->item(i)->checkState() == Qt::Checked) shops << CLBoxShop->item(i)->text();
  List = LoadRealTime(DayOf(DTPBeginLog), DayOf(DTPEndLog), EdName->text().trimmed(), shops, CBoxAvans->isChecked());
  // The format is set before the refresh because the cells read it as they are drawn.
  StD = QStringLiteral("n");
  StGRep->refresh();
  LabSum->setText(RealTimeSumLabel(List));
  LabCount->setText(RealTimeCountLabel(List));
}

// Builds the text from the rows already in List without reading the log again. A later RefreshList
// does not touch the text, so it has to be rebuilt to follow new filters.
void TFormRepSaleRealTime::ButRefreshRepClick() {
  MemoRep->clear();
  for (const QString& l : RealTimeText(List)) MemoRep->appendPlainText(l);
}

void TFormRepSaleRealTime::ButPrintRepClick() {
  // The file name is fixed, so each print overwrites the file of the one before.
  PrintFN = QDir(globals().DirTemp).filePath(QStringLiteral("log_real_sale.txt"));
  QFile f(PrintFN);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    MesError(QStringLiteral("Ошибка записи файла ") + PrintFN);
    return;
  }
  // The printed file is Windows-1251 with CRLF line ends, while the memo separates lines with a
  // bare LF: "a", LF, "b" becomes "a", CRLF, "b", CRLF.
  f.write(cp::toCp1251(MemoRep->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")) +
                       QStringLiteral("\r\n")));
  // Closed before printing, so that the buffered text is on disk when PrintFile opens the file.
  f.close();
  try {
    print::TFormPrint().PrintFile(PrintFN, true);
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
}

void TFormRepSaleRealTime::ButBindCardClick() {
  // The button follows the right; the binding checks it as it runs too.
  if (!shell::CurrentOperDopRight(128)) {
    operList().IsDopRight(128, true);  // the rights message
    return;
  }
  const int row = StGRep->selectedRow();
  if (row < 0) return;
  // A copy, because the question and the input below run their own event loops and RefreshList
  // replaces List.
  const TNklLog sale = List.rows[size_t(row)].Rec;
  // A card number of zero or less counts as no card, so the question differs between a first
  // binding and a change of number.
  const QString q = sale.CodeTT() + QLatin1Char('\n') + sale.NameT() + QLatin1Char('\n') +
                    (sale.CardNom() <= 0
                         ? QStringLiteral("Продолжить привязку дисконтной карты ?")
                         : QStringLiteral("К указанной продаже уже привязана дисконтная карта. Изменить номер карты ?"));
  if (!MesQuestionWarn(q)) return;
  QString text;
  if (!askCardNumber || !askCardNumber(text)) return;
  bool ok = false;
  // Empty text, "12a", a number too large for int and a negative one all end the binding without a
  // message; 0 is let through.
  const int card = text.trimmed().toInt(&ok);
  if (!ok || card < 0) return;
  const TBindResult r = BindCard(post_, sale, card);
  // The error text takes precedence, so the first status is looked at only without it. The second
  // status is checked on its own, with 0 passing silently, and success is judged by the bound flag
  // alone.
  if (!r.error.isEmpty()) {
    MesInfo(QStringLiteral("Ошибка соединения с сервером. Проверьте наличие соединения с интернет. ") + r.error);
  } else if (r.status1 != 200) {
    CardServerMessage(CardServerError());
  }
  if (r.status2 != 200 && r.status2 != 0) CardServerMessage(CardServerError());
  if (r.bound) {
    // Reloaded before the message, so the grid already shows the new state behind it.
    RefreshList();
    MesInfo(QStringLiteral("Дисконтная карта привязана к продаже."));
  }
}

// The exporter is given the grid itself, so the cells are switched to the "f" form first and
// returned to "n" afterwards. Each switch needs its own refresh to reach the grid.
void TFormRepSaleRealTime::ExportCalc() {
  StD = QStringLiteral("f");
  StGRep->refresh();
  ExportStGToCalc(StGRep, this);
  StD = QStringLiteral("n");
  StGRep->refresh();
}

}  // namespace lmw::web
