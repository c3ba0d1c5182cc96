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
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "base/dates/DateTime.h"
#include "exchange/makers/engine/MakerRun.h"
#include "model/reports/sales/RecMarvik.h"
#include "reports/framework/FlatIndex.h"

namespace lmw {
struct Baz;
struct Prihod_2;
namespace sys {
class LargeBlock;
}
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

// A day row where the accumulator made it, for a caller that takes its
// figures as they are: valid only during the call it is handed to.
struct StockDayRow {
  int32_t code;
  TDateTime dat;
  double kol, sum, kolPlus, sumPlus, kolMinus, sumMinus, nds, mip2;
  const QString* name;  // null: none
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
  // A document's lines where they lie (count of them from lines), with the
  // document's date and sign as AddLine takes them.
  struct DocLines {
    const Prihod_2* lines;
    int64_t count;
    TDateTime T;
    int sign;
  };
  // AddLine on every line of docs in their order, the same entries and rows,
  // with many lines read in parts on kept threads (parts 0: as many as the
  // lines make worth it). The lines stay where they lie until it returns.
  void AddDocuments(const std::vector<DocLines>& docs, int parts = 0);
  // The documents AddDocuments was given so far, and the parts its last
  // call read their lines in.
  size_t documentsAdded() const { return documentsAdded_; }
  int linePartsRead() const { return linePartsRead_; }
  // The makings AddDocuments read from their lines once its lines were all
  // entered (read on one thread, the lines making rows wait for nothing).
  size_t makingsReadAfterLines() const { return makingsSettledLater_; }
  // Whether the stretches' sums are added in registers of sixteen figures
  // where the processor has them (true by default; the same bits either
  // way, which a test checks by turning them off).
  static void setWideSums(bool on);
  static bool wideSums();
  // The bytes each opening and line is kept in until the rows are walked
  // (every one is written, grouped by code and read again).
  static size_t entryBytes();
  // The entries the last walk read to group the rows' entries by code.
  size_t entriesGrouped() const { return entriesGrouped_; }
  // The listed codes the last walk sorted by their text (none where the
  // list came in that order).
  size_t codesSorted() const { return codesSorted_; }
  // The pairs of parts whose own state shares a cache line: of the last
  // AddDocuments' line parts side by side, and of the walks' rows being
  // added up.
  size_t partsSharingLines() const;
  // The bytes the last ForEachRow took to keep the rows of the rounds kept
  // threads add up, at most (0: none was added up apart).
  size_t keptBytesAsked() const { return keptAsked_; }
  // The figure pairs the last walk added its entries to (an entry adds
  // its quantity and value to each stretch of rows it reaches).
  size_t pairsAdded() const;
  // The rounds of codes the last ForEachRow added up on the caller's own
  // thread (every code at once is one round).
  size_t roundsAddedHere() const { return roundsHere_; }
  // The blocks made so far, in this process, for the rows of the rounds
  // that kept threads add up: a walk takes the one the last walk left
  // where it is large enough (and not over twice the size).
  static long long keptRowBlocksMade();
  // The blocks made so far, in this process, for the entries grouped by
  // code: a walk takes the one the last day stock left, as for the rows.
  static long long keptEntryBlocksMade();

  // The rows in the order of their keys "code-yyyymmdd" compared as text,
  // skipping those whose three quantities are all within 0.001 of 0 or
  // whose code is not in LT. fn is called on the caller's thread; with
  // many lines the codes are added up in parts on kept threads meanwhile.
  // fn is called where the rows are made (hundreds of thousands of them),
  // not through a function object a row.
  template <class Fn>
  void ForEachRow(const TextKeyMap<bool>& LT, Fn&& fn) {
    TRecMarvik out;
    int32_t outName = -1;  // out.Name's number in names_
    walkRows(LT, [&](const CodeRows& head, const Stretch* st, const Move* mv) {
      handRecords(head, st, mv, out, outName, fn);
    });
  }

  // The same rows split by code into parts added up at once, as they are
  // made, no record filled for each: begin is told, before any row, each
  // part's most rows; then fn(p, rows, n) has each code's rows of part p at
  // once (rows[0, n), in their order), the codes in their order, on that
  // part's own thread (part 0 the caller's). Part p's rows all come before
  // part p + 1's in ForEachRow. codes are the goods codes listed, given as
  // numbers (in any order): those whose text LT would hold. parts 0: as
  // many as the lines make worth it. What a part raises is raised once
  // every part is over.
  void ForEachDayRowInParts(const std::vector<int32_t>& codes,
                            const std::function<void(const std::vector<size_t>& rows)>& begin,
                            const std::function<void(int part, const StockDayRow* rows, size_t n)>& fn, int parts = 0);

  TDateTime date() const { return date_; }
  const StockDaysOptions& options() const { return o_; }
  const GroupSet& groups() const { return groups_; }
  // Rows made so far (opening balances and lines together).
  size_t rowCount() const;

 private:
  // Each opening element and line is kept as it came, a few numbers, and
  // the rows are added up when they are walked, one code at a time: the
  // code's entries, in their order, over DayCount rows that stay in the
  // cache (day index k: row date date - k). A line touches no row of its
  // own when it comes, so lines of scattered codes cost no wait for memory.
  // A code has rows from k = 0 up to its made count (an opening makes them
  // all, a line those before its day); what made a row gives its VAT rate,
  // first weight and name (a Making).
  struct Entry {
    uint32_t code;      // the code's number among codes_
    int32_t upto;       // rows k < upto see it
    int32_t making;     // in makings_, -1 when it made no row
    int8_t sign;        // +1 a receipt or an opening, -1 a sales invoice
    uint8_t kind;       // kLine, kMoves
    // An opening's quantity and value (two doubles); a line's quantity,
    // price and, where the rows take the last line's weight, weight as the
    // line holds them (6-byte reals), read where its code is added up, on
    // the part's own thread.
    unsigned char held[18];
    static constexpr uint8_t kLine = 1;  // a line (its weight becomes its rows')
    // A line's movement is the last row it reaches, upto - 1 (one dated
    // within the days); an opening and an older line move none.
    static constexpr uint8_t kMoves = 2;
    // (Without a jump: lines move or not at random.)
    int32_t moveAt() const { return (upto - 1) | (int32_t((kind & kMoves) >> 1) - 1); }
  };
  struct Making {
    double nds, mip2;
    int32_t name;  // in names_, -1 none
  };
  // Goods code to code number: the table's hit on the caller's path, a
  // new or far code out of it.
  uint32_t codeOf(int32_t code) {
    if (uint32_t(code) < direct_.size()) {
      const uint32_t c = direct_[size_t(code)];
      if (c != kNone) return c;
    }
    return newCode(code);
  }
  uint32_t newCode(int32_t code);
  using CodeIndex = reports::FlatIndex<uint64_t, uint32_t, reports::SpreadHash>;
  // Code's number through direct (codes below kDirect) or far: number, a
  // new code's, is set to the code's own; true when the code was new.
  static bool numberCode(std::vector<uint32_t>& direct, CodeIndex& far, int32_t code, uint32_t& number);
  // A making of rows [made, upto) of code c by what enters next.
  int32_t make(uint32_t c, int upto, double nds, double mip2, const QString* name);
  // The making of line t's rows [made, upto) of code c.
  int32_t lineMaking(uint32_t c, int upto, const Prihod_2& t, double mip2);
  // A making kept, by what enters next (its rows already counted made).
  int32_t keepMaking(double nds, double mip2, const QString* name);
  // An entry whose line made rows, its making read from the line once the
  // lines are all entered (where they stay until then).
  struct LaterMaking {
    Entry* entry;
    const Prihod_2* line;
  };
  void settleMakings(const std::vector<LaterMaking>& later);
  size_t makingsSettledLater_ = 0;
  // AddLine, its making kept for later where later is given.
  void addLine(TDateTime T, const Prihod_2& line, int sign, std::vector<LaterMaking>* later);
  TDateTime date_;
  GroupSet groups_;
  bool allGroups_;  // no group ticked: every line passes
  StockDaysOptions o_;
  std::vector<int32_t> codes_;           // the goods code of each code number
  std::vector<int32_t> made_;            // the rows each code has
  // The entries in their order, in slabs of kSlab that stay where they
  // are (a growing array moved all of them at every step); grouped by code
  // when walked.
  static constexpr size_t kSlab = 32768;
  void push(const Entry& e) {
    if (slabAt_ == kSlab) newSlab();
    slabs_.back()[slabAt_++] = e;
    ++entryCount_;
    ++entriesOf_[e.code];
  }
  void newSlab();
  // Slab s as the last one, its first n entries made; with part >= 0, a
  // part's slab whose entries hold that part's own code numbers (see
  // partCodes_), closed to later entries.
  void addSlab(std::unique_ptr<Entry[]> s, size_t n, int32_t part = -1);
  size_t slabEntries(size_t k) const;
  std::vector<std::unique_ptr<Entry[]>> slabs_;
  std::vector<uint32_t> slabFill_;  // each slab's entries (the last one open to more: slabAt_)
  std::vector<int32_t> slabPart_;   // each slab's part in partCodes_, -1 for codes_' own numbers
  // Of each part of documents joined, its own code numbers' numbers among
  // codes_ and its entries of each.
  std::vector<std::vector<uint32_t>> partCodes_, partCounts_;
  size_t documentsAdded_ = 0;
  int linePartsRead_ = 0;
  size_t linePartsSharing_ = 0;
  // The entries of a part of the documents read on its own thread, their
  // codes numbered the part's own way until they are joined.
  struct LinePart;
  // Where a line of a document dated T falls: rows k < upto see it (upto
  // 0: none), its movement is row moveAt (-1: none of them).
  struct LineSpan {
    int upto;
    int32_t moveAt;
  };
  LineSpan lineSpan(TDateTime T) const;
  // Line t's entry of code number c, all but whether it makes rows.
  void fillLine(Entry& e, uint32_t c, LineSpan s, const Prihod_2& t, int sign) const;
  void readLines(const std::vector<DocLines>& docs, size_t from, size_t to, LinePart& p) const;
  size_t entryCount_ = 0;
  size_t slabAt_ = kSlab;  // entries in the last slab, kSlab when it takes no more
  // The entries grouped by code, in a block given back for the next day
  // stock when this one goes: a report run again groups its entries on
  // pages it already holds, instead of taking megabytes afresh each run.
  struct GiveBackEntries {
    void operator()(sys::LargeBlock* b) const;
  };
  std::unique_ptr<sys::LargeBlock, GiveBackEntries> byCodeBlock_;
  Entry* byCode_ = nullptr;
  size_t byCodeRoom_ = 0;
  std::vector<uint32_t> entriesOf_;      // the entries of each code
  std::vector<uint32_t> firstOf_;        // where each listed code's entries start in byCode_
  std::vector<Making> makings_;
  QStringList names_;
  // Goods code to code number: goods codes mostly lie close together from
  // 1001, so those below kDirect find theirs in a table indexed by the code
  // (kNone where none yet), others through the index.
  static constexpr int32_t kDirect = 1 << 20;
  static constexpr uint32_t kNone = ~0u;
  std::vector<uint32_t> direct_;
  CodeIndex index_;
  // A code's rows as added up, few numbers where its rows are many: its
  // stretches that are written, from the last back (rows low .. end - 1 of
  // each, and whether a row of it is written only where it moved), then
  // the rows that moved, from the last back. A kept thread's round keeps
  // these, and the caller makes the rows of them.
  struct Stretch {
    double kol, sum, nds, mip2;
    int32_t name, low, end;
    bool onlyMoved;
  };
  struct Move {
    int32_t k;
    double kolPlus, sumPlus, kolMinus, sumMinus;
  };
  struct CodeRows {
    int32_t code;
    uint32_t stretches, moves, unused;
  };
  // The rows of a code being walked. Rows between two neighbouring bounds
  // of its entries (the rows k < upto each sees) see the same entries in
  // the same order, so they share their sums to the bit: each such stretch
  // is added up once, its quantity and value side by side (added to
  // together), with what made it, the weight of the latest line ending at
  // it and that line's place (-1 none). Only the movements are a row's own.
  // One a part of the walk, in a block of whole cache lines of its own:
  // every part writes its rows at every entry, and two parts writing one
  // line in turn wait on each other at each write.
  struct Scratch {
    // Of each row, kept 0 between codes, and one more past the rows: an
    // entry that moves no row adds its movement there, rather than jumping
    // over it (lines move or not at random, and a jump guessed wrong costs
    // more than the additions).
    double *kolPlus = nullptr, *sumPlus = nullptr, *kolMinus = nullptr, *sumMinus = nullptr;
    // A bit a row that moved (kept 0 between codes): read from the last
    // row back, they are the moved rows in the order handed, unsorted.
    uint64_t* movedBits = nullptr;
    // Of each stretch, stretch j ending below row end[j].
    double *kolSum = nullptr, *nds = nullptr, *mip2 = nullptr, *lastMip2 = nullptr;
    int32_t *name = nullptr, *lastLine = nullptr, *end = nullptr;
    // Of each bound 1 .. days: whether an entry ends there (kept 0
    // between codes), and the stretch ending there.
    int32_t *bound = nullptr, *stretchAt = nullptr;
    // A code's rows as handed, room for a row each.
    Stretch* out = nullptr;
    Move* moved = nullptr;
    // Of each entry of the code being added up, in their order, where the
    // sums are added in wide registers: its signed quantity and value side
    // by side, the last stretch it reaches and the first it makes (-1 none).
    struct Addition {
      double q, v;
      int32_t reach, from;
    };
    std::vector<Addition> additions;
    // The stretch pairs the entries were added to since the walk began.
    size_t pairsAdded = 0;
    void resize(size_t days);
    // The first and the last cache line its rows lie on.
    std::pair<uintptr_t, uintptr_t> lines() const;

   private:
    struct Free {
      void operator()(std::byte* p) const;
    };
    std::unique_ptr<std::byte[], Free> block_;
    size_t days_ = 0, bytes_ = 0;
  };
  // The entries of the codes of walk copied to their places, each code's
  // in their order, every entry read once.
  void groupEntries(const std::vector<uint32_t>& walk);
  size_t entriesGrouped_ = 0;
  // A row as written: day index k, the name's number in names_ (-1 none).
  struct Row {
    int32_t code, k, name;
    double kol, sum, kolPlus, sumPlus, kolMinus, sumMinus, nds, mip2;
  };
  // Code number c's entries added up in s: its stretches and moves put at
  // st and mv (room for a row each, at most the code's entries), their
  // counts in head.
  void addUp(uint32_t c, Scratch& s, Stretch* st, Move* mv, CodeRows& head) const;
  // The sums of a code's stretches below made from its n additions, in
  // their order, into kolSum (each stretch's quantity and value), in the
  // processor's widest registers.
  static void addStretchesWide(const Scratch::Addition* add, size_t n, int32_t made, double* kolSum);
  // The bytes a code's rows take kept that way, at most.
  size_t keptBytes(uint32_t c) const;
  template <class Hand>
  void handRows(const CodeRows& head, const Stretch* st, const Move* mv, Hand&& hand) const;
  // The rows of the codes listed in LT, in order, a code's at once as
  // added up, handed to write on the caller's thread (see ForEachRow).
  using CodeHand = std::function<void(const CodeRows&, const Stretch*, const Move*)>;
  void walkRows(const TextKeyMap<bool>& LT, const CodeHand& write);
  // The code numbers listed, in their keys' order, their entries grouped.
  std::vector<uint32_t> walkOf(const TextKeyMap<bool>& LT);
  std::vector<uint32_t> walkOf(const std::vector<int32_t>& listed);
  // ... of the code numbers on marks.
  std::vector<uint32_t> walkOf(const std::vector<char>& on);
  // Each walked code's place among the grouped entries, and room for them.
  void placeWalk(const std::vector<uint32_t>& walk);
  size_t codesSorted_ = 0;
  // A goods code's number, kNone where it has none.
  uint32_t numberOf(int32_t code) const;
  // Where each of parts parts of walk starts (and walk's end): about equal
  // entries, part 0 half as many with halfFirst.
  std::vector<size_t> partsOf(const std::vector<uint32_t>& walk, int parts, bool halfFirst) const;
  // The parts worth it for codes codes (asked > 0: that many, at most a
  // code each), their scratch made ready.
  int partCount(size_t codes, int asked);
  // The rows of a stretch differ only in their day and movements: the record
  // keeps the code's and the stretch's figures over its rows, and a row
  // writes its day, and its movements where they differ from the row's
  // before (most rows did not move).
  template <class Fn>
  [[gnu::always_inline]] void handRecords(const CodeRows& head, const Stretch* st, const Move* mv, TRecMarvik& out,
                                            int32_t& outName, Fn&& fn) const {
    const Move* const mvEnd = mv + head.moves;
    out.Code = head.code;
    bool moves = true;  // out may hold a movement
    for (const Stretch *x = st, *xEnd = st + head.stretches; x != xEnd; ++x) {
      const Stretch t = *x;
      out.Kol = t.kol;
      out.Sum = t.sum;
      out.ProcNDS = t.nds;
      out.Mip2 = t.mip2;
      if (t.name != outName) nameOf(t.name, out, outName);
      while (mv != mvEnd && mv->k >= t.end) ++mv;  // of a stretch not written
      int k = t.end - 1;
      while (k >= t.low) {
        // The rows down to the next that moved, then that one.
        const int still = std::max(mv != mvEnd ? mv->k : -1, t.low - 1);
        if (k > still && !t.onlyMoved) {
          if (moves) {
            out.KolPlus = out.SumPlus = out.KolMinus = out.SumMinus = 0;
            moves = false;
          }
          for (; k > still; --k) {
            out.Dat = date_ - k;
            fn(std::as_const(out));
          }
        }
        k = still;
        if (k < t.low) break;
        const Move m = *mv++;
        if (!t.onlyMoved || std::fabs(m.kolPlus) > 0.001 || std::fabs(m.kolMinus) > 0.001) {
          out.KolPlus = m.kolPlus;
          out.SumPlus = m.sumPlus;
          out.KolMinus = m.kolMinus;
          out.SumMinus = m.sumMinus;
          moves = true;
          out.Dat = date_ - k;
          fn(std::as_const(out));
        }
        --k;
      }
    }
  }
  void nameOf(int32_t name, TRecMarvik& out, int32_t& outName) const;
  // The rows of code number c that are written, from the last day back,
  // each handed to hand.
  template <class Hand>
  void rowsOf(uint32_t c, Scratch& s, Hand&& hand) const;
  std::vector<Scratch> scratch_;
  size_t roundsHere_ = 0, keptAsked_ = 0;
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
// The text of day t appended, "dd.MM.yyyy", or "yyyyMMdd" with yearFirst:
// the digits put in place for a year of four digits (a set writes one a
// line), the date's own formatting otherwise.
void AppendDayText(QString& s, TDateTime t, bool yearFirst);

}  // namespace lmw::maker
