/*
 * Turns stored records into rows for goods lists, price lists and price tags, and works out the
 * text and price a tag shows. Each factory starts from a default row and fills only what its
 * arguments supply, so the remaining fields keep their initial values. The tag methods read the
 * record held in the row and change nothing, so they can be called in any order.
 */
#include "model/goods/BzListRec.h"

#include <cmath>

#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"

namespace lmw {

TBzListRec TBzListRec::CreateNew(const Baz& NewRec) {
  TBzListRec r;
  r.BzRec = NewRec;
  return r;
}

TBzListRecMini TBzListRecMini::CreateNew(int32_t NewModel, int32_t NewGr, const QString& NewName) {
  TBzListRecMini r;
  r.Model = NewModel;
  r.Gr = NewGr;
  r.Name = TrimStrMode(NewName, 5).left(120);
  return r;
}

TPriceRec TPriceRec::Create01(const TPrice& NewRec) { return Create03(NewRec, 0); }

TPriceRec TPriceRec::Create02(const Baz& bz, double Cen) {
  TPriceRec r;
  TPrice& p = r.Rec;
  p.setNN(bz.model());
  p.setArt1(bz.art1());
  p.setArt2(bz.art2());
  p.setArt3(bz.art3());
  p.setGr(bz.s());
  p.setSubGr(bz.sub_gr());
  p.setName(bz.name());
  p.setCen1(Cen);
  p.setMip(bz.mip());
  r.Mip2 = bz.mip2();
  return r;
}

TPriceRec TPriceRec::Create03(const TPrice& NewRec, double NewMip2) {
  TPriceRec r;
  r.Rec = NewRec;
  // The weight is brought to 6-byte real precision here; Create01 comes through this line too,
  // with weight 0.
  r.Mip2 = StoreReal48(NewMip2);
  return r;
}

TListCenElem TListCenElem::CreateNew(const TListCen& NewRec) {
  TListCenElem e;
  e.RecL = NewRec;
  e.RecL.setName(TrimStrMode(NewRec.Name(), 5));
  return e;
}

// The percentage is how far the second price lies below the first: 200 and 150 give (200 - 150) *
// 100 / 200 = 25. If either price is zero, the name is returned alone.
QString TListCenElem::GetNameAndSale() const {
  QString s = TrimStrMode(RecL.Name(), 5);
  const double cen = RecL.Cen(), opt2 = RecL.Opt2();
  // A price counts as zero within 1E-12, so no tiny price divides.
  if (std::fabs(opt2) > 1e-12 && std::fabs(cen) > 1e-12)
    s += QStringLiteral(" (скидка ") + FmtKolType(1, 0, QStringLiteral("f"), (cen - opt2) * 100 / cen) +
         QStringLiteral("%)");
  return s;
}

double TListCenElem::GetCen(int32_t Kind, const QString& Kurs) const {
  double r = RecL.Cen();
  // Kind 103 reads element 3 of the second set. A kind outside both ranges, such as 8 or 100,
  // keeps the tag's own price.
  if (Kind >= 1 && Kind <= 7)
    r = RecL.ACen1(Kind);
  else if (Kind >= 101 && Kind <= 107)
    r = RecL.ACen2(Kind - 100);
  if (globals().FlagUseVal || globals().FlagUseVal2) {
    double rate = 1;
    // The rate is set to 1 again after a failed conversion, so the result does not depend on what
    // the attempt left in it. The price is then still rounded, while with both options off it is
    // returned as stored.
    if (!TryStrToFloat(Kurs, DefaultFormatSettings(), rate)) rate = 1;
    r = RoundDig(2, r * rate);
  }
  return r;
}

TOstKlElem TOstKlElem::CreateNew(const Baz& bz) {
  TOstKlElem e;
  e.b = bz;
  return e;
}

}  // namespace lmw
