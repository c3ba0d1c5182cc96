#pragma once
// The blocks asked of the heap through new while a count runs: for the tests
// that a pass over many records takes a few blocks, not one a record. It
// defines the program's operator new, so only one source file of a test
// program includes it.
#include <cstdlib>
#include <new>

#include "support/HeapCount.h"

void* operator new(std::size_t n) {
  if (lmw::test::heap::counting.load(std::memory_order_relaxed)) {
    lmw::test::heap::blocks.fetch_add(1, std::memory_order_relaxed);
    for (size_t was = lmw::test::heap::largest.load(); was < n && !lmw::test::heap::largest.compare_exchange_weak(was, n);) {
    }
  }
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
