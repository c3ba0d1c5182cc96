#pragma once
// Dynamics of goods movement: per goods item the stock at the start of a
// period, receipts up to the receipt end date, sales and the sales share,
// and the last receipt, for one account or side by side for up to eleven
// marked accounts; a filtered, sortable copy of the rows and its text.
// Reads the data folder. QtCore.
#include <QString>
#include <QStringList>
#include <array>
#include <set>
#include <unordered_map>
#include <vector>

#include "model/reports/stock/MoveRows.h"

namespace lmw::reports {

struct TInt {
  double Min = -1.7e38, Max = 1.7e38;
};

struct TFilter2 {
  bool FUse = false;
  std::set<int> GrSet;  // empty: every group
  QString Name;
  int32_t Pst = -1;
  TInt KOb;
};

class TRepDMTRun {
 public:
  QString ComponentName = QStringLiteral("FormRepDMT");
  QString PrintFN, PrintFN2 = QStringLiteral("rep_dmt2.txt");
  TDateTime datb = 0, date = 0, datt = 0, date_pr = 0;
  std::array<int, 101> Index{};
  int SortCode = 1, SortFlag = 1;
  TFilter2 FRec;
  std::vector<TRepDMT> StGRep;     // the full result
  std::vector<TRepDMT> StGSelRep;  // the rows the filter lets through

  void Work();
  TRepDMT& FindRowTl(const Prihod_2& t);
  TRepDMT& FindRowBz(const Baz& b);
  void DelNulRows();
  void PrintDMT();
  void VideoSel();
  bool TestFilter(const TRepDMT& r) const;
  void SortSel(int column, int direction);
  void PrintSel();
  // The view grid's cell text.
  QString CellText(int col, int row) const;
  // The accounts of the slots in order (one, the chosen, when none is marked).
  const std::vector<int32_t>& SlotAccounts() const { return slots_; }
  int SlotCount() const { return int(slots_.size()); }

 private:
  bool passes(int32_t h) const;
  int slot(int32_t h) const;
  QStringList heading() const;
  int cmp(const TRepDMT& a, const TRepDMT& b) const;
  void insertSel(TRepDMT r);
  void receipt(TRepDMT& r, int s, double kol);
  std::unordered_map<double, size_t> index_;
  std::vector<int32_t> slots_;
  bool marked_ = false;
  int32_t sh_ = -1;
};

}  // namespace lmw::reports
