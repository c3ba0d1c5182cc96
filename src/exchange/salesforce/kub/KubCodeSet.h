#pragma once
// Goods codes met: a bit each for the usual codes (0 up to 2^26), a set for
// the others.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace lmw::sfa {

class KubCodeSet {
 public:
  // True when the code was not met before.
  bool insert(int32_t code) {
    if (code < 0 || code >= kBits) return others_.insert(code).second;
    if (size_t(code) >= bits_.size()) bits_.resize(std::max(size_t(code) + 1, bits_.size() * 2), false);
    if (bits_[size_t(code)]) return false;
    bits_[size_t(code)] = true;
    return true;
  }
  void erase(int32_t code) {
    if (code < 0 || code >= kBits)
      others_.erase(code);
    else if (size_t(code) < bits_.size())
      bits_[size_t(code)] = false;
  }
  bool contains(int32_t code) const {
    if (code < 0 || code >= kBits) return others_.count(code) != 0;
    return size_t(code) < bits_.size() && bits_[size_t(code)];
  }

 private:
  static constexpr int32_t kBits = 1 << 26;
  std::vector<bool> bits_;
  std::unordered_set<int32_t> others_;
};

}  // namespace lmw::sfa
