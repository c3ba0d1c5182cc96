#pragma once
// The text of a number for a column, made once per distinct value and
// shared after: the turnover sheets write tens of thousands of rows whose
// quantities and values repeat, and a shared text costs neither the
// formatting nor an allocation. Values are told apart by their bits, so
// 0 and -0 keep their own texts. QtCore.
#include <QString>
#include <cstdint>
#include <cstring>

#include "reports/framework/FlatIndex.h"

namespace lmw::reports {

// An open table by the value's bits: a sheet looks a text up for every cell
// of every row. The text returned is valid until the next call.
class TextMemo {
 public:
  template <class Make>
  const QString& get(double v, Make make) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    if (const QString* t = texts_.find(bits)) return *t;
    // Values that hardly repeat stop filling the memo.
    if (texts_.size() >= kMax) return last_ = make(v);
    return *texts_.emplace(bits, make(v)).first;
  }
  // The memory of the texts' table (the texts themselves aside).
  size_t keptBytes() const { return texts_.keptBytes(); }

 private:
  static constexpr size_t kMax = 8192;
  FlatIndex<uint64_t, QString, SpreadHash> texts_{128};
  QString last_;
};

}  // namespace lmw::reports
