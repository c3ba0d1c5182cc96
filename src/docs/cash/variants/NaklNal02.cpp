/*
 * Gives each selected goods row two prices, the selling price CenSel and the showcase price
 * RCenSel, and carries both between the goods grid and the document lines. Leaving the goods sheet
 * rebuilds the lines from the selected rows, and leaving the lines sheet restores the showcase
 * prices from the lines' sum. The markup commands change either price on selected rows only. Grid
 * entry and the common line texts go through helpers shared with the currency invoice.
 */
#include "docs/cash/variants/NaklNal02.h"

#include <cmath>

#include "base/Globals.h"
#include "docs/cash/variants/NaklNal03.h"
#include "base/Identity.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "common/StGCollect.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "model/journals/OperList.h"
#include "shell/operators/OperRights.h"

namespace lmw {

namespace {
// With FlagVideoS off the right counts as granted and the operator list is not asked.
bool naklNal02DopRight(int r) { return !globals().FlagVideoS || operList().IsDopRight(r, false); }
}  // namespace

TNaklNal02::TNaklNal02(const QString& componentName, TStGCollect* baza, TStGCollect* body)
    : TNaklNal(componentName, baza, body) {}

void TNaklNal02::InitVideoParam() {
  TNaklNal::InitVideoParam();
  SetEdit = NalPriceEditColumns();
}

void TNaklNal02::InBzGrid(int ACol, int ARow, const QString& text) {
  NalPriceInBzGrid(*this, ACol, ARow, text, [](TBzElem& e, double v) { e.RCenSel = v; });
}

void TNaklNal02::BazaSheetExit() {
  if (!FEdit) return;
  // The lines are dropped and built anew, so a row that is no longer selected leaves no line
  // behind. Without FEdit the existing lines stay untouched.
  StGBody().FreeAll();
  for (int n = 0; n < StGBaza().Count(); ++n) {
    const TBzElem& e = *BazaItem(n);
    if (!e.KeySel) continue;
    StGBody().Insert(std::make_unique<TNkElem>(
        TNkElem::Create06(e.b, e.KolSel, e.CenSel, e.RCenSel, e.Box1Sel, e.Box2Sel, e.Box3Sel)));
  }
}

void TNaklNal02::BodySheetExit() {
  if (FEdit)
    for (int n = 0; n < StGBaza().Count(); ++n) BazaItem(n)->RCenSel = 0;
  // The selection follows the lines as in every sales invoice; the showcase
  // prices come from the lines' sum.
  TNaklNal::BodySheetExit();
  if (!FEdit) return;
  MatchLines([](const TBzElem& e, const TNkElem&, const GoodsIdentity& li) { return SameBzTl(e.Identity(), li); },
             [](TBzElem& e, const TNkElem& l) { e.RCenSel = l.tl.sum(); });
  StGBaza().GridRefresh();
}

// Each return leaves the price as it was. A base of 200 with p = 15 gives 230 before rounding, and
// p = -10 gives 180. Bases 2 and 3 can read the very price being set, so repeating the command
// compounds: 100 at 10 percent becomes 110, then 121.
void TNaklNal02::saleRow(TBzElem& e, bool showcase, double p, int base, int digits) const {
  double b = 0;
  switch (base) {
    case 0:
      if (!naklNal02DopRight(32)) return;  // the purchase price is a base only with the right to see it
      b = e.b.z_c();
      break;
    case 1: {
      // Codes without a price of their own fall back to p_c().
      const int c = CodeCen;
      if ((c >= 1 && c <= 7) || (c >= 101 && c <= 107))
        b = e.DopCen(c);
      else if (c == 11)
        b = e.b.opt();
      else if (c == 12)
        b = e.b.opt2();
      else if (c == 13)
        b = e.b.opt3();
      else if (c == 14)
        b = e.b.opt4();
      else
        b = e.b.p_c();
      break;
    }
    case 2: b = e.CenSel; break;
    case 3: b = e.RCenSel; break;
    default: return;
  }
  (showcase ? e.RCenSel : e.CenSel) = RoundCen(digits, b * (p / 100 + 1));
}

void TNaklNal02::MenuSaleOnlyClick02(int row, int col, double p, int base, int round) {
  // Checked ahead of AskDeed, so a column without a markup does not raise the question of rights.
  if (col != 8 && col != 12) return;
  if (!shell::AskDeed(shell::Deed::ChangePrice)) return;
  TBzElem* e = row >= 0 && row < StGBaza().Count() ? BazaItem(row) : nullptr;
  if (e && e->KeySel) saleRow(*e, col == 12, p, base, SaleRoundDigits(round, false));
  StGBaza().GridRefresh();
  InfRefresh();
}

void TNaklNal02::MenuSaleAllClick02(int col, double p, int base, int round) {
  if (col != 8 && col != 12) return;
  if (!shell::AskDeed(shell::Deed::ChangePrice)) return;
  // The rounding is worked out once and applies alike to all selected rows.
  const int digits = SaleRoundDigits(round, false);
  for (int n = 0; n < StGBaza().Count(); ++n) {
    TBzElem& e = *BazaItem(n);
    if (e.KeySel) saleRow(e, col == 12, p, base, digits);
  }
  StGBaza().GridRefresh();
  InfRefresh();
}

QString TNaklNal02::StGBazaAsString02(int ACol, int ARow) const {
  if (ARow < 0 || ARow >= StGBaza().Count()) return QString();
  const TBzElem& e = *BazaItem(ARow);
  if (ACol == 12) return e.RCenSel == 0 ? QString() : FmtNumN(12, globals().DigCen, e.RCenSel);
  if (ACol == 13) return e.InfoString();
  if (ACol > 13) return QString();
  return StGBazaAsStringNal(ACol, ARow);
}

QString TNaklNal02::StGBodyAsString02(int ACol, int ARow) const {
  if (ARow < 0 || ARow >= StGBody().Count()) return QString();
  // Unlike the goods grid, a zero showcase price is printed here and not left blank.
  if (ACol == 8) return FmtNumN(12, globals().DigCen, BodyItem(ARow)->tl.sum());
  return NalBodyLineText(*this, ACol, ARow);
}

}  // namespace lmw
