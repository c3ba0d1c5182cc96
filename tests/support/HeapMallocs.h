#pragma once
// The malloc and realloc that count the blocks of HeapMallocCount.h while a
// count runs. It defines the program's malloc and realloc, so only one
// source file of a test program includes it.
#include <cstddef>

#include "support/HeapMallocCount.h"

extern "C" void* __libc_malloc(size_t n);
extern "C" void* __libc_realloc(void* p, size_t n);

static void countMalloc(size_t n) {
  using namespace lmw::test::heap;
  if (!countingC.load(std::memory_order_relaxed)) return;
  blocksC.fetch_add(1, std::memory_order_relaxed);
  for (size_t was = largestC.load(std::memory_order_relaxed);
       was < n && !largestC.compare_exchange_weak(was, n, std::memory_order_relaxed);) {
  }
}

extern "C" void* malloc(size_t n) {
  countMalloc(n);
  return __libc_malloc(n);
}
extern "C" void* realloc(void* p, size_t n) {
  countMalloc(n);
  return __libc_realloc(p, n);
}
