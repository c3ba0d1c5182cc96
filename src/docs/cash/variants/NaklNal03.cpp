/*
 * Shows and takes prices in roubles while the goods row keeps its own CenSel, converting through
 * the invoice's kurs() on entry and on display. The free functions hold what this invoice shares
 * with the consignment one: editable columns, goods grid entry, line texts and cursor jumps. The
 * entry helper receives a setter, which alone decides where a price typed in column 12 is stored.
 */
#include "docs/cash/variants/NaklNal03.h"

#include <cmath>

#include "base/Globals.h"
#include "base/NumberText.h"
#include "common/GoodsNames.h"
#include "common/StGCollect.h"
#include "docs/DocEntry.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "model/journals/OperList.h"
#include "shell/operators/OperRights.h"

namespace lmw {

TNaklNal03::TNaklNal03(const QString& componentName, TStGCollect* baza, TStGCollect* body)
    : TNaklNal(componentName, baza, body) {}

void TNaklNal03::InitVideoParam() {
  TNaklNal::InitVideoParam();
  SetEdit = NalPriceEditColumns();
}

std::vector<int> NalPriceEditColumns() {
  return globals().BlockRC ? std::vector<int>{7, 9, 10, 11} : std::vector<int>{7, 8, 9, 10, 11, 12};
}

void NalPriceInBzGrid(TNaklNal& nk, int ACol, int ARow, const QString& text,
                      const std::function<void(TBzElem&, double)>& set) {
  if (ARow < 0 || ARow >= nk.StGBaza().Count()) return;
  TBzElem& e = *nk.BazaItem(ARow);
  if (e.b.model() <= 200) return;
  if (ACol != 12) {
    // The qualified call bypasses virtual dispatch. A plain nk.InBzGrid would come back to the
    // derived override and from there to this function without end.
    nk.TNaklNal::InBzGrid(ACol, ARow, text);
    return;
  }
  // The cash-mode invoice reads column 12 as a sum; here it is a price.
  const Globals& g = globals();
  if (shell::MayDo(shell::Deed::ChangePrice)) {
    double v = 0;
    if (entry::Price(text, g.DigCen, QStringLiteral("Цена"), v)) set(e, v);
  } else {
    entry::Refuse(QStringLiteral("Цена"), QStringLiteral("оператору не разрешено изменять цены"));
  }
  // Selection follows quantity and containers, so a price alone does not select a row. This also
  // runs after a refused price.
  e.KeySel = e.KolSel != 0 || e.Box1Sel != 0 || e.Box2Sel != 0 || e.Box3Sel != 0;
  nk.InfRefresh();
}

void TNaklNal03::InBzGrid(int ACol, int ARow, const QString& text) {
  // The rouble price at the invoice's rate; a zero rate leaves the price.
  NalPriceInBzGrid(*this, ACol, ARow, text, [this](TBzElem& e, double v) { e.SetValCen(zn.kurs(), v); });
}

QString TNaklNal03::StGBazaAsString03(int ACol, int ARow) const {
  if (ARow < 0 || ARow >= StGBaza().Count()) return QString();
  const TBzElem& e = *BazaItem(ARow);
  if (ACol <= 11) return StGBazaAsStringNal(ACol, ARow);
  // The blank test looks at the stored CenSel, not at the converted amount.
  if (ACol == 12) return e.CenSel == 0 ? QString() : FmtNumN(12, globals().DigCen, e.RubCenSel(zn.kurs()));
  if (ACol == 13) return e.InfoString();
  return QString();
}

// ARow is not checked here for column 1, so callers must have checked it first. With UseCode the
// number is cut to a whole and padded to five digits: 412 gives "00412 " before the name.
QString NalBodyLineText(const TNaklNal& nk, int ACol, int ARow) {
  if (ACol != 1) return ACol <= 7 ? nk.StGBodyAsString(ACol, ARow) : QString();
  const Prihod_2& t = nk.BodyItem(ARow)->tl;
  if (!globals().UseCode) return TovNameOfTl(t);
  return QStringLiteral("%1 ").arg(static_cast<qint64>(std::trunc(t.nn())), 5, 10, QLatin1Char('0')) + TovNameOfTl(t);
}

QString TNaklNal03::StGBodyAsString03(int ACol, int ARow) const {
  if (ARow < 0 || ARow >= StGBody().Count()) return QString();
  const TNkElem& l = *BodyItem(ARow);
  if (ACol == 8) return FmtNumN(12, globals().DigCen, l.RubCen(zn.kurs()));
  return NalBodyLineText(*this, ACol, ARow);
}

// Carries the cursor over the hidden columns in both directions: a step right from 8 reaches 9 and
// lands on 12, a step left from 12 reaches 11 and lands on 8.
int NalBazaColumnRedirect(int col) {
  if (globals().VideoBox) return col;
  if (col == 9) return 12;
  if (col == 11) return 8;
  return col;
}

// The same jump in the lines grid: right from 4 goes through 5 to 8, left from 8 goes through 7 to
// 4.
int NalBodyColumnRedirect(int col) {
  if (globals().VideoBox) return col;
  if (col == 5) return 8;
  if (col == 7 || col == 6) return 4;
  return col;
}

}  // namespace lmw
