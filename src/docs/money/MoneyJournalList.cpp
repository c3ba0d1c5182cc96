#include "docs/money/MoneyJournalList.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lmw::money {

namespace {

constexpr int kAccWords = (TAccountRec::kSize + 7) / 8;
static_assert(kAccWords <= 128);

// The record an operation without a split has before its fields are set:
// zero bytes but the split's document numbers, which are -1.
const std::array<uint64_t, kAccWords>& emptyAccWords() {
  static const std::array<uint64_t, kAccWords> w = [] {
    TAccountRec r;
    r.clearSplit();
    std::array<uint64_t, kAccWords> out{};
    std::memcpy(out.data(), r.data(), TAccountRec::kSize);
    return out;
  }();
  return w;
}

// The record's whole pieces (all but the last, which the record's end cuts
// short) that differ from the empty record: bit k of lo, or of hi for k >= 64.
constexpr int kWhole = kAccWords - 1;
struct Diff {
  uint64_t lo = 0, hi = 0;
};

inline void diffTail(const unsigned char* p, const uint64_t* e, int from, Diff& d) {
  for (unsigned j = unsigned(from); j < unsigned(kWhole); ++j) {
    uint64_t w;
    std::memcpy(&w, p + size_t(j) * 8, 8);
    const uint64_t bit = uint64_t(w != e[j]);
    if (j < 64)
      d.lo |= bit << j;
    else
      d.hi |= bit << (j - 64);
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
// Four pieces a step where the processor has 256-bit compares.
__attribute__((target("avx2"))) Diff diffAvx2(const unsigned char* p, const uint64_t* e) {
  Diff d;
  int j = 0;
  for (; j + 4 <= kWhole; j += 4) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + j * 8));
    const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(e + j));
    const uint64_t four = ~unsigned(_mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(a, t)))) & 0xFu;
    if (j < 64)  // j steps by 4: a step never straddles the two words
      d.lo |= four << j;
    else
      d.hi |= four << (j - 64);
  }
  diffTail(p, e, j, d);
  return d;
}
#endif

Diff diffSse2(const unsigned char* p, const uint64_t* e) {
  Diff d;
  int j = 0;
#if defined(__SSE2__)
  auto two = [&](int at) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at * 8));
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(e + at));
    const unsigned eq = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(a, t)));
    return uint64_t((eq & 0xFFu) != 0xFFu) | uint64_t((eq >> 8) != 0xFFu) << 1;
  };
  for (; j + 2 <= kWhole && j + 2 <= 64; j += 2) d.lo |= two(j) << j;
  if (j == 64)
    for (; j + 2 <= kWhole; j += 2) d.hi |= two(j) << (j - 64);
#endif
  diffTail(p, e, j, d);
  return d;
}

inline Diff diffPieces(const unsigned char* p, const uint64_t* e) {
#if defined(__x86_64__) && defined(__GNUC__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) return diffAvx2(p, e);
#endif
  return diffSse2(p, e);
}

}  // namespace

TAccList::TAccList(const TAccList& o) : items_(o.items_), order_(o.order_), names_(o.names_) {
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
  const size_t cap = std::max(used_ + n, cap_ * 2);
  sys::LargeBlock w(cap * sizeof(uint64_t));
  if (used_) std::memcpy(w.data(), words(), used_ * 8);
  words_ = std::move(w);
  cap_ = cap;
}

void TAccList::clear() {
  items_.clear();
  order_.clear();
  names_.clear();
  used_ = 0;
}

void TAccList::release() {
  *this = TAccList();
}

size_t TAccList::keptBytes() const {
  return items_.capacity() * sizeof(Item) + (order_.capacity() + reorder_.capacity()) * sizeof(uint32_t) +
         cap_ * sizeof(uint64_t);
}

void TAccList::reserve(size_t n) {
  items_.reserve(n);
  order_.reserve(n);
  room(n * kAccWords);
}

TAccList::Item TAccList::encode(const TAccountRec& r) {
  const auto& e = emptyAccWords();
  room(kAccWords);
  Item it{};
  it.at = used_;
  uint64_t* out = words() + used_;
  const unsigned char* p = r.data();
  // Which pieces differ, gathered in registers (a mask kept in memory makes
  // every step wait for the one before).
  const Diff d = diffPieces(p, e.data());
  uint64_t mask[2] = {d.lo, d.hi};
  uint64_t last = 0;  // the bytes past the record's end are zero, as in the empty record
  std::memcpy(&last, p + (kAccWords - 1) * 8, TAccountRec::kSize - (kAccWords - 1) * 8);
  mask[(kAccWords - 1) >> 6] |= uint64_t(last != e[kAccWords - 1]) << ((kAccWords - 1) & 63);
  // Then only those are copied.
  size_t k = 0;
  for (int h = 0; h < 2; ++h)
    for (uint64_t m = mask[h]; m; m &= m - 1) {
      const int q = h * 64 + std::countr_zero(m);
      if (q == kAccWords - 1) {
        out[k++] = last;
      } else {
        std::memcpy(out + k, p + q * 8, 8);
        ++k;
      }
    }
  it.mask[0] = mask[0];
  it.mask[1] = mask[1];
  used_ += k;
  it.n = r.n();
  it.kodI = r.KodI();
  it.kodP = r.KodP();
  it.sum = r.Sum();
  it.d = r.d();
  it.m = r.m();
  it.g = r.g();
  return it;
}

TAccountRec TAccList::Rec(size_t i) const {
  const Item& it = item(i);
  std::array<uint64_t, kAccWords> w = emptyAccWords();
  const uint64_t* in = words() + it.at;
  for (int h = 0; h < 2; ++h)
    for (uint64_t m = it.mask[h]; m; m &= m - 1) w[size_t(h * 64 + std::countr_zero(m))] = *in++;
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
  Item it = encode(r);
  it.rAccess = RAccess;
  it.org = org;
  it.dat = dat;
  order_.push_back(uint32_t(items_.size()));
  items_.push_back(it);
}

void TAccList::push_back(const TAccElem& e) { Append(e.bl, e.RAccess, NameIndex(e.NOrg), e.Dat); }

void TAccList::Set(size_t i, const TAccElem& e) {
  Item it = encode(e.bl);
  it.rAccess = e.RAccess;
  it.org = NameIndex(e.NOrg);
  it.dat = e.Dat;
  items_[order_[i]] = it;
}

void TAccList::SetRec(size_t i, const TAccountRec& r) {
  Item it = encode(r);
  Item& old = items_[order_[i]];
  it.rAccess = old.rAccess;
  it.org = old.org;
  it.dat = old.dat;
  old = it;
}

void TAccList::Erase(size_t i) { order_.erase(order_.begin() + std::ptrdiff_t(i)); }

void TAccList::Reorder(const std::vector<uint32_t>& from) {
  // Into the kept second order, then swapped: the two take turns.
  reorder_.resize(from.size());
  for (size_t k = 0; k < from.size(); ++k) reorder_[k] = order_[from[k]];
  order_.swap(reorder_);
}

}  // namespace lmw::money
