/*
 * Supplies the goods list cells in which the wholesale and Ukrainian editors differ from the base
 * receipt, and the wholesale print. Both cell methods pass the columns they do not change on to
 * TPrh, and give an empty text for rows outside the list.
 */
#include "docs/receipts/PrhVariant.h"

#include "base/Globals.h"
#include "base/NumberText.h"
#include "common/StGCollect.h"
#include "model/goods/BzElem.h"

namespace lmw {

QString TPrh07::StGBazaAsString(int ACol, int ARow) const {
  if (ARow < 0 || ARow >= StGBaza().Count()) return QString();
  const TBzElem& e = *BazaItem(ARow);
  const Baz& b = e.b;
  // Only the first package size counts here.
  auto packs = [&](double v) { return MP == 1 && b.mip() > 0 ? v / b.mip() : v; };
  auto kol = [](double v) { return FmtKolType(12, globals().DigitsKol, QStringLiteral("f"), v).trimmed(); };
  switch (ACol) {
    case 1:
      return globals().UseCode ? QString::asprintf("%6.6d ", static_cast<int>(b.model())) + b.name() : b.name();
    // With MP equal to 1 and a package of 12, a stock of 30 shows as 2.5; otherwise as 30.
    case 2: return kol(packs(b.kl()));
    case 6: return e.KolSel == 0 ? QString() : kol(packs(e.KolSel));
    default: return ACol >= 14 ? QString() : TPrh::StGBazaAsString(ACol, ARow);
  }
}

void TPrh07::BitBtnPrinterClick() {
  // The organisation is set globally just for this print and returned to 0 afterwards.
  globals().CurOrgNum = zp.prov();
  PrintToPrinter();
  globals().CurOrgNum = 0;
}

void TPrh07::PrintToPrinter() {
  TPrhPrintStyle st;
  st.sekCode = st.wholePacks = true;
  PrintPrhGraphic(*this, st);
}

QString TPrhUkr::StGBazaAsString(int ACol, int ARow) const {
  if (ACol < 14) return TPrh::StGBazaAsString(ACol, ARow);
  if (ARow < 0 || ARow >= StGBaza().Count() || ACol > 15) return QString();
  const Baz& b = BazaItem(ARow)->b;
  // Column 14 reads snac2(1), column 15 snac2(2).
  return FmtKolType(7, globals().DigCen, QStringLiteral("f"), b.snac2(ACol - 13));
}

}  // namespace lmw
