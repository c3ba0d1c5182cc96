#include "docs/money/MoneyJournalList.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace lmw::money {

namespace {

constexpr int kAccWords = (TAccountRec::kSize + 7) / 8;
static_assert(kAccWords <= 128);
static_assert(std::endian::native == std::endian::little, "pieces are read as little-endian words");

// The record an operation without a split has before its fields are set:
// zero bytes but the split's document numbers, 51 of four bytes from byte
// 209, which are -1. Built by the compiler, so it is the same from the
// process's first instruction (a record is given back to the bit against
// any such record; this one makes the usual record's pieces few).
constexpr int kSplitNumbersAt = 209, kSplitNumbersEnd = 209 + 4 * TAccountRec::kSplitSlots;
struct EmptyWords {
  alignas(32) std::array<uint64_t, kAccWords + 3> w{};  // padded to whole 32-byte loads
  constexpr EmptyWords() {
    for (int b = kSplitNumbersAt; b < kSplitNumbersEnd; ++b) w[size_t(b / 8)] |= uint64_t(0xFF) << (b % 8 * 8);
  }
};
constexpr EmptyWords kEmpty;

// The mask's bits in the order the comparison finds them: eight pieces a
// step come out as 0, 4, 1, 5, 2, 6, 3, 7 of the eight; the pieces past
// the whole steps, and the record's last piece, keep their own places.
// A bit's piece, and a piece's bit.
constexpr int kWhole = kAccWords - 1;  // all but the last piece, which the record's end cuts short
constexpr int kSteps = kWhole / 8;
struct PieceOrder {
  std::array<uint8_t, kAccWords> piece{}, bit{};
  std::array<uint32_t, kAccWords> offset{};  // a bit's piece as its first byte in the record
  constexpr PieceOrder() {
    constexpr uint8_t lane[8] = {0, 4, 1, 5, 2, 6, 3, 7};
    for (int b = 0; b < kAccWords; ++b) piece[size_t(b)] = uint8_t(b < kSteps * 8 ? b / 8 * 8 + lane[b % 8] : b);
    for (int b = 0; b < kAccWords; ++b) bit[piece[size_t(b)]] = uint8_t(b), offset[size_t(b)] = piece[size_t(b)] * 8u;
  }
};
constexpr PieceOrder kOrder;
constexpr uint64_t kLastBit = uint64_t(1) << ((kAccWords - 1) & 63);
static_assert((kAccWords - 1) >> 6 == 1, "the last piece's bit lies in the second mask word");

// The whole pieces that differ from the empty record, as bits of lo and hi
// (bit b for kOrder.piece[b]).
struct Diff {
  uint64_t lo = 0, hi = 0;
};

Diff diffPortable(const unsigned char* p, const uint64_t* e) {
  Diff d;
  for (int j = 0; j < kWhole; ++j) {
    uint64_t w;
    std::memcpy(&w, p + size_t(j) * 8, 8);
    const int b = kOrder.bit[size_t(j)];
    (b < 64 ? d.lo : d.hi) |= uint64_t(w != e[j]) << (b & 63);
  }
  return d;
}

#if defined(__x86_64__) && defined(__GNUC__)
// Eight pieces as eight bits, set where they equal the empty record's: the
// two compares' halves blended into one register and their signs taken.
__attribute__((target("avx2"), always_inline)) inline uint64_t eightEqual(const unsigned char* p, const uint64_t* e) {
  const __m256i a = _mm256_cmpeq_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)),
                                       _mm256_load_si256(reinterpret_cast<const __m256i*>(e)));
  const __m256i b = _mm256_cmpeq_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32)),
                                       _mm256_load_si256(reinterpret_cast<const __m256i*>(e + 4)));
  return unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_blend_epi32(a, b, 0xAA))));
}

// Asked once, when the program starts (the processor's features are read
// first: static initialisers may run before the runtime has). A list made by
// another file's static initialiser before this takes the portable way.
const bool kAvx2 = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();

// Where the processor has 256-bit compares: no branch, one bit a piece.
__attribute__((target("avx2"))) Diff diffAvx2(const unsigned char* p, const uint64_t* e) {
  uint64_t lo = 0, hi = 0;
#pragma GCC unroll 8
  for (int s = 0; s < 8; ++s) lo |= eightEqual(p + s * 64, e + s * 8) << (s * 8);
#pragma GCC unroll 8
  for (int s = 8; s < kSteps; ++s) hi |= eightEqual(p + s * 64, e + s * 8) << (s * 8 - 64);
  static_assert(kSteps * 8 + 4 == kWhole, "four pieces follow the steps of eight");
  const __m256i four = _mm256_cmpeq_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + kSteps * 64)),
                                          _mm256_load_si256(reinterpret_cast<const __m256i*>(e + kSteps * 8)));
  hi |= uint64_t(unsigned(_mm256_movemask_pd(_mm256_castsi256_pd(four)))) << (kSteps * 8 - 64);
  return {~lo, ~hi & ((uint64_t(1) << (kWhole - 64)) - 1)};
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
bool g_wide = kAvx2;
#else
bool g_wide = false;
#endif

inline Diff diffPieces(const unsigned char* p, const uint64_t* e) {
#if defined(__x86_64__) && defined(__GNUC__)
  if (g_wide) return diffAvx2(p, e);
#endif
  return diffPortable(p, e);
}

// Never destroyed: a list let go as the process ends finds it still there.
sys::SpareBlock& spareWords() {
  static auto* s = new sys::SpareBlock();
  return *s;
}

// Keeps the larger of block and the spare aside; the other goes. A block
// the heap gave stays in the heap anyway.
void letGoWords(sys::LargeBlock block) {
  if (block.size() < sys::kHeapMappedFrom) return;
  static const bool dropsWhenIdle = (sys::AddIdleSpare(&TAccList::DropSpareWords), true);
  (void)dropsWhenIdle;
  spareWords().give(std::move(block));
}

}  // namespace

long long TAccList::WordBlocksMade() { return spareWords().made(); }

void TAccList::DropSpareWords() { spareWords().drop(); }

TAccList::~TAccList() { letGoWords(std::move(words_)); }

bool TAccList::SetWideCompare(bool on) {
  const bool was = g_wide;
#if defined(__x86_64__) && defined(__GNUC__)
  g_wide = on && kAvx2;
#else
  (void)on;
#endif
  return was;
}

TAccList::TAccList(const TAccList& o) : items_(o.items_), moves_(o.moves_), order_(o.order_), names_(o.names_) {
  room(o.used_);
  if (o.used_) std::memcpy(words(), o.words(), o.used_ * 8);
  used_ = o.used_;
}

TAccList& TAccList::operator=(const TAccList& o) {
  if (this != &o) *this = TAccList(o);
  return *this;
}

void TAccList::room(size_t n) {
  if (used_ + n <= cap_) return;
  sys::LargeBlock w = spareWords().take(std::max(used_ + n, cap_ * 2) * sizeof(uint64_t));
  if (used_) std::memcpy(w.data(), words(), used_ * 8);
  words_ = std::move(w);
  cap_ = words_.size() / sizeof(uint64_t);
}

void TAccList::clear() {
  items_.clear();
  moves_.clear();
  order_.clear();
  names_.clear();
  used_ = 0;
  slotsOpen_ = 0;
}

void TAccList::release() {
  *this = TAccList();
}

size_t TAccList::keptBytes() const {
  return items_.capacity() * sizeof(Item) + moves_.capacity() * sizeof(Move) +
         (order_.capacity() + reorder_.capacity()) * sizeof(uint32_t) + cap_ * sizeof(uint64_t);
}

void TAccList::reserve(size_t n) {
  items_.reserve(n);
  moves_.reserve(n);
  order_.reserve(n);
  room(n * kAccWords);
}

inline size_t TAccList::encodeInto(const TAccountRec& r, Item& it, Move& mv, uint64_t* out) {
  const uint64_t* e = kEmpty.w.data();
  const unsigned char* p = r.data();
  // Which pieces differ, gathered in registers (a mask kept in memory makes
  // every step wait for the one before); then only those are copied.
  const Diff d = diffPieces(p, e);
  size_t k = 0;
  for (uint64_t m = d.lo; m; m &= m - 1) std::memcpy(out + k++, p + kOrder.offset[unsigned(std::countr_zero(m))], 8);
  const uint32_t* const high = kOrder.offset.data() + 64;
  for (uint64_t m = d.hi; m; m &= m - 1) std::memcpy(out + k++, p + high[unsigned(std::countr_zero(m))], 8);
  // The last piece's bytes, and zeros past the record's end as in the empty
  // record: read as the whole word that ends the record, shifted (built from
  // narrower stores it would wait for them).
  constexpr int kLastBytes = TAccountRec::kSize - (kAccWords - 1) * 8;
  static_assert(kLastBytes > 0 && kLastBytes < 8 && TAccountRec::kSize >= 8);
  uint64_t last;
  std::memcpy(&last, p + TAccountRec::kSize - 8, 8);
  last >>= (8 - kLastBytes) * 8;
  const bool lastDiffers = last != e[kAccWords - 1];
  out[k] = last;  // room() left space for it; counted only when it differs
  k += lastDiffers;
  it.mask[0] = d.lo;
  it.mask[1] = d.hi | (lastDiffers ? kLastBit : 0);
  it.n = r.n();
  mv.kodI = r.KodI();
  mv.kodP = r.KodP();
  mv.sum = r.Sum();
  it.d = r.d();
  it.m = r.m();
  it.g = r.g();
  return k;
}

void TAccList::encode(const TAccountRec& r, Item& it, Move& mv) {
  if (used_ + kAccWords > cap_) room(kAccWords);
  it.at = used_;
  used_ += encodeInto(r, it, mv, words() + used_);
}

TAccountRec TAccList::Rec(size_t i) const {
  const Item& it = item(i);
  std::array<uint64_t, kAccWords> w;
  std::memcpy(w.data(), kEmpty.w.data(), sizeof w);
  const uint64_t* in = words() + it.at;
  for (int h = 0; h < 2; ++h)
    for (uint64_t m = it.mask[h]; m; m &= m - 1) w[kOrder.piece[size_t(h * 64 + std::countr_zero(m))]] = *in++;
  TAccountRec r;
  std::memcpy(r.data(), w.data(), TAccountRec::kSize);
  return r;
}

TAccElem TAccList::operator[](size_t i) const {
  TAccElem e;
  e.bl = Rec(i);
  const Item& it = item(i);
  e.RAccess = it.rAccess;
  e.NOrg = names_[it.org];
  e.Dat = it.dat;
  return e;
}

uint16_t TAccList::NameIndex(const QString& name) {
  for (size_t k = names_.size(); k-- > 0;)
    if (names_[k] == name) return uint16_t(k);
  names_.push_back(name);
  return uint16_t(names_.size() - 1);
}

void TAccList::Append(const TAccountRec& r, int32_t RAccess, uint16_t org, TDateTime dat) {
  // Filled where they lie, not built aside and copied; the two columns stay
  // index for index even when memory runs out halfway.
  const size_t at = items_.size();
  Item& it = items_.emplace_back();
  try {
    encode(r, it, moves_.emplace_back());
  } catch (...) {
    items_.resize(at);
    moves_.resize(at);
    throw;
  }
  order_.push_back(uint32_t(at));
  it.rAccess = RAccess;
  it.org = org;
  it.dat = dat;
}

void TAccList::OpenSlots(size_t n) {
  room(n * kAccWords);
  items_.resize(items_.size() + n);  // not filled: a slot is written whole when stored
  moves_.resize(moves_.size() + n);
  slotsOpen_ = n;
}

void TAccList::PutSlot(size_t slot, size_t& at, const TAccountRec& r, int32_t RAccess, uint16_t org,
                       TDateTime dat) {
  Item& it = items_[slot];
  it.at = at;
  at += encodeInto(r, it, moves_[slot], words() + at);
  it.rAccess = RAccess;
  it.org = org;
  it.dat = dat;
}

void TAccList::CloseSlots(const std::vector<std::pair<size_t, size_t>>& runs, size_t wordsEnd) {
  // Each run moved down to follow the one before; a load with no record
  // left out moves none.
  size_t to = items_.size() - slotsOpen_;
  for (const auto& [first, count] : runs) {
    if (first != to && count) {
      std::memmove(&items_[to], &items_[first], count * sizeof(Item));
      std::memmove(&moves_[to], &moves_[first], count * sizeof(Move));
    }
    to += count;
  }
  for (size_t k = items_.size() - slotsOpen_; k < to; ++k) order_.push_back(uint32_t(k));
  items_.resize(to);
  moves_.resize(to);
  used_ = std::max(used_, wordsEnd);
  slotsOpen_ = 0;
}

void TAccList::push_back(const TAccElem& e) { Append(e.bl, e.RAccess, NameIndex(e.NOrg), e.Dat); }

void TAccList::Set(size_t i, const TAccElem& e) {
  Item& it = items_[order_[i]];
  encode(e.bl, it, moves_[order_[i]]);
  it.rAccess = e.RAccess;
  it.org = NameIndex(e.NOrg);
  it.dat = e.Dat;
}

void TAccList::SetRec(size_t i, const TAccountRec& r) { encode(r, items_[order_[i]], moves_[order_[i]]); }

void TAccList::Erase(size_t i) { order_.erase(order_.begin() + std::ptrdiff_t(i)); }

void TAccList::Reorder(const std::vector<uint32_t>& from) {
  // Into the kept second order, then swapped: the two take turns.
  reorder_.resize(from.size());
  for (size_t k = 0; k < from.size(); ++k) reorder_[k] = order_[from[k]];
  order_.swap(reorder_);
}

}  // namespace lmw::money
