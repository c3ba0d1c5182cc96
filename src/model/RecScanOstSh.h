#pragma once
// A stock-by-shop row of the shops' scan: when goods came into the
// department, when they first appeared and their rating.
#include <cstdint>

#include "base/DateTime.h"

namespace lmw {

struct TRecScanOstSh {
  TDateTime Dat = 0;   // arrival in the department
  TDateTime Dat2 = 0;  // first appearance
  int32_t R = 0;       // rating
};

}  // namespace lmw
