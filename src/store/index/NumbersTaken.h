#pragma once
// The document numbers a list has taken, each once: a journal lists the
// first header of a number and passes the others. A store gives numbers
// from 1 up, so those below 4M take a bit each (a few kilobytes for a long
// journal, where a hash table of its numbers was a tenth of the load);
// the rest go into a table.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "store/index/CodeLists.h"

namespace lmw {

class NumbersTaken {
 public:
  // Forgets every number; the memory stays for the next list.
  void clear() {
    std::fill(bits_.begin(), bits_.end(), 0);
    far_.clear();
  }
  // Takes n; false when it was taken before.
  bool take(int32_t n) {
    constexpr int32_t kBits = 1 << 22;
    if (n >= 0 && n < kBits) {
      const size_t word = size_t(n) / 64;
      if (word >= bits_.size()) bits_.resize(word + 1, 0);
      const uint64_t bit = uint64_t(1) << (n % 64);
      if (bits_[word] & bit) return false;
      bits_[word] |= bit;
      return true;
    }
    if (!far_.of(n).empty()) return false;
    far_.add(n, 1);
    return true;
  }

 private:
  std::vector<uint64_t> bits_;
  CodeLists<uint8_t> far_;
};

}  // namespace lmw
