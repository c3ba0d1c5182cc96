/*
 * Holds the goods-card buffer and the recalculation percents as single static objects and fills
 * the buffer for a card. RecPos and CardRecalc return references, so a change made through them is
 * seen by later callers. InitNewPos and BzElemToNewPos leave the percents alone;
 * ResetGoodsCardState puts both objects back.
 */
#include "goods/RecPos.h"

#include "base/Dates.h"
#include "base/Globals.h"

namespace lmw::goods {

TRecPos& RecPos() {
  static TRecPos r;
  return r;
}

TCardRecalc& CardRecalc() {
  static TCardRecalc r;
  return r;
}

void ResetGoodsCardState() {
  RecPos() = TRecPos{};
  CardRecalc() = TCardRecalc{};
}

void InitNewPos() {
  const Globals& g = globals();
  TRecPos& r = RecPos();
  // The whole record is cleared first, so fields without a line below, such as name2 or StNac,
  // carry nothing over from the last card.
  r = TRecPos{};
  r.nn = 0;
  r.name = QStringLiteral(" ");
  r.name3 = g.DefName3;
  r.mip = 1;
  r.s = 1;
  r.dat_r = EmptyPackDate;
  r.pnds = g.DefNDS;
  r.pnsp = g.DefNSP;
  r.sek = g.UseOptCen ? 10 : 1;
  r.sub_gr = 1;
  r.size_code = 1;
  r.color_code = 1;
  r.dat_real = EmptyDate;
  r.mip61 = 1;
  r.mip62 = 1;
  r.dt_pr = EmptyPackDate;
  r.cbut = 0;
  r.dsert = EmptyDate;
  r.vol = 0;
}

// No clearing comes first: a field without a line here keeps its former value, so a field added to
// TRecPos needs its own line.
void BzElemToNewPos(const TBzElem& e) {
  const Baz& b = e.b;
  TRecPos& r = RecPos();
  r.nn = b.model();
  r.name = b.name();
  r.name2 = b.name2();
  r.name3 = b.name3();
  r.name4 = b.name4();
  r.name5 = b.name5();
  r.name6 = b.name6();
  r.name7 = b.name7();
  r.name8 = b.name8();
  r.name_fs = b.name_fs();
  r.KolSel = e.KolSel;
  r.p_c = b.p_c();
  r.z_c = b.z_c();
  r.mip = b.mip();
  r.mip2 = b.mip2();
  r.cbut = b.cbut();
  r.s = b.s();
  r.Box1Sel = e.Box1Sel;
  r.Box2Sel = e.Box2Sel;
  r.Box3Sel = e.Box3Sel;
  r.dat_r = b.dat_r();
  // snac and snac2 are numbered 1..7 and stored at the same indexes, so index 0 is left alone.
  for (int i = 1; i <= 7; ++i) {
    r.StNac[static_cast<size_t>(i)] = b.snac(i);
    r.StNac2[static_cast<size_t>(i)] = b.snac2(i);
  }
  r.pnds = b.pnds();
  r.pakc = b.pakc();
  r.pnsp = b.pnsp();
  r.ppnds = b.ppnds();
  r.ppakc = b.ppakc();
  r.ppnsp = b.ppnsp();
  r.fbox = b.fbox();
  r.sek = b.sek();
  r.prv = b.prv();
  r.opt = b.opt();
  r.opt2 = b.opt2();
  r.opt3 = b.opt3();
  r.opt4 = b.opt4();
  r.art1 = b.art1();
  r.art2 = b.art2();
  r.art3 = b.art3();
  r.sub_gr = b.sub_gr();
  r.tvUID = b.tvUID();
  r.size_code = b.size_code();
  r.color_code = b.color_code();
  r.min_kl = b.min_kl();
  r.Lx = b.Lx();
  r.Ly = b.Ly();
  r.Lz = b.Lz();
  r.dat_real = b.dat_real();
  r.dsert = b.dsert();
  r.vol = b.vol();
  r.name61 = b.name61().left(30);
  r.name62 = b.name62().left(30);
  r.mip61 = b.mip61();
  r.mip62 = b.mip62();
  r.vb = b.vb();
  r.name51 = b.name51().left(20);
  r.flag_price = b.flag_price();
  r.dt_pr = b.dt_pr();
}

}  // namespace lmw::goods
