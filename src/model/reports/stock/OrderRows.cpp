/*
 * Makes the shortage report rows: the stored record is copied whole into Rec and only its quantity
 * is cleared.
 */
#include "model/reports/stock/OrderRows.h"

namespace lmw {

namespace {
template <class Row, class Rec>
Row nul(const Rec& r) {
  Row x;
  x.Rec = r;
  // A record of 5 added to its own row then gives 5, not 10.
  x.Rec.setKol(0);
  return x;
}
}  // namespace

TReportDif TReportDif::CreateNul(const TProtDif& NewRec) { return nul<TReportDif>(NewRec); }
TReportDifCen TReportDifCen::CreateNul(const TProtDifCen& NewRec) { return nul<TReportDifCen>(NewRec); }
TReportDifCenPlus TReportDifCenPlus::CreateNul(const TProtDifCenPlus& NewRec) {
  return nul<TReportDifCenPlus>(NewRec);
}
TReportDifPst TReportDifPst::CreateNul(const TProtDifPst& NewRec) { return nul<TReportDifPst>(NewRec); }

}  // namespace lmw
