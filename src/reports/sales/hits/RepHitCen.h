#pragma once
// The sales structure by price types ("hitcen-"): every sold line goes to
// the additional price type (1..14) nearest to its sale price, and the sums
// are totalled per type. Reads the store's files only. QtCore.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <set>

#include "base/dates/DateTime.h"
#include "common/CodeSets.h"
#include "reports/framework/RepGrid.h"

namespace lmw {
struct Prihod_2;
}

namespace lmw::reports {

class TRepHitCenRun {
 public:
  QString ComponentName = QStringLiteral("FormRepHitCen");
  std::function<void(int, int)> progress;
  QString PrintFN;
  QStringList Text;
  RepGrid Grid;

  std::array<double, 15> Sum{};  // 1..14
  std::set<int> SetSelGr;        // empty: every group
  int32_t sh = -1;
  Set100 h_set{};
  int32_t SelMCode = 1000;
  QString MgName = QStringLiteral("(все)");
  TDateTime datb = 0, date = 0;

  void Work();
  void AddLinePriceType(const Prihod_2& t);
  void Print();
  void PrintGrid();
};

}  // namespace lmw::reports
