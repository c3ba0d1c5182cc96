/*
 * A dialog for choosing one goods item from a sorted grid or from a tree of goods groups. The grid
 * holds the items; the tree is built from them and its leaves keep only the goods code, which
 * links the two views in both directions. The constructor loads the list, and LoadFull can
 * complete it once. Typed characters form a search text that is shown in the grid's header cell.
 * The choice is left in goodsChoice(), outside the dialog, so it outlives the window.
 */
#include "goods/ui/lists/FormListBz.h"
#include "goods/GoodsStorage.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/text/StrUtils.h"
#include "common/ui/windows/FormDuma.h"
#include "goods/ListBz.h"
#include "store/NamedLists.h"

namespace lmw::goods {

namespace {

QString groupText(int g) {
  // Group 1 is GrupNames[0] and group 200 the last entry; a number such as 0 or 201 must not reach
  // the index.
  if (g >= 1 && g <= 200) return TrimStrMode(namedLists().GrupNames[static_cast<size_t>(g - 1)].Name(), 5);
  // Goods of no group in use still have a node.
  return QStringLiteral("(без группы)");
}

// The progress window of a load, hidden however the load ends.
struct Progress {
  TFormDuma* w;
  explicit Progress(QWidget* owner) : w(new TFormDuma(owner)) { w->show(); }
  ~Progress() {
    w->hide();
    // Deletion waits for the event loop, so the window is hidden first and does not linger on
    // screen.
    w->deleteLater();
  }
  ListBzProgress sink() {
    // The callback keeps a pointer to this object, so the Progress must live until the load has
    // returned.
    return [this](qint64 pos, qint64 max, int stage, int stages) {
      // Only positions divisible by 256 are shown, so long loads do not spend their time on
      // repainting. A total of 0 is passed on as 1.
      if (pos % 256 == 0) w->SetGProcInt(static_cast<int>(pos), static_cast<int>(std::max<qint64>(max, 1)), stage, stages);
    };
  }
};

}  // namespace

TFormListBz::TFormListBz(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormListBz"));
  setWindowTitle(QStringLiteral("Выбор товара из списка"));
  auto* top = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  SheetList = new QWidget;
  SheetTree = new QWidget;
  PageControl->addTab(SheetList, QStringLiteral("Список"));
  PageControl->addTab(SheetTree, QStringLiteral("Ветвистое дерево"));
  top->addWidget(PageControl);
  StGColBaza = new TStGGrid(SheetList);
  StGColBaza->setObjectName(QStringLiteral("StGColBaza"));
  StGColBaza->SetColCount(1);
  StGColBaza->SetFixedCols(0);
  StGColBaza->SetColWidth(0, 399);
  StGColBaza->SetRowSelect(true);
  (new QVBoxLayout(SheetList))->addWidget(StGColBaza);
  TVBaza = new QTreeWidget(SheetTree);
  TVBaza->setObjectName(QStringLiteral("TVBaza"));
  TVBaza->setHeaderHidden(true);
  (new QVBoxLayout(SheetTree))->addWidget(TVBaza);
  auto* buttons = new QHBoxLayout;
  ButSel = new QPushButton(QStringLiteral("Выбор"));
  ButExit = new QPushButton(QStringLiteral("Выход"));
  ButAdd = new QPushButton(QStringLiteral("Дополнить"));
  ButSel->setDefault(true);
  for (QPushButton* b : {ButSel, ButExit, ButAdd}) buttons->addWidget(b);
  top->addLayout(buttons);
  StatusBar = new QStatusBar(this);
  top->addWidget(StatusBar);

  auto* menu = new QMenu(this);
  MenuSort = menu->addAction(QStringLiteral("Смена порядка сортировки"));
  MenuSort->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  MenuFull = menu->addAction(QStringLiteral("Загрузить полный список"));
  for (QAction* a : menu->actions()) {
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The actions are added to the dialog as well as to the menu, so that Ctrl+S works while the
    // focus is in any of its child widgets.
    addAction(a);
  }
  StGColBaza->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StGColBaza, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& p) { menu->popup(StGColBaza->viewport()->mapToGlobal(p)); });
  connect(MenuSort, &QAction::triggered, this, [this] { MenuSortClick(); });
  connect(MenuFull, &QAction::triggered, this, [this] { LoadFull(); });
  connect(ButAdd, &QPushButton::clicked, this, [this] { LoadFull(); });
  connect(ButSel, &QPushButton::clicked, this, [this] { ButSelClick(); });
  connect(ButExit, &QPushButton::clicked, this, [this] { reject(); });
  connect(TVBaza, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* it) { onTreeClicked(it); });

  StGColBaza->BindTexts<TBzElem>([](const TBzElem& e, int col, int) { return col == 0 ? ListBzText(e) : QString(); });
  // The texts and the order are bound before the first load, which runs at the end of this
  // constructor.
  StGColBaza->BindCompare<TBzElem>([](const TBzElem& a, const TBzElem& b) { return ListBzCompare(a, b); });
  StGColBaza->OnKeyPress = [this](QChar ch) {
    StGColBazaKeyPress(ch);
    return true;
  };
  StGColBaza->OnKeyDown = [this](QKeyEvent* e) {
    switch (e->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter: ButSelClick(); return true;
      case Qt::Key_End: StGColBaza->GoToEnd(); return true;
      case Qt::Key_Home: StGColBaza->GoToHome(); return true;
      // Backspace is passed on as character 8, which the search takes as removing its last
      // character.
      case Qt::Key_Backspace: StGColBazaKeyPress(QChar(8)); return true;
      default: return false;
    }
  };
  StGColBaza->OnSelectCell = [this](int, int arow) { selectRow(arow - StGColBaza->FixedRows()); };

  PageControl->setCurrentWidget(SheetList);
  FFull = false;
  FHide = false;
  ResetChosenBaz();
  StGColBazaSetData();
  StGColBaza->GridRefresh();
}

void TFormListBz::StGColBazaSetData() {
  Progress p(this);
  FillListBz(*StGColBaza, p.sink(), [&](int pct) { p.w->SetGProc(pct); });
  // Must follow the fill, since the tree is made from the items in the grid.
  RebuildTree();
}

void TFormListBz::RebuildTree() {
  TVBaza->clear();
  std::map<int, QTreeWidgetItem*> groups;
  for (int i = 0; i < StGColBaza->Count(); ++i) {
    const TBzElem* e = Item(i);
    const int g = e->b.s();
    // A new map entry starts as null, so the group's node is made when its first item turns up,
    // and groups without goods get none. The reference writes the new node straight into the map.
    QTreeWidgetItem*& top = groups[g];
    if (!top) {
      top = new QTreeWidgetItem(TVBaza, {groupText(g)});
      top->setData(0, Qt::UserRole, g);
    }
    auto* leaf = new QTreeWidgetItem(top, {TrimStrMode(e->b.name(), 5)});
    // The leaf keeps the code and not the row number, because a change of the sort order moves the
    // rows.
    leaf->setData(0, Qt::UserRole + 1, e->b.model());
  }
  // Sorts the groups by name and the goods inside each group as well.
  TVBaza->sortItems(0, Qt::AscendingOrder);
}

void TFormListBz::LoadFull() {
  if (FFull) return;
  // The codes listed, which the completion does not add again.
  codes_.clear();
  codes_.reserve(static_cast<size_t>(StGColBaza->Count()));
  for (int i = 0; i < StGColBaza->Count(); ++i) codes_.insert(Item(i)->b.model());
  ListBzItems added;
  try {
    Progress p(this);
    // The loaded goods are collected apart from the grid. If the load throws, the grid is
    // unchanged and FFull stays false, so the user can try again.
    added = LoadListBzFull(codes_, p.sink());
  } catch (const std::exception& e) {
    // The lock and the progress window are released on the way out.
    ShowMessage({QStringLiteral("Сообщение об ошибке !"),
                 QStringLiteral("Полный список товаров не загружен: %1").arg(QString::fromUtf8(e.what())),
                 MsgIcon::Error});
    return;
  }
  for (auto& e : added) StGColBaza->Insert(std::move(e));
  StGColBaza->GridRefresh();
  FFull = true;
  ButAdd->setEnabled(false);
  MenuFull->setEnabled(false);
}

void TFormListBz::ButSelClick() {
  const int i = StGColBaza->SelInd();
  if (i < 0 || i >= StGColBaza->Count()) return;  // no item, no choice
  const TBzElem* e = Item(i);
  goodsChoice().ChosenCode = e->b.model();
  goodsChoice().ChosenBaz = e->b;
  // Stores which tab was in use when the choice was made.
  goodsStorage().rememberStat(1, PageControl->currentIndex());
  // Comes last, because it ends in done(), which may schedule the dialog for deletion.
  accept();
}

void TFormListBz::setHeader(const QString& t) {
  StGColBaza->SetCells(0, 0, t);
  if (StGColBaza->Model()) StGColBaza->Model()->HeaderChanged();
}

// Builds the candidate search text and takes it only if some row matches. With "AB" typed, a "C"
// that fits no row is dropped: the text stays "AB" and the selection does not move. A character
// that is not allowed in a search, or Backspace on the last remaining letter, leaves the candidate
// empty and clears the search.
void TFormListBz::StGColBazaKeyPress(QChar ch) {
  QString cand;
  if (ch.unicode() == 8)
    cand = StFind.left(std::max<qsizetype>(0, StFind.size() - 1));
  else if (IsListBzSearchChar(ch))
    cand = StFind + ch;
  if (cand.isEmpty()) {
    StFind.clear();
    setHeader(QString());
    return;
  }
  cand = cand.toUpper();
  std::vector<QString> texts;
  texts.reserve(static_cast<size_t>(StGColBaza->Count()));
  // Searches the same text that the grid shows, in the grid's order, so the position found is also
  // the row index.
  for (int i = 0; i < StGColBaza->Count(); ++i) texts.push_back(ListBzText(*Item(i)));
  const int at = FindListBzText(texts, cand);
  if (at < 0) return;
  StFind = cand.left(255);
  setHeader(StFind);
  StGColBaza->GoToInd(at);
  selectRow(at);
}

void TFormListBz::MenuSortClick() {
  // Flipped before the re-sort, which takes its order from this flag. The tree needs no
  // rebuilding, since its names carry no code.
  globals().UseCode = !globals().UseCode;
  StFind.clear();
  setHeader(QString());
  ResortListBz(*StGColBaza);
  StGColBaza->GridRefresh();
  StatusBar->showMessage(StatusText());
}

QString TFormListBz::StatusText() const {
  const int i = StGColBaza->SelInd();
  if (StGColBaza->Count() == 0 || i < 0 || i >= StGColBaza->Count()) return {};
  const TBzElem* e = Item(i);
  return QString::asprintf("Код товара - %05lld ", static_cast<long long>(e->b.model())) +
         QStringLiteral("   Код производителя  - ") + e->b.name5().trimmed() +
         QString::asprintf("  Всего товаров %5d", StGColBaza->Count());
}

// Brings the tree to the grid's row. Setting the current item in code does not raise itemClicked,
// so onTreeClicked is not called back. If the code has no leaf, the tree keeps its selection and
// only the status line changes.
void TFormListBz::selectRow(int index) {
  if (index < 0 || index >= StGColBaza->Count()) return;
  const double code = Item(index)->b.model();
  for (int t = 0; t < TVBaza->topLevelItemCount(); ++t) {
    QTreeWidgetItem* top = TVBaza->topLevelItem(t);
    for (int c = 0; c < top->childCount(); ++c)
      if (top->child(c)->data(0, Qt::UserRole + 1).toDouble() == code) {
        TVBaza->setCurrentItem(top->child(c));
        top->setExpanded(true);
        TVBaza->scrollToItem(top->child(c));
        // Ends the outer loop too, as break leaves only the inner one.
        t = TVBaza->topLevelItemCount();
        break;
      }
  }
  StatusBar->showMessage(StatusText());
}

void TFormListBz::onTreeClicked(QTreeWidgetItem* item) {
  // Group nodes have no parent and carry no goods code, so a click on one does not move the grid.
  if (!item || !item->parent()) return;
  const double code = item->data(0, Qt::UserRole + 1).toDouble();
  for (int i = 0; i < StGColBaza->Count(); ++i)
    if (Item(i)->b.model() == code) {
      StGColBaza->GoToInd(i);
      StatusBar->showMessage(StatusText());
      return;
    }
}

void TFormListBz::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  StGColBaza->setFocus();
  // Each time the dialog is shown it returns to the last chosen code. With no choice, or a code
  // that is not listed, the selection stays where it was.
  const double code = goodsChoice().ChosenCode;
  if (code > 0)
    for (int i = 0; i < StGColBaza->Count(); ++i)
      if (Item(i)->b.model() == code) {
        StGColBaza->GoToInd(i);
        break;
      }
  StatusBar->showMessage(StatusText());
}

// Accepting and rejecting both pass through here. Unless FHide is set the dialog deletes itself,
// so it must have been created with new and must not be used after control returns to the event
// loop.
void TFormListBz::done(int r) {
  QDialog::done(r);
  // A kept instance is only hidden, so its list stays loaded.
  if (!FHide) deleteLater();
}

}  // namespace lmw::goods
