#pragma once
// Items of one long list made in one block of memory. A list of 100,000
// goods cards allocated one by one spends most of its load in the kernel,
// zeroing a fresh page for every three items; one block takes its memory in
// 2 MB pages where the system gives them, and needs no allocation per item.
// Each item is still a TStGItem of its own: freeing one runs its destructor,
// and the block goes back with the last item (or with the builder, for the
// slots never used).
#include <atomic>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

#include "common/StGCollect.h"

namespace lmw {

struct TStGBlockHead {
  std::atomic<size_t> refs{1};  // the builder's own hold, then one per item
  size_t bytes = 0;             // the whole mapping, this head included
  bool mapped = false;          // from mmap (else from operator new)
};

// A block for Count slots of Stride bytes after its head (nullptr for none);
// the first slot begins at Head + FirstSlot. Released with the last hold.
// With Kept, the block kept there is taken again when nothing else holds it
// and it is large enough; else it is let go, and the new one kept instead.
TStGBlockHead* StGBlockAlloc(size_t count, size_t stride, size_t firstSlot, TStGBlockHead** kept = nullptr);
void StGBlockRelease(TStGBlockHead* head);
// Asks for 2 MB pages over the whole 2 MB spans inside a large buffer not yet
// touched (a vector just reserved); a hint, without effect where there are
// none.
void StGAdviseHugePages(const void* p, size_t bytes);

template <class T>
class TStGBlock {
 public:
  // Room for Count items; more are made on the heap. With KeepIn, the block
  // stays with that list for its next load: the memory of a freed list is
  // reused instead of new pages, which the kernel must zero, being taken.
  explicit TStGBlock(size_t count, TStGCollect* keepIn = nullptr)
      : head_(count ? StGBlockAlloc(count, kStride, kFirst, keepIn ? &keepIn->KeptBlock : nullptr) : nullptr),
        left_(count) {
    if (head_) next_ = reinterpret_cast<char*>(head_) + kFirst;
  }
  ~TStGBlock() {
    if (head_) StGBlockRelease(head_);
  }
  TStGBlock(const TStGBlock&) = delete;
  TStGBlock& operator=(const TStGBlock&) = delete;

  // The item Make() returns, built in place (Make is called with no
  // arguments and returns a T).
  template <class F>
  TStGItem Make(F&& make) {
    if (!left_ || !head_) return TStGItem(std::make_unique<T>(make()));
    char* slot = next_;
    next_ += kStride;
    --left_;
    T* p = ::new (slot + kHdr) T(make());
    *reinterpret_cast<TStGBlockHead**>(slot) = head_;
    head_->refs.fetch_add(1, std::memory_order_relaxed);
    return TStGItem::Adopt(p, &destroy);
  }

 private:
  static constexpr size_t kAlign = alignof(T) > alignof(void*) ? alignof(T) : alignof(void*);
  // Each slot: the block's head, then the item.
  static constexpr size_t kHdr = kAlign;
  static constexpr size_t kStride = (kHdr + sizeof(T) + kAlign - 1) / kAlign * kAlign;
  static constexpr size_t kFirst = (sizeof(TStGBlockHead) + kAlign - 1) / kAlign * kAlign;

  static void destroy(void* p) {
    TStGBlockHead* head = *reinterpret_cast<TStGBlockHead**>(static_cast<char*>(p) - kHdr);
    static_cast<T*>(p)->~T();
    StGBlockRelease(head);
  }

  TStGBlockHead* head_;
  char* next_ = nullptr;
  size_t left_;
};

}  // namespace lmw
