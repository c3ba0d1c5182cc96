#pragma once
// The count of blocks asked of the C heap (malloc and realloc: Qt's texts and
// containers, which the operator new of HeapBlocks.h does not see) while a
// count runs. The malloc and realloc that keep it are HeapMallocs.h's, in one
// source file of the test program; the others include this header alone.
#include <atomic>
#include <cstddef>

namespace lmw::test::heap {

inline std::atomic<bool> countingC{false};
inline std::atomic<long> blocksC{0};
inline std::atomic<size_t> largestC{0};  // the largest block asked for while counting

// The malloc and realloc calls f makes, on any thread (the largest block they
// asked for left in largestC).
template <class F>
long mallocsOf(F&& f) {
  blocksC = 0;
  largestC = 0;
  countingC = true;
  f();
  countingC = false;
  return blocksC.load();
}

}  // namespace lmw::test::heap
