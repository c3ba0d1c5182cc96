/*
 * Wraps stored log records in journal items by copying them whole, and works out how much of an
 * order its document covers.
 */
#include "model/journals/LogRec.h"

#include <cmath>

#include "base/Rounding.h"

namespace lmw {

TLogRec TLogRec::Create01(const TLog& NewRec) { return TLogRec{NewRec}; }
TLogRepRec TLogRepRec::Create01(const TLogRep& NewRec) { return TLogRepRec{NewRec}; }
TWarnRec TWarnRec::Create01(const TWarn& NewRec) { return TWarnRec{NewRec}; }

TLogPPCRec TLogPPCRec::Create01(const TLogPPC& NewRec, int32_t NewInd) {
  TLogPPCRec r;
  r.Ind = NewInd;
  r.Rec = NewRec;
  return r;
}

double TLogPPCRec::ProcExe() const {
  const double z = Rec.SumZ();
  // A sum within 1e-12 of zero is answered before the division. Otherwise SumDoc 150 against SumZ
  // 200 gives 75.
  if (std::fabs(z) <= 1e-12) return 100;
  return StoreReal48(Rec.SumDoc() * 100 / z);
}

}  // namespace lmw
