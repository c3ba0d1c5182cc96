#pragma once
// Rows of the reports that spread sales over periods: a period bucket, a
// shop and day of the month report of shops, a buyer (or client group,
// manager, sales channel) over up to 53 periods, a goods item (or the total)
// over up to 36 periods.
#include <QString>
#include <cstdint>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/RowHelpers.h"

namespace lmw {

struct Prihod_2;
struct Baz;
struct TPrice;

class TDinam {
 public:
  TDateTime DatBegin = 0, DatEnd = 0;
  double SumR = 0, SumZ = 0, Kol = 0;
  static TDinam CreateNul(TDateTime NewDB, TDateTime NewDE);
};

class TReportTT {
 public:
  int32_t Date = 0;  // the day key
  int32_t Sh = 0;    // the shop's account
  // Opening stock, receipts, write-offs, revaluation, returns, money from
  // takings, cash, takings, closing stock, running total, stock difference.
  NumArray<double, 1, 11> Sum;
  static TReportTT CreateNul(int32_t NewSh, int32_t NewDate);
};

class TRepTempSaleKl {
 public:
  // Groupings of the report.
  enum : int32_t { TIndNone = 0, TIndGroups = 1, TIndManagers = 2, TIndChannels = 3 };

  int32_t Kod = 0, Gr = 0;
  QString Name, MgName;  // up to 80
  double ItRSum = 0, ItRKol = 0, ItRVes = 0;
  NumArray<double, 1, 53> RSum, RKol, RVes;

  // The row of a buyer, or by the grouping TInd of its group, manager or
  // sales channel.
  static TRepTempSaleKl CreateNul(int32_t NewKlKod, int32_t NewSelKod, int32_t TInd);
  // A buyer's row with the name cut before a run of three blanks.
  static TRepTempSaleKl CreateNulTrim(int32_t NewKod);
  // Periods with a positive sum (returns do not count).
  int32_t ItCount() const;
};

class TProfElem {
 public:
  static constexpr int kPeriods = 36;

  double NN = 0;  // -1 in the total row
  QString Name;   // up to 80
  int32_t Gr = 0;
  double KolMP = 0;  // pack quantity
  NumArray<double, 1, kPeriods> KolR, SumR;
  double KolOst = 0, SumOstR = 0;
  bool FlagIt = false;

  static TProfElem CreateNew(const Prihod_2& Rec);
  static TProfElem CreateNew(const Baz& Rec);
  static TProfElem CreateNew(const TPrice& Rec);
  // CreateNew(Rec) made in row, its name written over the last one's
  // where no other text holds it and it has the room: a report run again
  // in parts at once makes its rows in the last run's, and a name freed and
  // taken again went to another thread's heap at every run.
  static void CreateNewIn(TProfElem& row, const Prihod_2& Rec);
  // The total row: sales sums and quantities by period from 1. Throws
  // std::out_of_range for more than 36 periods or fewer quantities than sums.
  static TProfElem CreateIt(const QString& NewName, int32_t NewGr, const std::vector<double>& Sums,
                            const std::vector<double>& Kols, double OstSum, double OstKol);

 private:
  static TProfElem Goods(double nn, const QString& name, int32_t gr, double mip);
};

}  // namespace lmw
