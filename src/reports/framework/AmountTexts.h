#pragma once
// Texts of amounts already made, by the amount's bits: a report's amounts
// repeat (prices times a few quantities), and the same value makes the same
// text. Direct-mapped: a slot keeps the last amount that fell on it.
#include <bit>
#include <cstdint>
#include <vector>

namespace lmw::reports {

template <class Text>
class AmountTexts {
 public:
  template <class Make>
  const Text& of(double x, Make make) {
    const auto bits = std::bit_cast<uint64_t>(x);
    Slot& s = slots_[size_t((bits * 0x9E3779B97F4A7C15ull) >> (64 - kBits))];
    if (!s.used || s.bits != bits) {
      s.text = make(x);
      s.bits = bits;
      s.used = true;
    }
    return s.text;
  }

 private:
  static constexpr int kBits = 12;
  struct Slot {
    uint64_t bits = 0;
    bool used = false;
    Text text;
  };
  std::vector<Slot> slots_ = std::vector<Slot>(size_t(1) << kBits);
};

}  // namespace lmw::reports
