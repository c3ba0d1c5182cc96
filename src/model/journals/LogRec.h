#pragma once
// Items of the log journals: each holds one stored log record whole.
#include <cstdint>

#include "store/records/RecordsLogs.h"

namespace lmw {

class TLogRec {
 public:
  TLog Rec;
  static TLogRec Create01(const TLog& NewRec);
};

class TLogRepRec {
 public:
  TLogRep Rec;
  static TLogRepRec Create01(const TLogRep& NewRec);
};

class TWarnRec {
 public:
  TWarn Rec;
  static TWarnRec Create01(const TWarn& NewRec);
};

class TLogPPCRec {
 public:
  int32_t Ind = 0;  // the record's number in its log file, from 0
  TLogPPC Rec;
  bool FlagDbl = false;  // duplicate mark of the order windows
  static TLogPPCRec Create01(const TLogPPC& NewRec, int32_t NewInd);
  // Percentage of the order the invoice covers; 100 for an order without sum.
  double ProcExe() const;
};

}  // namespace lmw
