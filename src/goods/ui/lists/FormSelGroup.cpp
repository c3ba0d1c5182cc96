/*
 * Three dialogs: a check-box tree for choosing goods groups, a table of usage counts, and a list
 * for putting groups in order. Each showing of the tree empties the shared choice and rebuilds the
 * nodes; ButSelClick then flattens them into TickedNode records, and SelGroupChoose turns those
 * into the result. Settings for the tree have to be given before each showing, because hiding
 * resets them. In the order dialog Items is the data and the list widget only its picture, redrawn
 * by fill after each move and written to storage by Save.
 */
#include "goods/ui/lists/FormSelGroup.h"
#include "goods/GoodsStorage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <QVariant>

#include "base/Globals.h"

namespace lmw::goods {

namespace {

// Kind and code together identify a node; addNodes stores them under these roles, and collect and
// Node read them back.
constexpr int kKindRole = Qt::UserRole;
constexpr int kCodeRole = Qt::UserRole + 1;

// Calls itself for the children of each node; a null parent puts the nodes at the top level of the
// tree.
void addNodes(QTreeWidgetItem* parent, QTreeWidget* tree, const std::vector<GroupNode>& nodes) {
  for (const GroupNode& n : nodes) {
    auto* it = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    it->setText(0, n.text);
    it->setData(0, kKindRole, static_cast<int>(n.kind));
    it->setData(0, kCodeRole, n.code);
    Qt::ItemFlags f = it->flags() | Qt::ItemIsUserCheckable;
    // Ticking such a node ticks everything under it, and its own state follows its children: with
    // one of three goods ticked the group is partially checked, which stateOf reports as Mixed.
    if (n.kind != GroupNodeKind::Goods) f |= Qt::ItemIsAutoTristate;
    it->setFlags(f);
    // The flag alone draws no check box; an item needs a check state before one appears.
    it->setCheckState(0, Qt::Unchecked);
    // Every node shows its expand mark until it is opened.
    it->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    addNodes(it, tree, n.children);
  }
}

TickState stateOf(Qt::CheckState s) {
  return s == Qt::Checked ? TickState::On : s == Qt::PartiallyChecked ? TickState::Mixed : TickState::Off;
}

// Lists a node before its children and leaves none out, so SelGroupChoose also receives the
// unticked and mixed ones.
void collect(QTreeWidgetItem* it, std::vector<TickedNode>& out) {
  out.push_back({static_cast<GroupNodeKind>(it->data(0, kKindRole).toInt()), it->data(0, kCodeRole).toInt(),
                 stateOf(it->checkState(0))});
  for (int i = 0; i < it->childCount(); ++i) collect(it->child(i), out);
}

}  // namespace

TFormSelGroup::TFormSelGroup(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormSelGroup"));
  setWindowTitle(QStringLiteral("Выбор товарных групп"));
  auto* top = new QVBoxLayout(this);
  VSTGroup = new QTreeWidget(this);
  VSTGroup->setObjectName(QStringLiteral("VSTGroup"));
  VSTGroup->setHeaderLabels({QStringLiteral("Товарные группы")});
  top->addWidget(VSTGroup);
  auto* bl = new QHBoxLayout;
  ButStat = new QPushButton(QStringLiteral("?"));
  ButStat->setToolTip(QStringLiteral("Статистика использования дерева"));
  ButSel = new QPushButton(QStringLiteral("Выбрать"));
  ButExit = new QPushButton(QStringLiteral("Выход"));
  bl->addWidget(ButStat);
  bl->addStretch();
  bl->addWidget(ButSel);
  bl->addWidget(ButExit);
  top->addLayout(bl);
  connect(ButSel, &QPushButton::clicked, this, [this] { ButSelClick(); });
  connect(ButExit, &QPushButton::clicked, this, [this] { reject(); });
  connect(ButStat, &QPushButton::clicked, this, [this] {
    // A new window for each click, so the counts are read afresh every time.
    TFormStatInfo w(this);
    w.exec();
  });
}

// Clearing deletes all items: ticks are lost, and pointers obtained from Node before this call are
// no longer valid.
void TFormSelGroup::RebuildTree(bool withGoods) {
  VSTGroup->clear();
  addNodes(nullptr, VSTGroup, BuildGroupTree(withGoods, L));
}

QTreeWidgetItem* TFormSelGroup::Node(GroupNodeKind kind, int32_t code) const {
  // Walks the whole tree from the top and returns the first match, including nodes inside closed
  // branches.
  for (QTreeWidgetItemIterator it(VSTGroup); *it; ++it)
    if ((*it)->data(0, kKindRole).toInt() == static_cast<int>(kind) && (*it)->data(0, kCodeRole).toInt() == code)
      return *it;
  return nullptr;
}

void TFormSelGroup::ButSelClick() {
  std::vector<TickedNode> nodes;
  for (int i = 0; i < VSTGroup->topLevelItemCount(); ++i) collect(VSTGroup->topLevelItem(i), nodes);
  // A reference to the shared choice, so the assignment below already publishes the result.
  SelGroupResult& r = selGroupChoice();
  r = SelGroupChoose(nodes);
  QVariantList groups;
  for (int g : r.groups) groups << g;
  // The same value goes under two property names, and both are to be kept equal; the models below
  // follow the same rule.
  for (const char* p : {"GroupSet", "SelGroups"}) setProperty(p, groups);
  for (const char* p : {"StSelModel", "SelModels"}) setProperty(p, r.models);
  // Has to come before accept, which hides the window and makes hideEvent reset FlagL3 and
  // ReportCode.
  if (FlagL3) goodsStorage().rememberStat(ReportCode, r.single ? 1 : 0);
  accept();
}

void TFormSelGroup::showEvent(QShowEvent* e) {
  if (property("FlagL3").isValid()) FlagL3 = property("FlagL3").toBool();
  if (property("ReportCode").isValid()) ReportCode = property("ReportCode").toInt();
  // The goods are read once, at the first showing where storage uses these counts, and kept in L
  // for the life of the window.
  if (goodsStorage().usesStatCounts() && !LLoaded) {
    L = LoadSelGoodsSql();
    LLoaded = true;
  }
  // Emptied on showing, so leaving without "Выбрать" gives an empty choice, not that of the
  // previous caller.
  selGroupChoice() = SelGroupResult{};
  for (const char* p : {"GroupSet", "SelGroups"}) setProperty(p, QVariantList());
  for (const char* p : {"StSelModel", "SelModels"}) setProperty(p, QString());
  // The goods level needs both the caller's FlagL3 and a storage with counts; otherwise the tree
  // ends at the levels above goods.
  RebuildTree(FlagL3 && goodsStorage().usesStatCounts());
  QDialog::showEvent(e);
}

// Members and properties are reset together, since showEvent copies the properties into the
// members and one left set would bring the old value back. The next caller thus starts without
// goods and without a report code.
void TFormSelGroup::hideEvent(QHideEvent* e) {
  FlagL3 = false;
  ReportCode = -1;
  setProperty("FlagL3", false);
  setProperty("ReportCode", -1);
  QDialog::hideEvent(e);
}

// ---- statistics ----

TFormStatInfo::TFormStatInfo(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormStatInfo"));
  setWindowTitle(QStringLiteral("Статистика использования дерева"));
  auto* top = new QVBoxLayout(this);
  const std::vector<QString>& kinds = StatReportKinds();
  // One row more than there are kinds: the headings sit in row 0, as the table's own header is
  // hidden.
  StGridStat = new QTableWidget(static_cast<int>(kinds.size()) + 1, 5, this);
  StGridStat->setObjectName(QStringLiteral("StGridStat"));
  StGridStat->horizontalHeader()->hide();
  StGridStat->verticalHeader()->hide();
  StGridStat->setEditTriggers(QAbstractItemView::NoEditTriggers);
  const int widths[] = {250, 70, 70, 70, 70};
  for (int c = 0; c < 5; ++c) StGridStat->setColumnWidth(c, widths[c]);
  const QString heads[] = {QString(), QStringLiteral("гр.(кол-во)"), QStringLiteral("гр.(%)"),
                           QStringLiteral("тов.(кол-во)"), QStringLiteral("тов.(%)")};
  for (int c = 0; c < 5; ++c) StGridStat->setItem(0, c, new QTableWidgetItem(heads[c]));
  const std::map<QString, TStatRec> L = LoadStatCounts();
  for (size_t r = 0; r < kinds.size(); ++r) {
    const int row = static_cast<int>(r) + 1;
    StGridStat->setItem(row, 0, new QTableWidgetItem(kinds[r]));
    // Keys are the row number plus one, so the first kind, in row 1, reads key "2", and ten kinds
    // need "2" to "11". A missing key makes at() throw, so LoadStatCounts has to supply every one.
    const TStatRec& s = L.at(QString::number(row + 1));
    StGridStat->setItem(row, 1, new QTableWidgetItem(StatCountText(s.Count1)));
    StGridStat->setItem(row, 2, new QTableWidgetItem(StatShareText(s.Proc1())));
    StGridStat->setItem(row, 3, new QTableWidgetItem(StatCountText(s.Count2)));
    StGridStat->setItem(row, 4, new QTableWidgetItem(StatShareText(s.Proc2())));
  }
  top->addWidget(StGridStat);
  resize(560, 640);
}

// ---- group orders ----

TFormSortGrup::TFormSortGrup(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormSortGrup"));
  setWindowTitle(QStringLiteral("Сортировка товарных групп"));
  // The window is deleted when closed, so a pointer to it must not be used after that.
  setAttribute(Qt::WA_DeleteOnClose, true);
  auto* top = new QHBoxLayout(this);
  ListBoxGr = new QListWidget(this);
  ListBoxGr->setObjectName(QStringLiteral("ListBoxGr"));
  top->addWidget(ListBoxGr);
  auto* bl = new QVBoxLayout;
  auto* up = new QPushButton(QStringLiteral("Вверх"));
  auto* down = new QPushButton(QStringLiteral("Вниз"));
  auto* save = new QPushButton(QStringLiteral("Сохранить"));
  auto* notSave = new QPushButton(QStringLiteral("Не сохранять"));
  for (QPushButton* b : {up, down, save, notSave}) bl->addWidget(b);
  bl->addStretch();
  top->addLayout(bl);
  connect(up, &QPushButton::clicked, this, [this] { Up(); });
  connect(down, &QPushButton::clicked, this, [this] { Down(); });
  connect(save, &QPushButton::clicked, this, [this] { Save(); });
  connect(notSave, &QPushButton::clicked, this, [this] { reject(); });
}

// Replaces Items with the stored order, dropping moves that were not saved.
void TFormSortGrup::Load() {
  Items = LoadSortGroups(IndexSort);
  fill();
}

void TFormSortGrup::fill() {
  // Read before clear(), which loses the current row; the range check below covers a list that
  // became shorter.
  const int row = ListBoxGr->currentRow();
  ListBoxGr->clear();
  for (const SortGroupItem& i : Items) ListBoxGr->addItem(i.name);
  if (row >= 0 && row < ListBoxGr->count()) ListBoxGr->setCurrentRow(row);
}

void TFormSortGrup::Up() {
  const int i = ListBoxGr->currentRow();
  // Covers both the top row and no selection, where currentRow gives -1.
  if (Items.size() < 2 || i <= 0) return;
  std::swap(Items[static_cast<size_t>(i)], Items[static_cast<size_t>(i - 1)]);
  fill();
}

void TFormSortGrup::Down() {
  const int i = ListBoxGr->currentRow();
  // Nothing lies below the last row: with five items, row 4 gives 5 >= 5 and returns.
  if (i < 0 || i + 1 >= static_cast<int>(Items.size())) return;
  std::swap(Items[static_cast<size_t>(i)], Items[static_cast<size_t>(i + 1)]);
  fill();
}

void TFormSortGrup::Save() {
  SaveSortGroups(IndexSort, Items);
  accept();
}

void TFormSortGrup::showEvent(QShowEvent* e) {
  // IndexSort is settled before Load because it decides which order is read.
  if (property("IndexSort").isValid()) IndexSort = property("IndexSort").toInt();
  Load();
  QDialog::showEvent(e);
}

}  // namespace lmw::goods
