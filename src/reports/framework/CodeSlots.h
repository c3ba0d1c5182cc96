#pragma once
// A value by each whole goods code below kCodes, found by the code itself:
// a walk of hundreds of thousands of lines or rows over a few thousand
// codes asks a hash once a code, not once a line. The table is kept from
// run to run and emptied code by code.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lmw::reports {

template <class V>
class CodeSlots {
 public:
  static constexpr double kCodes = double(1 << 22);
  // Whether the code has a slot here (a whole number from 0 below kCodes).
  static bool holds(double code) { return code >= 0 && code < kCodes && code == double(uint32_t(code)); }

  // The code's value, V{} where none was set (or the code has no slot).
  V get(double code) const {
    if (!holds(code)) return V{};
    const auto c = size_t(code);
    return c < v_.size() ? v_[c] : V{};
  }
  // Sets the value of a code it holds (see holds).
  void set(double code, V v) {
    const auto c = size_t(code);
    if (c >= v_.size()) v_.resize(std::max(c + 1, std::min(v_.size() * 2, size_t(kCodes))));
    if (v_[c] == V{}) used_.push_back(uint32_t(c));
    v_[c] = v;
  }
  void prefetch(double code) const {
    if (holds(code) && size_t(code) < v_.size()) __builtin_prefetch(&v_[size_t(code)]);
  }
  // A code's slot, kNoSlot where it has none: a walk that meets each code
  // many times on one thread tells it apart once, on the threads before.
  static constexpr uint32_t kNoSlot = ~0u;
  static uint32_t slotOf(double code) { return holds(code) ? uint32_t(code) : kNoSlot; }
  // The value of slot s, V{} for kNoSlot or one never set.
  V at(uint32_t s) const { return s < v_.size() ? v_[s] : V{}; }
  void prefetchAt(uint32_t s) const {
    if (s < v_.size()) __builtin_prefetch(&v_[s]);
  }
  // The value of slot s to change in place, null for kNoSlot or a slot
  // beyond those set.
  V* find(uint32_t s) { return s < v_.size() ? &v_[s] : nullptr; }
  // fn(value) for each code set, in the order they were first set.
  template <class F>
  void forEachSet(F&& fn) {
    for (uint32_t c : used_) fn(v_[c]);
  }
  // Every value set made V{} again; the room stays.
  void clear() {
    for (uint32_t c : used_) v_[c] = V{};
    used_.clear();
  }

 private:
  std::vector<V> v_;
  std::vector<uint32_t> used_;  // the codes set
};

}  // namespace lmw::reports
