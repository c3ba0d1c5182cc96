#pragma once
// One expense item of the costs report: an entry of the counterparty
// directory below the chosen group, with its sum, its depth and the key
// that orders the tree from the top down.
#include <QString>
#include <cstdint>

namespace lmw {

class TRepZatratElem {
 public:
  QString Name;  // up to 40
  int32_t Kod = 0, KodGr = 0;
  double Sum = 0;
  int32_t Lev = 0;
  QString CodeSt;  // up to 40

  // A bare sum holder of a code.
  static TRepZatratElem Create01(int32_t NewKod);
  // A tree row: the parent, the name and the key of the ancestors from the
  // top down (four digits a level, the first negative code included); a
  // chain that comes back to a code it has passed ends there.
  static TRepZatratElem Create02(int32_t NewKod);
};

}  // namespace lmw
