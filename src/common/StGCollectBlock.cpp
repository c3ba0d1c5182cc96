#include "common/StGCollectBlock.h"

#include <atomic>

namespace lmw {

namespace {
// The block the last list let go of whole, with its one hold: the list of a
// window opened again takes it instead of fresh pages (a block of this size
// is mapped afresh by the library at each allocation).
std::atomic<TStGBlockHead*> g_spare{nullptr};
}  // namespace

TStGBlockHead* StGBlockAlloc(size_t count, size_t stride, size_t firstSlot, TStGBlockHead** kept) {
  const size_t want = firstSlot + count * stride;
  if (kept && *kept) {
    TStGBlockHead* h = *kept;
    if (h->refs.load(std::memory_order_acquire) == 1 && h->bytes >= want) {
      h->refs.fetch_add(1, std::memory_order_relaxed);
      return h;
    }
    *kept = nullptr;
    StGBlockRelease(h);
  }
  if (TStGBlockHead* h = g_spare.exchange(nullptr, std::memory_order_acq_rel)) {
    if (h->bytes >= want) {
      if (kept) {
        h->refs.fetch_add(1, std::memory_order_relaxed);
        *kept = h;
      }
      return h;
    }
    StGBlockRelease(h);
  }
  void* p = ::operator new(want, std::nothrow);
  if (!p) return nullptr;
  auto* h = ::new (p) TStGBlockHead;
  h->bytes = want;
  if (kept) {
    h->refs.fetch_add(1, std::memory_order_relaxed);
    *kept = h;
  }
  return h;
}

void StGBlockLetGo(TStGBlockHead* head) {
  // Items still made in it (a list that left them to others): an ordinary
  // release. Else it becomes the spare, the larger of it and the one there.
  if (head->refs.load(std::memory_order_acquire) != 1) {
    StGBlockRelease(head);
    return;
  }
  TStGBlockHead* old = g_spare.exchange(head, std::memory_order_acq_rel);
  if (!old) return;
  if (old->bytes <= head->bytes) {
    StGBlockRelease(old);
    return;
  }
  // The one there was larger: it goes back, unless another list's block
  // took the place meanwhile (that one stays, the older goes).
  TStGBlockHead* expected = head;
  StGBlockRelease(g_spare.compare_exchange_strong(expected, old, std::memory_order_acq_rel) ? head : old);
}

void StGBlockDropSpare() {
  if (TStGBlockHead* h = g_spare.exchange(nullptr, std::memory_order_acq_rel)) StGBlockRelease(h);
}

void StGBlockRelease(TStGBlockHead* head, size_t holds) {
  if (head->refs.fetch_sub(holds, std::memory_order_acq_rel) != holds) return;
  head->~TStGBlockHead();
  ::operator delete(static_cast<void*>(head));
}

}  // namespace lmw
