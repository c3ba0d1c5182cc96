/*
 * Shows the goods list in a grid with a text card of the current row beside it, and runs the
 * search, sorting, price-tag, export and print operations on that list. Init builds the controls
 * and wires grid events to the virtual VideoInfo; the variants replace that method, and one also
 * replaces LoadItems, while sharing CardItem and ShowCard. The rows are TBzElem items held by
 * StGInfo, and the other methods borrow pointers to them. Since loading goes through a virtual
 * method, a variant first builds the base without loading and then calls FinishCreate from its own
 * constructor.
 */
#include "goods/ui/stock/InfoTForm.h"
#include "goods/GoodsStorage.h"

#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSplitter>
#include <QVBoxLayout>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/SmallProcs.h"
#include "base/text/StrUtils.h"
#include "common/GoodsNames.h"
#include "common/office/PrintForms.h"
#include "common/ui/TextViewFont.h"
#include "goods/info/InfoTCen.h"
#include "goods/info/InfoTStore.h"
#include "platform/fs/IoError.h"
#include "shell/operators/OperRights.h"
#include "store/NamedLists.h"
#include "store/records/RecordsGoods.h"

namespace lmw::goods {

// One set of operations shared by the whole program. They start out empty, which is why the menu
// handlers test a hook before calling it.
InfoTMenuHooks& infoTMenuHooks() {
  static InfoTMenuHooks h;
  return h;
}

namespace {

bool searchChar(QChar c) {
  const ushort u = c.unicode();
  if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')) return true;
  if (u >= 0x0410 && u <= 0x044F) return true;  // Windows-1251 192..255
  return QStringLiteral(" \"(),-./").contains(c);
}

QString trimmedName(const Baz& b) { return TrimStrMode(b.name(), 5); }

}  // namespace

// With load false only the controls are built. A virtual call made while this constructor runs
// reaches the base version, so a variant that let it load would get the base LoadItems;
// FinishCreate repeats these steps once the variant's own constructor is running.
TFormInfoT::TFormInfoT(QWidget* parent, bool load) : TFormFundament(parent) {
  Init();
  setWindowTitle(QStringLiteral("Информация о товаре"));
  if (load) {
    Reload();
    setWindowTitle(ModeCaption(windowTitle()));
    FormCreate();
  }
}

void TFormInfoT::Init() {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("FormInfoT"));
  resize(900, 560);
  StGInfo = new TStGGrid(this);
  StGInfo->SetColCount(2);
  StGInfo->SetColWidth(0, 40);
  StGInfo->SetColWidth(1, 280);
  StGInfo->SetCells(0, 0, QStringLiteral("Ном."));
  StGInfo->SetRowSelect(true);
  MemoInfo = new QPlainTextEdit(this);
  MemoInfo->setObjectName(QStringLiteral("MemoInfo"));
  MemoInfo->setReadOnly(true);
  MemoInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The card's lines are lined up with blanks: the view shows them in the
  // video font, fixed-pitch whatever the settings name.
  ApplyVideoFont(MemoInfo);
  ComBoxFind = new QComboBox(StGInfo);
  ComBoxFind->setEditable(true);
  ComBoxFind->setMaxVisibleItems(10);
  ComBoxFind->setCompleter(nullptr);
  ComBoxFind->hide();
  auto* split = Splitter1 = new QSplitter(this);
  split->addWidget(StGInfo);
  split->addWidget(MemoInfo);
  split->setSizes({370, 530});
  CBoxAdd = new QCheckBox(QStringLiteral("Расширенная информация"), this);
  CBoxZC = new QCheckBox(QStringLiteral("Закупочные цены"), this);
  CBoxPst = new QCheckBox(QStringLiteral("Поставщики"), this);
  CBoxZC->setChecked(true);
  CBoxPst->setChecked(true);
  ButPrint = new QPushButton(QStringLiteral("Печать"), this);
  ButExit = new QPushButton(QStringLiteral("Выход"), this);
  ButtonBar = new QWidget(this);
  auto* bar = new QHBoxLayout(ButtonBar);
  bar->setContentsMargins(0, 0, 0, 0);
  bar->addWidget(CBoxAdd);
  bar->addWidget(CBoxZC);
  bar->addWidget(CBoxPst);
  bar->addStretch();
  bar->addWidget(ButPrint);
  bar->addWidget(ButExit);
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(split, 1);
  lay->addWidget(ButtonBar);
  connect(ButExit, &QPushButton::clicked, this, &QWidget::close);
  connect(ButPrint, &QPushButton::clicked, this, [this] { ButPrintClick(); });
  // Connected after the boxes got their initial ticks, so setting those draws no card. The call is
  // virtual, so a variant redraws its own card.
  for (QCheckBox* c : {CBoxAdd, CBoxZC, CBoxPst})
    connect(c, &QCheckBox::toggled, this, [this] { VideoInfo(StGInfo->Row()); });

  // The order reads FSortGrup at the time of a comparison. Changing the flag does not move rows
  // already in the grid: ReInsert has to follow.
  StGInfo->BindCompare<TBzElem>([this](const TBzElem& a, const TBzElem& b) { return InfoTCompare(a, b, FSortGrup); });
  StGInfo->AsStringXE = [](TStGCollect* g, int col, int row) -> QString {
    const TBzElem* e = g->As<TBzElem>(row);
    if (col == 0) return e->F ? QStringLiteral("Удал.") : QString::number(row + 1);
    if (col == 1) {
      const QString name = TovNameOfBaz(e->b);
      if (!globals().UseCode) return name;
      // The code is padded to five digits, so 42 shows as "00042 " before the name.
      return QStringLiteral("%1 ").arg(static_cast<qint64>(std::trunc(e->b.model())), 5, 10, QLatin1Char('0')) + name;
    }
    return {};
  };
  StGInfo->AsColorBkXE = [](TStGCollect* g, int, int row) -> TColor {
    const TBzElem* e = g->As<TBzElem>(row);
    if (e->FlagInfo) return QColor(Qt::red);
    // Codes 1 to 200 are used by the group rows that AddGrup inserts, and these get the yellow
    // background.
    if (e->b.model() > 0 && e->b.model() <= 200) return QColor(Qt::yellow);
    return {};
  };
  StGInfo->OnKeyPress = [this](QChar ch) { return TypeFind(ch); };
  StGInfo->OnKeyDown = [this](QKeyEvent* e) {
    if (e->key() == Qt::Key_End) {
      StGInfo->GoToEnd();
      VideoInfo(StGInfo->Row());
      return true;
    }
    if (e->key() == Qt::Key_Home) {
      StGInfo->GoToHome();
      VideoInfo(StGInfo->Row());
      return true;
    }
    return false;
  };
  StGInfo->OnSelectCell = [this](int acol, int arow) {
    // True only when the cursor enters or leaves the name column; the typed text belongs to that
    // column, so it is dropped with its copy in the heading.
    if ((StGInfo->Col() == 1) != (acol == 1)) {
      StFind.clear();
      StGInfo->SetCells(1, 0, QString());
    }
    VideoInfo(arow);
  };

  PMenu01 = new QMenu(this);
  auto add = [this](const QString& text, const QKeySequence& key, const std::function<void()>& fn) {
    return AddMenuItem(text, key, fn);
  };
  MenuCN = add(QStringLiteral("Смена порядка сортировки"), QKeySequence(Qt::CTRL | Qt::Key_S), [this] { MenuCNClick(); });
  MenuSortG = add(QStringLiteral("Сортировка по группам"), {}, [this] { MenuSortGClick(); });
  MenuSortG->setCheckable(true);
  PMenu01->addSeparator();
  MenuSetPriceList = add(QStringLiteral("Добавить/удалить товар в прайс-лист"), QKeySequence(Qt::CTRL | Qt::Key_P),
                         [this] { SetPriceFlag(); });
  MenuInsCen = add(QStringLiteral("Добавить строку в печать ценников"), QKeySequence(Qt::CTRL | Qt::Key_L),
                   [this] { MenuInsCenClick(); });
  MenuInsGrupCen = add(QStringLiteral("Добавить товарную группу в печать ценников"), {}, [this] { MenuInsGrupCenClick(); });
  MenuEraseCen = add(QStringLiteral("Очистить список для печати ценников"), {}, [this] { MenuEraseCenClick(); });
  MenuPrintBarCode = add(QStringLiteral("Печать этикеток"), {}, [this] {
    if (TBzElem* e = Current(); e && infoTMenuHooks().printLabels) infoTMenuHooks().printLabels(this, BuildListCen(e->b, true));
  });
  PMenu01->addSeparator();
  MenuHistory = add(QStringLiteral("История покупок"), QKeySequence(Qt::CTRL | Qt::Key_I), [this] {
    if (TBzElem* e = Current(); e && infoTMenuHooks().purchaseHistory) infoTMenuHooks().purchaseHistory(this, *e);
  });
  MenuMoveT = add(QStringLiteral("Карточка перемешений товара"), QKeySequence(Qt::CTRL | Qt::Key_M), [this] {
    if (TBzElem* e = Current(); e && infoTMenuHooks().movementCard)
      infoTMenuHooks().movementCard(this, trimmedName(e->b) + QLatin1Char(' ') + e->b.name5(), e->b.model(), e->b.mip());
  });
  MenuFind = add(QStringLiteral("Поиск"), QKeySequence(Qt::Key_F7), [this] {
    if (infoTMenuHooks().fastFind) infoTMenuHooks().fastFind(this, StGInfo);
  });
  MenuFoto = add(QStringLiteral("Фотография товара"), QKeySequence(Qt::Key_F12), [this] {
    if (TBzElem* e = Current(); e && infoTMenuHooks().photo)
      infoTMenuHooks().photo(this, static_cast<int>(std::trunc(e->b.model())), trimmedName(e->b));
  });
  MenuTxt1S = add(QStringLiteral("Экспорт в текстовый файл (1С)"), {}, [this] { MenuTxt1SClick(); });
  StGInfo->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StGInfo, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    PMenu01Popup();
    PMenu01->exec(StGInfo->viewport()->mapToGlobal(p));
  });
  PMenu01Popup();

  connect(ComBoxFind, &QComboBox::editTextChanged, this, [this](const QString& t) {
    if (ComBoxFind->currentIndex() >= 0 && ComBoxFind->itemText(ComBoxFind->currentIndex()) == t) return;
    if (t.size() < 2) return;
    // Clearing and refilling the box would change the edit text and call this handler again, so
    // its signals are held until the end. The row's index goes with the name as item data, so a
    // chosen entry leads straight back to its row.
    const QSignalBlocker block(ComBoxFind);
    ComBoxFind->clear();
    const QString up = t.toUpper();
    for (int i = 0; i < StGInfo->Count(); ++i)
      if (Item(i)->b.name().toUpper().contains(up)) ComBoxFind->addItem(Item(i)->b.name(), i);
    // Refilling selects an entry and overwrites the edit text, so the selection is cleared and the
    // typed text put back.
    ComBoxFind->setCurrentIndex(-1);
    ComBoxFind->setEditText(t);
    ComBoxFind->setMaxVisibleItems(std::min(10, std::max(1, ComBoxFind->count())));
    if (ComBoxFind->count() > 0 && isVisible()) ComBoxFind->showPopup();
  });
  connect(ComBoxFind, QOverload<int>::of(&QComboBox::activated), this, [this](int i) {
    const int ind = ComBoxFind->itemData(i).toInt();
    ComBoxFind->hide();
    StGInfo->GoToInd(ind);
    StGInfo->setFocus();
    VideoInfo(StGInfo->Row());
  });
}

// An item with a key is also added to the window itself, because a shortcut with this context
// works while the window or a child of it has the focus. That way the key works without opening
// the menu.
QAction* TFormInfoT::AddMenuItem(const QString& text, const QKeySequence& key, const std::function<void()>& fn) {
  QAction* a = PMenu01->addAction(text);
  if (!key.isEmpty()) {
    a->setShortcut(key);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
  }
  connect(a, &QAction::triggered, this, fn);
  return a;
}

// Run before the menu opens, so rights, settings and hooks that changed since the last time take
// effect. An item that depends on both a right and a hook needs the two together: history wants
// right 31, and the movement card wants right 16 only while FlagVideoS is on.
void TFormInfoT::PMenu01Popup() {
  const InfoTMenuHooks& h = infoTMenuHooks();
  const Globals& g = globals();
  MenuSortG->setVisible(!g.FlagUseFastOpt && !g.UseSortN);
  MenuSortG->setChecked(FSortGrup);
  MenuHistory->setVisible(shell::CurrentOperDopRight(31) && bool(h.purchaseHistory));
  MenuMoveT->setVisible((!g.FlagVideoS || shell::CurrentOperDopRight(16)) && bool(h.movementCard));
  MenuPrintBarCode->setVisible(bool(h.printLabels));
  MenuFind->setVisible(bool(h.fastFind));
  MenuFoto->setVisible(bool(h.photo));
}

// Sorted first and appended in order; a second copy of one goods is refused
// as the list's order refuses it.
void TFormInfoT::LoadItems() { InfoTLoadList(*StGInfo, FSortGrup, false); }

void TFormInfoT::Reload() {
  StGInfo->FreeAll();
  LoadItems();
  StGInfo->GridRefresh();
}

void TFormInfoT::resizeEvent(QResizeEvent* e) {
  TFormFundament::resizeEvent(e);
  // The list takes seven sixteenths of the width, its name column all but 60.
  const int w = width() / 16 * 7;
  // For a width of 900 the division gives 56, the list gets 392, the card 508 and the name column
  // 332. The lower limits keep the sizes from going negative in a very narrow window.
  Splitter1->setSizes({w, std::max(0, width() - w)});
  StGInfo->SetColWidth(1, std::max(40, w - 60));
}

void TFormInfoT::showEvent(QShowEvent* e) {
  TFormFundament::showEvent(e);
  StGInfo->setFocus();
  VideoInfo(StGInfo->Row());
}

TBzElem* TFormInfoT::Current() const {
  const int i = StGInfo->SelInd();
  return i >= 0 && i < StGInfo->Count() ? Item(i) : nullptr;
}

// The pointers are borrowed from the grid and go dead when rows are freed, so they are collected
// afresh instead of being kept.
std::vector<const TBzElem*> TFormInfoT::Items() const {
  std::vector<const TBzElem*> out;
  for (int i = 0; i < StGInfo->Count(); ++i) out.push_back(Item(i));
  return out;
}

InfoTCardOptions TFormInfoT::CardOptions() const {
  InfoTCardOptions o;
  o.add = CBoxAdd->isChecked();
  o.zc = CBoxZC->isChecked();
  o.pst = CBoxPst->isChecked();
  o.right31 = shell::CurrentOperDopRight(31);
  return o;
}

// The lambda dereferences e, but ShowCard returns on null before calling it. The base card passes
// silent, so a failure leaves the memo empty without a message box.
void TFormInfoT::VideoInfo(int row) {
  TBzElem* e = CardItem(row);
  ShowCard(e, [&] { return InfoTCardLines(*e, CardOptions()); }, true);
}

// Builds a candidate from the current text and keeps it only if some row's key starts with it,
// ignoring case. With "мол" typed, "о" tries "моло"; if no key matches, "мол" stays and the cursor
// does not move. Backspace tries one character less, and a character searchChar refuses gives an
// empty candidate, which ends the search.
bool TFormInfoT::TypeFind(QChar ch) {
  if (ch == QLatin1Char('*') && StFind.isEmpty()) {
    FindName();
    return true;
  }
  QString cand;
  if (searchChar(ch))
    cand = StFind + ch;
  else if (ch == QChar(8))
    cand = StFind.left(std::max<qsizetype>(0, StFind.size() - 1));
  if (cand.isEmpty()) {
    StFind.clear();
    StGInfo->SetCells(1, 0, QString());
    return true;
  }
  const QString up = cand.toUpper();
  for (int i = 0; i < StGInfo->Count(); ++i)
    if (InfoTFindKey(*Item(i)).left(up.size()).toUpper() == up) {
      StGInfo->GoToInd(i);
      // Set after the move, so the text stands even if selecting the row runs OnSelectCell, which
      // can clear it.
      StFind = cand;
      StGInfo->SetCells(1, 0, StFind);
      VideoInfo(StGInfo->Row());
      return true;
    }
  return true;
}

void TFormInfoT::FindName() {
  ComBoxFind->clear();
  ComBoxFind->setGeometry(StGInfo->columnViewportPosition(1) + 1, 0, StGInfo->columnWidth(1), 24);
  ComBoxFind->show();
  ComBoxFind->setFocus();
}

// The switch is program-wide: the price-list window sorts its goods by the same flag. The rows
// here are put in order again by ReInsert.
void TFormInfoT::MenuCNClick() {
  globals().UseCode = !globals().UseCode;
  StGInfo->ReInsert();
  StGInfo->GridRefresh();
  VideoInfo(StGInfo->Row());
}

// Makes a heading row for a group that has a number: a goods item whose code and group are both
// the group number, with "//" before the name. Group 7 becomes code 7 in group 7, which is what
// colours it yellow and lets DelGrup find it. Entries with a number below 1 are skipped.
void TFormInfoT::AddGrup() {
  const TGrupNameList& groups = namedLists().GrupNames;
  for (int s = 1; s <= 200; ++s) {
    const TGrupName& g = groups[static_cast<size_t>(s - 1)];
    if (g.Nom() < 1) continue;
    Baz b;
    b.setModel(s);
    b.setS(static_cast<uint8_t>(s));
    b.setName(QStringLiteral("//") + g.Name());
    StGInfo->Insert(std::make_unique<TBzElem>(TBzElem::Create05(b, false, 0)));
  }
}

void TFormInfoT::DelGrup() {
  // Runs from the end, because freeing a row moves the later ones down by one.
  for (int i = StGInfo->Count() - 1; i >= 0; --i)
    if (!(Item(i)->b.model() > 200)) StGInfo->AtFree(i);
}

void TFormInfoT::MenuSortGClick() {
  FSortGrup = !FSortGrup;
  if (FSortGrup)
    AddGrup();
  else
    DelGrup();
  StGInfo->ReInsert();
  StGInfo->GridRefresh();
  VideoInfo(StGInfo->Row());
}

void TFormInfoT::SetPriceFlag() {
  TBzElem* e = Current();
  if (!e) return;
  const bool flag = !e->b.flag_price();
  // In SQL mode nothing is stored, so the flag on screen stays as stored.
  if (StorePriceListFlag(e->b, flag)) e->b.setFlag_price(flag);
  StGInfo->SelRowRefresh();
}

void TFormInfoT::MenuInsCenClick() {
  if (TBzElem* e = Current()) AppendListCen({BuildListCen(e->b)});
}

void TFormInfoT::MenuInsGrupCenClick() {
  if (TBzElem* e = Current()) AppendListCen(GroupListCen(Items(), e->b.s()));
}

void TFormInfoT::MenuEraseCenClick() { EraseListCen(); }

void TFormInfoT::MenuTxt1SClick() {
  const QString def = QStringLiteral("Список товаров для 1С.txt");
  const QString path = AskSaveFileName(this, QString(), def, QStringLiteral("*.*"));
  if (path.isEmpty()) return;
  try {
    ExportGoods1C(Items(), path);
  } catch (const fs::IoError& err) {
    MesError(err.text());
  }
}

// Writes the card to a file named after the window, such as info-FormInfoT.txt, which a later
// print overwrites. The answer is empty only when the file cannot be created; a failed print shows
// its message and still answers the path.
QString TFormInfoT::ButPrintClick() {
  const QString path = globals().DirTemp + QStringLiteral("/info-") + objectName() + QStringLiteral(".txt");
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    MesError(QStringLiteral("Ошибка создания файла ") + path);
    return {};
  }
  f.write(cp::toCp1251(QStringLiteral("Информация о товаре\r\n\r\n") +
                       MemoInfo->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")) +
                       QStringLiteral("\r\n")));
  f.close();
  try {
    TFormPrint::PrintFile(path, 0);
  } catch (const std::exception& e) {
    MesError(QString::fromStdString(e.what()));
  }
  return path;
}

// Call it from the constructor of the variant, after its own controls exist: only there does
// Reload reach the variant's LoadItems. The object name set here also becomes part of the print
// file's name.
void TFormInfoT::FinishCreate(const QString& name, const QString& caption, bool mono) {
  setObjectName(name);
  setWindowTitle(caption);
  if (mono) {
    CBoxAdd->hide();
    MemoInfo->setFont(FixedPitchFont(QStringLiteral("Courier New"), 0));
  }
  Reload();
  setWindowTitle(ModeCaption(windowTitle()));
  FormCreate();
}

// Turns a grid row into a list index by taking off the heading rows: with one heading row, grid
// row 3 is item 2.
TBzElem* TFormInfoT::CardItem(int row) {
  MemoInfo->clear();
  if (StGInfo->Count() == 0) return nullptr;
  int ind = row - StGInfo->FixedRows();
  if (ind < 0 || ind >= StGInfo->Count()) ind = 0;
  return Item(ind);
}

// The card arrives as a function, not as finished text, so that an exception while it is built is
// caught here and FlagInfo can be compared before and after the build.
void TFormInfoT::ShowCard(TBzElem* e, const std::function<QStringList()>& card, bool silent) {
  if (!e) return;
  const bool was = e->FlagInfo;
  try {
    MemoInfo->setPlainText(card().join(QLatin1Char('\n')));
  } catch (const std::exception& err) {
    if (!silent) MesError(QString::fromStdString(err.what()));
  }
  if (e->FlagInfo != was) StGInfo->SelRowRefresh();
}

TFormInfoTD::TFormInfoTD(QWidget* parent) : TFormInfoT(parent, false) {
  ButDel = new QPushButton(QStringLiteral("Убрать дубликаты строк"), this);
  // Init made this layout a QHBoxLayout, which the cast relies on. Position 2 counts the first box
  // too, which FinishCreate hides later, so the button lands between the purchase-price and
  // supplier boxes.
  static_cast<QHBoxLayout*>(ButtonBar->layout())->insertWidget(2, ButDel);
  connect(ButDel, &QPushButton::clicked, this, [this] { ButDelClick(); });
  FinishCreate(QStringLiteral("FormInfoTD"), QStringLiteral("Информация о распределении товаров (вариант 1)"), true);
}

void TFormInfoTD::VideoInfo(int row) {
  TBzElem* e = CardItem(row);
  ShowCard(e, [&] { return InfoTDCard(*e, Buf, Items(), CardOptions()); });
}

void TFormInfoTD::ButDelClick() {
  const std::vector<int> gone = InfoTDDuplicates(Items());
  // From the last index to the first, so that a removal does not shift the ones still to come;
  // this needs the indices in rising order.
  for (auto it = gone.rbegin(); it != gone.rend(); ++it) StGInfo->AtFree(*it);
  StGInfo->GridRefresh();
}

TFormInfoTD02::TFormInfoTD02(QWidget* parent) : TFormInfoT(parent, false) {
  FinishCreate(QStringLiteral("FormInfoTD02"), QStringLiteral("Информация о распределении товаров (вариант 2)"), true);
}

void TFormInfoTD02::VideoInfo(int row) {
  TBzElem* e = CardItem(row);
  const InfoTCardOptions o = CardOptions();
  ShowCard(e, [&] {
    return goodsStorage().distributionCard(*e, o, Items());
  });
}

// FinishCreate is called with mono off, so the extended-information box stays visible and the card
// keeps the video font from Init.
TFormInfoTInit::TFormInfoTInit(QWidget* parent) : TFormInfoT(parent, false) {
  FinishCreate(QStringLiteral("FormInfoTInit"), QStringLiteral("Информация о начальных остатках товаров"), false);
}

void TFormInfoTInit::LoadItems() { InfoTLoadList(*StGInfo, FSortGrup, true); }

void TFormInfoTInit::VideoInfo(int row) {
  TBzElem* e = CardItem(row);
  ShowCard(e, [&] { return InfoTInitCardLines(*e, CardOptions()); });
}

}  // namespace lmw::goods
