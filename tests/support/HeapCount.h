#pragma once
// The count of blocks asked of the heap through new while a count runs, for
// the tests that a pass over many records takes a few blocks, not one a
// record. The operator new that keeps it is HeapBlocks.h's, in one source
// file of the test program; the others include this header alone.
#include <atomic>
#include <cstddef>

namespace lmw::test::heap {

inline std::atomic<bool> counting{false};
inline std::atomic<long> blocks{0};
inline std::atomic<size_t> largest{0};  // the largest block asked for while counting

// The blocks f asks of the heap.
template <class F>
long blocksOf(F&& f) {
  blocks = 0;
  largest = 0;
  counting = true;
  f();
  counting = false;
  return blocks.load();
}

}  // namespace lmw::test::heap
