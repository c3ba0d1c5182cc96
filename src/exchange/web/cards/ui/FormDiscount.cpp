#include "exchange/web/cards/ui/FormDiscount.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "common/ui/grids/GridExport.h"
#include "docs/cash/ui/CashWindows.h"
#include "exchange/web/WebStorage.h"
#include "exchange/web/cards/CardSync.h"
#include "exchange/web/cards/ui/CardsGrid.h"
#include "model/journals/OperList.h"
#include "platform/sys/Clock.h"
#include "shell/operators/OperRights.h"

namespace lmw::web {

namespace {
QDate firstOfMonth() {
  const QDate t = sys::clock().now().date();
  return QDate(t.year(), t.month(), 1);
}
}  // namespace

TFormDiscount::TFormDiscount(QWidget* parent) : TFormFundament(parent), sync_(std::make_unique<TCardSync>(http_)) {
  setObjectName(QStringLiteral("FormDiscount"));
  setWindowTitle(QStringLiteral("Работа с дисконтными картами"));
  resize(980, 620);
  root_ = globals().DiscountRoot;
  auto* top = new QVBoxLayout(this);
  PControl = new QTabWidget(this);
  PControl->setObjectName(QStringLiteral("PControl"));
  top->addWidget(PControl);

  // "Журнал скидок"
  {
    TSMag = new QWidget(PControl);
    auto* l = new QHBoxLayout(TSMag);
    auto* left = new QVBoxLayout;
    DTPicDatB = CardsDateEdit(TSMag, firstOfMonth(), "DTPicDatB");
    DTPicDatE = CardsDateEdit(TSMag, firstOfMonth().addMonths(1), "DTPicDatE");
    EdName = new QLineEdit(TSMag);
    EdName->setObjectName(QStringLiteral("EdName"));
    EdNCard = new QLineEdit(TSMag);
    EdNCard->setObjectName(QStringLiteral("EdNCard"));
    CLBoxShop = new QListWidget(TSMag);
    CLBoxShop->setObjectName(QStringLiteral("CLBoxShop"));
    ButRefresh = CardsButton(TSMag, QStringLiteral("Обновить"), "ButRefresh");
    left->addLayout(Labeled(QStringLiteral("Дата с"), DTPicDatB));
    left->addLayout(Labeled(QStringLiteral("до"), DTPicDatE));
    left->addLayout(Labeled(QStringLiteral("Наименование"), EdName));
    left->addLayout(Labeled(QStringLiteral("Номер карты"), EdNCard));
    left->addWidget(CLBoxShop, 1);
    left->addWidget(ButRefresh);
    l->addLayout(left);
    PControlMag = new QTabWidget(TSMag);
    PControlMag->setObjectName(QStringLiteral("PControlMag"));
    StGMag = new TCardsGrid(PControlMag,
                            {QStringLiteral("NN"), QStringLiteral("Код магазина"), QStringLiteral("Дата"),
                             QStringLiteral("Номер док-та"), QStringLiteral("Номер карты"),
                             QStringLiteral("Наименование товара"), QStringLiteral("Кол-во"), QStringLiteral("Сумма"),
                             QStringLiteral("% скидки"), QStringLiteral("Сумма скидки")},
                            "StGMag");
    StGMag->count = [this] { return int(View.rows.size()); };
    StGMag->text = [this](int r, int c) { return JournalCell(View.rows[size_t(r)], c, r); };
    StGMag->color = [this](int r, int) { return JournalRowColor(View.rows[size_t(r)]); };
    StGMag->setWidths({50, 90, 140, 90, 90, 260, 60, 80, 70, 90});
    AddGridExportActions(StGMag, this, true);
    MenuCheckSync = new QAction(QStringLiteral("Проверить синхронизацию"), StGMag);
    MenuCheckSync->setObjectName(QStringLiteral("MenuCheckSync"));
    StGMag->addAction(MenuCheckSync);
    connect(MenuCheckSync, &QAction::triggered, this, [this] { CheckSyncClick(); });
    PControlMag->addTab(StGMag, QStringLiteral("Журнал"));
    TSRating = new QWidget(PControlMag);
    auto* rl = new QHBoxLayout(TSRating);
    StGRep = new TCardsGrid(TSRating,
                            {QStringLiteral("NN"), QStringLiteral("Номер карты"), QStringLiteral("Кол-во"),
                             QStringLiteral("Сумма"), QStringLiteral("Сумма скидки")},
                            "StGRep");
    StGRep->count = [this] { return int(View.rating.size()); };
    StGRep->text = [this](int r, int c) { return RatingCell(View.rating[size_t(r)], c, r); };
    StGRep->setWidths({50, 100, 70, 90, 100});
    AddGridExportActions(StGRep, this, true);
    connect(StGRep, &QTableView::doubleClicked, this, [this] { StGRepDblClick(); });
    MemoInfo2 = CardsMemo(TSRating, "MemoInfo2");
    rl->addWidget(StGRep, 3);
    rl->addWidget(MemoInfo2, 2);
    PControlMag->addTab(TSRating, QStringLiteral("Рейтинг покупателей"));
    l->addWidget(PControlMag, 1);
    PControl->addTab(TSMag, QStringLiteral("Журнал скидок"));
    connect(ButRefresh, &QPushButton::clicked, this, [this] { Guarded([this] { LoadJournal(false); }); });
  }
  // "Синхронизация"
  {
    TSSinc = new QWidget(PControl);
    TSSinc->setObjectName(QStringLiteral("TSSinc"));
    auto* l = new QVBoxLayout(TSSinc);
    MInfo = CardsMemo(TSSinc, "MInfo");
    ButSync = CardsButton(TSSinc, QStringLiteral("Выполнить синхронизацию"), "ButSync");
    CBoxReserve = new QCheckBox(QStringLiteral("использование резервного сервера"), TSSinc);
    CBoxReserve->setObjectName(QStringLiteral("CBoxReserve"));
    MTest = CardsMemo(TSSinc, "MTest");
    MTest->setPlainText(QStringLiteral("***"));
    ButStopBC = CardsButton(TSSinc, QStringLiteral("Остановить резервное копирование"), "ButStopBC");
    auto* row = new QHBoxLayout;
    row->addWidget(ButSync);
    row->addWidget(CBoxReserve);
    row->addStretch(1);
    row->addWidget(ButStopBC);
    l->addLayout(row);
    auto* split = new QSplitter(Qt::Horizontal, TSSinc);
    split->addWidget(MInfo);
    split->addWidget(MTest);
    l->addWidget(split, 1);
    PControl->addTab(TSSinc, QStringLiteral("Синхронизация"));
    connect(ButSync, &QPushButton::clicked, this, [this] { Guarded([this] { ButSyncClick(); }); });
    connect(CBoxReserve, &QCheckBox::clicked, this, [this] { CBoxReserveClick(); });
    connect(ButStopBC, &QPushButton::clicked, this, [this] { ButStopBCClick(); });
  }
  // "Запрос информации"
  {
    TSInfo = new QWidget(PControl);
    auto* l = new QVBoxLayout(TSInfo);
    EdInfo = new QLineEdit(TSInfo);
    EdInfo->setObjectName(QStringLiteral("EdInfo"));
    ButInfo = CardsButton(TSInfo, QStringLiteral("Поиск информации"), "ButInfo");
    auto* row = new QHBoxLayout;
    row->addLayout(Labeled(QStringLiteral("Шаблон поиска"), EdInfo), 1);
    row->addWidget(ButInfo);
    l->addLayout(row);
    MInfoPrice = CardsMemo(TSInfo, "MInfoPrice");
    MInfoPrice->setMaximumHeight(90);
    l->addWidget(MInfoPrice);
    StGridInfo = new QTableWidget(TSInfo);
    StGridInfo->setObjectName(QStringLiteral("StGridInfo"));
    StGridInfo->setColumnCount(6);
    StGridInfo->setHorizontalHeaderLabels({QStringLiteral(" NN"), QStringLiteral("    Наименование"),
                                           QStringLiteral(" Магазин"), QStringLiteral(" Количество"),
                                           QStringLiteral("   Цена"), QStringLiteral(" Цена со скидкой")});
    StGridInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StGridInfo->verticalHeader()->setVisible(false);
    StGridInfo->horizontalHeader()->setStretchLastSection(true);
    l->addWidget(StGridInfo, 1);
    PControl->addTab(TSInfo, QStringLiteral("Запрос информации"));
    connect(ButInfo, &QPushButton::clicked, this, [this] { ButInfoClick(); });
  }
  // "Информация и статистика"
  {
    TSCard = new QWidget(PControl);
    auto* l = new QVBoxLayout(TSCard);
    EdNumCard = new QLineEdit(TSCard);
    EdNumCard->setObjectName(QStringLiteral("EdNumCard"));
    EdFindCard = new QLineEdit(TSCard);
    EdFindCard->setObjectName(QStringLiteral("EdFindCard"));
    ButCardInfo = CardsButton(TSCard, QStringLiteral("Информация о дисконтной карте"), "ButCardInfo");
    ButFindCard = CardsButton(TSCard, QStringLiteral("Поиск дисконтной карты"), "ButFindCard");
    ButBlock = CardsButton(TSCard, QStringLiteral("Заблокировать карту"), "ButBlock");
    ButEdit = CardsButton(TSCard, QStringLiteral("Редактировать информацию"), "ButEdit");
    auto* r1 = new QHBoxLayout;
    r1->addLayout(Labeled(QStringLiteral("Номер карты"), EdNumCard), 1);
    r1->addWidget(ButCardInfo);
    r1->addWidget(ButBlock);
    r1->addWidget(ButEdit);
    auto* r2 = new QHBoxLayout;
    r2->addLayout(Labeled(QStringLiteral("ФИО или телефон"), EdFindCard), 1);
    r2->addWidget(ButFindCard);
    l->addLayout(r1);
    l->addLayout(r2);
    MemoInfoCard = CardsMemo(TSCard, "MemoInfoCard");
    l->addWidget(MemoInfoCard, 1);
    PControl->addTab(TSCard, QStringLiteral("Информация и статистика"));
    connect(ButCardInfo, &QPushButton::clicked, this, [this] { Guarded([this] { ButCardInfoClick(); }); });
    connect(ButFindCard, &QPushButton::clicked, this, [this] { ButFindCardClick(); });
    connect(ButBlock, &QPushButton::clicked, this, [this] { Guarded([this] { ButBlockClick(); }); });
    connect(ButEdit, &QPushButton::clicked, this, [this] { Guarded([this] { ButEditClick(); }); });
  }
  // "Журнал проодаж"
  {
    TSLog = new QWidget(PControl);
    auto* l = new QVBoxLayout(TSLog);
    DTPBeginLog = CardsDateEdit(TSLog, firstOfMonth(), "DTPBeginLog");
    DTPEndLog = CardsDateEdit(TSLog, firstOfMonth().addMonths(1), "DTPEndLog");
    ButRefreshLog = CardsButton(TSLog, QStringLiteral("Обновить"), "ButRefreshLog");
    ButSendLog = CardsButton(TSLog, QStringLiteral("Выполнить синхронизацию"), "ButSendLog");
    auto* row = new QHBoxLayout;
    row->addLayout(Labeled(QStringLiteral("Дата с"), DTPBeginLog));
    row->addLayout(Labeled(QStringLiteral("до"), DTPEndLog));
    row->addWidget(ButRefreshLog);
    row->addWidget(ButSendLog);
    row->addStretch(1);
    l->addLayout(row);
    StGLog = new TCardsGrid(TSLog,
                            {QStringLiteral("NN"), QStringLiteral("Код товара"), QStringLiteral("Наименование товара"),
                             QStringLiteral("Кол-во"), QStringLiteral("Цена"), QStringLiteral("Номер документа"),
                             QStringLiteral("Дата документа"), QStringLiteral("Инф. о загрузке"),
                             QStringLiteral("Время записи")},
                            "StGLog");
    StGLog->count = [this] { return int(Log.size()); };
    StGLog->text = [this](int r, int c) { return LogCell(Log[size_t(r)], c, r); };
    StGLog->setWidths({50, 90, 260, 60, 80, 100, 140, 100, 140});
    l->addWidget(StGLog, 1);
    PControl->addTab(TSLog, QStringLiteral("Журнал проодаж"));
    connect(ButRefreshLog, &QPushButton::clicked, this, [this] { Guarded([this] { LoadLog(); }); });
    connect(ButSendLog, &QPushButton::clicked, this, [this] { Guarded([this] { ButSendLogClick(); }); });
  }

  editCard = [this](const TDisCard& card) {
    DisCardState& s = disCardState();
    s.DisCardNumber = QString::number(card.number);
    s.DisCardByTel = false;
    s.DisCardKind = card.typecard;
    s.DisCardStatus = 1;  // an existing card
    s.DisCardSaveOn = true;
    TFormDisCard w(this, http_);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    if (w.Prepare()) w.exec();
  };

  Guarded([this] { LoadJournal(true); });
  const bool admin = shell::CurrentOperIsAdmin();
  PControl->setTabVisible(PControl->indexOf(TSCard), root_ || admin);
  PControlMag->setTabVisible(PControlMag->indexOf(TSRating), root_);
  bool logTab = false;
  if (!root_) webStorage().RunTwin([&] { logTab = true; }, [] {});
  PControl->setTabVisible(PControl->indexOf(TSLog), logTab);
  PControl->setCurrentIndex(0);
  PControlMag->setCurrentIndex(0);
  ButBlock->setVisible(root_);
  ButEdit->setVisible(root_ && (shell::CurrentOperDopRight(120) || admin));
  CBoxReserve->setChecked(globals().UseServerR);
  CBoxReserve->setEnabled(admin);
  ButStopBC->setEnabled(admin);
  FlagWorkBC = true;
  connect(PControl, &QTabWidget::currentChanged, this, [this](int i) {
    if (PControl->widget(i) == TSSinc) TestServers();
  });
  FormCreate();
}

TFormDiscount::~TFormDiscount() = default;

void TFormDiscount::Guarded(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
}

void TFormDiscount::memoLines(QPlainTextEdit* m, const QStringList& lines) {
  for (const QString& l : lines) m->appendPlainText(l);
}

void TFormDiscount::LoadJournal(bool withShops) {
  TJournalFilter f;
  f.from = DayOf(DTPicDatB);
  f.to = DayOf(DTPicDatE);
  f.name = EdName->text().trimmed();
  EdName->setText(f.name);
  f.byCard = !EdNCard->text().isEmpty();
  bool ok = false;
  f.card = EdNCard->text().trimmed().toInt(&ok);
  if (!ok) f.card = 0;
  QStringList ticked;
  for (int i = 0; i < CLBoxShop->count(); ++i)
    if (CLBoxShop->item(i)->checkState() == Qt::Checked) ticked << CLBoxShop->item(i)->text();
  if (!ticked.isEmpty()) f.shops = QLatin1Char(';') + ticked.join(QLatin1Char(';')) + QLatin1Char(';');
  View = TJournalView{};
  MaxID = 0;
  StGMag->refresh();
  StGRep->refresh();
  View = LoadJournalView(f, withShops);
  MaxID = View.MaxID;
  if (withShops) {
    CLBoxShop->clear();
    for (const QString& s : View.shops) {
      auto* it = new QListWidgetItem(s, CLBoxShop);
      it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
      it->setCheckState(Qt::Unchecked);
    }
  }
  StGMag->refresh();
  StGRep->refresh();
}

void TFormDiscount::ButSyncClick() {
  MInfo->clear();
  const auto out = [this](const QString& l) { MInfo->appendPlainText(l); };
  if (root_) {
    sync_->FetchJournal(MaxID, out);
    LoadJournal(false);
  } else {
    sync_->SendJournal(out);
  }
}

void TFormDiscount::CheckSyncClick() {
  if (root_) return;
  if (!shell::CurrentOperIsAdmin()) {
    operList().IsRight(0x20000, true);  // the rights message
    return;
  }
  Guarded([this] {
    if (!sync_->CheckSync()) return;
    LoadJournal(false);
    ShowMessCode(90);
  });
}

void TFormDiscount::CBoxReserveClick() { TCardSync::SetUseServerR(CBoxReserve->isChecked()); }

void TFormDiscount::ButStopBCClick() {
  if (sync_->StopBackup())
    MesInfo(QStringLiteral("Запрос отправлен."));
  else
    MesInfo(QStringLiteral("Ошибка отправки запроса."));
  TestServers();
}

void TFormDiscount::TestServers() {
  MTest->clear();
  const TServerTest t = sync_->TestServers();
  memoLines(MTest, t.lines);
  FlagWorkBC = t.FlagWorkBC;
  // The workplace may switch to the reserve server only once its backup copying has stopped.
  CBoxReserve->setEnabled(shell::CurrentOperIsAdmin() && !FlagWorkBC);
}

void TFormDiscount::ButInfoClick() {
  MInfoPrice->clear();
  const TCardSync::InfoResult r = sync_->InfoRequest(EdInfo->text());
  memoLines(MInfoPrice, r.memo);
  StGridInfo->setRowCount(int(r.rows.size()));
  for (size_t i = 0; i < r.rows.size(); ++i)
    for (int c = 0; c < 6 && c < r.rows[i].size(); ++c)
      StGridInfo->setItem(int(i), c, new QTableWidgetItem(r.rows[i][c]));
}

void TFormDiscount::ButCardInfoClick() {
  MemoInfoCard->clear();
  TDisCard card;
  memoLines(MemoInfoCard, sync_->CardData(EdNumCard->text(), true, card));
}

void TFormDiscount::ButFindCardClick() {
  MemoInfoCard->clear();
  memoLines(MemoInfoCard, sync_->Find(EdFindCard->text()));
}

void TFormDiscount::ButBlockClick() {
  if (!root_) return;
  if (!MesQuestionWarn(QStringLiteral("Заблокировать карту ") + EdNumCard->text() + QStringLiteral(" ?"))) return;
  MemoInfoCard->clear();
  if (EdNumCard->text().trimmed().isEmpty()) return;
  MemoInfoCard->appendPlainText(sync_->Block(EdNumCard->text()));
  ButCardInfoClick();
}

void TFormDiscount::ButEditClick() {
  // The button is shown by the rights; the edit checks them as it runs too.
  if (!root_) return;
  if (!shell::CurrentOperDopRight(120) && !shell::CurrentOperIsAdmin()) {
    operList().IsRight(0x20000, true);  // the rights message
    return;
  }
  if (EdNumCard->text().trimmed().isEmpty()) return;
  MemoInfoCard->clear();
  TDisCard card;
  memoLines(MemoInfoCard, sync_->CardData(EdNumCard->text(), true, card));
  if (card.number <= 0) return;
  if (editCard) editCard(card);
  ButCardInfoClick();
}

void TFormDiscount::StGRepDblClick() {
  const int r = StGRep->selectedRow();
  if (View.rating.empty() || r < 0) return;
  MemoInfo2->clear();
  TDisCard card;
  memoLines(MemoInfo2, sync_->CardData(QString::number(View.rating[size_t(r)].Rec.number()), false, card));
}

void TFormDiscount::LoadLog() {
  Log.clear();
  StGLog->refresh();
  Log = LoadLogView(DayOf(DTPBeginLog), DayOf(DTPEndLog));
  StGLog->refresh();
}

void TFormDiscount::ButSendLogClick() {
  MInfo->clear();
  sync_->SendLog([this](const QString& l) { MInfo->appendPlainText(l); });
  LoadLog();
}

}  // namespace lmw::web
