// The receipt editor's goods list and lines: the list's parameters and
// normative prices, the quantities and prices typed into it, the lines made
// of it and back, the goods card of a line, and the cells and the sums the
// window shows.

#include <QColor>
#include <cmath>
#include <memory>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/Identity.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "common/GoodsNames.h"
#include "common/StGCollect.h"
#include "db/dm/Goods.h"
#include "db/dm/Trade.h"
#include "docs/DocEntry.h"
#include "docs/receipts/Prh.h"
#include "docs/receipts/PrhParts.h"
#include "docs/receipts/ReceiptStorage.h"
#include "goods/RecPos.h"
#include "model/docs/NkElem.h"
#include "model/goods/BzElem.h"
#include "model/goods/GoodsFields.h"
#include "model/goods/RecGlass.h"

namespace lmw {

// ---- Goods list ----

void TPrh::GetLoadParam() {
  // The fields set here steer the next load of the goods list. The supplier in kl narrows it only
  // for a return with DivPost on; otherwise kl is -1.
  h = zp.h();
  h2 = -1;
  kl = globals().DivPost && ReturnMode ? zp.k_p() : -1;
  SelSek = 0;
  Filter = FlagMP = FlagOst = false;
  FlagNul = true;  // goods out of stock are received too
  FlagMin = globals().MinRow;
  SelPrcName.clear();
}

// The normative prices are kept on the list's items, so they are applied after the reload; set
// before it, they would go to items that the reload may replace.
void TPrh::ZagSheetExit() {
  ReloadBazaFor(zp.h(), Texts.MaskEditData);
  ApplyNormCen();
  InfRefresh();
}

namespace {
bool normativePrices() { return receiptStorage().HasNormativePrices(); }
}  // namespace

void TPrh::LoadListNormCen() {
  if (!normativePrices()) return;
  // emplace does not overwrite a code already in the map, so without this clearing a second load
  // would keep the old price of each code it had before.
  ListNormCen.clear();
  std::vector<std::pair<QString, TRecNormCen>> rows;
  DataModTrade().SelectListNormalCen(rows);
  for (const auto& [code, r] : rows) ListNormCen.emplace(code, TNormCen{r.Dat, r.Cen});  // the first of a code stays
}

void TPrh::ApplyNormCen() {
  if (!normativePrices()) return;
  for (int i = 0; i < StGBaza().Count(); ++i) {
    TBzElem* e = BazaItem(i);
    // The map's key is text, so the goods code, held as a double, is cut to a whole number first:
    // 1234.0 looks up "1234".
    const auto it = ListNormCen.find(QString::number(static_cast<qint64>(std::trunc(e->b.model()))));
    // Items with neither a normative price nor extra data are left alone, so EditMore is not
    // called for them. An item that has extra data but no price in the map goes on and gets zeros,
    // which removes a price from an earlier load.
    if (it == ListNormCen.end() && !e->HasMore()) continue;  // already none
    TBzElemMore& m = e->EditMore();
    m.NormCen = it == ListNormCen.end() ? 0 : it->second.Cen;
    m.NormDat = it == ListNormCen.end() ? 0 : it->second.Dat;
  }
}

// Gives the row of the first item with the same identity as b, or -1. Row 0 is a valid hit, so a
// caller must compare with >= 0. With show set, a hit is also reported to the user.
int TPrh::TestPos(const Baz& b, bool show) const {
  const GoodsIdentity probe = BazIdentity(b);
  for (int i = 0; i < StGBaza().Count(); ++i)
    if (SameBz(BazaItem(i)->Identity(), probe)) {
      if (show) MesInfo(QStringLiteral("Позиция с такой ценой уже есть в списке."));
      return i;
    }
  return -1;
}

// A changed price does not overwrite the item: a new item with the new prices takes over the typed
// quantity and containers, and the old one keeps its prices and loses its selection. With
// ownReceiptDate the new item keeps the old receipt date, otherwise it gets the date of the
// document's heading.
void TPrh::priceEdit(TBzElem& e, double zc, double pc, double cbut, bool ownReceiptDate) {
  const Baz& b = e.b;
  const int32_t dtPr = ownReceiptDate ? b.dt_pr() : DMYToPackDate(zp.d(), zp.m(), zp.g());
  auto item = std::make_unique<TBzElem>(TBzElem::Create04(
      b, e.KolSel, zc, pc, e.Box1Sel, e.Box2Sel, e.Box3Sel, b.dat_r(), dtPr, cbut, b.sek(), b.opt(), b.opt2(), b.opt3(),
      b.opt4(), b.prv(), b.size_code(), b.color_code(), b.Lx(), b.Ly(), b.Lz()));
  // The new position has no stock of its own yet; the quantity being received is in KolSel only.
  item->b.setKl(0);
  item->KeySel = true;
  item->CenSel = zc;
  item->RCenSel = pc;
  // This test must come before the old item is cleared. If the position exists already, the new
  // item is dropped here and the old one keeps its quantity, containers and prices.
  if (TestPos(item->b, true) >= 0) return;
  e.KolSel = 0;
  e.CenSel = e.RCenSel = 0;
  e.Box1Sel = e.Box2Sel = e.Box3Sel = 0;
  e.KeySel = false;
  StGBaza().Insert(std::move(item));
}

QString PrhPriceField(int col) {
  switch (col) {
    case 7: return QStringLiteral("Закупочная цена");
    case 8: return QStringLiteral("Учетная цена");
    case 13: return QStringLiteral("Цена бутылки");
    default: return QStringLiteral("Закупочная сумма");
  }
}

// Takes the text typed into a cell of the goods list. Rows out of range and group headings are
// ignored. Quantity and containers change the item in place, while the price columns go through
// priceEdit and may add an item.
void TPrh::InBzGrid(int ACol, int ARow, const QString& text) {
  if (ARow < 0 || ARow >= StGBaza().Count()) return;
  TBzElem* ep = BazaItem(ARow);
  if (IsGroupRow(ep->b.model())) return;
  TBzElem& e = *ep;
  const Globals& g = globals();
  // The accounting price that follows a new purchase price: with a default markup of 20, a
  // purchase price of 50 gives 60. Without a markup the item keeps its present accounting price.
  auto newPc = [&](double zc) {
    return DefNac > 0 ? RoundCen(RoundDigits, zc * (DefNac + 100) / 100) : e.b.p_c();
  };
  if (ACol == 6) {
    double v = 0;
    if (entry::Number(text, g.DigitsKol, QStringLiteral("Количество"), v)) {
      // With packs chosen as the unit, the typed number is turned into pieces: 3 packs of 12 are
      // stored as 36. A pack size of zero leaves the number as typed.
      if (MP == 1 && e.b.mip() > 0) v = RoundDig(g.DigitsKol, v * e.b.mip());
      if (MP == 2 && e.b.mip2() > 0) v = RoundDig(g.DigitsKol, v * e.b.mip2());
      e.KolSel = v;
      if (v != 0) {
        e.KeySel = true;
        e.CenSel = e.b.z_c();
        e.RCenSel = e.b.p_c();
      } else {
        e.CenSel = e.RCenSel = 0;
        e.KeySel = false;
      }
      // Numbers the goods in the order they are first chosen. An item that already has a number
      // keeps it when its quantity is typed again.
      if (e.KeySel && g.UseSortReal && e.b.sn() == 0) e.b.setSn(CountRealSort++);
    }
  } else if (ACol >= 9 && ACol <= 11) {
    int32_t v = 0;
    if (entry::Whole(text, QStringLiteral("Тара"), v)) {
      (ACol == 9 ? e.Box1Sel : ACol == 10 ? e.Box2Sel : e.Box3Sel) = v;
      if (v != 0) e.KeySel = true;
    }
  } else if (ACol == 7 || ACol == 8 || ACol == 13 || ACol == 16) {
    const QString field = PrhPriceField(ACol);
    // Price changes move the selection to another item, so there has to be a selection to move.
    if (!e.KeySel) {
      entry::Refuse(field, QStringLiteral("сначала введите количество"));
      return;
    }
    double v = 0;
    if (!entry::Price(text, ACol == 13 ? 2 : g.DigCen, field, v)) return;
    // A price equal to the present one is skipped; priceEdit would otherwise build the same
    // position again and report it as a duplicate.
    if (ACol == 7) {
      if (v != e.b.z_c()) priceEdit(e, v, newPc(v), e.b.cbut(), false);
    } else if (ACol == 8) {
      if (v != e.b.p_c()) priceEdit(e, e.b.z_c(), v, e.b.cbut(), false);
    } else if (ACol == 13) {
      if (v != e.b.cbut()) priceEdit(e, e.b.z_c(), e.b.p_c(), v, false);
    } else if (e.KolSel != 0) {
      // The typed sum is turned back into a unit price: 100 for 3 pieces gives 33.33 with two
      // decimals. The sum itself is not stored, so the cell then shows 99.99.
      const double zc = RoundDig(g.DigCen, v / e.KolSel);
      if (zc != e.b.z_c()) priceEdit(e, zc, newPc(zc), e.b.cbut(), true);
    }
    InfRefresh();
    return;
  }
  // When the last container count is set back to 0 and there is no quantity either, nothing is
  // left to receive and the item is no longer selected.
  if (e.KolSel == 0 && e.Box1Sel == 0 && e.Box2Sel == 0 && e.Box3Sel == 0) e.KeySel = false;
  InfRefresh();
}

// Rebuilds the receipt's lines from the selected items of the list, and so does nothing when the
// receipt is only being viewed. BodySheetExit does the reverse, turning lines back into
// selections.
void TPrh::BazaSheetExit() {
  if (!FEdit) return;
  const Globals& g = globals();
  // The old lines are dropped first, since every selected item makes its line anew; anything held
  // only in an old line is lost here.
  StGBody().FreeAll();
  for (int n = 0; n < StGBaza().Count(); ++n) {
    const TBzElem& e = *BazaItem(n);
    if (!e.KeySel) continue;
    auto l = std::make_unique<TNkElem>(TNkElem::CreateBz(e.b, e.KolSel, e.Box1Sel, e.Box2Sel, e.Box3Sel));
    Prihod_2& t = l->tl;
    // The supplier, the date and the organisation are taken from the heading for positive
    // quantities only. Lines with containers alone or with a negative quantity keep what CreateBz
    // gave them.
    if (g.DivPost && t.kol() > 0) t.setPst(zp.k_p());
    if (g.DivDate && !DivDat && g.ConfigCode != QStringLiteral("Varnet") && t.kol() > 0 && !prh::sekWithoutControl(t.sek()))
      t.setDt_pr(DMYToPackDate(zp.d(), zp.m(), zp.g()));
    if (g.UseRub) {
      // The purchase price divided by each rate is stored with the line: 180 at a rate of 90 gives
      // 2. A rate of zero is skipped, which avoids a division by zero.
      if (zp.kurs() > 0) t.setSnac(1, t.cz() / zp.kurs());
      if (zp.kurs_e() > 0) t.setSnac(2, t.cz() / zp.kurs_e());
    }
    if (g.UseOptCen) t.setSnac(7, zp.pr_trans());
    if (t.kol() > 0) t.setOrg_code(zp.org_code());
    StGBody().Insert(std::move(l));
  }
  // Equal lines merge into the later one, containers included.
  for (int i = StGBody().Count() - 1; i >= 1; --i) {
    for (int j = i - 1; j >= 0; --j) {
      TNkElem* li = BodyItem(i);
      const TNkElem* lj = BodyItem(j);
      if (!SameTlGoods(li->Identity(), lj->Identity())) continue;
      li->tl.setKol(li->tl.kol() + lj->tl.kol());
      li->tl.setBox1(li->tl.box1() + lj->tl.box1());
      li->tl.setBox2(li->tl.box2() + lj->tl.box2());
      li->tl.setBox3(li->tl.box3() + lj->tl.box3());
      // Removing j, which lies before i, moves the merged line down one place, so i is lowered
      // with it. For i = 3 and j = 1 the merged line is now at 2, and the loop goes on with 1.
      StGBody().AtFree(j);
      --i;
      break;
    }
  }
  StGBody().GridRefresh();
}

namespace {

// The same data from the goods card's buffer; the name padded to 120.
template <class To>
void fromCard(const TRecPos& r, To& t) {
  // The name is cut before it is padded, so the count of underscores cannot be negative: a name of
  // 5 characters gets 115.
  QString name = r.name.left(120);
  name += QString(120 - name.size(), QLatin1Char('_'));
  t.setName(name);
  t.setName2(r.name2);
  t.setName3(r.name3);
  t.setName4(r.name4);
  t.setName5(r.name5);
  t.setName6(r.name6);
  t.setName7(r.name7);
  t.setName8(r.name8);
  t.setName_fs(r.name_fs);
  t.setName51(r.name51);
  t.setName61(r.name61);
  t.setName62(r.name62);
  t.setMip61(r.mip61);
  t.setMip62(r.mip62);
  t.setVb(r.vb);
  t.setS(r.s);
  for (int i = 1; i <= 7; ++i) {
    t.setSnac(i, r.StNac[static_cast<size_t>(i)]);
    t.setSnac2(i, r.StNac2[static_cast<size_t>(i)]);
  }
  t.setDsert(r.dsert);
  t.setVol(r.vol);
  t.setPnds(r.pnds);
  t.setPakc(r.pakc);
  t.setPnsp(r.pnsp);
  t.setPpnds(r.ppnds);
  t.setPpakc(r.ppakc);
  t.setPpnsp(r.ppnsp);
  t.setFbox(r.fbox);
  t.setPrv(r.prv);
  t.setSub_gr(r.sub_gr);
  t.setTvUID(r.tvUID);
  t.setMin_kl(r.min_kl);
  t.setDat_real(r.dat_real);
  t.setArt1(r.art1);
  t.setArt3(r.art3);
}

bool varnet() { return globals().ConfigCode == QStringLiteral("Varnet"); }

}  // namespace

void TPrh::StGBodyDblClick(int row) {
  if (!varnet() || row < 0 || row >= StGBody().Count()) return;
  // While the receipt is edited, the card changes the line in memory; when it is only viewed, the
  // card changes the batch record in the database.
  if (FEdit)
    EditRecTl(row);
  else
    EditRecBz(row);
}

void TPrh::EditRecTl(int row) {
  if (row < 0 || row >= StGBody().Count() || !showCard) return;
  Prihod_2& t = BodyItem(row)->tl;
  TRecPos r;
  // The card fills r, and the line is touched only after it is accepted; a cancelled card leaves
  // the line as it was.
  if (!showCard(TBzElem::Create03(t), r)) return;
  fromCard(r, t);
  t.setKmp(r.mip);
  t.setKmp2(r.mip2);
}

void TPrh::EditRecBz(int row) {
  if (row < 0 || row >= StGBody().Count() || !showCard) return;
  // The batches live in the database; the files have no such editing.
  if (!receiptStorage().HasBatchRegister()) {
    ShowMessCode(300);
    return;
  }
  TDmGoods& dm = DataModGoods();
  Baz b;
  int32_t id = -1;
  try {
    id = dm.GetBazaRecForEdit(BodyItem(row)->tl, b);
  } catch (const std::exception&) {
    // A failed search is treated like a batch that was not found: the method ends without a
    // message and without showing the card.
    id = -1;
  }
  if (id < 0) return;
  TBzElem e;
  e.b = b;
  TRecPos r;
  if (!showCard(e, r)) return;
  // The changes go to the local copy b and from there to the database; the receipt's line on the
  // screen is not altered.
  fromCard(r, b);
  b.setMip(r.mip);
  b.setMip2(r.mip2);
  b.setFlag_price(r.flag_price);
  try {
    dm.UpdateBazaForEdit(id, b);
  } catch (const std::exception&) {
    ShowMessCode(221);
  }
}

void TPrh::BodySheetExit() {
  if (!FEdit) {
    if (StGBaza().Count() > 0) {
      h = -1;
      StGBaza().FreeAll();
      StGBaza().GridRefresh();
      InfRefresh();
    }
    return;
  }
  // All selections are cleared before the lines are read back. Otherwise goods whose line has been
  // deleted would stay selected, and BazaSheetExit would make that line again.
  for (int n = 0; n < StGBaza().Count(); ++n) {
    TBzElem& e = *BazaItem(n);
    e.KeySel = false;
    e.KolSel = e.CenSel = e.RCenSel = 0;
    e.Box1Sel = e.Box2Sel = e.Box3Sel = 0;
  }
  // A line's goods missing from the list (new goods of the receipt) are put in it.
  AddMissingLineGoods([](const TNkElem&) { return true; });
  MatchLines(
      [](const TBzElem& e, const TNkElem&, const GoodsIdentity& li) { return SameBzTl(e.Identity(), li); },
      [&](TBzElem& e, const TNkElem& l) {
        TakeLineChoice(e, l.tl);
        // Set after TakeLineChoice, so that these two prices are the ones that stay.
        e.CenSel = l.tl.cz();  // a receipt's choice is at the purchase price
        e.RCenSel = l.tl.cen();
        if (!globals().UseSortN) e.b.setSn(l.tl.sn());
        if (varnet()) {
          CopyGoodsDescription(l.tl, e.b);
          e.b.setMip(l.tl.kmp());
          e.b.setMip2(l.tl.kmp2());
        }
      },
      true);
  StGBaza().GridRefresh();
  InfRefresh();
}

// ---- Cells ----

namespace {

QString fmtKol(double v) { return FmtKolType(12, globals().DigitsKol, QStringLiteral("f"), v).trimmed(); }
QString fmtCen(double v) { return FmtNumN(12, globals().DigCen, v).trimmed(); }

}  // namespace

QString TPrh::StGBazaAsString(int ACol, int ARow) const {
  const Globals& g = globals();
  if (ARow < 0 || ARow >= StGBaza().Count()) return QString();
  const TBzElem& e = *BazaItem(ARow);
  const Baz& b = e.b;
  // The reverse of the conversion in InBzGrid: 36 pieces in packs of 12 are shown as 3. Both must
  // use the same MP and pack size, or a typed quantity would come back as another number.
  auto packs = [&](double v) {
    if (MP == 1 && b.mip() > 0) return v / b.mip();
    if (MP == 2 && b.mip2() > 0) return v / b.mip2();
    return v;
  };
  auto box = [](int32_t v) { return v == 0 ? QString() : QString::number(v); };
  switch (ACol) {
    case 0: return (e.KeySel ? QStringLiteral(" >") : QStringLiteral("  ")) + QString::number(ARow + 1);
    case 1: {
      const QString name = TovNameOfBaz(b);
      return g.UseCode ? QStringLiteral("%1 ").arg(static_cast<qint64>(b.model()), 5) + name : name;
    }
    case 2: return fmtKol(packs(b.kl()));
    case 3: return QString::number(e.Box1All);
    case 4: return QString::number(e.Box2All);
    case 5: return QString::number(e.Box3All);
    case 6: return e.KolSel == 0 ? QString() : fmtKol(packs(e.KolSel));
    case 7: return fmtCen(b.z_c());
    case 8: return fmtCen(b.p_c());
    case 9: return box(e.Box1Sel);
    case 10: return box(e.Box2Sel);
    case 11: return box(e.Box3Sel);
    case 12: return b.dat_real() > 0 ? DateToShortStr(b.dat_real()) : QString();
    case 13: return FmtNumN(5, 2, b.cbut()).trimmed();
    // The markup in percent of the purchase price: 50 and 60 give 20.00. The cell stays empty at a
    // zero purchase price, which cannot be divided by.
    case 14: return b.z_c() == 0 ? QString() : FmtNumN(7, 2, (b.p_c() - b.z_c()) * 100 / b.z_c()).trimmed();
    case 15: return FmtNumN(7, 2, b.pnds()).trimmed();
    case 16: return e.KolSel == 0 ? QString() : fmtCen(b.z_c() * e.KolSel);
    case 17:
      if (g.ConfigCode == QStringLiteral("Varnet")) return fmtCen(b.cbut() != 0 ? b.cbut() : b.z_c());
      return e.InfoStringZ();
    case 18: return e.KolSel == 0 ? QString() : fmtCen(e.KolSel * (b.cbut() != 0 ? b.cbut() : b.z_c()));
    case 19: return e.More().NormCen == 0 ? QString() : fmtCen(e.More().NormCen);
    case 20: return e.More().NormDat > 0 ? DateToShortStr(e.More().NormDat) : QString();
    case 21: return e.InfoStringZ();
    default: return QString();
  }
}

QString TPrh::StGBodyAsString(int ACol, int ARow) const {
  if (ARow < 0 || ARow >= StGBody().Count()) return QString();
  const Prihod_2& t = BodyItem(ARow)->tl;
  switch (ACol) {
    case 0: return QString::number(ARow + 1);
    case 1: return TovNameOfTl(t);
    case 2: return fmtKol(t.kol());
    case 3: return fmtCen(t.cen());
    // Without this right the purchase price is replaced by a dash. Column 9 is computed from the
    // same price and does not test the right.
    case 4: return prh::dopRight(32) ? fmtCen(t.cz()) : QStringLiteral("   -");
    case 5: return QString::number(t.box1());
    case 6: return QString::number(t.box2());
    case 7: return QString::number(t.box3());
    case 8: return FmtNumN(5, 2, t.cbut()).trimmed();
    case 9: return t.cz() == 0 ? QString() : FmtNumN(6, 2, RoundDig(2, (t.cen() - t.cz()) * 100 / t.cz())).trimmed();
    case 10: return t.kmp() == 0 ? QString() : fmtKol(t.kol() / t.kmp());
    case 11: return t.size_code() > 1 ? QString::number(t.size_code()) : QString();
    default: return QString();
  }
}

QColor TPrh::PrhBazaAsColorBk(const TBzElem& e) const {
  QColor c = Qt::white;
  if (IsGroupRow(e.b.model())) c = Qt::yellow;
  // Red marks a chosen item whose markup is below the default. With a default of 20 and a purchase
  // price of 50, an accounting price of 59 gives 18 and turns red, while 60 stays white. The 0.01
  // keeps rounding errors from colouring an exact markup.
  if (DefNac != 0 && e.KolSel != 0 && e.b.z_c() != 0 &&
      (e.b.p_c() - e.b.z_c()) * 100 / e.b.z_c() < DefNac - 0.01)
    c = Qt::red;
  return c;
}

QStringList TPrh::InfoBoxLines() const {
  // On the goods list page of an edited receipt the sums come from the selections, because the
  // lines are rebuilt only when that page is left.
  const bool sel = FEdit && OnBazaPage;
  const double S2 = StoreReal48(sel ? SummaB_opt2() : Summa_opt2());
  const double SZ = StoreReal48(sel ? SummaB_z_c() : Summa_cz());
  const double nac = StoreReal48(S2 - SZ);
  // With sums of 1200 and 1000 the markup is 200 and the percentage 20. A zero purchase sum gives
  // 0 percent instead of a division by zero.
  const double nacP = StoreReal48(SZ == 0 ? 0 : (S2 - SZ) * 100 / SZ);
  auto line = [](const char* label, double v) { return QString::fromUtf8(label) + FmtNumN(9, 2, v); };
  return {line("Учет.2 сумма     ", S2), line("Закупочная сумма ", SZ), line("Наценка          ", nac),
          line("Процент наценки  ", nacP)};
}

}  // namespace lmw
