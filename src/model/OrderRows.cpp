/*
 * Makes zero rows for four kinds of difference report: each copies the whole given record and then
 * clears only its quantity, leaving the passed record unchanged.
 */
#include "model/OrderRows.h"

namespace lmw {

TReportDif TReportDif::CreateNul(const TProtDif& NewRec) {
  TReportDif r;
  r.Rec = NewRec;
  r.Rec.setKol(0);
  return r;
}

TReportDifCen TReportDifCen::CreateNul(const TProtDifCen& NewRec) {
  TReportDifCen r;
  r.Rec = NewRec;
  r.Rec.setKol(0);
  return r;
}

TReportDifCenPlus TReportDifCenPlus::CreateNul(const TProtDifCenPlus& NewRec) {
  TReportDifCenPlus r;
  r.Rec = NewRec;
  r.Rec.setKol(0);
  return r;
}

TReportDifPst TReportDifPst::CreateNul(const TProtDifPst& NewRec) {
  TReportDifPst r;
  r.Rec = NewRec;
  r.Rec.setKol(0);
  return r;
}

}  // namespace lmw
