#pragma once
// One document found by the document search: its number, date, the giving
// and the receiving party and a sum.
#include <cstdint>

#include "base/dates/DateTime.h"

namespace lmw {

class TFindDocElem {
 public:
  TFindDocElem() = default;
  // CreateNew: the five fields in the order N, Dat, KodI, KodP, Sum.
  TFindDocElem(int32_t n, TDateTime dat, int32_t kodI, int32_t kodP, double sum)
      : N(n), Dat(dat), KodI(kodI), KodP(kodP), Sum(sum) {}

  int32_t N = 0;
  TDateTime Dat = 0;
  int32_t KodI = 0;
  int32_t KodP = 0;
  double Sum = 0;
};

}  // namespace lmw
