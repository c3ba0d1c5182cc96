#pragma once
// The goods-group choice tree: goods clusters with their groups, "Разное"
// with the groups of no cluster, and on request the goods of each clustered
// group. Nodes are keyed by their kind and code, so a goods code never
// meets a group or cluster number. Also the stored user orders of the goods
// groups ("sort.ini") and the texts of the tree's use statistics.
#include <QString>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "model/RecStr.h"

namespace lmw::goods {

enum class GroupNodeKind { Misc, Cluster, Group, Goods };

struct GroupNode {
  GroupNodeKind kind = GroupNodeKind::Group;
  int32_t code = 0;  // 1999 for "Разное", the cluster, group or goods code
  QString text;
  std::vector<GroupNode> children;
};

struct SelGoods {
  int32_t code = 0;
  int group = 0;
  QString name;
};

// The tree from the run's named lists, sorted by text (case-insensitive)
// at every level; goods only when withGoods, only under clustered groups.
std::vector<GroupNode> BuildGroupTree(bool withGoods, const std::vector<SelGoods>& goods);

enum class TickState { Off, On, Mixed };
struct TickedNode {
  GroupNodeKind kind;
  int32_t code;
  TickState state;
};
struct SelGroupResult {
  std::set<int> groups;  // SelGroupSet
  QString models;        // SelGroupModels: "code;" per ticked goods item
  bool single = false;   // single goods were chosen (a group partly ticked)
};
SelGroupResult SelGroupChoose(const std::vector<TickedNode>& nodes);
// SelGroupSet and SelGroupModels of the run: the last choice.
SelGroupResult& selGroupChoice();

// The goods of the SQL catalogue for the tree's goods level.
std::vector<SelGoods> LoadSelGoodsSql();

// "sort.ini" of COMMON: section "Sort" + index, key "Gr" + group, the
// position (250 when missing).
QString SortIniPath();
struct SortGroupItem {
  int group = 0;
  QString name;
  int pos = 250;
};
// The groups in use in group order with their stored positions, then
// ordered by the exchange sort the order windows have always used.
std::vector<SortGroupItem> LoadSortGroups(int index);
// Erases the section, then writes each item's list position.
bool SaveSortGroups(int index, const std::vector<SortGroupItem>& items);
// The exchange sort by position: each item with every later one, swapped
// when the later one is smaller.
void ExchangeSortByPos(std::vector<SortGroupItem>& items);

// The 26 report kinds of the tree statistics (row N: code N + 1).
const std::vector<QString>& StatReportKinds();
// " " + count, and " " + the share (width 3, one decimal unless whole) + "%".
QString StatCountText(int32_t count);
QString StatShareText(double share);
// Counters per code 2..27 from the statistics table.
std::map<QString, TStatRec> LoadStatCounts();

}  // namespace lmw::goods
