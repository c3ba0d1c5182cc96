/*
 * Decides what an edited goods card does to the batch it was opened on: nothing, a rewrite in
 * place, or a new batch. ApplyAddTEdit tests the card against the untouched batch, copies the
 * descriptive fields over, and then tests the fields the copy leaves alone. That order matters,
 * because after the copy the first test could no longer see a changed name or tax field.
 */
#include "goods/AddTEdit.h"

#include <cmath>

namespace lmw::goods {

namespace {
size_t u(int i) { return static_cast<size_t>(i); }
}  // namespace

QString PadGoodsName(const QString& name) {
  // A name of 5 characters gets 115 underscores; one of 120 or more comes back as it is, not cut.
  return name.size() >= 120 ? name : name + QString(120 - name.size(), QLatin1Char('_'));
}

// Prices, batch dates and cbut are not looked at here, so a card on which only a price changed
// gives false and is caught by AddTBatchChanged.
bool AddTCardChanged(const TRecPos& c, const Baz& b) {
  if (c.name != b.name() || c.name2 != b.name2() || c.name3 != b.name3() || c.name4 != b.name4() ||
      c.name5 != b.name5() || c.name51 != b.name51() || c.name6 != b.name6() || c.name7 != b.name7() ||
      c.name8 != b.name8() || c.name_fs != b.name_fs())
    return true;
  if (c.mip != b.mip() || c.vol != b.vol() || c.mip2 != b.mip2() || c.s != b.s()) return true;
  // The markup arrays are used from 1 to 7; element 0 is neither compared nor copied.
  for (int i = 1; i <= 7; ++i)
    if (c.StNac[u(i)] != b.snac(i) || c.StNac2[u(i)] != b.snac2(i)) return true;
  if (c.dsert != b.dsert() || c.pnds != b.pnds() || c.pakc != b.pakc() || c.pnsp != b.pnsp() ||
      c.ppnds != b.ppnds() || c.ppakc != b.ppakc() || c.ppnsp != b.ppnsp() || c.fbox != b.fbox() ||
      c.sek != b.sek() || c.prv != b.prv())
    return true;
  if (c.opt != b.opt() || c.opt2 != b.opt2() || c.opt3 != b.opt3() || c.opt4 != b.opt4() || c.art1 != b.art1() ||
      c.art3 != b.art3() || c.sub_gr != b.sub_gr() || c.tvUID != b.tvUID() || c.size_code != b.size_code() ||
      c.color_code != b.color_code())
    return true;
  return c.Lx != b.Lx() || c.Ly != b.Ly() || c.Lz != b.Lz() || c.name61 != b.name61() || c.name62 != b.name62() ||
         c.mip61 != b.mip61() || c.mip62 != b.mip62() || c.vb != b.vb() || c.flag_price != b.flag_price();
}

// Must not take over any field that AddTBatchChanged tests: a copied section or size would compare
// equal afterwards, and the edit would no longer make a new batch.
void AddTTakeCard(const TRecPos& c, Baz& b) {
  b.setName(c.name);
  b.setName2(c.name2);
  b.setName3(c.name3);
  b.setName4(c.name4);
  b.setName5(c.name5);
  b.setName51(c.name51);
  b.setName6(c.name6);
  b.setName7(c.name7);
  b.setName8(c.name8);
  b.setName_fs(c.name_fs);
  b.setMip(c.mip);
  b.setVol(c.vol);
  b.setMip2(c.mip2);
  b.setS(c.s);
  for (int i = 1; i <= 7; ++i) {
    b.setSnac(i, c.StNac[u(i)]);
    b.setSnac2(i, c.StNac2[u(i)]);
  }
  b.setDsert(c.dsert);
  b.setPnds(c.pnds);
  b.setPakc(c.pakc);
  b.setPnsp(c.pnsp);
  b.setFbox(c.fbox);
  b.setPpnds(c.ppnds);
  b.setPpakc(c.ppakc);
  b.setPpnsp(c.ppnsp);
  b.setPrv(c.prv);
  b.setSub_gr(c.sub_gr);
  b.setTvUID(c.tvUID);
  b.setArt1(c.art1);
  b.setArt3(c.art3);
  b.setName61(c.name61);
  b.setName62(c.name62);
  b.setMip61(c.mip61);
  b.setMip62(c.mip62);
  b.setVb(c.vb);
  b.setFlag_price(c.flag_price);
  // The card returns the sale date; the change test leaves it out, so it
  // alone reaches the list and not the store.
  b.setDat_real(c.dat_real);
}

bool AddTBatchChanged(const TRecPos& c, const Baz& b) {
  // A purchase price moved from 10.00 to 10.00004 is within the tolerance and counts as the same;
  // 10.0001 does not. The other fields are compared exactly.
  if (std::fabs(c.z_c - b.z_c()) >= kAddTPriceTolerance || std::fabs(c.p_c - b.p_c()) >= kAddTPriceTolerance)
    return true;
  return c.dat_r != b.dat_r() || c.dt_pr != b.dt_pr() || c.cbut != b.cbut() || c.sek != b.sek() || c.opt != b.opt() ||
         c.opt2 != b.opt2() || c.opt3 != b.opt3() || c.opt4 != b.opt4() || c.size_code != b.size_code() ||
         c.color_code != b.color_code() || c.Lx != b.Lx() || c.Ly != b.Ly() || c.Lz != b.Lz();
}

AddTEditResult ApplyAddTEdit(const TRecPos& c, TBzElem& item) {
  AddTEditResult r;
  // Has to be taken before AddTTakeCard, which makes most of these fields equal.
  const bool changed = AddTCardChanged(c, item.b);
  // The whole old record, put back below if the edit turns out to be a new batch.
  const Baz kept = item.b;
  AddTTakeCard(c, item.b);
  if (!AddTBatchChanged(c, item.b)) {
    r.outcome = changed ? AddTEditOutcome::Rewrite : AddTEditOutcome::Nothing;
    return r;
  }
  // Built while item.b already holds the card's descriptive fields, so the new batch carries the
  // new name and taxes together with the new prices and dates.
  r.newBatch = TBzElem::Create04(item.b, 0, c.z_c, c.p_c, 0, 0, 0, c.dat_r, c.dt_pr, c.cbut, c.sek, c.opt, c.opt2,
                                 c.opt3, c.opt4, c.prv, c.size_code, c.color_code, c.Lx, c.Ly, c.Lz);
  // The old batch gets back its description too, so an edit that changes both name and price
  // leaves it entirely as it was.
  item.b = kept;
  r.outcome = AddTEditOutcome::NewBatch;
  return r;
}

}  // namespace lmw::goods
