#pragma once
// The retail sales and stock report ("rep_sort-"): for one account, every
// goods item at each of its prices with its stock at the start and the end
// of a stock period and its sales of a separate sales period, valued at that
// price, by goods group with subtotals. Reads the store's files only. QtCore.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/stock/StockRows.h"
#include "reports/framework/FlatIndex.h"

namespace lmw::reports {

class TRepSORTRun {
 public:
  QString ComponentName = QStringLiteral("FormRepSORT");
  std::function<void(int, int)> progress;
  QString PrintFN;
  QStringList Text;

  // The conditions: the sales period's texts, the goods groups (empty all),
  // the prices asked for (0 accounting, 1 purchase: only with right 31).
  QString MEDataBS, MEDataES;
  std::set<int> GrSet;
  int ComBoxCen = 0;

  TDateTime datb = 0, date = 0, datsb = 0, datse = 0;
  int CodeCen = 0;
  int32_t Sh = 0;
  // By group, then name; equal ones in the order made.
  std::vector<TRepSORT> StGRep;

  // Raises on a sales period text that is no date, before the store is
  // read.
  void Work();
  TRepSORT& FindRecTl(const Prihod_2& t, double cen);
  TRepSORT& FindRecBz(const Baz& b, double cen);
  void DelNulRec();
  void PrintRep();

 private:
  struct Key {
    double nn = 0, cen = 0;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  FlatIndex<Key, uint32_t, KeyHash> index_;
};

}  // namespace lmw::reports
