#pragma once
// The kernel's own counts of this process's file work (/proc/self/io):
// what a path costs, seen without a clock.
#include <fstream>
#include <string>

namespace lmw::test {

// The count under key ("rchar:", "syscr:", "syscw:", ...) so far; -1 where
// the kernel gives none.
inline long long procIoCount(const char* key) {
  std::ifstream io("/proc/self/io");
  std::string k;
  long long v = -1;
  while (io >> k >> v)
    if (k == key) return v;
  return -1;
}

// The bytes this process has had from read calls so far; -1 where the
// kernel gives no count. Tests of the walks that look at files where they
// lie compare two counts.
inline long long bytesReadSoFar() { return procIoCount("rchar:"); }

// The count under key for the calling thread alone (/proc/thread-self/io):
// what work done beside the caller left to the caller itself.
inline long long threadIoCount(const char* key) {
  std::ifstream io("/proc/thread-self/io");
  std::string k;
  long long v = -1;
  while (io >> k >> v)
    if (k == key) return v;
  return -1;
}
// What work done in parts left to the caller's own part.
inline long long threadBytesReadSoFar() { return threadIoCount("rchar:"); }
// The bytes the calling thread has given to write calls so far.
inline long long threadBytesWrittenSoFar() { return threadIoCount("wchar:"); }

}  // namespace lmw::test
