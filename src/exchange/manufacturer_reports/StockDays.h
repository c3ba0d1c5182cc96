#pragma once
// The stock of each goods item on each of the last days before a report
// date, and each day's incoming and outgoing quantities: the opening
// balances plus every posted receipt and sales invoice dated before the
// date. One accumulator for every report that writes day rows; the options
// say where a member differs, and the member writes the rows its own way.
//
// Row of date D = the closing stock of day D - 1 and that day's movement;
// the rows run over D = date - DayCount + 1 .. date.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/DateTime.h"
#include "exchange/manufacturer_reports/MakerRun.h"
#include "model/reports/sales/RecMarvik.h"
#include "reports/framework/FlatIndex.h"

namespace lmw {
struct Baz;
struct Prihod_2;
}  // namespace lmw

namespace lmw::maker {

struct StockDaysOptions {
  int DayCount = 45;
  bool FlagS = false;  // leave account ShS out of the opening balances
  int ShS = -2;
  bool zeroTinySums = false;     // sums of quantities within 1e-12 of 0 become 0
  bool mip2FromCard = false;     // a row of the opening pass takes the card's mip2
  bool ndsFromCard = false;      // ... and its VAT rate
  bool nameFromCard = false;     // ... and its name (lines give theirs)
  bool onlyPositive = false;     // a row is written only with stock above 0
  bool mip2OfFirstLine = false;  // a row keeps the weight of the line that made it (0 after the opening pass)
  bool keepZeroRows = false;     // a row the opening pass or a line made is written even at zero
  bool wholeUnits = false;       // quantities enter truncated to whole units (a line's value at that quantity)
};

class StockDays {
 public:
  StockDays(TDateTime date, const GroupSet& groups, StockDaysOptions options);

  // The opening pass through the opening-balance collection (OpenInitBaz
  // with date 0, closed again whatever happens).
  void AddOpeningBalances();
  // One opening element: its card and its quantity and value.
  void AddOpening(const Baz& card, double q0, double v0);
  // One document line dated T: sign +1 a receipt, -1 a sales invoice. The
  // caller has accepted the header; the line's group is tested here.
  void AddLine(TDateTime T, const Prihod_2& line, int sign);

  // The rows in the order of their keys "code-yyyymmdd" compared as text,
  // skipping those whose three quantities are all within 0.001 of 0 or
  // whose code is not in LT.
  void ForEachRow(const TextKeyMap<bool>& LT, const std::function<void(const TRecMarvik&)>& fn);

  TDateTime date() const { return date_; }
  const StockDaysOptions& options() const { return o_; }
  const GroupSet& groups() const { return groups_; }
  // Rows made so far (opening balances and lines together).
  size_t rowCount() const;

 private:
  // The DayCount rows of a code lie together, day index k (row date
  // date - k) within its block, each figure in its own run of DayCount
  // values: a line finds its code once and adds to the quantity and value
  // of the days it reaches as two straight runs; what else it gives is
  // written once. Rows exist from k = 0 up to the block's made count (the
  // opening makes them all, a line those before its day); a row keeps what
  // the pass or line that made it gave (kMade*). The weight of a row's last
  // line is found when the rows are walked: a line writes its weight and
  // its number at its own last row (kLast*), and row k takes those of the
  // latest line written at k or above. Blocks come in chunks that never move.
  enum Field {
    kKol,
    kSum,
    kLastMip2,
    kLastLine,
    kKolPlus,
    kSumPlus,
    kKolMinus,
    kSumMinus,
    kMadeMip2,
    kMadeNDS,
    kFields
  };
  static constexpr size_t kChunk = 256;
  uint32_t blockOf(int32_t code);
  // Rows [from, to) of block b come to be: every figure 0.
  void makeRows(uint32_t b, int from, int to);
  double* field(uint32_t b, Field f) const {
    return chunks_[b / kChunk].get() + (size_t(b % kChunk) * kFields + size_t(f)) * size_t(o_.DayCount);
  }
  int32_t* names(uint32_t b) { return names_of_.data() + size_t(b) * size_t(o_.DayCount); }
  // The name of every row of [from, to) of block b: one entry of names_.
  void nameRows(uint32_t b, int from, int to, const QString& name);
  // A line's figures, added a few lines after it came: its block's rows
  // are loaded meanwhile, so that lines of scattered codes wait for memory
  // together rather than one after another. Lines enter in their order, and
  // the opening pass and the rows' walk come after all lines before them.
  struct Pending {
    uint32_t b;
    int32_t upto, madeFrom, moveAt;  // moveAt: the row of the line's movement, -1 none
    bool in;
    double line, sq, sv, mip2, pnds, aq, av;
  };
  static constexpr size_t kAhead = 16;
  void apply(const Pending& p);
  void flush();
  Pending pending_[kAhead];
  size_t pendingAt_ = 0, pendingCount_ = 0;
  double lines_ = 0;  // lines entered, each one's number
  TDateTime date_;
  GroupSet groups_;
  StockDaysOptions o_;
  std::vector<int32_t> codes_;  // the code of each block
  std::vector<int32_t> made_;   // the rows each block has
  std::vector<std::unique_ptr<double[]>> chunks_;
  std::vector<int32_t> names_of_;  // in names_, per row, where the options keep names
  QStringList names_;
  // Code to block: goods codes mostly lie close together from 1001, so
  // those below kDirect find theirs in a table indexed by the code (kNone
  // where none yet), others through the index.
  static constexpr int32_t kDirect = 1 << 20;
  static constexpr uint32_t kNone = ~0u;
  std::vector<uint32_t> direct_;
  reports::FlatIndex<uint64_t, uint32_t, reports::SpreadHash> index_;
};

// The store's own opening balances through the opening-balance collection
// (OpenInitBaz with date 0, closed again whatever happens): each card of a
// group that passes, its quantity over every account but the one left out
// (exclude >= 0) and its value.
void ForEachOpeningBalance(const GroupSet& groups, int exclude,
                           const std::function<void(const Baz& card, double q, double value)>& fn);

class MakerRepStorage;
// The options of a run's day stock: its day count and account exclusion,
// the storage's treatment of tiny sums.
StockDaysOptions RunStockOptions(const MakerRun& run, MakerRepStorage& st);
// The day stock of a run read through the storage: its rows, in order, of
// the goods in run.LT.
void ForEachRunStockDay(const MakerRun& run, MakerRepStorage& st, const StockDaysOptions& o,
                        const std::function<void(const TRecMarvik&)>& fn);

// The stock file's line of the CSV sets: day D - 1, opening and closing
// quantity, goods code, store.
QString StockDayLine(const TRecMarvik& r, const QString& store);

}  // namespace lmw::maker
