#pragma once
// An index of small fixed keys by open addressing: one array for the whole
// report, where a node-based map allocated (and later freed) a node for each
// of its hundred thousand keys and missed the cache on every lookup.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/KeyBits.h"
#include "base/Prefetch.h"

namespace lmw::reports {

using lmw::prefetchLine;
using lmw::realKeyBits;
using lmw::spreadBits;

struct SpreadHash {
  size_t operator()(uint64_t k) const { return spreadBits(k); }
};

// A hash that names a key no caller ever puts (static constexpr K kFree)
// has the index's free slots hold that key, so that a slot is its key and
// value alone: a third smaller where both are eight bytes.
template <class K, class V, class H>
class FlatIndex {
 public:
  explicit FlatIndex(size_t expected = 0) { rehash(expected * 2 + 16); }
  // The value slot of k and whether it is new; a new slot holds v. The slot
  // stays valid until the next emplace.
  std::pair<V*, bool> emplace(const K& k, V v) { return emplaceHashed(k, H{}(k), std::move(v)); }
  // The same with the key's hash (hashOf) found before: a pass that asks
  // for a key's slot ahead and takes it later hashes it once.
  size_t hashOf(const K& k) const { return H{}(k); }
  std::pair<V*, bool> emplaceHashed(const K& k, size_t h, V v) {
    if ((used_ + 1) * 2 > slots_.size()) rehash(slots_.size() * 2);
    Slot* s = probe(k, h);
    if (isUsed(*s)) return {&s->value, false};
    s->key = k;
    s->value = std::move(v);
    if constexpr (!kFreeKey) s->used = true;
    ++used_;
    return {&s->value, true};
  }
  V* find(const K& k) { return findHashed(k, H{}(k)); }
  V* findHashed(const K& k, size_t h) {
    Slot* s = probe(k, h);
    return isUsed(*s) ? &s->value : nullptr;
  }
  const V* find(const K& k) const { return const_cast<FlatIndex*>(this)->find(k); }
  // Starts loading k's first slot, so that several lookups of one record
  // wait for memory together rather than one after another.
  void prefetch(const K& k) const { prefetchHashed(H{}(k)); }
  void prefetchHashed(size_t h) const { prefetchLine(slots_.data() + (h & mask_)); }
  size_t size() const { return used_; }
  void clear() {
    slots_.clear();
    used_ = 0;
    rehash(16);
  }
  // Empties the index and keeps its slots, for a report that fills it again
  // at its next run instead of growing a fresh table each time.
  void reset() {
    for (Slot& s : slots_) s = Slot{};
    used_ = 0;
  }
  // f(value&) for every value, in slot order: values that point into a list
  // the caller reorders are moved in place rather than looked up again.
  template <class F>
  void forEachValue(F f) {
    for (Slot& s : slots_)
      if (isUsed(s)) f(s.value);
  }
  size_t keptBytes() const { return slots_.capacity() * sizeof(Slot); }
  void reserve(size_t n) {
    if (n * 2 > slots_.size()) rehash(n * 2);
  }

 private:
  static constexpr bool kFreeKey = requires { H::kFree; };
  struct FlaggedSlot {
    K key{};
    V value{};
    bool used = false;
  };
  template <class Hash>
  struct KeyedSlot {
    K key = Hash::kFree;
    V value{};
  };
  using Slot = std::conditional_t<kFreeKey, KeyedSlot<H>, FlaggedSlot>;
  static bool isUsed(const Slot& s) {
    if constexpr (kFreeKey)
      return !(s.key == H::kFree);
    else
      return s.used;
  }
  Slot* probe(const K& k) { return probe(k, H{}(k)); }
  Slot* probe(const K& k, size_t h) {
    size_t i = h & mask_;
    while (isUsed(slots_[i]) && !(slots_[i].key == k)) i = (i + 1) & mask_;
    return &slots_[i];
  }
  void rehash(size_t want) {
    size_t n = 16;
    while (n < want) n <<= 1;
    std::vector<Slot> old(n);
    old.swap(slots_);
    mask_ = n - 1;
    for (Slot& s : old)
      if (isUsed(s)) *probe(s.key) = std::move(s);
  }
  std::vector<Slot> slots_;
  size_t mask_ = 0, used_ = 0;
};

// Values by a real key, as a map of reals compared by == holds them: -0 and
// 0 are one key, a NaN is never kept nor found, and the first value a key is
// given stays.
template <class V>
class RealIndex {
 public:
  // Empty, with room for n keys, the slots of earlier fills kept.
  void start(size_t n) {
    ix_.reset();
    ix_.reserve(n);
  }
  void tryEmplace(double k, V v) {
    if (k == k) ix_.emplace(realKeyBits(k), std::move(v));
  }
  const V* find(double k) const { return k == k ? ix_.find(realKeyBits(k)) : nullptr; }
  size_t size() const { return ix_.size(); }

 private:
  struct Hash : SpreadHash {
    static constexpr uint64_t kFree = 0x7FF8DEADBEEF0001ull;  // a NaN's bits: never a key
  };
  FlatIndex<uint64_t, V, Hash> ix_;
};

// Places in a caller's list by open addressing on eight-byte slots: a part
// of the key's hash and the key's place in the list. Where the keys are
// long (texts) and the list holds them anyway, the table of a long list
// stays in the core's cache, and a key is compared (keyAt(place) == key)
// only where the parts agree. The caller hashes (any 64-bit hash spread
// over its bits) and may ask for a slot a few keys ahead, so the lookups'
// waits for memory overlap. Made for at most `most` keys; it never grows.
class PlaceIndex {
 public:
  explicit PlaceIndex(size_t most) {
    size_t n = 16;
    while (n < most * 2) n <<= 1;
    slots_.assign(n, Slot{});
    mask_ = n - 1;
  }
  void prefetch(uint64_t h) const { prefetchLine(slots_.data() + (size_t(h) & mask_)); }
  // The place kept for key and false, or the place given, kept, and true;
  // h is key's hash.
  template <class Key, class KeyAt>
  std::pair<uint32_t*, bool> emplace(const Key& key, uint64_t h, uint32_t place, const KeyAt& keyAt) {
    Slot* s = probe(key, h, keyAt);
    if (s->tag != 0) return {&s->place, false};
    s->tag = tagOf(h);
    s->place = place;
    return {&s->place, true};
  }
  template <class Key, class KeyAt>
  const uint32_t* find(const Key& key, uint64_t h, const KeyAt& keyAt) {
    const Slot* s = probe(key, h, keyAt);
    return s->tag != 0 ? &s->place : nullptr;
  }

 private:
  struct Slot {
    uint32_t tag = 0;  // 0: free
    uint32_t place = 0;
  };
  static uint32_t tagOf(uint64_t h) { return uint32_t(h >> 32) | 1; }
  template <class Key, class KeyAt>
  Slot* probe(const Key& key, uint64_t h, const KeyAt& keyAt) {
    const uint32_t tag = tagOf(h);
    for (size_t i = size_t(h) & mask_;; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.tag == 0 || (s.tag == tag && keyAt(s.place) == key)) return &s;
    }
  }
  std::vector<Slot> slots_;
  size_t mask_ = 0;
};

}  // namespace lmw::reports
