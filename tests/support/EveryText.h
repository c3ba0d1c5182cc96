#pragma once
// Every text of a few characters: the tests of readers that must agree with
// another reader on all short inputs.
#include <QString>
#include <string_view>
#include <vector>

namespace lmw::test {

// Each text of 1 to maxLen characters drawn from chars, the shorter first.
inline std::vector<QString> everyText(std::u16string_view chars, int maxLen) {
  std::vector<QString> out;
  std::vector<size_t> at;
  for (int len = 1; len <= maxLen; ++len) {
    at.assign(size_t(len), 0);
    for (;;) {
      QString t;
      for (size_t k : at) t += QChar(chars[k]);
      out.push_back(t);
      int i = len - 1;
      while (i >= 0 && ++at[size_t(i)] == chars.size()) at[size_t(i--)] = 0;
      if (i < 0) break;
    }
  }
  return out;
}

}  // namespace lmw::test
