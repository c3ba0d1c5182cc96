#pragma once
// Lists of values by goods code key (GoodsCodeKey), in one open-addressing
// table: a long document's codes are thousands, mostly of one value each
// (one line, one card), and a map node and a list for each cost more than
// the posting's walk that looks them up. A code of one value keeps it in
// its slot; only a code of more has a list of its own.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace lmw {

template <class T>
class CodeLists {
 public:
  // Room for n codes without a rehash.
  void reserve(size_t n) {
    size_t cap = 16;
    while (cap < 2 * n) cap *= 2;
    if (cap > table_.size()) rehash(cap);
    keys_.reserve(n);
  }
  void clear() {
    table_.clear();
    spill_.clear();
    keys_.clear();
  }
  // Appends v to the code's list.
  void add(int64_t key, T v) {
    if (2 * (keys_.size() + 1) > table_.size()) rehash(std::max<size_t>(16, 2 * table_.size()));
    Slot& s = table_[place(key)];
    if (s.spill == kEmpty) {
      s.key = key;
      s.one = v;
      s.spill = kSingle;
      keys_.push_back(key);
      return;
    }
    if (s.spill == kSingle) {
      s.spill = int32_t(spill_.size());
      spill_.push_back({s.one});
    }
    spill_[size_t(s.spill)].push_back(v);
  }
  // The code's values in the order added; empty when none. Valid until the
  // next add.
  std::span<const T> of(int64_t key) const {
    if (table_.empty()) return {};
    const Slot& s = table_[place(key)];
    if (s.spill == kEmpty) return {};
    if (s.spill == kSingle) return std::span<const T>(&s.one, 1);
    return spill_[size_t(s.spill)];
  }
  // Each code once, in the order first added.
  const std::vector<int64_t>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }

 private:
  static constexpr int32_t kEmpty = -2, kSingle = -1;
  struct Slot {
    int64_t key = 0;
    T one{};                 // the code's first value
    int32_t spill = kEmpty;  // kSingle, or the code's values in spill_
  };
  size_t place(int64_t key) const {
    const size_t mask = table_.size() - 1;
    size_t i = size_t((uint64_t(key) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (table_[i].spill != kEmpty && table_[i].key != key) i = (i + 1) & mask;
    return i;
  }
  void rehash(size_t cap) {
    std::vector<Slot> old(cap);
    old.swap(table_);
    for (const Slot& s : old)
      if (s.spill != kEmpty) table_[place(s.key)] = s;
  }
  std::vector<Slot> table_;  // a power of two in size, at most half full
  std::vector<std::vector<T>> spill_;
  std::vector<int64_t> keys_;
};

}  // namespace lmw
