// The receipt's goods-list commands that enter goods positions on the goods
// card: new, edited and copied positions, and a whole row for a return.
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "common/StGCollect.h"
#include "docs/CardFields.h"
#include "docs/receipts/Prh.h"
#include "goods/RecPos.h"
#include "model/goods/BzElem.h"

namespace lmw {

namespace {

// The descriptive fields an edit writes into the position; the batch key
// (prices, dates, section, sizes, dimensions) is compared instead.
void prhCardsWriteDescriptive(Baz& c, const TRecPos& r) {
  // The description goes into the card first, so the caller must keep its own copy of the position
  // if it may have to undo this; MenuRedClick does.
  WriteCardDescription(c, r);
  // prv, tvUID and dat_real take no part in sameKey, so a change to one of them alone leaves the
  // edit on the same position.
  c.setPrv(r.prv);
  c.setTvUID(r.tvUID);
  c.setDat_real(r.dat_real);
}

// One differing field is enough to make another batch. Prices are compared with == and no
// tolerance, so z_c 10.00 against 10.01 already counts as different.
bool sameKey(const Baz& b, const TRecPos& r) {
  return b.z_c() == r.z_c && b.p_c() == r.p_c && b.dat_r() == r.dat_r && b.dt_pr() == r.dt_pr &&
         b.cbut() == r.cbut && b.sek() == r.sek && b.opt() == r.opt && b.opt2() == r.opt2 && b.opt3() == r.opt3 &&
         b.opt4() == r.opt4 && b.size_code() == r.size_code && b.color_code() == r.color_code && b.Lx() == r.Lx &&
         b.Ly() == r.Ly && b.Lz() == r.Lz;
}

}  // namespace

// The card works on the shared record goods::RecPos(), so InitNewPos has to come before the card
// is shown, and the list item is built from the record after it closes.
void TPrh::MenuInsertClick() {
  goods::InitNewPos();
  const int saved = ShowNewDocGoodsCard();
  // 0 leaves the list untouched; 2 sends the new item through KeepNewCardWithoutQuantity before it
  // is listed.
  if (saved == 0) return;
  auto e = std::make_unique<TBzElem>(TBzElem::Create07(goods::RecPos()));
  e->b.setPs(zp.k_p());
  if (saved == 2) KeepNewCardWithoutQuantity(*e);
  // sn 0 means the item has no place in the entry order yet. With CountRealSort at 7 it gets 7 and
  // the next item 8. This has to precede InsertPlus, which takes ownership and leaves e empty.
  if (globals().UseSortReal && e->b.sn() == 0) e->b.setSn(CountRealSort++);
  StGBaza().InsertPlus(std::move(e));  // an equal position already listed stays alone
  StGBaza().GridRefresh();
  InfRefresh();
}

void TPrh::MenuCopClick(int row) {
  if (row < 0 || row >= StGBaza().Count()) return;
  // Positions with a model below 1000 are refused here, before the shared record is overwritten.
  if (BazaItem(row)->b.model() < 1000) {
    ShowMessCode(238);
    return;
  }
  goods::BzElemToNewPos(*BazaItem(row));
  // r refers to the shared record itself, so what ClearCardForCopy removes and what the user then
  // enters on the card are both seen by Create07 below.
  TRecPos& r = goods::RecPos();
  ClearCardForCopy(r);
  const int saved = ShowNewDocGoodsCard();
  if (saved == 0) return;
  auto e = std::make_unique<TBzElem>(TBzElem::Create07(r));
  e->b.setPs(zp.k_p());
  if (saved == 2) KeepNewCardWithoutQuantity(*e);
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
  if (!ShowDocGoodsCard()) return;
  const TRecPos& r = goods::RecPos();
  const bool sortReal = globals().UseSortReal;
  // Kept because the edited description is written into cur.b before it is known whether the key
  // changed; the other branch needs the old position back.
  const Baz saved = cur.b;
  prhCardsWriteDescriptive(cur.b, r);
  // A new prv alone stays in this branch; a z_c changed from 10 to 12 goes to the other one.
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
    // The new position already holds the edited description, so the old one can be restored now.
    // It is done before TestPos, so the list is searched with this row in its former state.
    cur.b = saved;
    cur.KolSel = 0;
    cur.Box1Sel = cur.Box2Sel = cur.Box3Sel = 0;
    cur.KeySel = false;
    const int at = TestPos(n->b, false);
    if (at >= 0) {
      TBzElem& e = *BazaItem(at);
      // The equal position takes over the selection; n is not listed and is destroyed at the end
      // of the branch.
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

// Selects the row's whole quantity with a minus sign: a kl of 5 gives KolSel -5. A row already
// selected keeps the quantity it has.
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

// Returns the column the cursor goes to instead of want, or -1 to refuse the move. The hidden
// triple 3 to 5 is jumped as a whole: entering at 3 leads to 6, entering at 5 from the right leads
// back to 2. Columns 9 to 11 work likewise with 12 and 8.
int TPrh::StGBazaSelectCell(int cur, int want) const {
  const Globals& g = globals();
  if (!g.VideoBox) {
    if (want == 3) return 6;
    if (want == 5) return 2;
    if (want == 9) return 12;
    if (want == 11) return 8;
    if (want == 4 || want == 10) return -1;
  }
  // cur gives the direction: from 11 the cursor passes on to 13, from 13 it returns to 11.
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
  // From the left (cur below 5) the hidden columns lead to 8 if that one is shown, from the right
  // (cur above 7) to 4; any other move into them is refused.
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
