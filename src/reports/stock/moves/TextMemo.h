#pragma once
// The text of a number for a column, made once per distinct value and
// shared after: the turnover sheets write tens of thousands of rows whose
// quantities and values repeat, and a shared text costs neither the
// formatting nor an allocation. Values are told apart by their bits, so
// 0 and -0 keep their own texts. QtCore.
#include <QString>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace lmw::reports {

class TextMemo {
 public:
  template <class Make>
  const QString& get(double v, Make make) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    auto it = texts_.find(bits);
    if (it != texts_.end()) return it->second;
    // Values that hardly repeat stop filling the memo.
    if (texts_.size() >= kMax) return last_ = make(v);
    return texts_.emplace(bits, make(v)).first->second;
  }

 private:
  static constexpr size_t kMax = 8192;
  std::unordered_map<uint64_t, QString> texts_;
  QString last_;
};

}  // namespace lmw::reports
