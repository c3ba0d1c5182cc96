#pragma once
// The stock files' records that hold stock, read beside the passes: the
// scan the passes over the cards take their blocks from.
#include <QString>
#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "platform/sys/KeptThreads.h"
#include "service/stockmoves/StockMoves.h"
#include "store/records/RecordSpan.h"
#include "store/records/RecordsGoods.h"

namespace lmw {

// The non-empty records of a stock file in file order, with their numbers:
// every card's block is found among them, so that a pass over the cards
// reads no stock file itself. Nearly every record of a store's blocks is
// empty, so they are few: at most one for each position the passes make.
// Read in parts of the file at once, beside the passes, or whole by the
// pass that needs it.
struct StockMoves::StockScan {
  QString path;
  std::vector<int64_t> at;  // rising
  std::vector<Kcc> recs;
  qint64 count = 0;  // the file's records
  std::exception_ptr error;
  struct alignas(64) Part {  // on cache lines of its own: the parts write their lists at once
    qint64 from = 0, to = 0;
    std::vector<int64_t> at;
    std::vector<Kcc> recs;
    std::exception_ptr error;
    std::optional<sys::Beside> beside;  // its read, while it runs
    bool caller = false;                // read by the caller when it joins

    void read(const QString& path) noexcept;
  };
  std::vector<Part> parts;
  bool started = false;  // the parts run beside and are not joined yet

  // Starts the parts beside (or reads them here): the file's size is taken
  // first, and an error doing so is the scan's. With callerPart the last
  // part is left to the caller, who reads it when it joins rather than wait
  // idle for the others.
  void start(const QString& kccPath, int nParts, int firstThread, bool beside, bool callerPart = false);
  void wait();
  // Reads the caller's part, waits for the others and puts their records
  // in one list; raises the first error.
  void join();

  // The records [first, end) of the block of ks + 1 records from uk; cur is
  // where the last block ended, where the next card's block mostly begins.
  // A block past the file's end raises as reading it would. Inline: every
  // card of a pass asks for its block.
  std::pair<size_t, size_t> block(int64_t uk, int ks, size_t& cur) const {
    if (uk < 0 || uk + ks + 1 > count) {
      RecordSpan<Kcc> kcc(path, SpanMode::Read);
      kcc.view(uk, ks + 1);  // raises
    }
    size_t first = cur;
    if (!(first <= at.size() && (first == at.size() || at[first] >= uk) && (first == 0 || at[first - 1] < uk)))
      first = size_t(std::lower_bound(at.begin(), at.end(), uk) - at.begin());
    size_t end = first;
    while (end < at.size() && at[end] <= uk + ks) ++end;
    cur = end;
    return {first, end};
  }
  size_t bytes() const;
};

}  // namespace lmw
