#pragma once
// Large blocks of memory that a report fills at once (a grid of millions of
// cells, a row per stored line): backed by 2 MB pages where the kernel
// offers them, so that the first touch of a block takes a fault every 2 MB
// instead of every 4 KB. Header only.
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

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

}  // namespace lmw::sys
