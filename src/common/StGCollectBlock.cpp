#include "common/StGCollectBlock.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdio>

namespace lmw {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;

// Aligned to 2 MB and asked for huge pages, so touching it zeroes 2 MB per
// fault instead of 4 KB; where the system keeps none, it has the usual pages.
void* mapHuge(size_t bytes) {
  const size_t span = bytes + kHugePage;
  void* raw = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto base = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t at = (base + kHugePage - 1) & ~(kHugePage - 1);
  if (at > base) ::munmap(raw, at - base);
  const uintptr_t end = base + span;
  if (end > at + bytes) ::munmap(reinterpret_cast<void*>(at + bytes), end - (at + bytes));
#ifdef MADV_HUGEPAGE
  ::madvise(reinterpret_cast<void*>(at), bytes, MADV_HUGEPAGE);
#endif
  return reinterpret_cast<void*>(at);
}

TStGBlockHead* allocBlock(size_t want) {
  void* p = nullptr;
  bool mapped = false;
  size_t bytes = want;
  if (want >= kHugePage) {
    bytes = (want + kHugePage - 1) & ~(kHugePage - 1);
    p = mapHuge(bytes);
    mapped = p != nullptr;
  }
  if (!p) {
    bytes = want;
    p = ::operator new(bytes, std::nothrow);
    if (!p) return nullptr;
  }
  auto* h = ::new (p) TStGBlockHead;
  h->bytes = bytes;
  h->mapped = mapped;
  return h;
}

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
  TStGBlockHead* h = allocBlock(want);
  if (h && kept) {
    h->refs.fetch_add(1, std::memory_order_relaxed);
    *kept = h;
  }
  return h;
}

void StGAdviseHugePages(const void* p, size_t bytes) {
#ifdef MADV_HUGEPAGE
  const auto b = reinterpret_cast<uintptr_t>(p);
  const uintptr_t from = (b + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t to = (b + bytes) & ~(kHugePage - 1);
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
  (void)p;
  (void)bytes;
#endif
}

void StGBlockRelease(TStGBlockHead* head) {
  if (head->refs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  const size_t bytes = head->bytes;
  const bool mapped = head->mapped;
  head->~TStGBlockHead();
  if (mapped)
    ::munmap(head, bytes);
  else
    ::operator delete(static_cast<void*>(head));
}

}  // namespace lmw
