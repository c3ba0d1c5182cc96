#pragma once
// Sales and stock by goods groups or by name masks: per row the stock at
// the start and at the end of a period and the sales of the period, each
// as a quantity and at two prices, with the profit and its ratio to the
// opening stock; for one account or the marked set. Reads the data folder
// or the database. QtCore.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <set>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/sales/RecSelectSale.h"

namespace lmw {
struct Prihod_2;
}

namespace lmw::reports {

class TRepGrupSale {
 public:
  QString ComponentName = QStringLiteral("FormRepGrupSale");
  QString PrintFN;
  // Conditions of the window.
  bool FMask = false;       // rows are the masks of Mask
  QString Mask;             // masks separated by ";"
  bool CBoxCalcB = false;   // opening stock shown as closing stock plus sales
  int ComBoxSort = 0;       // 0 by name, 1 by profit, 2 by profitability
  std::set<int> GrSet;      // ticked groups; empty = every group

  TDateTime datb = 0, date = 0;
  int SortCode = 0;
  double MCount = 1;
  std::vector<TRecGrupSale> StGRep;
  // The run's progress (stage, percent; stage -1 hides it).
  std::function<void(int, int)> progress;

  void Work();
  // The row a goods item of this name and group goes to, or nothing.
  TRecGrupSale* Find(const QString& Name, int Code);
  void Clear();
  // Row order of the sort code in force: a comes before b.
  bool Before(const TRecGrupSale& a, const TRecGrupSale& b) const;
  void Print();
  // The lines Print writes.
  QStringList PrintLines() const;

 private:
  void prepare();
  void openingBalances();
  void workFile();
  void workSQL();
  void applyIn(const Prihod_2& t, TDateTime d, double kol, double cz, double cen);
  void applyOut(const Prihod_2& t, TDateTime d, bool sale);
  bool passes(int32_t h) const;
  void insertSorted(TRecGrupSale r);
  // Find by the group's code alone, as it goes where rows are groups: the
  // rows' slots by code, made once the rows are, instead of a walk over
  // them (and a name made) for every line.
  TRecGrupSale* rowOf(int Code);
  void indexGroups();
  int32_t sh_ = 0;
  bool marked_ = false;
  bool groupsIndexed_ = false;
  std::array<int16_t, 256> groupRow_{};  // row + 1 of the code, 0 none
  std::vector<int> markedAccounts_;      // the set's accounts, in order
};

// The rows Find has walked over, every run so far; a run whose rows are
// groups takes a line to its row by the code, walking none.
long long grupSaleRowsWalked();

}  // namespace lmw::reports
