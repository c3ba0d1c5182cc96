#pragma once
// The turnover statement in packs (received and issued by goods item and
// section, optionally in packs) and the goods turnover by sections (values
// received, transferred, sold per section). Read the data folder only.
// QtCore.
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "model/reports/stock/StockRows.h"

namespace lmw {
struct Prihod_2;
}

namespace lmw::reports {

class TRepOborotRun {
 public:
  bool CBoxP = false, CBoxR = false, CBoxMP = false;
  QString EdSek;  // "Только секция"
  QString ComponentName = QStringLiteral("FormRepOborot");
  QString PrintFN;
  int32_t SelSek = -1, SortCode = 0;
  std::vector<std::unique_ptr<TOborotElem>> StGRep;

  void Work();
  TOborotElem& Find(const Prihod_2& t);
  TOborotElem& Find(const Prihod_2& t, int32_t sek);
  void Print();

 private:
  bool sekOk(int32_t s) const { return SelSek == -1 || s == SelSek; }
  std::unordered_map<QString, TOborotElem*> index_;
  int32_t sh_ = -1;
};

class TRepTovObRun {
 public:
  static constexpr int kSek = 256;
  std::set<int> SetSelSek;  // empty: all sections
  QString ComponentName = QStringLiteral("FormRepTovOb");
  QString PrintFN;
  std::array<double, kSek> SumP{}, SumVP{}, SumR{}, SumVR{};

  void Work();
  void Print();

 private:
  int32_t sh_ = -1;
};

}  // namespace lmw::reports
