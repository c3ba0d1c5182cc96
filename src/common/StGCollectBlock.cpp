#include "common/StGCollectBlock.h"

namespace lmw {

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

void StGBlockRelease(TStGBlockHead* head, size_t holds) {
  if (head->refs.fetch_sub(holds, std::memory_order_acq_rel) != holds) return;
  head->~TStGBlockHead();
  ::operator delete(static_cast<void*>(head));
}

}  // namespace lmw
