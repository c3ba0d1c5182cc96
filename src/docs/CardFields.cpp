/*
 * Copies an edited goods card into a goods position, prepares the card for a copy and runs the
 * card window. The window functions work on the one shared record that goods::RecPos() returns, so
 * the result has to be taken from it before the next card uses it.
 */
#include "docs/CardFields.h"

#include "goods/GoodsCardChoice.h"
#include "goods/RecPos.h"
#include "goods/info/InfoTStore.h"
#include "model/goods/BzElem.h"
#include "store/records/RecordsGoods.h"

namespace lmw {

void WriteCardDescription(Baz& c, const TRecPos& r) {
  c.setName(r.name);
  c.setName2(r.name2);
  c.setName3(r.name3);
  c.setName4(r.name4);
  c.setName5(r.name5);
  c.setName6(r.name6);
  c.setName7(r.name7);
  c.setName8(r.name8);
  c.setName_fs(r.name_fs);
  c.setName51(r.name51);
  c.setName61(r.name61);
  c.setName62(r.name62);
  c.setS(r.s);
  c.setSub_gr(r.sub_gr);
  // The slots are numbered from 1 to 7, so element 0 of the source arrays is not copied.
  for (int i = 1; i <= 7; ++i) {
    c.setSnac(i, r.StNac[static_cast<size_t>(i)]);
    c.setSnac2(i, r.StNac2[static_cast<size_t>(i)]);
  }
  c.setMip(r.mip);
  c.setMip2(r.mip2);
  c.setMip61(r.mip61);
  c.setMip62(r.mip62);
  c.setMin_kl(r.min_kl);
  c.setVol(r.vol);
  c.setVb(r.vb);
  c.setDsert(r.dsert);
  c.setPnds(r.pnds);
  c.setPakc(r.pakc);
  c.setPnsp(r.pnsp);
  c.setPpnds(r.ppnds);
  c.setPpakc(r.ppakc);
  c.setPpnsp(r.ppnsp);
  c.setFbox(r.fbox);
  c.setArt1(r.art1);
  c.setArt3(r.art3);
  c.setFlag_price(r.flag_price);
}

void ClearCardForCopy(TRecPos& r) {
  r.nn = 0;
  r.KolSel = 0;
  r.prv = 0;
  r.tvUID = 0;
  r.name6.clear();
  r.name61.clear();
  r.name62.clear();
}

bool ShowDocGoodsCard() {
  TRecPos& r = goods::RecPos();
  if (goods::ShowGoodsCard(true) != 1) return false;
  if (r.KolSel == 0 && r.Box1Sel == 0 && r.Box2Sel == 0 && r.Box3Sel == 0) return false;
  // Adds 120 underscores and cuts at 255: a name of 10 characters becomes 130 long, one of 200
  // becomes 255.
  r.name = (r.name + QString(120, QLatin1Char('_'))).left(255);
  return true;
}

int ShowNewDocGoodsCard() {
  TRecPos& r = goods::RecPos();
  if (goods::ShowGoodsCard(true) != 1) return 0;
  r.name = (r.name + QString(120, QLatin1Char('_'))).left(255);
  return r.KolSel == 0 && r.Box1Sel == 0 && r.Box2Sel == 0 && r.Box3Sel == 0 ? 2 : 1;
}

void KeepNewCardWithoutQuantity(TBzElem& e) {
  // Quantity, prices and the chosen mark go first, so the element stays in the list as an unchosen
  // one.
  e.KolSel = 0;
  e.CenSel = e.RCenSel = 0;
  e.KeySel = false;
  goods::AppendGoodsRecord(e.b);
}

}  // namespace lmw
