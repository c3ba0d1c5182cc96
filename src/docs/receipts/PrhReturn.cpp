/*
 * Lets the user pick goods to return from stock batches, holding each picked quantity as a
 * negative KolSel on its batch row. GetLoadParam sets what is loaded, and ZagSheetExit reloads the
 * rows when the header no longer matches it. Grid input goes through InBzGrid, which marks a
 * quantity on the row or, for a changed price, passes the pick to moveToPrice. StGBazaAsString
 * turns the sign back for display.
 */
#include "docs/receipts/PrhReturn.h"

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "base/SmallProcs.h"
#include "common/StGCollect.h"
#include "docs/DocEntry.h"
#include "model/goods/BzElem.h"

namespace lmw {

void TPrh08::GetLoadParam() {
  h = zp.h();
  h2 = -1;
  kl = globals().DivPost ? zp.k_p() : -1;
  SelSek = 0;
  // Only batches that still hold goods can be returned.
  Filter = FlagOst = FlagMP = FlagMin = FlagNul = false;
  SelPrcName.clear();
}

void TPrh08::ZagSheetExit() {
  if (!FEdit) return;
  const Globals& g = globals();
  if (zp.h() == h && kl == zp.k_p() && (!g.UseBazaTemp || Texts.MaskEditData == OldDataText)) return;
  // The picks live on the rows and go with them, which is why the test above leaves the grid alone
  // when nothing relevant changed.
  StGBaza().FreeAll();
  h = zp.h();
  OldDataText = Texts.MaskEditData;
  if (g.DivPost) kl = zp.k_p();
  StGBazaSetData();
  StGBaza().GridRefresh();
}

void TPrh08::moveToPrice(TBzElem& e, double zc, double pc, double cbut) {
  const Baz& b = e.b;
  auto item = std::make_unique<TBzElem>(TBzElem::Create04(
      b, e.KolSel, zc, pc, e.Box1Sel, e.Box2Sel, e.Box3Sel, b.dat_r(), b.dt_pr(), cbut, b.sek(), b.opt(), b.opt2(),
      b.opt3(), b.opt4(), b.prv(), b.size_code(), b.color_code(), b.Lx(), b.Ly(), b.Lz()));
  // The stock stays with the original batch; the new row carries only the pick, so its own stock
  // is zero.
  item->b.setKl(0);
  item->KeySel = true;
  item->CenSel = zc;
  item->RCenSel = pc;
  const int same = TestPos(item->b, false);
  if (same >= 0) {
    // The item with these prices is there already: the choice moves onto it
    // rather than being dropped.
    TBzElem& s = *BazaItem(same);
    // The match is the row itself: adding would double the pick, and the clearing below would then
    // wipe it.
    if (&s == &e) return;
    s.KolSel += e.KolSel;
    s.Box1Sel += e.Box1Sel;
    s.Box2Sel += e.Box2Sel;
    s.Box3Sel += e.Box3Sel;
    s.KeySel = true;
    s.CenSel = zc;
    s.RCenSel = pc;
    // An empty pointer tells the end of the method that the pick was merged and no row is to be
    // inserted.
    item.reset();
  }
  // Cleared only now, since both the new row and the merge read these amounts.
  e.KolSel = 0;
  e.CenSel = e.RCenSel = 0;
  e.Box1Sel = e.Box2Sel = e.Box3Sel = 0;
  e.KeySel = false;
  if (item) StGBaza().Insert(std::move(item));
}

void TPrh08::InBzGrid(int ACol, int ARow, const QString& text) {
  if (ARow < 0 || ARow >= StGBaza().Count()) return;
  TBzElem& e = *BazaItem(ARow);
  if (e.b.model() <= 200) return;
  const Globals& g = globals();
  if (ACol == 6) {
    double v = 0;
    if (!entry::Number(text, g.DigitsKol, QStringLiteral("Количество"), v)) return;
    // In pack mode the entry counts packs: 3 packs of 12 become 36 pieces, stored as -36.
    if (MP == 1 && e.b.mip() > 0) v = RoundDig(g.DigitsKol, v * e.b.mip());
    e.KolSel = -v;
    if (v != 0) {
      e.KeySel = true;
      e.CenSel = e.b.z_c();
      e.RCenSel = e.b.p_c();
    } else {
      e.CenSel = e.RCenSel = 0;
      e.KeySel = false;
    }
  } else if (ACol >= 9 && ACol <= 11) {
    int32_t v = 0;
    if (!entry::Whole(text, QStringLiteral("Тара"), v)) return;
    (ACol == 9 ? e.Box1Sel : ACol == 10 ? e.Box2Sel : e.Box3Sel) = v;
    if (v != 0) e.KeySel = true;
  } else if (ACol == 7 || ACol == 8 || ACol == 13) {
    const QString field = PrhPriceField(ACol);
    // A price change moves an existing pick to another row, so there must be a quantity first.
    if (!e.KeySel) {
      entry::Refuse(field, QStringLiteral("сначала введите количество"));
      return;
    }
    double v = 0;
    if (!entry::Price(text, g.DigCen, field, v)) return;
    const Baz& b = e.b;
    if (ACol == 7 && v != b.z_c()) moveToPrice(e, v, b.p_c(), b.cbut());
    if (ACol == 8 && v != b.p_c()) moveToPrice(e, b.z_c(), v, b.cbut());
    if (ACol == 13 && v != b.cbut()) moveToPrice(e, b.z_c(), b.p_c(), v);
  }
  InfRefresh();
}

QString TPrh08::StGBazaAsString(int ACol, int ARow) const {
  if (ACol != 6 || ARow < 0 || ARow >= StGBaza().Count()) return TPrh07::StGBazaAsString(ACol, ARow);
  const TBzElem& e = *BazaItem(ARow);
  if (e.KolSel == 0) return QString();
  // Undoes the entry conversion: -36 with 12 to a pack shows as 3.
  const double v = MP == 1 && e.b.mip() > 0 ? -e.KolSel / e.b.mip() : -e.KolSel;
  return FmtKolType(12, globals().DigitsKol, QStringLiteral("f"), v).trimmed();
}

void TPrh08::PrintToPrinter() {
  TPrhPrintStyle st;
  st.ret = st.sekCode = st.wholeKol = st.wholePacks = true;
  st.sections = 20;
  PrintPrhGraphic(*this, st);
}

void TPrh08::MenuSelectStClick(int row) {
  if (row < 0 || row >= StGBaza().Count()) return;
  TBzElem& e = *BazaItem(row);
  // Takes the whole remaining stock of the batch, but a row already picked keeps the quantity
  // entered.
  if (!e.KeySel) {
    e.KeySel = true;
    e.KolSel = -e.b.kl();
    e.CenSel = e.RCenSel = e.b.p_c();
    StGBaza().GridRefresh();
  }
  InfRefresh();
}

}  // namespace lmw
