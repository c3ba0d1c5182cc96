/*
 * Fills a tag record from one goods line: the caller supplies the price, and long texts are cut to
 * the lengths given here.
 */
#include "docs/PriceTags.h"

#include "base/Dates.h"
#include "base/Globals.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsPrices.h"

namespace lmw {

TListCen DocLineTag(const Prihod_2& t, double cen) {
  const Globals& g = globals();
  TListCen r;
  r.setName(t.name().left(120));
  r.setNN(t.nn());
  r.setCen(cen);
  r.setMip(t.kmp());
  r.setMaxSale(t.snac(2));
  r.setZCen(t.cz());
  r.setMip2(t.kmp2());
  r.setMip61(t.mip61());
  r.setMip62(t.mip62());
  r.setGr(t.s());
  r.setDat(DateToPackDateNull(t.dat_real()));
  r.setDtPr(t.dt_pr());
  r.setNamePr(t.name3().left(30));
  r.setMera(t.name7().left(10));
  r.setCodePr(t.name5().left(30));
  r.setPrim((g.ConfigCode == QLatin1String("Kolvet") ? t.name6() : t.name2()).left(150));
  r.setName8(t.name8().left(50));
  r.setName51(t.name51().left(50));
  r.setBarCode(t.name6().left(30));
  // Both tables are numbered from 1 to 7, not from 0; markup 2 is the same snac(2) already stored
  // as the maximum sale.
  for (int i = 1; i <= 7; ++i) {
    r.setACen1(i, t.snac(i));
    r.setACen2(i, t.snac2(i));
  }
  return r;
}

}  // namespace lmw
