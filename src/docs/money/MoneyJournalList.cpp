#include "docs/money/MoneyJournalList.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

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

}  // namespace

TAccList::TAccList(const TAccList& o) : items_(o.items_), names_(o.names_) {
  room(o.used_);
  if (o.used_) std::memcpy(words_.get(), o.words_.get(), o.used_ * 8);
  used_ = o.used_;
}

TAccList& TAccList::operator=(const TAccList& o) {
  if (this != &o) *this = TAccList(o);
  return *this;
}

void TAccList::room(size_t words) {
  if (used_ + words <= cap_) return;
  const size_t cap = std::max(used_ + words, cap_ * 2);
  std::unique_ptr<uint64_t[]> w(new uint64_t[cap]);
  if (used_) std::memcpy(w.get(), words_.get(), used_ * 8);
  words_ = std::move(w);
  cap_ = cap;
}

void TAccList::clear() {
  items_.clear();
  names_.clear();
  used_ = 0;
}

void TAccList::reserve(size_t n) {
  items_.reserve(n);
  room(n * kAccWords);
}

TAccList::Item TAccList::encode(const TAccountRec& r) {
  const auto& e = emptyAccWords();
  room(kAccWords);
  Item it{};
  it.at = used_;
  uint64_t* out = words_.get() + used_;
  const unsigned char* p = r.data();
  size_t k = 0;
  uint64_t mask[2] = {0, 0};
  // Without a branch: every piece is written, and kept only when it differs.
  for (int h = 0; h < 2; ++h) {
    uint64_t m = 0;
    const int top = std::min(kAccWords - 1, h * 64 + 64);
    for (int j = h * 64; j < top; ++j) {
      uint64_t w;
      std::memcpy(&w, p + j * 8, 8);
      const uint64_t differs = w != e[size_t(j)];
      m |= differs << (j - h * 64);
      out[k] = w;
      k += differs;
    }
    mask[h] = m;
  }
  uint64_t last = 0;  // the bytes past the record's end are zero, as in the empty record
  std::memcpy(&last, p + (kAccWords - 1) * 8, TAccountRec::kSize - (kAccWords - 1) * 8);
  const uint64_t differs = last != e[kAccWords - 1];
  mask[(kAccWords - 1) / 64] |= differs << ((kAccWords - 1) % 64);
  out[k] = last;
  k += differs;
  it.mask[0] = mask[0];
  it.mask[1] = mask[1];
  used_ += k;
  it.n = r.n();
  it.kodI = r.KodI();
  it.kodP = r.KodP();
  it.sum = r.Sum();
  it.d = r.d();
  it.m = r.m();
  return it;
}

TAccountRec TAccList::Rec(size_t i) const {
  const Item& it = items_[i];
  std::array<uint64_t, kAccWords> w = emptyAccWords();
  const uint64_t* in = words_.get() + it.at;
  for (int h = 0; h < 2; ++h)
    for (uint64_t m = it.mask[h]; m; m &= m - 1) w[size_t(h * 64 + std::countr_zero(m))] = *in++;
  TAccountRec r;
  std::memcpy(r.data(), w.data(), TAccountRec::kSize);
  return r;
}

TAccElem TAccList::operator[](size_t i) const {
  TAccElem e;
  e.bl = Rec(i);
  const Item& it = items_[i];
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
  items_.push_back(it);
}

void TAccList::push_back(const TAccElem& e) { Append(e.bl, e.RAccess, NameIndex(e.NOrg), e.Dat); }

void TAccList::Set(size_t i, const TAccElem& e) {
  Item it = encode(e.bl);
  it.rAccess = e.RAccess;
  it.org = NameIndex(e.NOrg);
  it.dat = e.Dat;
  items_[i] = it;
}

void TAccList::SetRec(size_t i, const TAccountRec& r) {
  Item it = encode(r);
  it.rAccess = items_[i].rAccess;
  it.org = items_[i].org;
  it.dat = items_[i].dat;
  items_[i] = it;
}

void TAccList::Erase(size_t i) { items_.erase(items_.begin() + std::ptrdiff_t(i)); }

void TAccList::Reorder(const std::vector<uint32_t>& from) {
  std::vector<Item> out;
  out.reserve(from.size());
  for (const uint32_t k : from) out.push_back(items_[k]);
  items_ = std::move(out);
}

}  // namespace lmw::money
