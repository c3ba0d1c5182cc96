#pragma once
// The bytes this process has had from read calls so far, as the kernel
// counts them (/proc/self/io's rchar); -1 where it gives no count. Tests of
// the walks that look at files where they lie compare two counts.
#include <fstream>
#include <string>

namespace lmw::test {

inline long long bytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long v = -1;
  while (io >> key >> v)
    if (key == "rchar:") return v;
  return -1;
}

}  // namespace lmw::test
