// The positions in their chunks, their batches, and the slot table that
// finds a batch by its identity; the lists of the live positions.
#include <QByteArray>
#include <QHash>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "base/text/CodePage.h"
#include "service/stockmoves/StockMoves.h"
#include "service/stockmoves/BatchIdent.h"
#include "service/stockmoves/StockKeys.h"

namespace lmw {

namespace {

// Whether account a's key text sorts before account b's, the rest of the
// keys being equal ("=10=" before "=3=").
bool accountBefore(uint8_t a, uint8_t b) {
  char x[5], y[5];
  char* ex = std::to_chars(x, x + 3, a).ptr;
  char* ey = std::to_chars(y, y + 3, b).ptr;
  *ex++ = '=', *ey++ = '=';
  return std::string_view(x, size_t(ex - x)) < std::string_view(y, size_t(ey - y));
}

}  // namespace

StockMoves::Slot& StockMoves::slotOf(const uint32_t* w, uint32_t n, uint32_t h) const {
  const size_t mask = slots_.size() - 1;
  for (size_t k = h & mask;; k = (k + 1) & mask) {
    const Slot& s = slots_[k];
    if (s.batch == kNone) return const_cast<Slot&>(s);
    if (s.h != h) continue;
    const Batch& b = batchList_[s.batch];
    if (b.words == n && std::memcmp(idWords_.data() + b.off, w, 4 * n) == 0) return const_cast<Slot&>(s);
  }
}

uint32_t StockMoves::guess(const uint32_t* w, uint32_t n) const {
  for (uint32_t c : {lastBatch_, lastBatch_ + 1}) {
    if (c >= batchList_.size()) continue;
    const Batch& b = batchList_[c];
    if (b.first != kNone && b.words == n && std::memcmp(idWords_.data() + b.off, w, 4 * n) == 0) return c;
  }
  return kNone;
}

uint32_t StockMoves::firstOf(const StockBatchId& id) const {
  if (slots_.empty()) return kNone;
  uint32_t w[StockBatchId::kBytes / 4 + 1];
  const uint32_t n = stockmoves::compactId(id, w);
  return firstOf(w, n, nullptr);
}

uint32_t StockMoves::firstOf(const uint32_t* w, uint32_t n, const uint32_t* h) const {
  if (slots_.empty()) return kNone;
  uint32_t b = guess(w, n);
  if (b == kNone) b = slotOf(w, n, h ? *h : stockmoves::wordsHash(w, n)).batch;
  if (b == kNone) return kNone;
  lastBatch_ = b;
  return batchList_[b].first;
}

// Linear probing's deletion: the later slots of the run move back, so that
// no probe stops short at the freed one.
void StockMoves::eraseSlot(Slot& s) {
  const size_t mask = slots_.size() - 1;
  size_t i = size_t(&s - slots_.data());
  for (size_t j = (i + 1) & mask; slots_[j].batch != kNone; j = (j + 1) & mask) {
    const size_t home = slots_[j].h & mask;
    // Slot j may fill the hole at i unless its home lies in (i, j].
    const bool stays = i <= j ? (home > i && home <= j) : (home > i || home <= j);
    if (!stays) {
      slots_[i] = slots_[j];
      i = j;
    }
  }
  slots_[i] = Slot{};
  --batchCount_;
}

void StockMoves::reserveBatches(size_t more) {
  // Kept at most seven tenths full.
  const size_t want = batchCount_ + more;
  if (want * 10 <= slots_.size() * 7) return;
  size_t size = std::max<size_t>(64, slots_.size() * 2);
  while (want * 10 > size * 7) size *= 2;
  std::vector<Slot> old(size);
  old.swap(slots_);
  const size_t mask = slots_.size() - 1;
  for (const Slot& o : old)
    if (o.batch != kNone) {
      size_t k = o.h & mask;
      while (slots_[k].batch != kNone) k = (k + 1) & mask;
      slots_[k] = o;
    }
  if (more > 1) {
    batchList_.reserve(batchList_.size() + more);
    idWords_.reserve(idWords_.size() + more * 8);
  }
}

uint32_t StockMoves::onAccount(uint32_t first, uint8_t sh) const {
  for (uint32_t i = first; i != kNone; i = next_[i])
    if (sh_[i] == sh) return i;
  return kNone;
}

uint32_t StockMoves::findExact(const StockBatchId& batch, uint8_t sh) const { return onAccount(firstOf(batch), sh); }

TRecTest* StockMoves::FindRec01(const Prihod_2& tl, uint8_t sek, double zc, double uc, double opt, double opt2,
                                double opt3, double opt4, uint8_t sh) const {
  if (const uint32_t i = findExact(exactKey(tl, sek, zc, uc, opt, opt2, opt3, opt4), sh); i != kNone) return &at(i);
  return findByKey(stockmoves::probeOf(tl, sek, sh, zc, uc, opt, opt2, opt3, opt4));
}

TRecTest* StockMoves::FindRec02(const Baz& b, uint8_t sh) const {
  const uint32_t first = firstOf(identity(b));
  if (sh != 255) {
    const uint32_t i = onAccount(first, sh);
    return i == kNone ? nullptr : &at(i);
  }
  // The first in list order: the batch's keys differ in the account alone.
  uint32_t best = kNone;
  for (uint32_t i = first; i != kNone; i = next_[i])
    if (best == kNone || accountBefore(at(i).Sh, at(best).Sh)) best = i;
  return best == kNone ? nullptr : &at(best);
}

uint32_t StockMoves::addAt(TRecTest r) {
  // A position keeps its dates in the storage's form (the database's unknown
  // date is none).
  r.dat = stockmoves::sqlDate(r.dat);
  r.dt_pr = stockmoves::sqlDate(r.dt_pr);
  const bool plain = stockmoves::plainKey(r);
  uint32_t w[StockBatchId::kBytes / 4 + 1];
  const uint32_t n = stockmoves::fieldsOf(r).compact(w);
  uint32_t bi = guess(w, n);
  Slot* slot = nullptr;
  uint32_t h = 0;
  if (bi == kNone) {
    reserveBatches(1);
    h = stockmoves::wordsHash(w, n);
    slot = &slotOf(w, n, h);
    bi = slot->batch;
  }
  // The list keeps one position per key text (findByKey, with the batch
  // looked up once).
  if (plain) {
    if (bi != kNone)
      if (const uint32_t i = onAccount(batchList_[bi].first, r.Sh); i != kNone) return i;
    if (!loose_.isEmpty())
      if (const uint32_t j = loose_.value(GetKey(r), kNone); j != kNone) return j;
  } else if (const uint32_t j = findAtKey(r); j != kNone) {
    return j;
  }
  const uint32_t i = newIndex();
  new (&at(i)) TRecTest(std::move(r));
  ++count_;
  if (bi == kNone) bi = newBatch(*slot, w, n, h);
  touched_ = true;
  link(i, bi, plain);
  return i;
}

uint32_t StockMoves::newIndex() {
  const uint32_t i = count_;
  if ((i & (kChunk - 1)) == 0 && (i >> kChunkBits) >= chunks_.size()) {
    chunks_.reserve(chunks_.size() + 1);
    chunks_.push_back(static_cast<TRecTest*>(::operator new(sizeof(TRecTest) * kChunk, kChunkAlign)));
  }
  // The names' slots a chunk's worth at a time, kept from run to run.
  if (NameBytesOnly && (i >> kChunkBits) >= names_.size())
    names_.push_back(std::make_unique_for_overwrite<unsigned char[]>(size_t(kChunk) * kNameSlot));
  return i;
}

uint32_t StockMoves::newBatch(Slot& slot, const uint32_t* w, uint32_t n, uint32_t h) {
  const uint32_t bi = uint32_t(batchList_.size());
  slot = Slot{h, bi};
  batchList_.push_back({uint32_t(idWords_.size()), n, kNone});
  idWords_.insert(idWords_.end(), w, w + n);
  ++batchCount_;
  return bi;
}

TRecTest* StockMoves::link(uint32_t i, uint32_t bi, bool plain) {
  TRecTest& p = at(i);
  Batch& batch = batchList_[bi];
  next_.push_back(batch.first);
  batch.first = i;
  sh_.push_back(p.Sh);
  batchOf_.push_back(bi);
  lastBatch_ = bi;
  state_.push_back(plain ? Plain : Loose);
  if (!plain) loose_.insert(GetKey(p), i);
  if (NameBytesOnly) {
    // A position made from a card or a probe comes with its texts: the
    // name is kept as its bytes, the texts dropped.
    if (p.name.isEmpty()) {
      nameSlot(i)[0] = 0;
    } else {
      const QByteArray b = cp::toCp1251(p.name.left(kNameCut));
      setNameBytes(i, reinterpret_cast<const unsigned char*>(b.constData()), int(b.size()));
    }
    if (!(p.name.isEmpty() && p.name2.isEmpty() && p.name5.isEmpty() && p.name6.isEmpty() && p.name7.isEmpty()))
      p.name = p.name2 = p.name5 = p.name6 = p.name7 = QString();
  }
  ++live_;
  order_.clear();
  return &p;
}

void StockMoves::remove(uint32_t i) {
  TRecTest& p = at(i);
  Batch& batch = batchList_[batchOf_[i]];
  if (batch.first == i) {
    batch.first = next_[i];
    if (batch.first == kNone) {
      const StockBatchId id = identity(p);
      uint32_t w[StockBatchId::kBytes / 4 + 1];
      const uint32_t n = stockmoves::compactId(id, w);
      eraseSlot(slotOf(w, n, stockmoves::wordsHash(w, n)));
    }
  } else {
    for (uint32_t k = batch.first; k != kNone && next_[k] != kNone; k = next_[k])
      if (next_[k] == i) {
        next_[k] = next_[i];
        break;
      }
  }
  if (state_[i] == Loose) loose_.remove(GetKey(p));
  state_[i] = Dead;
  p = TRecTest();
  --live_;
}

void StockMoves::Clear() {
  order_.clear();
  if (!touched_) return;
  touched_ = false;
  for (uint32_t i = 0; i < count_; ++i)
    if (state_[i] != Dead && positionEmpty(at(i))) remove(i);
}

void StockMoves::destroyPositions() {
  for (uint32_t i = 0; i < count_; ++i) at(i).~TRecTest();
  count_ = 0;
}

void StockMoves::reset() {
  destroyPositions();
  next_.clear();
  sh_.clear();
  batchOf_.clear();
  batchList_.clear();
  idWords_.clear();
  lastBatch_ = kNone;
  state_.clear();
  count_ = 0;
  live_ = 0;
  // The table keeps its size: emptied, it finds nothing, and the next run
  // of as many batches needs no new one.
  std::fill(slots_.begin(), slots_.end(), Slot{});
  batchCount_ = 0;
  loose_.clear();
  order_.clear();
  touched_ = false;
  ItogCount = 0;
}

std::vector<TRecTest*> StockMoves::positions() const {
  std::vector<TRecTest*> out;
  out.reserve(size_t(live_));
  for (uint32_t i = 0; i < count_; ++i)
    if (state_[i] != Dead) out.push_back(&at(i));
  return out;
}

std::vector<StockMoves::NamedPosition> StockMoves::namedPositions() const {
  std::vector<NamedPosition> out;
  out.reserve(size_t(live_));
  const bool named = NameBytesOnly && names_.size() * kChunk >= size_t(count_);
  for (uint32_t i = 0; i < count_; ++i) {
    if (state_[i] == Dead) continue;
    QByteArrayView name;
    if (named) {
      const unsigned char* slot = nameSlot(i);
      name = QByteArrayView(reinterpret_cast<const char*>(slot + 1), slot[0]);
    }
    out.push_back({&at(i), name});
  }
  return out;
}

}  // namespace lmw
