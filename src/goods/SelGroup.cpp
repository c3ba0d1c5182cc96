/*
 * Builds the tree of clusters, groups and goods from the named lists, turns its ticks into a
 * choice, and keeps the stored group orders and report counters. BuildGroupTree gives each node a
 * kind and a code, and SelGroupChoose takes a flat list of such pairs with their tick states.
 * Group orders go through an ini file. Counters go through goodsStorage, where the file storage
 * does nothing and the SQL storage calls the data module.
 */
#include "goods/SelGroup.h"
#include "goods/GoodsStorageImpl.h"

#include <algorithm>

#include "base/Globals.h"
#include "base/text/StrUtils.h"
#include "db/dm/Goods.h"
#include "db/dm/Options.h"
#include "model/goods/BzListRec.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"

namespace lmw::goods {

namespace {

QString trimmedName(const TGrupName& e) { return TrimStrMode(e.Name(), 5); }

// Orders one level by upper-cased text under the locale's rules, then each child list; nodes with
// equal text keep the order they were built in.
void sortNodes(std::vector<GroupNode>& nodes) {
  std::stable_sort(nodes.begin(), nodes.end(), [](const GroupNode& a, const GroupNode& b) {
    return QString::localeAwareCompare(a.text.toUpper(), b.text.toUpper()) < 0;
  });
  for (GroupNode& n : nodes) sortNodes(n.children);
}

}  // namespace

std::vector<GroupNode> BuildGroupTree(bool withGoods, const std::vector<SelGoods>& goods) {
  const NamedLists& l = namedLists();
  // Collects the groups of one cluster in number order, leaving out those with no positive Nom or
  // a blank name. Cluster 0 means none, which is how "Разное" gets its groups.
  auto groupsOf = [&](int cluster, bool addGoods) {
    std::vector<GroupNode> out;
    for (int g = 1; g <= 200; ++g) {
      const TGrupName& e = l.GrupNames[static_cast<size_t>(g - 1)];
      if (e.Nom() <= 0 || trimmedName(e).trimmed().isEmpty()) continue;
      if (l.ClusterOfGrup[static_cast<size_t>(g - 1)] != cluster) continue;
      GroupNode n{GroupNodeKind::Group, g, trimmedName(e), {}};
      if (addGoods)
        for (const SelGoods& s : goods)
          if (s.group == g)
            n.children.push_back({GroupNodeKind::Goods, s.code, s.name.isEmpty() ? QStringLiteral("?") : s.name, {}});
      out.push_back(std::move(n));
    }
    return out;
  };
  std::vector<GroupNode> roots;
  roots.push_back({GroupNodeKind::Misc, 1999, QStringLiteral("Разное"), groupsOf(0, false)});
  for (int c = 1; c <= 200; ++c) {
    const TGrupName& e = l.ClusterNames[static_cast<size_t>(c - 1)];
    if (e.Nom() <= 0 || trimmedName(e).trimmed().isEmpty()) continue;
    // Cluster codes run from 1001 to 1200, apart from the group numbers 1..200 and below the 1999
    // of "Разное".
    roots.push_back({GroupNodeKind::Cluster, 1000 + c, trimmedName(e), groupsOf(c, withGoods)});
  }
  sortNodes(roots);
  return roots;
}

SelGroupResult SelGroupChoose(const std::vector<TickedNode>& nodes) {
  SelGroupResult r;
  for (const TickedNode& n : nodes) {
    if (n.kind != GroupNodeKind::Group || n.code < 1 || n.code > 200) continue;
    if (n.state == TickState::On) r.groups.insert(n.code);
    // A partly ticked group counts as chosen and also asks for single goods. With group 5 Mixed
    // and goods 1201 and 1204 On, groups is {5}, models is "1201;1204;" and single is true.
    if (n.state == TickState::Mixed) {
      r.groups.insert(n.code);
      r.single = true;
    }
  }
  // Ticked goods under fully ticked groups are listed too, so such a group keeps its goods in
  // models when another group is only partly ticked.
  if (r.single)
    for (const TickedNode& n : nodes)
      if (n.kind == GroupNodeKind::Goods && n.state == TickState::On) r.models += QString::number(n.code) + ';';
  return r;
}

SelGroupResult& selGroupChoice() {
  static SelGroupResult r;
  return r;
}

std::vector<SelGoods> LoadSelGoodsSql() {
  TDmGoods::TBzListRecMinis m;
  DataModGoods().SelectBazaUnicMini(m);
  std::vector<SelGoods> out;
  out.reserve(m.size());
  for (const auto& [k, v] : m) out.push_back({v.Model, v.Gr, TrimStrMode(v.Name, 5)});
  return out;
}

QString SortIniPath() { return fs::joinPath(globals().DirCommon, QStringLiteral("\\sort.ini")); }

// Equal positions may change their order, so a stable sort would give another list: with A and B
// at 250 and C at 0, C swaps with A and the result is C, B, A.
void ExchangeSortByPos(std::vector<SortGroupItem>& items) {
  for (size_t i = 0; i < items.size(); ++i)
    for (size_t j = i + 1; j < items.size(); ++j)
      if (items[j].pos < items[i].pos) std::swap(items[i], items[j]);
}

std::vector<SortGroupItem> LoadSortGroups(int index) {
  std::vector<SortGroupItem> items;
  const ini::IniFile ini(SortIniPath());
  const QString sec = QStringLiteral("Sort") + QString::number(index);
  for (int g = 1; g <= 200; ++g) {
    const TGrupName& e = namedLists().GrupNames[static_cast<size_t>(g - 1)];
    if (e.Nom() <= 0) continue;
    // SaveSortGroups gives 200 groups the positions 0..199, so a group without a key, read as 250,
    // lands after them.
    items.push_back({e.Kod(), e.Name(), ini.readInteger(sec, QStringLiteral("Gr") + QString::number(e.Kod()), 250)});
  }
  ExchangeSortByPos(items);
  return items;
}

bool SaveSortGroups(int index, const std::vector<SortGroupItem>& items) {
  FlatStoreLocker lock(FlatLockWrite);
  ini::IniFile ini(SortIniPath());
  const QString sec = QStringLiteral("Sort") + QString::number(index);
  // Erasing first drops the keys of groups that are not in items. What is written is the index in
  // the list, not pos, so the caller must have ordered items already.
  ini.eraseSection(sec);
  QList<ini::IniFile::Entry> entries;
  for (size_t i = 0; i < items.size(); ++i)
    entries.append({sec, QStringLiteral("Gr") + QString::number(items[i].group), QString::number(i)});
  // An empty list writes nothing after the erase and counts as success.
  return entries.isEmpty() || ini.writeStrings(entries);
}

const std::vector<QString>& StatReportKinds() {
  static const std::vector<QString> k = {
      QStringLiteral("1. остатки товаров"),
      QStringLiteral("2. оборотно-сальдовая ведомость с доп.выборкой"),
      QStringLiteral("3. динамика продаж по общей сумме"),
      QStringLiteral("4. динамика продаж по клиентам"),
      QStringLiteral("5. динамика продаж по товарам"),
      QStringLiteral("6. структура продаж по товарам"),
      QStringLiteral("7. структура продаж по покупателям"),
      QStringLiteral("8. структура продаж по товарным группам"),
      QStringLiteral("9. структура продаж по поставщикам"),
      QStringLiteral("10. структура покупок по товарам"),
      QStringLiteral("11. структура покупок по товарным группам"),
      QStringLiteral("12. двухмерная структура продаж (1)"),
      QStringLiteral("13. двухмерная структура продаж (2)"),
      QStringLiteral("14. двухмерная структура продаж (3)"),
      QStringLiteral("15. двухмерная структура продаж (4)"),
      QStringLiteral("16. двухмерная структура продаж (5)"),
      QStringLiteral("17. динамика покупок по общей сумме"),
      QStringLiteral("18. динамика покупок по товарам"),
      QStringLiteral("19. структура перемещений по товарам"),
      QStringLiteral("20. анализ продаж и остатков"),
      QStringLiteral("21. шахматка товар/покупатель"),
      QStringLiteral("22. шахматка товарная группа/покупатель"),
      QStringLiteral("23. шахматка товарная группа/группа покупателей"),
      QStringLiteral("24. выборка продаж"),
      QStringLiteral("25. выборка покупок"),
      QStringLiteral("26. список расходных накладных"),
  };
  return k;
}

QString StatCountText(int32_t count) { return QStringLiteral(" ") + QString::number(count); }

QString StatShareText(double share) {
  // A whole share is printed without decimals and padded: 5 gives "   5%". 12.5 gives " 12.5%",
  // already wider than 3.
  const bool whole = share == static_cast<double>(static_cast<qint64>(share));
  return QStringLiteral(" ") + QString::number(share, 'f', whole ? 0 : 1).rightJustified(3) + QLatin1Char('%');
}

std::map<QString, TStatRec> LoadStatCounts() {
  std::map<QString, TStatRec> L;
  // Each code gets a record before the storage is asked, so the map is full in file mode too. The
  // keys are text, so iteration meets "10" before "2".
  for (int c = 2; c <= 27; ++c) {
    TStatRec r;
    r.Code = c;
    L[QString::number(c)] = r;
  }
  goodsStorage().loadStatCounts(L);
  return L;
}

void FileGoodsStorage::loadStatCounts(std::map<QString, TStatRec>&) {}
void SqlGoodsStorage::loadStatCounts(std::map<QString, TStatRec>& L) { DataModOptions().SelectStat(L, false); }
void FileGoodsStorage::rememberStat(int, int) {}
void SqlGoodsStorage::rememberStat(int code, int value) { DataModOptions().SetStat(code, value); }
// The choice counts are kept by the database only.
bool FileGoodsStorage::usesStatCounts() const { return false; }
bool SqlGoodsStorage::usesStatCounts() const { return true; }

}  // namespace lmw::goods
