#pragma once
// Items of one long list made in one block of memory, which the list keeps
// for its next load. A list of 50,000 goods cards allocated one by one, and
// given back when the list is freed, spends most of its load in the kernel
// zeroing fresh pages; a reload into the kept block touches memory the
// process already has, and needs no allocation per item. Each item is still
// a TStGItem of its own: freeing one runs its destructor, and the block goes
// back with the last item (the builder's and the list's holds gone).
#include <atomic>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

#include "common/StGCollect.h"

namespace lmw {

struct TStGBlockHead {
  // The builder's own hold and one for each slot it has not made an item in
  // yet, then one per item: an item takes over a slot's hold, so making one
  // needs no locked instruction (which would wait for the item's stores).
  std::atomic<size_t> refs{1};
  size_t bytes = 0;  // the whole block, this head included
};

// A block for Count slots of Stride bytes after its head (nullptr for none);
// the first slot begins at Head + FirstSlot. Released with the last hold.
// With Kept, the block kept there is taken again when nothing else holds it
// and it is large enough; else it is let go, and the new one kept instead.
TStGBlockHead* StGBlockAlloc(size_t count, size_t stride, size_t firstSlot, TStGBlockHead** kept = nullptr);
void StGBlockRelease(TStGBlockHead* head, size_t holds = 1);
// A list's kept block let go with the list: kept aside, when no item is
// left in it, for the next block asked for that it is large enough for (the
// larger of two kept), so a window opened again fills the memory its last
// opening freed. StGBlockDropSpare frees what is kept aside.
void StGBlockLetGo(TStGBlockHead* head);
void StGBlockDropSpare();

template <class T>
class TStGBlock {
 public:
  // Room for Count items; more are made on the heap. With KeepIn, the block
  // stays with that list for its next load: the memory of a freed list is
  // reused instead of new pages, which the kernel must zero, being taken.
  explicit TStGBlock(size_t count, TStGCollect* keepIn = nullptr)
      : head_(count ? StGBlockAlloc(count, kStride, kFirst, keepIn ? &keepIn->KeptBlock : nullptr) : nullptr),
        left_(count) {
    if (head_) {
      next_ = reinterpret_cast<char*>(head_) + kFirst;
      head_->refs.fetch_add(left_, std::memory_order_relaxed);
    }
  }
  ~TStGBlock() {
    if (pending_) pending_->~T();
    if (head_) StGBlockRelease(head_, left_ + 1);
  }
  TStGBlock(const TStGBlock&) = delete;
  TStGBlock& operator=(const TStGBlock&) = delete;

  // The item Make() returns, built in place (Make is called with no
  // arguments and returns a T).
  template <class F>
  TStGItem Make(F&& make) {
    if (pending_ || !left_ || !head_) return TStGItem(std::make_unique<T>(make()));
    char* slot = next_;
    T* p = ::new (slot + kHdr) T(make());  // a throw leaves the slot free
    *reinterpret_cast<TStGBlockHead**>(slot) = head_;
    next_ += kStride;
    --left_;
    return TStGItem::Adopt(p, &destroy);
  }

  // The item Make() returns built in the next slot but not taken (nullptr
  // when the block is full): the caller may change it, then Take it, or
  // leave it there to be built over or dropped with the block. A load that
  // reads a record straight into its item and then decides whether to keep
  // it copies the record once.
  template <class F>
  T* Build(F&& make) {
    if (pending_ || !left_ || !head_) return nullptr;
    pending_ = ::new (next_ + kHdr) T(make());
    return pending_;
  }
  // The item Build made, now one of the block's.
  TStGItem Take() {
    T* p = pending_;
    pending_ = nullptr;
    *reinterpret_cast<TStGBlockHead**>(next_) = head_;
    next_ += kStride;
    --left_;
    return TStGItem::Adopt(p, &destroy);
  }

  // Slot n's item made in place by Make, for a load that makes its items in
  // parts of the slots on several threads at once; AdoptAt then gives it as
  // Take does, on any thread, and Taken counts the items so given, on the
  // block's own thread once the parts are done (and before the block or any
  // of them goes). A block takes these or Build and Take, never both; n is
  // below the Count it was made for (Room before the first).
  template <class F>
  T* BuildAt(size_t n, F&& make) {
    char* slot = reinterpret_cast<char*>(head_) + kFirst + n * kStride;
    *reinterpret_cast<TStGBlockHead**>(slot) = head_;
    return ::new (slot + kHdr) T(make());
  }
  static TStGItem AdoptAt(T* p) { return TStGItem::Adopt(p, &destroy); }
  void Taken(size_t n) { left_ -= n; }
  // The slots not built in yet.
  size_t Room() const { return head_ ? left_ : 0; }

 private:
  static constexpr size_t kAlign = alignof(T) > alignof(void*) ? alignof(T) : alignof(void*);
  static_assert(kAlign <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "the block comes from operator new");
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
  T* pending_ = nullptr;  // built in the next slot, not taken
};

}  // namespace lmw
