// A document line booked into the position of its batch and account: the
// counts, the prices and the texts a booking sets, and a document's lines
// looked up together.
#include <QString>
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "base/text/CodePage.h"
#include "service/stockmoves/StockMoves.h"
#include "service/stockmoves/BatchIdent.h"
#include "service/stockmoves/StockKeys.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordSpan.h"

namespace lmw {

namespace {

// Whether the n characters c are the Windows-1251 bytes p.
inline bool sameText(const QChar* c, const unsigned char* p, int n) {
  return cp::sameAsCp1251(QStringView(c, n), reinterpret_cast<const char*>(p), n);
}

[[gnu::noinline]] void setText(QString& to, const unsigned char* p, int len) {
  to = cp::fromCp1251(reinterpret_cast<const char*>(p), len);
}

// Assigns a text field of a line unless the position holds that text
// already: a batch's lines mostly repeat its names, and decoding them for
// every line cost more than the booking itself. The field is a length byte
// and Windows-1251 bytes at off (as the record's string getter reads it),
// cut to cut characters.
// Inline: most of the texts a booking meets are empty on both sides or
// the position's already.
[[gnu::always_inline]] inline void assignText(QString& to, const unsigned char* rec, int off, int maxLen, int cut) {
  const int len = std::min({int(rec[off]), maxLen, cut});
  const unsigned char* p = rec + off + 1;
  if (to.size() == len && (len == 0 || sameText(to.constData(), p, len))) return;
  setText(to, p, len);
}

// How many bookings ahead a document's booking asks for a line's identity
// fields: far enough to hide a miss to another core's cache, near enough
// that they are still in this one's when looked at (3 and 10 were slower).
constexpr size_t kIdentityAhead = 6;

// The text fields of Prihod_2 that a booking copies: offset and length.
constexpr int kName = 640, kNameLen = 120, kName2 = 81, kName2Len = 156, kName5 = 499, kName6 = 530, kName56Len = 30,
              kName7 = 561, kName7Len = 10;
// And how many bookings ahead their lengths are asked for (4 was slower).
constexpr size_t kTextsAhead = 8;

}  // namespace

void StockMoves::SetData(const Prihod_2& tl, uint8_t sek, double zc, double uc, double opt, double opt2, double opt3,
                         double opt4, uint8_t kind, uint8_t sh) {
  uint32_t w[StockBatchId::kBytes / 4 + 1];
  const uint32_t n = stockmoves::lineFields(tl, sek, zc, uc, opt, opt2, opt3, opt4).compact(w);
  const uint32_t i = onAccount(firstOf(w, n, nullptr), sh);
  apply(i != kNone ? i : addAt(TRecTest::Create01(tl, sek, zc, uc, opt, opt2, opt3, opt4, sh, !NameBytesOnly)), tl,
        kind);
}

void StockMoves::setNameBytes(uint32_t i, const unsigned char* p, int len) {
  unsigned char* slot = nameSlot(i);
  slot[0] = static_cast<unsigned char>(len);
  std::memcpy(slot + 1, p, size_t(len));
}

void StockMoves::apply(uint32_t i, const Prihod_2& tl, uint8_t kind) {
  TRecTest* r = &at(i);
  // The reals decoded in place: the getters' calls cost more than the
  // decoding.
  const unsigned char* raw = tl.data();
  auto real = [raw](int at) __attribute__((always_inline)) { return real48ToDouble(raw + at); };
  if (kind == BookReserve) {
    r->r_kol1 += real(Prihod_2::kolAt);
    r->r_box1_1 += tl.box1();
    r->r_box2_1 += tl.box2();
    r->r_box3_1 += tl.box3();
    if (positionEmpty(*r)) touched_ = true;
    return;
  }
  const int sign = kind == BookSub ? -1 : 1;
  r->kol1 += sign * real(Prihod_2::kolAt);
  r->box1_1 += sign * tl.box1();
  r->box2_1 += sign * tl.box2();
  r->box3_1 += sign * tl.box3();
  if (positionEmpty(*r)) touched_ = true;
  r->s = tl.s();
  // Mostly empty: a 6-byte real is zero exactly when its exponent byte is,
  // and the decoding gives +0.0 for it as well.
  auto realOrZero = [raw, real](int at) __attribute__((always_inline)) { return raw[at] == 0 ? 0.0 : real(at); };
  r->mip = realOrZero(Prihod_2::kmpAt);
  r->pnds = realOrZero(Prihod_2::pndsAt);
  r->pnsp = realOrZero(Prihod_2::pnspAt);
  if (NameBytesOnly) {
    setNameBytes(i, raw + kName + 1, std::min({int(raw[kName]), kNameLen, kNameCut}));
    return;
  }
  assignText(r->name, raw, kName, kNameLen, kNameCut);
  assignText(r->name2, raw, kName2, kName2Len, kName2Len);
  if (copiesExtraNames()) {
    assignText(r->name5, raw, kName5, kName56Len, kName56Len);
    assignText(r->name6, raw, kName6, kName56Len, kName56Len);
    assignText(r->name7, raw, kName7, kName7Len, kName7Len);
  }
}

void StockMoves::book(const std::vector<Booking>& v) {
  const size_t m = v.size();
  probes_.resize(m);
  found_.assign(m, kNone);
  const size_t mask = slots_.size() - 1;
  for (size_t k = 0; k < m; ++k) {
    const Booking& b = v[k];
    Probe& p = probes_[k];
    // The fields the identity is made of, asked for a few bookings ahead:
    // the walk asks for a document's lines in the loop that lists them,
    // which runs far ahead of this one, and the identity of each line
    // waited for its cache lines.
    if (k + kIdentityAhead < m) {
      const Prihod_2* ahead = v[k + kIdentityAhead].t;
      prefetchFields(ahead, 0, 238, 369);   // date, code, counts, prices, section
      prefetchFields(ahead, 0, 443, 467);   // the wholesale prices
      prefetchFields(ahead, 0, 572, 632);   // codes, prices 3 and 4, sizes
      prefetchFields(ahead, 0, 1214, 1218);  // the supplier
    }
    p.n = stockmoves::lineCompact(*b.t, b.sek, *b.prices, p.w);
    p.h = stockmoves::wordsHash(p.w, p.n);
    if (!slots_.empty()) __builtin_prefetch(&slots_[p.h & mask]);
  }
  // Then what a lookup reads after its slot, one step at a time over the
  // whole document, so that these misses overlap too: the batch the slot
  // names, and then the batch's identity words and its first position's
  // account and chain.
  if (!slots_.empty()) {
    for (size_t k = 0; k < m; ++k) {
      const Slot& s = slots_[probes_[k].h & mask];
      if (s.batch != kNone) __builtin_prefetch(&batchList_[s.batch]);
    }
    for (size_t k = 0; k < m; ++k) {
      const Slot& s = slots_[probes_[k].h & mask];
      if (s.batch == kNone) continue;
      const Batch& b = batchList_[s.batch];
      __builtin_prefetch(idWords_.data() + b.off);
      if (b.first != kNone) {
        __builtin_prefetch(&sh_[b.first]);
        __builtin_prefetch(&next_[b.first]);
      }
    }
  }
  for (size_t k = 0; k < m; ++k) {
    const Probe& p = probes_[k];
    // The slot straight away: a document's lines are mostly of other
    // batches than the line before (a transfer line's second booking finds
    // its slot in the cache).
    const uint32_t bi = slots_.empty() ? kNone : slotOf(p.w, p.n, p.h).batch;
    if (bi != kNone) lastBatch_ = bi;
    found_[k] = bi == kNone ? kNone : onAccount(batchList_[bi].first, v[k].sh);
    if (found_[k] != kNone) {
      // The lines of the fields a booking writes and reads (they lead the
      // position).
      const TRecTest& r = at(found_[k]);
      const uintptr_t from = reinterpret_cast<uintptr_t>(&r) & ~uintptr_t(63);
      const uintptr_t to = reinterpret_cast<uintptr_t>(&r.sek);
      for (uintptr_t a = from; a <= to; a += 64) __builtin_prefetch(reinterpret_cast<const void*>(a), 1);
    }
  }
  // A position found above is still the line's: a booking adds positions
  // of other batches or accounts only, and removes none.
  // The names' texts, which the booking compares with the line's (or the
  // name slots it writes), once the positions' lines are on their way.
  for (size_t k = 0; k < m; ++k)
    if (found_[k] != kNone) {
      if (NameBytesOnly)
        __builtin_prefetch(nameSlot(found_[k]), 1);
      else
        __builtin_prefetch(at(found_[k]).name.constData());
    }
  for (size_t k = 0; k < m; ++k) {
    const Booking& b = v[k];
    // The texts' lengths and first bytes of a line a few bookings on: the
    // document's lines asked for when they were listed are mostly out of
    // this core's nearest cache again by the time their texts are compared.
    if (k + kTextsAhead < m) {
      const unsigned char* ahead = v[k + kTextsAhead].t->data();
      for (int off : {kName2, kName5, kName6, kName7, kName}) __builtin_prefetch(ahead + off);
    }
    if (found_[k] != kNone) {
      apply(found_[k], *b.t, b.kind);
      continue;
    }
    // Looked up again (an earlier line of the document may have made the
    // position), by the line's identity words and hash made above; the
    // batch found, or the empty slot of a new one, serves the position
    // made when none is there.
    const Probe& p = probes_[k];
    uint32_t bi = guess(p.w, p.n);
    Slot* slot = nullptr;
    if (bi == kNone) {
      reserveBatches(1);
      slot = &slotOf(p.w, p.n, p.h);
      bi = slot->batch;
    }
    if (bi != kNone) {
      lastBatch_ = bi;
      if (const uint32_t i = onAccount(batchList_[bi].first, b.sh); i != kNone) {
        apply(i, *b.t, b.kind);
        continue;
      }
    }
    apply(addLine(b, p, bi, slot), *b.t, b.kind);
  }
}

uint32_t StockMoves::addLine(const Booking& b, const Probe& p, uint32_t bi, Slot* slot) {
  // Made in its place at once. The line's identity words are the
  // position's (its prices stored as the position holds them): a plain
  // key, with no loose one that could print as it, goes in by them without
  // the lookups of add.
  const uint32_t i = newIndex();
  const unsigned char* raw = b.t->data();
  auto price = [&](int at) { return real48ToDouble(raw + at); };
  const stockmoves::LinePricesAt& q = *b.prices;
  TRecTest* r = new (&at(i)) TRecTest(TRecTest::Create01(*b.t, b.sek, price(q.zc), price(q.uc), price(q.opt),
                                                         price(q.opt2), price(q.opt3), price(q.opt4), b.sh,
                                                         !NameBytesOnly));
  r->dat = stockmoves::sqlDate(r->dat);
  r->dt_pr = stockmoves::sqlDate(r->dt_pr);
  if (!loose_.isEmpty() || !stockmoves::plainKey(*r)) {
    TRecTest t = std::move(*r);
    r->~TRecTest();
    return addAt(std::move(t));
  }
  ++count_;
  if (bi == kNone) bi = newBatch(*slot, p.w, p.n, p.h);
  touched_ = true;
  link(i, bi, true);
  return i;
}

}  // namespace lmw
