#pragma once
// Goods profitability: the calculation of one calendar month over chosen
// accounts into the month files "\OLAP\<month>_<year>.ol1" (a result per
// goods item) and ".it" (its five day arrays), and the analysis of such a
// month: filter, order, text report and the day chart of a row. QtCore.
#include <QString>
#include <QStringList>
#include <array>
#include <bitset>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/sales/RecOLAP.h"

namespace lmw {
struct Prihod_2;
}
namespace lmw::chart {
class ChartModel;
}

namespace lmw::reports {

// One record of the day file: 31 values, day d at offset 6 × (d − 1).
struct TArray31 : StoreRecord<186> {
  LMW_R48_ARRAY(V, setV, 0, 1, 31)
};
static_assert(sizeof(TArray31) == 186 && TArray31::kSize == 31 * 6);

// "Январь" .. "Декабрь".
QString OlapMonthName(int month);
// The folder of the month files and the stem of a month.
QString OlapFolder();
QString OlapStem(int month, int year);

// The room of the calculation's rows, kept from one run to the next: a run
// writes its rows where the last one did, on pages the process already holds
// (the heap placed them anew each run, partly on fresh pages), and the room
// goes back once no window wants it.
void* TakeOlapRowRoom(size_t bytes);
void GiveOlapRowRoom(void* p, size_t bytes) noexcept;
// The rooms taken from the system so far.
long long OlapRowRoomsMade();
template <class T>
struct OlapRowRoom {
  using value_type = T;
  OlapRowRoom() = default;
  template <class U>
  OlapRowRoom(const OlapRowRoom<U>&) noexcept {}  // NOLINT: rebinding converts
  T* allocate(size_t n) { return static_cast<T*>(TakeOlapRowRoom(n * sizeof(T))); }
  void deallocate(T* p, size_t n) noexcept { GiveOlapRowRoom(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const OlapRowRoom<U>&) const noexcept {
    return true;
  }
};

// "Расчет показателей рентабельности товаров".
class TRepOLAPRun {
 public:
  // Conditions.
  int Month = 1;          // 1..12
  QString EdYear;         // the year as typed
  std::vector<int> Accounts;  // the account list's codes
  QString ComponentName = QStringLiteral("FormRepOLAPRun");

  // The run.
  TDateTime BeginDate = 0, EndDate = 0, Start = 0;
  int DayCount = 0;
  int SelYear = 0;
  std::bitset<104> SetSh;
  // The rows; during the run a row moved only by lines before the month
  // keeps its stock arrays' value in day 1 alone (see inDayOne).
  std::vector<TRecOLAP, OlapRowRoom<TRecOLAP>> RepList;
  QString PrintFN;
  QStringList MemoPrint;
  std::function<void(int pos, int max, int stage, int stages)> progress;
  // Called before each record is written to the month files (tests cut the
  // writing short there); the old pair stays whole.
  static std::function<void(int record)>& writeHook();

  // The whole run; false when the storage refused.
  bool Work();
  // The row of a goods code, named and grouped after the card or line rec
  // (a Baz or a Prihod_2).
  template <class Rec>
  TRecOLAP& Find(const Rec& rec, double code);
  void SetOst();
  void SetPr();
  void SetDk();
  void SetNk();
  void SetWork();
  void SetRePr();
  void SortAndSave();
  void Print();
  bool selected(int h) const { return h >= 0 && h < 104 && SetSh.test(size_t(h)); }

 private:
  // Day index (1..DayCount) of a date within the month; 0 before it.
  int firstDayFrom(TDateTime t) const;
  void stockIn(TRecOLAP& r, TDateTime t, double kol, double p);
  void sale(TRecOLAP& r, TDateTime t, double kol, double cz, double czg);
  // Asks for the row of a line a few lines on, where a line of day `day`
  // adds to it: the rows lie apart in memory, each line's its own.
  void askRow(const Prihod_2& ahead, int day) const;
  // A row's stock arrays (SumOst, KolOst) keep one value for every day, in
  // day 1 alone, until a movement within the month changes some days only:
  // most lines are of the months before and add the same to every day, and
  // a row's day 1 is one cache line where its 31 days are eight. True when
  // a change from day `from` on goes to day 1 alone; else the row's days
  // are filled in first (and stay so).
  bool inDayOne(TRecOLAP& r, int from);
  void spread(TRecOLAP& r) const;
  std::vector<uint8_t> everyDay_;  // by row: 1 while its days are in day 1
  std::unordered_map<uint64_t, size_t> index_;
  // Row number + 1 of whole codes below kDirect, 0 none yet.
  static constexpr size_t kDirect = size_t(1) << 20;
  std::vector<uint32_t> direct_;
};

// The view filter of the analysis.
struct TFilterBounds {
  double Min = -1.7e38, Max = 1.7e38;
  bool holds(double v) const { return Min <= v && v <= Max; }
};
struct TFilter {
  bool FUse = false;
  std::bitset<208> SetGr;
  QString Name;
  int Pst = -1;
  TFilterBounds Ost, Prod, Nac, ProcNac, ProcProfit, KOb;
};

// "Анализ показателей рентабельности товаров".
class TRepOLAPA {
 public:
  TRepOLAPA();
  QString ComponentName = QStringLiteral("FormRepOLAPA");
  int SortCode = 3, SortFlag = 1;
  TFilter FRec;
  QStringList LBoxRes;  // the month files, without extension
  int Selected = -1;    // the chosen month file
  std::vector<TRecResultOLAP> StGRep;  // the month's rows by name
  std::vector<TRecResultOLAP> Video;   // the view
  QString PrintFN;
  QStringList MemoPrint;
  TDateTime Start = 0;

  void FillMonthList();
  // Loads the chosen month and prints it; false when the storage refused.
  bool Work();
  void LoadMonthFile();
  void InVideo();
  bool IsVideo(const TRecResultOLAP& r) const;
  void SortBy(int column, int direction);
  void Print();
  // Cell texts of the view's grid (11 columns).
  QString Cell(int col, int row) const;
  static const QStringList& Headings();
  double TotalSumOst() const;
  double TotalSumProd() const;
  double TotalSumNac() const;
  // The hint of a sum column (4, 5, 6) of a view row; empty elsewhere.
  QString SumHint(int col, int row) const;
  // The chart of a view row: the two series and the title with the
  // statistics; the statistics themselves.
  struct Stats {
    double skewOst = 0, kurtOst = 0, skewProd = 0, kurtProd = 0;
  };
  Stats InChart(int row, chart::ChartModel& m) const;
  // Skewness and kurtosis of 31 values; 0 and 0 without variation.
  static std::pair<double, double> Moments(const std::array<double, 31>& x);
  QString monthName() const { return Selected >= 0 && Selected < LBoxRes.size() ? LBoxRes[Selected] : QString(); }

 private:
  double value(const TRecResultOLAP& r, int col) const;
};

}  // namespace lmw::reports
