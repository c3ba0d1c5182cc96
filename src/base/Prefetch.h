#pragma once
// Asks for the cache line at p ahead of its use.

namespace lmw {

// GCC 12 drops a bare __builtin_prefetch whose address it computes from a
// hash of a key and a table it loads; the empty asm makes the address
// opaque to it, so the prefetch stays.
inline void prefetchLine(const void* p) {
  asm volatile("" : "+r"(p));
  __builtin_prefetch(p);
}

}  // namespace lmw
