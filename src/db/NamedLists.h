#pragma once
// The small numbered dictionaries (goods groups, clusters, brands, managers
// ...) in SQL mode: all kinds share table LIST, one row per entry 1..200.
#include <array>

#include "store/records/RecordsGoods.h"

namespace lmw {

inline constexpr int kListEntries = 200;

// Entries 1..200 of one list.
struct TGrupNameA {
  std::array<TGrupName, kListEntries> e;
  TGrupName& operator[](int i) { return e.at(static_cast<size_t>(i - 1)); }
  const TGrupName& operator[](int i) const { return e.at(static_cast<size_t>(i - 1)); }
};

// What the goods groups (kind 19) keep beyond the short entries: the long
// names and each group's cluster (an entry of kind 18, 0 for none).
struct GroupExtras {
  std::array<TGrupNameLong, kListEntries> longNames;
  std::array<int32_t, kListEntries> parentCodes{};
  TGrupNameLong& longName(int i) { return longNames.at(static_cast<size_t>(i - 1)); }
  int32_t& parentCode(int i) { return parentCodes.at(static_cast<size_t>(i - 1)); }
};
// The program-wide long names and clusters of the goods groups.
GroupExtras& GroupLongNamesAndParents();

inline constexpr int kListGoodsGroups = 19;
inline constexpr int kListTradeDistricts = 20;

}  // namespace lmw
