#pragma once
// The goods chosen in the tree, kept by the reports as the text
// ";code;code;": a code is chosen when ";code;" stands in the text. Read
// once into a set, so that each row of a report is one lookup rather than
// a search through the whole text. QtCore.
#include <QString>
#include <cstdint>
#include <unordered_set>

namespace lmw::reports {

class ChosenCodes {
 public:
  explicit ChosenCodes(const QString& text);
  // Whether ";code;" stands in the text.
  bool has(int32_t code) const { return codes_.count(code) > 0; }

 private:
  std::unordered_set<int32_t> codes_;
};

}  // namespace lmw::reports
