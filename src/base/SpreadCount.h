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
  SpreadCount() = default;
  SpreadCount(const SpreadCount&) = delete;
  SpreadCount& operator=(const SpreadCount&) = delete;
  ~SpreadCount() {
    for (Cell* c : cells_) delete c;
  }
  void add(long long n = 1) {
    if (Cell* c = cell())
      c->v.store(c->v.load(std::memory_order_relaxed) + n, std::memory_order_relaxed);
    else
      shared_.fetch_add(n, std::memory_order_relaxed);
  }
  long long sum() const {
    std::lock_guard lock(mu_);
    long long s = shared_.load(std::memory_order_relaxed);
    for (const Cell* c : cells_) s += c->v.load(std::memory_order_relaxed);
    return s;
  }

 private:
  // A cache line of its own: two threads' cells on one line would make each
  // store wait for the other's, as one shared count does.
  struct alignas(64) Cell {
    std::atomic<long long> v{0};
  };

  // The calling thread's cell: the first few counts a thread adds to keep
  // one for it (known by the count's number, never used again once the
  // count goes); none past the few.
  Cell* cell() {
    struct Kept {
      unsigned long long of;
      Cell* cell;
    };
    thread_local Kept kept[8] = {};
    for (Kept& k : kept) {
      if (k.of == id_) return k.cell;
      if (!k.of) {
        auto* c = new Cell;
        {
          std::lock_guard lock(mu_);
          cells_.push_back(c);
        }
        k = {id_, c};
        return c;
      }
    }
    return nullptr;
  }
  static unsigned long long nextId() {
    static std::atomic<unsigned long long> n{0};
    return n.fetch_add(1, std::memory_order_relaxed) + 1;
  }
  const unsigned long long id_ = nextId();
  mutable std::mutex mu_;
  std::vector<Cell*> cells_;
  std::atomic<long long> shared_{0};
};

}  // namespace lmw
