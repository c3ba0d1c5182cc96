#pragma once
// The text of a number for a column, made once per distinct value and
// shared after: the turnover sheets write tens of thousands of rows whose
// quantities and values repeat, and a shared text costs neither the
// formatting nor an allocation. Values are told apart by their bits, so
// 0 and -0 keep their own texts. QtCore.
#include <QString>
#include <cstdint>
#include <cstring>
#include <vector>

namespace lmw::reports {

// An open table by the value's bits: a sheet looks a text up for every cell
// of every row, and a lookup here is one multiply and, mostly, one probe.
// The text returned is valid until the next call.
class TextMemo {
 public:
  template <class Make>
  const QString& get(double v, Make make) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    if (slots_.empty()) slots_.resize(kFirst);
    size_t i = find(bits);
    if (slots_[i].used) return slots_[i].text;
    // Values that hardly repeat stop filling the memo.
    if (count_ >= kMax) return last_ = make(v);
    if (2 * (count_ + 1) > slots_.size()) {
      grow();
      i = find(bits);
    }
    Slot& s = slots_[i];
    s.used = true;
    s.bits = bits;
    s.text = make(v);
    ++count_;
    return s.text;
  }

 private:
  static constexpr size_t kMax = 8192, kFirst = 256;
  struct Slot {
    uint64_t bits = 0;
    bool used = false;
    QString text;
  };
  // The slot holding the bits, or the empty one where they would go.
  size_t find(uint64_t bits) const {
    const size_t mask = slots_.size() - 1;
    // The high bits of the product hang on every bit of the value: whole
    // numbers differ only in their top bits.
    size_t i = size_t(((bits ^ (bits >> 32)) * 0x9E3779B97F4A7C15ull) >> 40) & mask;
    while (slots_[i].used && slots_[i].bits != bits) i = (i + 1) & mask;
    return i;
  }
  void grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (Slot& s : old)
      if (s.used) slots_[find(s.bits)] = std::move(s);
  }
  std::vector<Slot> slots_;
  size_t count_ = 0;
  QString last_;
};

}  // namespace lmw::reports
