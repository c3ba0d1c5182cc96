#pragma once
// What a run leaves to the caller's own thread to write, seen without a
// clock: for the writers that write each block on the thread that made it.
#include "platform/sys/KeptThreads.h"
#include "support/ProcIo.h"

namespace lmw::test {

// The bytes the calling thread gives to write calls while run() runs, every
// piece of work handed to a kept thread left there (a block handed over is
// written there, not taken back here); -1 where the kernel gives no count.
template <class Run>
long long bytesWrittenHere(const Run& run) {
  const sys::PartsKeepToTheirThreads kept;
  const long long before = threadBytesWrittenSoFar();
  if (before < 0) return -1;
  run();
  return threadBytesWrittenSoFar() - before;
}

}  // namespace lmw::test
