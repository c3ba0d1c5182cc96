#pragma once
// The per-account stock blocks of the goods cards read where they lie, for
// the stock lists that walk every card.
#include "base/Globals.h"
#include "base/records/Real48.h"
#include "store/records/RecordSpan.h"
#include "store/FileTable.h"
#include "store/StockRecords.h"

namespace lmw::reports {

class KccSpan {
 public:
  // Read through the file's window by default: the stock lists read whole blocks.
  explicit KccSpan(SpanMode mode = SpanMode::Read) : span_(fileTable().b_kcc, mode) {}

  // count records of a block from base, as the stock file's window gives
  // them (valid until the next call).
  const unsigned char* block(int32_t base, int count) { return span_.view(base, count); }

  // What KccFile::GetKccKol gives: account ks's quantity, or with ks -1 the
  // sum of the block's, added in the same order so the sum is the same to
  // the bit. An account or a block the file's reader refuses goes to it, and
  // it raises as it does.
  double kol(int ks, int32_t base) {
    const int top = globals().KSMax;
    if (base < 0 || ks < -1 || ks > top) {
      KccFile f = KccFile::live();
      f.open();
      return f.GetKccKol(ks, base);
    }
    if (ks >= 0) return real48ToDouble(span_.view(qint64(base) + ks, 1));
    return blockSum(span_.view(base, top + 1), top);
  }
  // The sum of accounts 0 .. top of the block at p, as kol(-1, ...) adds it.
  static double blockSum(const unsigned char* p, int top) {
    // A zero exponent is the value +0, which leaves the sum as it is (the
    // sum starts at +0 and never becomes -0), so only the accounts that
    // hold stock are added: most of a card's block is zero, and the adds
    // that remain wait less for one another.
    double sum = 0;
    for (int k = 0; k <= top; ++k)
      if (const unsigned char* q = p + k * Kcc::kSize; q[0] != 0) sum += real48ToDouble(q);
    return sum;
  }
  // The mapped stock records, or null when the file is read.
  const unsigned char* mapped() const { return span_.mapped(); }
  qint64 count() const { return span_.count(); }

 private:
  RecordSpan<Kcc> span_;
};

}  // namespace lmw::reports
