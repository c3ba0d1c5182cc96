#pragma once
// The goods chosen in the tree, kept by the reports and the price list as
// the text ";code;code;": a code is chosen when ";code;" stands in the text.
// Read once into a set, so that each row or card is one lookup rather than
// a search through the whole text. QtCore.
#include <QString>
#include <cstdint>
#include <unordered_set>

namespace lmw {

class ChosenCodes {
 public:
  explicit ChosenCodes(const QString& text = QString());
  // Whether ";code;" stands in the text.
  bool has(int64_t code) const { return codes_.count(code) > 0; }

 private:
  std::unordered_set<int64_t> codes_;
};

}  // namespace lmw
