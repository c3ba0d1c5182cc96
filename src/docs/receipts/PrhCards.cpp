// The receipt's goods-list commands that enter goods positions on the goods
// card: new, edited and copied positions, and a whole row for a return.
#include "base/Globals.h"
#include "base/MessageCatalog.h"
#include "common/StGCollect.h"
#include "docs/receipts/Prh.h"
#include "goods/GoodsCardChoice.h"
#include "goods/RecPos.h"
#include "model/BzElem.h"

namespace lmw {

namespace {

// The card the settings choose; accepted only with a quantity or a
// container count, and then the name padded to its full width.
bool runCard() {
  TRecPos& r = goods::RecPos();
  if (goods::ShowGoodsCard(true) != 1) return false;
  if (r.KolSel == 0 && r.Box1Sel == 0 && r.Box2Sel == 0 && r.Box3Sel == 0) return false;
  r.name = (r.name + QString(120, QLatin1Char('_'))).left(255);
  return true;
}

// The descriptive fields an edit writes into the position; the batch key
// (prices, dates, section, sizes, dimensions) is compared instead.
void writeDescriptive(Baz& c, const TRecPos& r) {
  c.setName(r.name);
  c.setName2(r.name2);
  c.setName3(r.name3);
  c.setName4(r.name4);
  c.setName5(r.name5);
  c.setName51(r.name51);
  c.setName6(r.name6);
  c.setName7(r.name7);
  c.setName8(r.name8);
  c.setName_fs(r.name_fs);
  c.setName61(r.name61);
  c.setName62(r.name62);
  c.setMip(r.mip);
  c.setMip2(r.mip2);
  c.setMip61(r.mip61);
  c.setMip62(r.mip62);
  c.setVb(r.vb);
  c.setVol(r.vol);
  c.setMin_kl(r.min_kl);
  c.setS(r.s);
  c.setPrv(r.prv);
  c.setSub_gr(r.sub_gr);
  c.setTvUID(r.tvUID);
  c.setArt1(r.art1);
  c.setArt3(r.art3);
  c.setFlag_price(r.flag_price);
  c.setFbox(r.fbox);
  for (int i = 1; i <= 7; ++i) {
    c.setSnac(i, r.StNac[static_cast<size_t>(i)]);
    c.setSnac2(i, r.StNac2[static_cast<size_t>(i)]);
  }
  c.setDsert(r.dsert);
  c.setDat_real(r.dat_real);
  c.setPnds(r.pnds);
  c.setPakc(r.pakc);
  c.setPnsp(r.pnsp);
  c.setPpnds(r.ppnds);
  c.setPpakc(r.ppakc);
  c.setPpnsp(r.ppnsp);
}

bool sameKey(const Baz& b, const TRecPos& r) {
  return b.z_c() == r.z_c && b.p_c() == r.p_c && b.dat_r() == r.dat_r && b.dt_pr() == r.dt_pr &&
         b.cbut() == r.cbut && b.sek() == r.sek && b.opt() == r.opt && b.opt2() == r.opt2 && b.opt3() == r.opt3 &&
         b.opt4() == r.opt4 && b.size_code() == r.size_code && b.color_code() == r.color_code && b.Lx() == r.Lx &&
         b.Ly() == r.Ly && b.Lz() == r.Lz;
}

}  // namespace

void TPrh::MenuInsertClick() {
  goods::InitNewPos();
  if (!runCard()) return;
  auto e = std::make_unique<TBzElem>(TBzElem::Create07(goods::RecPos()));
  e->b.setPs(zp.k_p());
  if (globals().UseSortReal && e->b.sn() == 0) e->b.setSn(CountRealSort++);
  StGBaza().InsertPlus(std::move(e));  // an equal position already listed stays alone
  StGBaza().GridRefresh();
  InfRefresh();
}

void TPrh::MenuCopClick(int row) {
  if (row < 0 || row >= StGBaza().Count()) return;
  if (BazaItem(row)->b.model() < 1000) {
    ShowMessCode(238);
    return;
  }
  goods::BzElemToNewPos(*BazaItem(row));
  TRecPos& r = goods::RecPos();
  // The copy is a new goods item with the old one's characteristics.
  r.nn = 0;
  r.KolSel = 0;
  r.prv = 0;
  r.tvUID = 0;
  r.name6.clear();
  r.name61.clear();
  r.name62.clear();
  if (!runCard()) return;
  auto e = std::make_unique<TBzElem>(TBzElem::Create07(r));
  e->b.setPs(zp.k_p());
  if (globals().UseSortReal && e->b.sn() == 0) e->b.setSn(CountRealSort++);
  StGBaza().InsertPlus(std::move(e));
  StGBaza().GridRefresh();
  InfRefresh();
}

void TPrh::MenuRedClick(int row) {
  if (row < 0 || row >= StGBaza().Count()) return;
  TBzElem& cur = *BazaItem(row);
  if (cur.b.model() < 1000) {
    ShowMessCode(238);
    return;
  }
  goods::BzElemToNewPos(cur);
  if (!runCard()) return;
  const TRecPos& r = goods::RecPos();
  const bool sortReal = globals().UseSortReal;
  const Baz saved = cur.b;
  writeDescriptive(cur.b, r);
  if (sameKey(cur.b, r)) {
    cur.KolSel = r.KolSel;
    cur.Box1Sel = r.Box1Sel;
    cur.Box2Sel = r.Box2Sel;
    cur.Box3Sel = r.Box3Sel;
    cur.KeySel = true;
    if (sortReal && cur.b.sn() == 0) cur.b.setSn(CountRealSort++);
  } else {
    // Another price or batch of the same goods: the old position stays as it
    // was, the new one (or an equal one already listed) is selected.
    auto n = std::make_unique<TBzElem>(TBzElem::Create04(
        cur.b, r.KolSel, r.z_c, r.p_c, r.Box1Sel, r.Box2Sel, r.Box3Sel, r.dat_r, r.dt_pr, r.cbut, r.sek, r.opt, r.opt2,
        r.opt3, r.opt4, r.prv, r.size_code, r.color_code, r.Lx, r.Ly, r.Lz));
    cur.b = saved;
    cur.KolSel = 0;
    cur.Box1Sel = cur.Box2Sel = cur.Box3Sel = 0;
    cur.KeySel = false;
    const int at = TestPos(n->b, false);
    if (at >= 0) {
      TBzElem& e = *BazaItem(at);
      e.KolSel = r.KolSel;
      e.Box1Sel = r.Box1Sel;
      e.Box2Sel = r.Box2Sel;
      e.Box3Sel = r.Box3Sel;
      e.KeySel = true;
      if (sortReal && e.b.sn() == 0) e.b.setSn(CountRealSort++);
    } else {
      if (sortReal && n->b.sn() == 0) n->b.setSn(CountRealSort++);
      StGBaza().InsertPlus(std::move(n));
    }
  }
  StGBaza().GridRefresh();
  InfRefresh();
}

void TPrh::MenuSelectStReturnClick(int row) {
  if (row < 0 || row >= StGBaza().Count()) return;
  TBzElem& e = *BazaItem(row);
  if (!e.KeySel) {
    e.KeySel = true;
    e.KolSel = -e.b.kl();
    e.Box1Sel = e.Box2Sel = e.Box3Sel = 0;
    if (globals().UseSortReal && e.b.sn() == 0) e.b.setSn(CountRealSort++);
    StGBaza().GridRefresh();
  }
  InfRefresh();
}

}  // namespace lmw

namespace lmw {

int TPrh::StGBazaSelectCell(int cur, int want) const {
  const Globals& g = globals();
  if (!g.VideoBox) {
    if (want == 3) return 6;
    if (want == 5) return 2;
    if (want == 9) return 12;
    if (want == 11) return 8;
    if (want == 4 || want == 10) return -1;
  }
  if (!g.VideoDate && want == 12) return cur > 11 ? 11 : 13;
  if (!g.VideoBut && want == 13) return cur > 12 ? 12 : 14;
  if (!g.AddCol) {
    if (want == 14) return 16;
    if (want == 15) return 13;
  }
  if (g.ConfigCode != QStringLiteral("Varnet") && want >= 17 && want <= 20) return -1;
  return want;
}

int TPrh::StGBodySelectCell(int cur, int want) const {
  const Globals& g = globals();
  if (want >= 9 && want <= 11) return -1;
  if (!g.VideoBox && want >= 5 && want <= 7) {
    if (cur < 5 && g.VideoBut) return 8;
    if (cur > 7) return 4;
    return -1;
  }
  if (!g.VideoBut && want == 8) return -1;
  return want;
}

QString TPrh::BazaInfoLine(int row) const {
  if (row < 0 || row >= StGBaza().Count()) return QString();
  return StInfo(BazaItem(row)->b, QString());
}

}  // namespace lmw
