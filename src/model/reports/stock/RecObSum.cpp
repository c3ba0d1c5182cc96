/*
 * Makes a turnover row for one code and computes its closing balance.
 */
#include "model/reports/stock/RecObSum.h"

#include "model/RowHelpers.h"
#include "model/clients/KlientLookup.h"

namespace lmw {

TRecObSum TRecObSum::CreateNew(int32_t NewCode, int32_t NewCodeMg, int32_t NewCodeCell) {
  TRecObSum r;
  r.Code = NewCode;
  // Code 999 gives -2; from 1000 up the client source decides, with -1 when none is set.
  r.GrCode = NewCode < 1000 ? -2 : (klientSource() ? klientSource()->GrupKl(NewCode) : -1);
  r.Name = NameKl(NewCode, false).left(40);
  r.CodeMg = NewCodeMg;
  r.CodeCell = NewCodeCell;
  return r;
}

double TRecObSum::OstE() const { return R48(static_cast<long double>(OstB) + SumIn - SumOut); }

}  // namespace lmw
