#pragma once
// A count that threads working at once add to: each thread adds to a cell
// of its own with a plain store, and a read sums the cells. An atomic add
// waits for every store before it to land, and counts kept for each text a
// page draws cost pages drawn at once much of their time.
#include <atomic>
#include <mutex>
#include <vector>

namespace lmw {

class SpreadCount {
 public:
  void add(long long n = 1) {
    if (std::atomic<long long>* c = cell())
      c->store(c->load(std::memory_order_relaxed) + n, std::memory_order_relaxed);
    else
      shared_.fetch_add(n, std::memory_order_relaxed);
  }
  long long sum() const {
    std::lock_guard lock(mu_);
    long long s = shared_.load(std::memory_order_relaxed);
    for (const std::atomic<long long>* c : cells_) s += c->load(std::memory_order_relaxed);
    return s;
  }

 private:
  // The calling thread's cell: a few counts each keep one for each thread
  // (never freed: a thread's count outlives it); none past the few.
  std::atomic<long long>* cell() {
    struct Kept {
      const SpreadCount* of;
      std::atomic<long long>* cell;
    };
    thread_local Kept kept[8] = {};
    for (Kept& k : kept) {
      if (k.of == this) return k.cell;
      if (!k.of) {
        auto* c = new std::atomic<long long>(0);
        {
          std::lock_guard lock(mu_);
          cells_.push_back(c);
        }
        k = {this, c};
        return c;
      }
    }
    return nullptr;
  }
  mutable std::mutex mu_;
  std::vector<std::atomic<long long>*> cells_;
  std::atomic<long long> shared_{0};
};

}  // namespace lmw
