/*
 * Builds one goods card row from a document's date, parties, quantities and its goods line.
 */
#include "model/reports/RecReport.h"

#include "base/Dates.h"
#include "model/clients/KlientLookup.h"
#include "store/records/RecordsDocs.h"

namespace lmw {

TKart TKart::CreateNew(uint8_t d, uint8_t m, uint8_t g, TDateTime DtReal, int32_t n, int32_t DocT, int32_t pkd,
                       int32_t ikd, double pk, double rk, const Prihod_2& line, uint8_t Col, double Cen) {
  TKart k;
  k.Dt = EncodeDateSafe(d, m, g);
  k.DtReal = DtReal;
  k.n = n;
  k.DocT = DocT;
  k.pkd = pkd;
  k.ikd = ikd;
  // The party names are cut to the column's 25 characters.
  k.np = NameKl(pkd, false).left(25);
  k.ni = NameKl(ikd, false).left(25);
  k.pk = pk;
  k.rk = rk;
  k.art = PackDateToStr(line.dt_r(), true).left(14);
  k.box1 = line.box1();
  k.box2 = line.box2();
  k.box3 = line.box3();
  // A kmp of zero or below becomes 1, so mip is always positive.
  k.mip = line.kmp() > 0 ? line.kmp() : 1;
  k.Col = Col;
  k.Cen = Cen;
  k.gr_code = line.s();
  return k;
}

}  // namespace lmw
