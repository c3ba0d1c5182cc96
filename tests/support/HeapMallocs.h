#pragma once
// The blocks asked of the C heap (malloc and realloc: Qt's texts and
// containers, which the operator new of HeapBlocks.h does not see) while a
// count runs. It defines the program's malloc and realloc, so only one
// source file of a test program includes it.
#include <atomic>
#include <cstddef>

extern "C" void* __libc_malloc(size_t n);
extern "C" void* __libc_realloc(void* p, size_t n);

namespace lmw::test::heap {

inline std::atomic<bool> countingC{false};
inline std::atomic<long> blocksC{0};

// The malloc and realloc calls f makes, on any thread.
template <class F>
long mallocsOf(F&& f) {
  blocksC = 0;
  countingC = true;
  f();
  countingC = false;
  return blocksC.load();
}

}  // namespace lmw::test::heap

extern "C" void* malloc(size_t n) {
  if (lmw::test::heap::countingC.load(std::memory_order_relaxed)) lmw::test::heap::blocksC.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(n);
}
extern "C" void* realloc(void* p, size_t n) {
  if (lmw::test::heap::countingC.load(std::memory_order_relaxed)) lmw::test::heap::blocksC.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, n);
}
