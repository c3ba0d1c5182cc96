#pragma once
// The goods-group filters of the plan journals ("\dat\grfilter.dat"): a named
// set of included goods groups minus a set of excluded ones, under a code of
// 10000 or more. Windows-1251 text, four lines a filter: code, name, the
// included and the excluded groups ("3;12;40;").
#include <QString>
#include <utility>
#include <vector>

#include "model/reports/sales/RecPlanFakt.h"

namespace lmw::reports {

class TGrupFilters {
 public:
  static constexpr int kFirstCode = 10000;
  std::vector<TRecGrupFilter> Items;

  // Reads the file under the read lock, making it empty (under the write
  // lock) when missing. A malformed file keeps the filters before the fault
  // and gives its description ("строка N: ..."); empty when all is well.
  QString Load(const QString& path);
  // Writes every filter under the write lock to a temporary name and puts it
  // in place, the previous file kept as ".old"; a failed save leaves the
  // file as it was and throws.
  void Save(const QString& path) const;

  // A new filter: max(10000, highest + 1), "Новый фильтр " + code.
  TRecGrupFilter& Add();
  int32_t NextCode() const;
  const TRecGrupFilter* Find(int32_t code) const;
  // The sets of every filter from its texts.
  void BuildSets();
  // True when the filter of that code includes the group and does not
  // exclude it (a code below 10000 or unknown: false).
  bool TestFilter(int32_t code, int32_t group) const;
  // The names with the codes, for the plan editor's group list.
  std::vector<std::pair<QString, int32_t>> ListF() const;
  // The shown name of a plan's group code.
  QString GrupName(int32_t code) const;
};

}  // namespace lmw::reports
