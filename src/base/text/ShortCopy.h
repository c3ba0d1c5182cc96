#pragma once
// n bytes copied, most often a few (a name, an indent, a number's digits):
// two overlapping word copies, no call. The writers of markup and of number
// texts put their small pieces so.
#include <cstddef>
#include <cstring>

namespace lmw {

[[gnu::always_inline]] inline void CopyShortBytes(char* d, const char* s, size_t n) {
  if (n >= 8 && n <= 16) {
    std::memcpy(d, s, 8);
    std::memcpy(d + n - 8, s + n - 8, 8);
  } else if (n >= 4 && n < 8) {
    std::memcpy(d, s, 4);
    std::memcpy(d + n - 4, s + n - 4, 4);
  } else if (n < 4) {
    // One to three bytes: the first, the middle and the last cover them.
    if (n) {
      d[0] = s[0];
      d[n / 2] = s[n / 2];
      d[n - 1] = s[n - 1];
    }
  } else {
    std::memcpy(d, s, n);
  }
}

}  // namespace lmw
