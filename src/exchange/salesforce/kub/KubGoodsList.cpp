/*
 * Keeps goods cards in fixed blocks and, apart from them, sorted slots that point at the cards, so
 * sorting never moves a card. add() stores a card and queues its slot; place() sorts the queue and
 * merges it into the sorted slots, which find() searches by halving. A card just added is
 * therefore not found until place() has run.
 */
#include "exchange/salesforce/kub/KubGoodsList.h"

#include <algorithm>

#include "base/ByteOrder.h"

namespace lmw::sfa {

namespace {
// The order of a text of digits: ten digits at most, so the scaled digits
// stay below 10^10 < 2^34 and the key below 2^38.
uint64_t digitsOrder(uint32_t code) {
  // 2000 gives 2000000000 with 4 digits and 10000 gives 1000000000 with 5, so 10000 sorts first. 1
  // and 10 scale alike, and the count in the low four bits puts 1 first.
  uint64_t scaled = code;
  unsigned digits = 1;
  for (uint32_t c = code; c >= 10; c /= 10) ++digits;
  for (unsigned d = digits; d < 10; ++d) scaled *= 10;
  return (scaled << 4) | digits;
}
}  // namespace

// Widening before the minus lets the smallest int32_t through: its 2147483648 still fits uint32_t.
uint64_t KubGoodsList::textOrder(int32_t code) {
  // "-" comes before the digits.
  if (code < 0) return digitsOrder(uint32_t(-int64_t(code)));
  return (uint64_t(1) << 40) | digitsOrder(uint32_t(code));
}

const Baz* KubGoodsList::add(int32_t code, const Baz& card) {
  if (addedCodes_.contains(code) || (!slots_.empty() && find(code))) return nullptr;
  addedCodes_.insert(code);
  static_assert(std::is_trivially_copyable_v<Baz> && std::is_trivially_destructible_v<Baz>);
  if (used_ >> kBlockShift >= blocks_.size())
    blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(size_t(kBlock) * sizeof(Baz)));
  Baz* kept = new (placeOf(used_)) Baz(card);
  added_.push_back({textOrder(code), used_++, code});
  return kept;
}

void KubGoodsList::place() {
  if (added_.empty()) return;
  // One card a code, none the list holds: the keys differ.
  SortByKeyBits(added_, [](const Slot& s) { return s.key; });
  for (const Slot& s : added_) addedCodes_.erase(s.code);
  if (slots_.empty()) {
    slots_.swap(added_);
  } else {
    merged_.resize(slots_.size() + added_.size());
    std::merge(slots_.begin(), slots_.end(), added_.begin(), added_.end(), merged_.begin(),
               [](const Slot& a, const Slot& b) { return a.key < b.key; });
    slots_.swap(merged_);
  }
  added_.clear();
}

void KubGoodsList::clear() {
  used_ = 0;
  slots_.clear();
  // Needs added_ still filled, since it names the codes to take out of addedCodes_.
  for (const Slot& s : added_) addedCodes_.erase(s.code);
  added_.clear();
}

const Baz* KubGoodsList::find(int32_t code) const {
  const uint64_t key = textOrder(code);
  const auto it =
      std::lower_bound(slots_.begin(), slots_.end(), key, [](const Slot& s, uint64_t k) { return s.key < k; });
  return it != slots_.end() && it->key == key ? &cardAt(it->at) : nullptr;
}

}  // namespace lmw::sfa
