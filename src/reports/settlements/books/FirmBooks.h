#pragma once
// The books of income and expenses (goods, with its imputed-tax and
// wholesale variants, and money) and the turnover sheet by shipment and
// payment. The conditions are what the windows hand over. QtCore.
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/RepBookPM.h"
#include "reports/framework/RepGrid.h"

namespace lmw {
struct Prihod_1;
struct Prihod_2;
struct Naklad_1;
struct TAccountRec;
class LinesInPlace;
}  // namespace lmw

namespace lmw::reports {

struct BookRowNames;
struct BookRowDays;

// The comparisons of two names' bytes the goods book's sort has made, over
// the process: a name is compared once, however many texts the read made
// of it.
long long bookNamesCompared();
// The passes over the rows the goods book's sort has made by its keys'
// digits, over the process: a key is as wide as the days and the distinct
// names need.
long long bookSortPasses();
// The steps in which the goods book's grids have been given their rows'
// money texts, over the process: a row's sixteen cells in one.
long long bookGridMoneyGives();
// The look-ups of the goods book's rows' money columns by their bits, over
// the process: a run's sort looks each row up once for its print and grid.
long long bookMoneyLookups();

// The bytes the goods book's print found in its file when it opened it
// (a print of the run before), over the process: a run empties the one
// before beside while it sorts.
long long bookPrintBytesAtOpen();

// Codes of a check list that can be document or payment types (0..207).
std::set<int> BookTypeSet(const std::set<int>& checked);

// "Оборотно-сальдовая ведомость по отгрузке и оплате".
class TBuhOb {
 public:
  std::set<int> CheckedR1, CheckedR2, CheckedP1, CheckedP2;
  QString ComponentName = QStringLiteral("FormRepBuhOb");
  std::function<void(int stage, int percent)> progress;

  TDateTime datb = 0, date = 0;
  std::set<int> SetR1, SetR2, SetP1, SetP2;
  double Sum62D = 0, Sum62K = 0, Sum76D = 0, Sum76K = 0, Sum68D = 0, Sum68K = 0;
  QString PrintFN;

  void Work();
  bool SaleType(int prov) const { return SetR1.count(prov) > 0 || SetR2.count(prov) > 0; }
  bool PayType(int code) const { return SetP1.count(code) > 0 || SetP2.count(code) > 0; }
  void AddLine(const Prihod_2& t);
  void Print();
};

// "Книга учета доходов и расходов": the goods book and its two variants.
class TBookPMRun {
 public:
  enum Kind { Goods, Envd, Opt };
  explicit TBookPMRun(Kind k = Goods);
  Kind kind;
  std::set<int> CheckedP, CheckedPNDS, CheckedR, CheckedRNDS, CheckedM;
  QString EdCount = QStringLiteral("50"), EdBegin = QStringLiteral("1");
  bool CBoxDA = false, CBoxComNDS = false;
  QString ComponentName;
  std::function<void(int stage, int percent)> progress;

  TDateTime datb = 0, date = 0;
  int32_t Account = -1;
  std::set<int> SetP, SetPNDS, SetR, SetRNDS, SetM;
  std::vector<TRepBookPM> Rows;  // by date, then name
  // The rows the read's later parts made, following Rows in their order
  // until the sort takes every row into its place (then empty).
  std::vector<std::vector<TRepBookPM>> RowsAfter;
  QString PrintFN;
  RepGrid StGrid;

  // Where the read puts rows: the run's own, or those of a part of the
  // files read on a thread of its own, each part with the texts it made.
  struct RowsOut {
    std::vector<TRepBookPM>& rows;
    TRepBookPMTexts& texts;
    TRepBookPMSums& sums;
  };

  // False when the run cannot read here (message 300 was shown).
  bool Work();
  bool Takes(int32_t n, bool f1, bool f2, int32_t h, const std::set<int>& types, int prov, TDateTime datt) const;
  void AddReceipt(RowsOut& out, const Prihod_1& h, const LinesInPlace& lines) const;
  void AddInvoice(RowsOut& out, const Naklad_1& h, const LinesInPlace& lines) const;
  void Print();
  void InGrid();

 private:
  // Rows by date, then name; names and the rows' dates as they then come.
  QString printName() const;  // the print file's, in the temporary folder
  void sortRows(BookRowNames& names, std::vector<TDateTime>& days);
  void printRows(const BookRowNames* names, const BookRowDays* days);
  QString* gridHead(int rowCount);
  void fillGrid(QString* cell, int number, const BookRowNames* names, const BookRowDays& days,
                const std::atomic<bool>* stop);
};

// "Книга доходов и расходов по операциям с деньгами".
class TBookMoneyPMRun {
 public:
  std::set<int> CheckedT;
  QString EdCount = QStringLiteral("50"), EdBegin = QStringLiteral("1");
  QString ComponentName = QStringLiteral("FormRepBookMoneyPM");
  std::function<void(int stage, int percent)> progress;

  TDateTime datb = 0, date = 0;
  std::set<int> SetT;
  int DLine = 115;
  std::vector<TRepBookMoneyPM> Rows;  // by date, then number
  QString PrintFN;

  bool Work();
  void AddMoney(const TAccountRec& b);
  void Print();
};

}  // namespace lmw::reports
