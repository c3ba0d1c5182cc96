#include "base/Identity.h"

#include "base/Dates.h"

namespace lmw {

namespace {

// The database's empty packed date stands for "no date" as 0 does.
bool sameDate(int32_t a, int32_t b) { return packDateStorage().SameKey(a, b); }

bool sameAttributes(const GoodsIdentity& a, const GoodsIdentity& b) {
  return a.orgCode == b.orgCode && a.sizeCode == b.sizeCode && a.colorCode == b.colorCode && a.lx == b.lx &&
         a.ly == b.ly && a.lz == b.lz;
}

bool sameWholesale(const GoodsIdentity& a, const GoodsIdentity& b) {
  return a.opt == b.opt && a.opt2 == b.opt2 && a.opt3 == b.opt3 && a.opt4 == b.opt4;
}

// The goods number, supplier, both prices, dates, section, wholesale prices,
// attribute codes and dimensions: the one position of the catalogue.
bool sameGoods(const GoodsIdentity& a, const GoodsIdentity& b) {
  return a.nn == b.nn && a.pst == b.pst && a.cz == b.cz && a.cen == b.cen && sameDate(a.dtR, b.dtR) &&
         a.cbut == b.cbut && sameDate(a.dtPr, b.dtPr) && a.sek == b.sek && sameWholesale(a, b) && sameAttributes(a, b);
}

}  // namespace

bool SameBzTl(const GoodsIdentity& bz, const GoodsIdentity& tl) { return sameGoods(bz, tl); }

bool SameBzTlRePr(const GoodsIdentity& bz, const GoodsIdentity& tl) {
  return bz.nn == tl.nn && bz.pst == tl.pst && sameDate(bz.dtR, tl.dtR) && bz.cbut == tl.cbut &&
         sameDate(bz.dtPr, tl.dtPr) && bz.sek == tl.sek && sameAttributes(bz, tl);
}

bool SameBzTlVNkl(const GoodsIdentity& bz, const GoodsIdentity& tl) {
  return bz.nn == tl.nn && bz.pst == tl.pst && bz.cz == tl.cz && sameDate(bz.dtR, tl.dtR) && bz.cbut == tl.cbut &&
         sameDate(bz.dtPr, tl.dtPr) && sameWholesale(bz, tl) && sameAttributes(bz, tl);
}

bool SameBz(const GoodsIdentity& a, const GoodsIdentity& b) { return sameGoods(a, b); }

bool SameTlGoods(const GoodsIdentity& a, const GoodsIdentity& b) { return sameGoods(a, b); }

bool SameTlFull(const GoodsIdentity& a, const GoodsIdentity& b) {
  return sameGoods(a, b) && a.sekN == b.sekN && a.optN == b.optN && a.opt2N == b.opt2N && a.opt3N == b.opt3N &&
         a.opt4N == b.opt4N;
}

}  // namespace lmw
