/*
 * Runs the client window: two filters choose the client list, the current client fills an
 * eight-row card, and invoices and their lines are loaded on request. A load method fills a vector
 * (Clients, Docs or DocItems) and a paint method rebuilds the table from it, so a table row is an
 * index into its vector. FlagEdit opens and closes editing, and filling_ makes the handlers ignore
 * changes made by the code itself. Typed values stay in Card until ButSaveClick writes them and
 * reloads the list.
 */
#include "clients/ui/FormKlNew.h"
#include "clients/ClientStorage.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QShowEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <exception>

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/SmallProcs.h"
#include "clients/KlientDebt.h"
#include "clients/ui/KlientWindows.h"
#include "clients/ui/TermsGrid.h"
#include "platform/sys/Clock.h"
#include "shell/menu/MainMenu.h"
#include "store/NamedLists.h"

namespace lmw {

// The first sizes of the left pane, the invoice list and the card pane.
constexpr int kPaneSizes[3] = {300, 520, 230};

namespace {

// The operator's code is part of the section name, so each operator keeps a separate layout: code
// 7 gives "FormKlNew_7".
QString formKlNewSection() { return QStringLiteral("FormKlNew_") + QString::number(globals().CurOperCode); }

// A new table item is editable by default, so the flag has to be removed explicitly for read-only
// cells.
QTableWidgetItem* formKlNewCell(const QString& text, bool editable = false) {
  auto* it = new QTableWidgetItem(text);
  it->setFlags(editable ? it->flags() | Qt::ItemIsEditable : it->flags() & ~Qt::ItemIsEditable);
  return it;
}

QComboBox* filterBox(QWidget* owner, QVBoxLayout* lay, const QString& label) {
  lay->addWidget(new QLabel(label, owner));
  auto* b = new QComboBox(owner);
  b->setEditable(false);
  lay->addWidget(b);
  return b;
}

}  // namespace

// Builds the widgets and menus, connects them, restores the layout and fills the filters with
// filling_ set. The client list is therefore loaded once, by the explicit call near the end, and
// not by the filters as they fill.
TFormKlNew::TFormKlNew(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormKlNew"));
  setWindowTitle(ModeCaption(QStringLiteral("Центр работы с клиентами")));
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  auto* top = new QVBoxLayout(this);
  SplitMain = new QSplitter(Qt::Horizontal, this);
  top->addWidget(SplitMain);

  PanelLeft = new QWidget(SplitMain);
  auto* left = new QVBoxLayout(PanelLeft);
  ComBoxGr = filterBox(PanelLeft, left, QStringLiteral("Группа клиентов"));
  ComBoxT = filterBox(PanelLeft, left, QStringLiteral("Тип клиента"));
  left->addWidget(new QLabel(QStringLiteral("Поиск"), PanelLeft));
  EdFind = new QLineEdit(PanelLeft);
  // Lets eventFilter notice when the search box loses focus.
  EdFind->installEventFilter(this);
  left->addWidget(EdFind);
  StGList = TermsGrid(PanelLeft, {QStringLiteral(" N"), QStringLiteral(" Наименование"), QStringLiteral(" Код")}, "StGList");
  StGList->setColumnWidth(0, 40);
  StGList->setColumnWidth(1, 200);
  left->addWidget(StGList, 1);

  SplitRight = new QSplitter(Qt::Vertical, SplitMain);
  PanelTop = new QWidget(SplitRight);
  auto* card = new QVBoxLayout(PanelTop);
  auto* buttons = new QHBoxLayout;
  ButIns = TermsButton(PanelTop, buttons, QStringLiteral("Добавить"));
  ButIns->hide();
  ButEdit = TermsButton(PanelTop, buttons, QStringLiteral("Изменить"));
  ButSave = TermsButton(PanelTop, buttons, QStringLiteral("Сохранить"));
  ButNotSave = TermsButton(PanelTop, buttons, QStringLiteral("Отменить"));
  ButCard = TermsButton(PanelTop, buttons, QStringLiteral("Карточка"));
  buttons->addStretch();
  card->addLayout(buttons);
  StGItems = TermsGrid(PanelTop, {QString(), QString()}, "StGItems", true);
  StGItems->horizontalHeader()->hide();
  StGItems->setColumnWidth(0, 160);
  StGItems->horizontalHeader()->setStretchLastSection(true);
  // A double click is left out of the triggers because StGItemsDblClick handles it: it may have to
  // switch editing on before an editor can open.
  StGItems->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  card->addWidget(StGItems, 1);

  PanelInfo = new QWidget(SplitRight);
  auto* info = new QVBoxLayout(PanelInfo);
  auto* infoHead = new QHBoxLayout;
  infoHead->addWidget(new QLabel(QStringLiteral("Список накладных"), PanelInfo));
  infoHead->addStretch();
  ButRefDoc = TermsButton(PanelInfo, infoHead, QStringLiteral("Показать документ"));
  ButRef = TermsButton(PanelInfo, infoHead, QStringLiteral("Обновить список накдадных"));
  info->addLayout(infoHead);
  SplitInfo = new QSplitter(Qt::Horizontal, PanelInfo);
  StGDocList = TermsGrid(SplitInfo,
                         {QStringLiteral(" N"), QStringLiteral(" Номер"), QStringLiteral(" Дата"), QStringLiteral(" Сумма"),
                          QStringLiteral(" Долг"), QStringLiteral(" Тип"), QStringLiteral(" Статус"),
                          QStringLiteral(" Примечание"), QStringLiteral(" Пользователь")},
                         "StGDocList");
  auto* docSide = new QWidget(SplitInfo);
  auto* docSideLay = new QVBoxLayout(docSide);
  docSideLay->setContentsMargins(0, 0, 0, 0);
  MemoInfo = new QPlainTextEdit(docSide);
  MemoInfo->setReadOnly(true);
  MemoInfo->setMaximumHeight(80);
  docSideLay->addWidget(MemoInfo);
  StGDocItems = TermsGrid(docSide,
                          {QStringLiteral(" N"), QStringLiteral(" Наименование товара"), QStringLiteral(" Кол-во"),
                           QStringLiteral(" Цена"), QStringLiteral(" Сумма")},
                          "StGDocItems");
  StGDocItems->setColumnWidth(1, 260);
  docSideLay->addWidget(StGDocItems, 1);
  info->addWidget(SplitInfo, 1);

  // The invoice list's menu.
  PMenuDocList = new QMenu(this);
  MenuVideoDoc = PMenuDocList->addAction(QStringLiteral("Показать документ в отдельном окне"));
  PMenuDocList->addSeparator();
  QMenu* dates = PMenuDocList->addMenu(QStringLiteral("Фильтр по дате"));
  auto* dateGroup = new QActionGroup(this);
  const char* dateItems[5] = {"все даты", "месяц", "квартал", "полугодие", "год"};
  for (int i = 0; i < 5; ++i) {
    if (i == 1) dates->addSeparator();
    MenuF[i] = dates->addAction(QString::fromUtf8(dateItems[i]));
    MenuF[i]->setCheckable(true);
    // An action group is exclusive by default, so checking one period unchecks the others.
    // DateFilter relies on this and returns the index of the checked item.
    dateGroup->addAction(MenuF[i]);
    connect(MenuF[i], &QAction::triggered, this, &TFormKlNew::LoadClientDocs);
  }
  MenuF[0]->setChecked(true);
  StGDocList->setContextMenuPolicy(Qt::CustomContextMenu);
  // For a table this signal gives a point relative to the viewport, so it is the viewport that
  // maps it to the screen.
  connect(StGDocList, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMenuDocList->popup(StGDocList->viewport()->mapToGlobal(p)); });
  connect(MenuVideoDoc, &QAction::triggered, this, [this] {
    if (!Docs.empty()) ShowDocWindow();
  });

  // The buyer types of card row 8.
  PMenuType = new QMenu(this);
  auto* typeGroup = new QActionGroup(this);
  auto addType = [&](const QString& caption, int tag) {
    QAction* a = PMenuType->addAction(caption);
    // The tag travels with the action and is what SelectTypeClick stores as Card.TTCode; 0 stands
    // for no type.
    a->setData(tag);
    a->setCheckable(true);
    typeGroup->addAction(a);
  };
  addType(QStringLiteral("(нет)"), 0);
  const TGrupNameList& types = namedLists().TTNames;
  for (int n = 1; n <= 200; ++n) {
    // Type codes start at 1 and the array at 0, so code 1 is read from index 0. Entries without a
    // positive number or with a blank name get no menu item, and skipping them does not shift the
    // codes of the rest.
    const TGrupName& e = types[size_t(n - 1)];
    if (e.Nom() > 0 && !e.Name().trimmed().isEmpty()) addType(e.Name(), n);
  }
  connect(PMenuType, &QMenu::triggered, this, &TFormKlNew::SelectTypeClick);

  SplitMain->setSizes({kPaneSizes[0], 700});
  SplitRight->setSizes({kPaneSizes[2], 410});
  SplitInfo->setSizes({kPaneSizes[1], 180});
  resize(1000, 640);

  connect(ComBoxGr, &QComboBox::currentIndexChanged, this, [this] {
    if (!filling_) LoadClientList();
  });
  connect(ComBoxT, &QComboBox::currentIndexChanged, this, [this] {
    if (!filling_) LoadClientList();
  });
  connect(EdFind, &QLineEdit::textChanged, this, &TFormKlNew::EdFindChange);
  connect(StGList, &QTableWidget::currentCellChanged, this, [this](int row, int, int prev) {
    // The row is -1 when the table has no current cell. Moving to another column of the same row
    // refills the card but keeps the invoices already loaded; they are cleared only when the row
    // changes, since they belong to the previous client.
    if (filling_ || row < 0) return;
    FillCardItems(row);
    if (row != prev) {
      ClearDocList();
      ClearDocItems();
    }
  });
  connect(StGList, &QTableWidget::cellDoubleClicked, this, &TFormKlNew::LoadClientDocs);
  connect(StGItems, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { StGItemsDblClick(row); });
  // paintCard also changes items, and filling_ keeps those changes from being written back into
  // Card. The last row, index 7, has no entry in Card.Text and changes only through the type menu.
  connect(StGItems, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
    // The typed text of rows 1 to 7 becomes the row's value.
    if (!filling_ && it->column() == 1 && it->row() >= 0 && it->row() < 7) Card.Text[size_t(it->row())] = it->text();
  });
  connect(StGDocList, &QTableWidget::currentCellChanged, this, [this](int row, int, int prev) {
    // The lines shown belong to the invoice that was current, so they go when another row is
    // chosen.
    if (!filling_ && row != prev) ClearDocItems();
  });
  connect(StGDocList, &QTableWidget::cellDoubleClicked, this, &TFormKlNew::LoadDocItems);
  connect(ButRefDoc, &QPushButton::clicked, this, &TFormKlNew::LoadDocItems);
  connect(ButRef, &QPushButton::clicked, this, &TFormKlNew::LoadClientDocs);
  connect(ButEdit, &QPushButton::clicked, this, &TFormKlNew::ButEditClick);
  connect(ButIns, &QPushButton::clicked, this, &TFormKlNew::ButEditClick);  // no new client is made here
  connect(ButSave, &QPushButton::clicked, this, &TFormKlNew::ButSaveClick);
  connect(ButNotSave, &QPushButton::clicked, this, &TFormKlNew::ButNotSaveClick);
  connect(ButCard, &QPushButton::clicked, this, &TFormKlNew::ButCardClick);

  FormCreate();
  LoadLayout();
  // No clients are loaded yet, so this sets the buttons and leaves the card empty.
  SetEditState();
  // Adding the first item to an empty combo box already changes its current index, which would
  // start a load before both filters are ready.
  filling_ = true;
  for (const auto& [text, code] : KlNewTypeItems()) ComBoxT->addItem(text, code);
  for (const auto& [text, code] : KlNewGroupItems()) ComBoxGr->addItem(text, code);
  ComBoxT->setCurrentIndex(0);
  ComBoxGr->setCurrentIndex(0);
  filling_ = false;
  LoadClientList();
  // The same action stays available by double-clicking an invoice.
  ButRefDoc->hide();
}

// Applies FlagEdit to the controls; callers set the flag first. The card is repainted because each
// cell gets its editable flag only when it is painted.
void TFormKlNew::SetEditState() {
  for (QWidget* w : std::initializer_list<QWidget*>{ButEdit, ButCard, ButIns, StGList, ComBoxGr, ComBoxT})
    w->setEnabled(!FlagEdit);
  ButSave->setEnabled(FlagEdit);
  ButNotSave->setEnabled(FlagEdit);
  paintCard();
}

// Gives the index into Clients of the current row, or -1 when there is none; callers must test for
// that before indexing.
int TFormKlNew::CurrentClient() const {
  const int r = StGList->currentRow();
  return r >= 0 && r < static_cast<int>(Clients.size()) ? r : -1;
}

void TFormKlNew::LoadClientList() {
  const int32_t G = ComBoxGr->currentIndex() >= 0 ? ComBoxGr->currentData().toInt() : -1;
  // A filter without a selection is passed on as -1.
  const int32_t T = ComBoxT->currentIndex() >= 0 ? ComBoxT->currentData().toInt() : -1;
  try {
    Clients = LoadKlNewClients(G, T);
  } catch (const std::exception& e) {
    // A failed load leaves an empty list, so the rows of the previous filter are not shown under
    // the new one.
    Clients.clear();
    MesError(QString::fromLocal8Bit(e.what()));
  }
  paintClients();
  shownClient_ = -1;
  if (!Clients.empty()) {
    // The row handler is muted here because the card is filled and the invoices are cleared
    // explicitly below. With no clients, FillCardItems(0) fails its range check and empties the
    // card.
    filling_ = true;
    StGList->setCurrentCell(0, 1);
    filling_ = false;
  }
  FillCardItems(0);
  ClearDocList();
  ClearDocItems();
}

void TFormKlNew::paintClients() {
  filling_ = true;
  StGList->setRowCount(static_cast<int>(Clients.size()));
  for (int r = 0; r < StGList->rowCount(); ++r) {
    const Pk& kl = Clients[size_t(r)].kl;
    StGList->setItem(r, 0, formKlNewCell(QString::number(r + 1)));
    StGList->setItem(r, 1, formKlNewCell(kl.name()));
    StGList->setItem(r, 2, formKlNewCell(QString::number(kl.kod())));
  }
  filling_ = false;
}

// Rebuilds Card from the client's record, which discards whatever was typed but not saved. An
// index out of range empties both Card and the table.
void TFormKlNew::FillCardItems(int index) {
  if (index < 0 || index >= static_cast<int>(Clients.size())) {
    Card = {};
    StGItems->setRowCount(0);
    return;
  }
  Card = KlNewCardOf(Clients[size_t(index)].kl);
  paintCard();
}

void TFormKlNew::paintCard() {
  if (Clients.empty()) {
    StGItems->setRowCount(0);
    return;
  }
  filling_ = true;
  StGItems->setRowCount(8);
  for (int r = 0; r < 8; ++r) {
    StGItems->setItem(r, 0, formKlNewCell(KlNewCardTitles()[size_t(r)]));
    // Rows 0 to 6 show the texts held in Card. Row 7 shows the name for TTCode and is never
    // editable in place, even while FlagEdit is set.
    const QString value = r < 7 ? Card.Text[size_t(r)] : BuyerTypeName(Card.TTCode);
    StGItems->setItem(r, 1, formKlNewCell(value, FlagEdit && r < 7));
  }
  filling_ = false;
}

// Writes Card under the code of the client at this index. A refusal and a standard exception are
// both reported here, so the caller gets no result to test.
void TFormKlNew::SaveCardItems(int index) {
  if (index < 0 || index >= static_cast<int>(Clients.size())) return;
  const int32_t kod = Clients[size_t(index)].kl.kod();
  try {
    if (!SaveKlNewCard(kod, Card)) {
      MesError(QStringLiteral("Карточка клиента %1 не сохранена").arg(kod));
      clientStorage().showLastError();
    }
  } catch (const std::exception& e) {
    MesError(QString::fromLocal8Bit(e.what()));
  }
}

void TFormKlNew::GoToClientCode(int32_t code) {
  const int r = KlNewRowOfCode(Clients, code);
  // The row handler is not muted, so moving to another row also fills the card. A code that is not
  // in the list leaves the current row alone.
  if (r >= 0) StGList->setCurrentCell(r, 1);
}

void TFormKlNew::ClearDocList() {
  // The refresh button comes back whenever the list is emptied and is hidden again once
  // LoadClientDocs has filled it.
  ButRef->show();
  Docs.clear();
  paintDocs();
  MemoInfo->clear();
}

void TFormKlNew::ClearDocItems() {
  DocItems.clear();
  paintDocItems();
}

int TFormKlNew::DateFilter() const {
  for (int i = 0; i < 5; ++i)
    if (MenuF[i]->isChecked()) return i;
  return 0;
}

void TFormKlNew::LoadClientDocs() {
  const QDateTime now = sys::clock().now();
  // The upper bound is 120 months, ten years, ahead, so invoices dated in the future are included.
  // Only the lower bound depends on the period chosen in the menu.
  const TDateTime datB = KlNewDateFrom(DateFilter(), now), datE = fromQDateTime(now.addMonths(120));
  Docs.clear();
  MemoInfo->clear();
  const int r = CurrentClient();
  if (r < 0) return;
  const int32_t code = Clients[size_t(r)].kl.kod();
  double debt = 0;
  try {
    // The invoices are stored before the debt is computed. If DolgKl throws, they are still
    // painted and the memo is made with a debt of 0.
    Docs = LoadKlNewDocs(code, datB, datE);
    debt = DolgKl(code, true, fromQDateTime(now) + 1);  // the whole of today
  } catch (const std::exception& e) {
    MesError(QString::fromLocal8Bit(e.what()));
  }
  paintDocs();
  MemoInfo->setPlainText(KlNewMemo(Docs, debt).join(QLatin1Char('\n')));
  ButRef->hide();
}

void TFormKlNew::paintDocs() {
  filling_ = true;
  StGDocList->setRowCount(static_cast<int>(Docs.size()));
  // Indexed by KlNewDocColour: 0 keeps the default background, 1 is red and 2 is yellow.
  static const QColor colours[] = {QColor(), QColor(255, 0, 0), QColor(255, 255, 0)};
  for (int r = 0; r < StGDocList->rowCount(); ++r) {
    const TKlNewDoc& d = Docs[size_t(r)];
    const QStringList cells = KlNewDocCells(d, r);
    const int colour = KlNewDocColour(d);
    for (int c = 0; c < cells.size(); ++c) {
      QTableWidgetItem* it = formKlNewCell(cells[c]);
      if (colour) it->setBackground(colours[colour]);
      StGDocList->setItem(r, c, it);
    }
  }
  // The first invoice becomes current so that LoadDocItems and ShowDocWindow have a row to work on
  // without a click.
  if (!Docs.empty()) StGDocList->setCurrentCell(0, 1);
  filling_ = false;
}

void TFormKlNew::LoadDocItems() {
  // Cleared before anything else, so having no current invoice or a failed load ends in an empty
  // table and not in the lines of another invoice.
  DocItems.clear();
  const int r = StGDocList->currentRow();
  if (!Docs.empty() && r >= 0 && r < static_cast<int>(Docs.size())) {
    try {
      DocItems = LoadKlNewDocItems(Docs[size_t(r)]);
    } catch (const std::exception& e) {
      MesError(QString::fromLocal8Bit(e.what()));
    }
  }
  paintDocItems();
}

// No handler listens to this table, so filling_ is not needed here.
void TFormKlNew::paintDocItems() {
  StGDocItems->setRowCount(static_cast<int>(DocItems.size()));
  for (int r = 0; r < StGDocItems->rowCount(); ++r) {
    const QStringList cells = KlNewLineCells(DocItems[size_t(r)], r);
    for (int c = 0; c < cells.size(); ++c) StGDocItems->setItem(r, c, formKlNewCell(cells[c]));
  }
}

void TFormKlNew::ShowDocWindow() {
  const int r = StGDocList->currentRow();
  if (r < 0 || r >= static_cast<int>(Docs.size())) return;
  const std::vector<shell::MenuWindowClass> classes = shell::ChooseWindowClasses(QStringLiteral("MenuNakladClick"));
  // Without a window class there is nothing to open. When there are several, the first one is
  // used.
  if (classes.empty()) return;
  ShowInvoiceFound(this, classes.front().cls, classes.front().subsystem, Docs[size_t(r)].Rec.n());
}

void TFormKlNew::EdFindChange(const QString& text) {
  const int r = KlNewFind(Clients, text);
  // -2 leaves both the current row and the mark as they were. Any other negative result means no
  // match: the row stays and the selection turns red.
  if (r == -2) return;
  FlagFindError = r < 0;
  if (r >= 0) StGList->setCurrentCell(r, 1);
  paintFindMark();
}

void TFormKlNew::EdFindExit() {
  // Clearing the text would otherwise run EdFindChange. With signals blocked, the client that was
  // found stays current after the search box is left.
  const QSignalBlocker b(EdFind);
  EdFind->clear();
  FlagFindError = false;
  paintFindMark();
}

void TFormKlNew::paintFindMark() {
  QPalette p = StGList->palette();
  // The normal colour comes from the form's palette, because the grid's own palette may still hold
  // the red set by an earlier call.
  p.setColor(QPalette::Highlight, FlagFindError ? QColor(255, 0, 0) : palette().color(QPalette::Highlight));
  StGList->setPalette(p);
}

bool TFormKlNew::eventFilter(QObject* o, QEvent* e) {
  // The event is still passed on, so the line edit does its own focus handling too.
  if (o == EdFind && e->type() == QEvent::FocusOut) EdFindExit();
  return TFormFundament::eventFilter(o, e);
}

void TFormKlNew::ButEditClick() {
  FlagEdit = true;
  SetEditState();
}

void TFormKlNew::ButSaveClick() {
  FlagEdit = false;
  SetEditState();
  const int r = CurrentClient();
  if (r < 0) return;
  // The code is kept because the reload rebuilds Clients and row r may then hold another client.
  // If the saved client no longer passes the filters, GoToClientCode finds nothing and the first
  // row stays current.
  const int32_t code = Clients[size_t(r)].kl.kod();
  SaveCardItems(r);
  LoadClientList();
  GoToClientCode(code);
}

void TFormKlNew::ButNotSaveClick() {
  FlagEdit = false;
  SetEditState();
  // Takes the card from the loaded client record again, which drops the typed values and repaints
  // the table.
  FillCardItems(CurrentClient());
}

void TFormKlNew::ButCardClick() {
  const int r = CurrentClient();
  if (r < 0) return;
  try {
    ShowKlientCard(Clients[size_t(r)].kl.GrKod(), Clients[size_t(r)].kl.kod());
  } catch (const std::exception& e) {
    MesError(QString::fromLocal8Bit(e.what()));
  }
}

void TFormKlNew::StGItemsDblClick(int row) {
  if (Clients.empty()) return;
  // Editing must be on before the cell is opened, since the cells are read-only until then. The
  // repaint also replaces the table items, so the item to edit is looked up only afterwards.
  if (!FlagEdit) {
    FlagEdit = true;
    SetEditState();
  }
  if (row >= 0 && row < 7) {
    StGItems->setCurrentCell(row, 1);
    StGItems->editItem(StGItems->item(row, 1));
  } else if (row == 7) {
    // Just below the buyer-type row.
    const QRect rc = StGItems->visualItemRect(StGItems->item(7, 1));
    // popup() returns at once; the choice arrives later through SelectTypeClick.
    PMenuType->popup(StGItems->viewport()->mapToGlobal(rc.bottomLeft()));
  }
}

void TFormKlNew::SelectTypeClick(QAction* item) {
  if (!item || Clients.empty()) return;
  // Changes only the card in memory. The new type is stored by ButSaveClick and dropped by
  // ButNotSaveClick.
  Card.TTCode = item->data().toInt();
  paintCard();
}

void TFormKlNew::LoadLayout() {
  const QString sec = formKlNewSection();
  try {
    // The window's present size serves as the default for both values.
    const int w = ReadWinOpt(sec, QStringLiteral("W"), width()), h = ReadWinOpt(sec, QStringLiteral("H"), height());
    // A splitter not yet shown reports no sizes of its own: none kept, the
    // panes take the window's first layout.
    const int left = ReadWinOpt(sec, QStringLiteral("PanelLeft"), kPaneSizes[0]);
    const int docList = ReadWinOpt(sec, QStringLiteral("StGDocList"), kPaneSizes[1]);
    const int panelTop = ReadWinOpt(sec, QStringLiteral("PanelTop"), kPaneSizes[2]);
    resize(w, h);
    // Kept in a member because showEvent applies the sizes again, once the splitters have their
    // real widths.
    paneSizes_ = {left, docList, panelTop};
    applyPaneSizes();
    EndWinOptReads();  // the five were read in one read transaction
  } catch (...) {
    // the layout never stops the window
  }
}

void TFormKlNew::applyPaneSizes() {
  // The first pane takes its stored size, the second the rest as laid out.
  auto apply = [](QSplitter* sp, int first) {
    const QList<int> now = sp->sizes();
    int total = 0;
    for (int v : now) total += v;
    // With a total of 1000 and a first size of 300, the panes get 300 and 700. A size of 0 or
    // less, or one that would leave the second pane nothing, is ignored and the present layout
    // stays.
    if (first > 0 && total > first) sp->setSizes({first, total - first});
  };
  apply(SplitMain, paneSizes_[0]);
  apply(SplitInfo, paneSizes_[1]);
  apply(SplitRight, paneSizes_[2]);
}

void TFormKlNew::showEvent(QShowEvent* e) {
  TFormFundament::showEvent(e);
  // Spontaneous show events come from the window system, for example on restoring a minimized
  // window. Together with laidOut_ this limits the work to the first showing, so panes the user
  // has dragged since are not reset.
  if (e->spontaneous() || laidOut_) return;
  laidOut_ = true;
  // Forces the pending layout now, so the splitters report real sizes when the shares are
  // computed.
  if (layout()) layout()->activate();
  applyPaneSizes();
}

void TFormKlNew::SaveLayout() {
  // A maximized or minimized size is not stored, so the last normal size remains for the next
  // opening.
  if (isMaximized() || isMinimized()) return;
  const QString sec = formKlNewSection();
  try {
    WriteWinOpt(sec, QStringLiteral("W"), width());
    WriteWinOpt(sec, QStringLiteral("H"), height());
    // Only the first pane of each splitter is stored; applyPaneSizes gives the second one the
    // rest.
    WriteWinOpt(sec, QStringLiteral("PanelLeft"), SplitMain->sizes().value(0));
    WriteWinOpt(sec, QStringLiteral("StGDocList"), SplitInfo->sizes().value(0));
    WriteWinOpt(sec, QStringLiteral("PanelTop"), SplitRight->sizes().value(0));
  } catch (...) {
  }
}

void TFormKlNew::closeEvent(QCloseEvent* e) {
  TFormFundament::closeEvent(e);
  SaveLayout();
}

}  // namespace lmw
