#pragma once
// A count that threads working at once add to: each thread adds to a slot
// of its own cache line, and a read sums the slots. One shared counter
// passes its line from core to core at every add, and a count kept for each
// text a page draws cost pages drawn at once most of their time.
#include <atomic>

namespace lmw {

class SpreadCount {
 public:
  void add(long long n = 1) { slots_[slot()].v.fetch_add(n, std::memory_order_relaxed); }
  long long sum() const {
    long long s = 0;
    for (const Slot& x : slots_) s += x.v.load(std::memory_order_relaxed);
    return s;
  }

 private:
  static constexpr unsigned kSlots = 16;
  struct alignas(128) Slot {
    std::atomic<long long> v{0};
  };
  static unsigned slot() {
    static std::atomic<unsigned> next{0};
    thread_local const unsigned mine = next.fetch_add(1, std::memory_order_relaxed) % kSlots;
    return mine;
  }
  Slot slots_[kSlots];
};

}  // namespace lmw
