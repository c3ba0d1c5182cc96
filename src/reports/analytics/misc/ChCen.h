#pragma once
// The revaluation search: the posted internal revaluation acts (transfers
// whose issuing and receiving accounts are the same) whose lines of goods
// named with the search text revalue by more than 0.01, by date. Both
// storage modes.
#include <QString>
#include <functional>
#include <vector>

#include "model/docs/ZagNkl.h"

namespace lmw {
struct Prihod_2;
struct Vdok_1;
}  // namespace lmw

namespace lmw::reports {

class TRepChCen {
 public:
  // The rows in date order; a search replaces them.
  std::vector<TZagVnk> Rows;
  std::function<void(int pos, int max)> progress;
  // The text trimmed and upper-cased; nothing is searched when it is empty.
  void FindRePr(const QString& text);
  QString Search;  // upper-cased

  // The storage's passes: an act with its position and lines.
  bool Qualifies(const Vdok_1& h) const;
  double SumOf(const std::vector<Prihod_2>& lines) const;
  void AddAct(const Vdok_1& h, int32_t pos, double sum);
  static QString CellText(const TZagVnk& r, int row, int col);
};

}  // namespace lmw::reports
