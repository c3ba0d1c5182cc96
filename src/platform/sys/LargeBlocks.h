#pragma once
// Large blocks of memory that a report fills at once (a grid of millions of
// cells, a row per stored line): backed by 2 MB pages where the kernel
// offers them, so that the first touch of a block takes a fault every 2 MB
// instead of every 4 KB. Header only.
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>
#include <utility>

#include "platform/sys/HeapPolicy.h"

namespace lmw::sys {

// Names the whole 2 MB pages inside [p, p + n) for huge pages; a kernel or a
// block that cannot take them is left as it is. Call before the block is
// first written.
inline void adviseHugePages(void* p, size_t n) {
#ifdef MADV_HUGEPAGE
  constexpr uintptr_t kPage = uintptr_t(2) << 20;
  const uintptr_t from = (reinterpret_cast<uintptr_t>(p) + kPage - 1) & ~(kPage - 1);
  const uintptr_t to = (reinterpret_cast<uintptr_t>(p) + n) & ~(kPage - 1);
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
  (void)p;
  (void)n;
#endif
}

// A block a list reserves for its worst case and fills from the start. A
// large one is a mapping of its own that begins on a 2 MB boundary, so that
// its first bytes lie on huge pages too (a block from the heap starts just
// past one, and its first pages would take a fault every 4 KB), and is
// given back to the system whole when the block goes. A small one comes
// from the heap. Its bytes are not filled.
class LargeBlock {
 public:
  LargeBlock() = default;
  explicit LargeBlock(size_t bytes) : size_(bytes) {
    if (bytes == 0) return;
    if (bytes < kMapped) {
      p_ = ::operator new(bytes);
      return;
    }
    if (bytes > SIZE_MAX / 2) throw std::bad_alloc();  // the rounding below would wrap
    mapped_ = true;
    const size_t len = round(bytes);
    // Mapped with a huge page to spare, then cut to the boundary.
    void* m = ::mmap(nullptr, len + kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) throw std::bad_alloc();
    const uintptr_t at = reinterpret_cast<uintptr_t>(m);
    const uintptr_t from = (at + kPage - 1) & ~(kPage - 1);
    if (from > at) ::munmap(m, from - at);
    if (at + kPage > from) ::munmap(reinterpret_cast<void*>(from + len), at + kPage - from);
    p_ = reinterpret_cast<void*>(from);
    adviseHugePages(p_, len);
  }
  LargeBlock(const LargeBlock&) = delete;
  LargeBlock& operator=(const LargeBlock&) = delete;
  LargeBlock(LargeBlock&& o) noexcept { swap(o); }
  LargeBlock& operator=(LargeBlock&& o) noexcept {
    LargeBlock(std::move(o)).swap(*this);
    return *this;
  }
  ~LargeBlock() {
    if (!p_) return;
    if (mapped_)
      ::munmap(p_, round(size_));
    else
      ::operator delete(p_);
  }

  void* data() const { return p_; }
  size_t size() const { return size_; }
  void swap(LargeBlock& o) noexcept {
    std::swap(p_, o.p_);
    std::swap(size_, o.size_);
    std::swap(mapped_, o.mapped_);
  }

 private:
  static constexpr size_t kPage = size_t(2) << 20;
  // From this size on a block is mapped (the heap maps blocks of that size
  // and over anyway).
  static constexpr size_t kMapped = kHeapMappedFrom;
  static size_t round(size_t n) { return (n + kPage - 1) & ~(kPage - 1); }

  void* p_ = nullptr;
  size_t size_ = 0;
  bool mapped_ = false;
};

// A block kept between the runs of one kind of work, so that a run writes
// where the last one did, on pages the process already holds: take() hands
// the spare where it holds the bytes asked and not over twice as many, else
// a new block; give() keeps the larger of the spare and the block given
// back. Safe from several threads. Make one with new and keep it: a run
// ending as the process ends finds it still there.
class SpareBlock {
 public:
  LargeBlock take(size_t bytes) {
    std::unique_lock g(m_);
    if (const size_t has = spare_.size(); has >= bytes && has / 2 <= bytes) return std::move(spare_);
    ++made_;
    g.unlock();
    return LargeBlock(bytes);
  }
  void give(LargeBlock block) {
    const std::lock_guard g(m_);
    if (block.size() > spare_.size()) block.swap(spare_);
  }
  // The spare let go (freed once the lock is given back).
  void drop() {
    LargeBlock gone;
    const std::lock_guard g(m_);
    gone.swap(spare_);
  }
  // The blocks take() has made so far.
  long long made() const {
    const std::lock_guard g(m_);
    return made_;
  }

 private:
  mutable std::mutex m_;
  LargeBlock spare_;
  long long made_ = 0;
};

}  // namespace lmw::sys
