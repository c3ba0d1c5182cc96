#pragma once
// The monthly outlet report ("rep_tt-"): for every day of the period and
// every outlet (an account 0..100 of groups 1..7) the balance of goods at
// accounting prices, containers and money at the start of the day, the
// day's movements by kind and the balance at its end. Reads the store's
// files only. QtCore.
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace lmw::reports {

struct TReportTT {
  int32_t Date = 0;  // packed day
  int32_t Sh = 0;    // outlet
  std::array<double, 12> Sum{};  // elements 1..11
};

class TRepTT {
 public:
  QString ComponentName = QStringLiteral("FormRepTT");
  std::function<void(int, int)> progress;
  // Date ascending, outlet descending within a day.
  std::vector<TReportTT> StGRep;
  QString PrintFN;

  void Work();
  TReportTT* Find(int32_t Dat, int32_t Sh);
};

}  // namespace lmw::reports
