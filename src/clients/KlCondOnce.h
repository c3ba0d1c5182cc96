#pragma once
// A client condition (TestKlCondList) asked once a code in a run: the
// report walks ask it of every document and money operation, and each
// asking climbs the client's groups and looks for it among the marks. QtCore.
#include <QString>
#include <cstdint>
#include <vector>

namespace lmw {

// The groups, the list and the marks as they stand when a code is first
// asked: make one a run, so that a later run sees what changed since. Codes
// from 0 to kKeptCodes are kept (the table grows to the highest asked);
// others are asked each time. No condition (-1 and no list) passes every
// code without a table. One thread's.
class KlCondOnce {
 public:
  static constexpr int32_t kKeptCodes = 1 << 22;
  KlCondOnce() = default;
  // codes: the table's room at first (the client file's records, say).
  KlCondOnce(int32_t cond, QString list, size_t codes = 0);
  bool operator()(int32_t kod) const;

 private:
  int32_t cond_ = -1;
  QString list_;
  bool all_ = true;
  mutable std::vector<int8_t> known_;  // -1 not asked yet, else 0 or 1
};

}  // namespace lmw
