#pragma once
// One row of the settlements with a client: a document or money operation,
// its amount and the balance after it.
#include <QString>
#include <cstdint>

#include "base/dates/DateTime.h"

namespace lmw {

class TPstRep {
 public:
  int32_t CodeKl = 0;
  int32_t DNom = 0;
  TDateTime Dat = 0;
  int DType = 0;  // 1 receipt, 2 invoice, 3 payout, 4 revaluation, 5 payment, 6 opening
  double Sum = 0;
  double SumIt = 0;
  QString Comment;  // 50
  int32_t OrgCode = 0;
  bool FlagCheck = false;
  QString NameKl;
};

}  // namespace lmw
