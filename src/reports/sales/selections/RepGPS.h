#pragma once
// The sales structure by markup band: per goods item (sales and returns
// apart) the quantity, purchase, markup and sales sums of a period, the
// rows whose markup percent lies in [from, to) printed by percent
// ("rep_gps-"). Both storage modes. QtCore.
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "clients/KlCondOnce.h"
#include "common/CodeSets.h"
#include "reports/framework/FlatIndex.h"

namespace lmw {
struct Naklad_1;
struct Prihod_2;
}  // namespace lmw

namespace lmw::reports {

struct TRepGPS {
  double NN = 0;
  QString Name;
  double Kol = 0, ZSum = 0, Nac = 0, RSum = 0;
  double ProcNac() const;
};

class TRepGPSRun {
 public:
  int32_t sh = -1;
  Set100 h_set{};
  QString EdMin = QStringLiteral("0"), EdMax = QStringLiteral("100");
  std::set<int> SetSelGr, SetNotSelGr;
  QString ComponentName = QStringLiteral("FormRepGPS");
  double StartTime = 0;
  std::function<void(int, int)> progress;

  double PMin = 0, PMax = 100;
  int CodeSort = 0;
  std::vector<std::unique_ptr<TRepGPS>> StGRep;
  QString PrintFN;

  void Work();
  void WorkFile();
  void WorkSQL();
  // The first row of the goods item with a negative quantity (Ret) or not.
  TRepGPS* Find(bool Ret, double NN);
  // The rows looked at to find the lines' rows in the runs so far.
  long long RowsLooked = 0;
  void Sort();
  void Print();

 private:
  KlCondOnce klPasses_;  // the run's buyer group, asked once a buyer
  bool docPasses(int32_t h, int32_t kod) const;
  bool groupPasses(int s) const;
  void add(const Naklad_1& h, const Prihod_2& t);
  // The line's row, made where there is none: found by the code's bits, not
  // by a walk over the rows (a row keeps its sign's side: only lines of that
  // sign are added to it).
  TRepGPS* rowFor(bool Ret, double NN);
  std::array<FlatIndex<uint64_t, uint32_t, SpreadHash>, 2> rowOf_;  // by sales, returns
};

}  // namespace lmw::reports
