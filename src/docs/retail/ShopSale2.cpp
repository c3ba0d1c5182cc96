/*
 * Extends the base till with two ways of selling: one reprices the lines by a percent picked from
 * a list, the other sells by weight and stores the sale without payment. Results go into plain
 * fields and label strings for a window to copy, so no widget of the till is touched here. In the
 * weight till a typed code becomes a line, and checkout then discounts, stores and starts a new
 * sale, in that order.
 */
#include "docs/retail/ShopSale2.h"

#include <cmath>

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "clients/KlientLookups.h"
#include "common/Signals.h"
#include "common/StGCollect.h"
#include "docs/retail/ShopRules.h"
#include "model/goods/BzElem.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "model/journals/OperList.h"
#include "shell/menu/EditorChoice.h"
#include "shell/WindowRegistry.h"
#include "store/records/RecordsClient.h"

namespace lmw {

// With no client source the group counts as -1, which opens view 3; a buyer in group 150 opens
// view 2 on that group. Callers take a result of 1000 or less as no choice, which covers the -1
// given without a picker.
int32_t ShopPickBuyer(int32_t currentKod) {
  const KlientSource* src = klientSource();
  const int32_t gr = src ? src->GrupKl(currentKod) : -1;
  auto& pick = klientPicker();
  if (!pick) return -1;
  return pick(gr < 101 ? 3 : 2, gr);
}

// Gives a zero-based number: 103 on the card becomes 2. A card code below 101 falls back to the
// configured default, where 3 also becomes 2 and less than 1 becomes 0.
int32_t ShopBuyerOrg(int32_t kod) {
  Pk card;
  AttrKS(kod, card);
  if (card.OrgCode() >= 101) return card.OrgCode() - 101;
  const int32_t d = globals().DefOrgCode;
  return d < 1 ? 0 : d - 1;
}

// ---- Variant 2 ----

QStringList TShopSale2::SaleList(double maxSaleProc) {
  QStringList l{QStringLiteral("0")};
  // The fraction goes before the cap: 7.9 offers 0 to 7, 150 offers 0 to 100, and a negative limit
  // leaves just "0".
  const int n = std::min(100, static_cast<int>(std::floor(maxSaleProc)));
  for (int i = 1; i <= n; ++i) l << QString::number(i);
  return l;
}

void TShopSale2::Open() {
  TShopSale::Open();
  SaleItems = SaleList(globals().MaxSaleProc);
  SaleIndex = 0;
  RepEnabled = operList().IsDopRight(87, false);
  KkmEnabled = globals().KKM_FlagOn;
}

void TShopSale2::ClearSale() {
  Sale = 0;
  LabSale.clear();
  SaleIndex = 0;
  if (zn.kod() > 1000) LabKl = NameKl(zn.kod(), false);
}

void TShopSale2::ComBoxSaleChange(int index) {
  if (index < 0 || index >= SaleItems.size()) return;
  SaleIndex = index;
  Sale = SaleItems[index].toInt();
  LabSale = Sale == 0 ? QString()
                      : QStringLiteral("Скидка ") + FmtKolNZero(1, 1, QStringLiteral("- "), false, Sale) +
                            QStringLiteral("%");
  for (int i = 0; i < StGBody().Count(); ++i) {
    Prihod_2& t = Line(i)->tl;
    // Starts from the full price, so a second choice does not compound: 10 and then 5 percent on
    // 200 gives 190, not 171.
    t.setCzg(Sale == 0 ? t.cen() : RoundDig(1, t.cen() * (1 - Sale / 100)));
  }
  if (onBody) onBody();
  SetInfo();
}

void TShopSale2::BKlClick() {
  const int32_t code = ShopPickBuyer(zn.kod());
  if (code <= 1000) return;
  zn.setKod(code);
  LabKl = NameKl(code, false);
  if (globals().UseOrg) zn.setOrg_code(static_cast<uint8_t>(ShopBuyerOrg(code)));
}

bool TShopSale2::BVideoDocClick() {
  if (globals().FlagVideoS && !operList().IsDopRight(2, false) && !operList().IsDopRight(42, false)) {
    ShowMessCode(201);
    return false;
  }
  shell::WindowRegistry& reg = shell::windowRegistry();
  const QString cls = shell::SaleInvoiceEditorClass();
  // Created without an owner, so the window is deleted below once the modal call is over.
  QObject* w = reg.create({cls, shell::SaleInvoiceEditorSubsystem(cls), QString(), nullptr, {}});
  if (!w) return false;
  shell::InvokeWindow(w, "Find", {3, OldDocNom});
  shell::ShowWindowModal(w);
  delete w;
  return true;
}

// ---- Variant 3 ----

QStringList TShopSale3::SaleList() {
  QStringList l;
  for (int q = 0; q <= 28; ++q) l << QString::number(q * 0.25);
  return l;
}

TShopSale3::TShopSale3() : SaleItems(SaleList()) {}

bool TShopSale3::CodeEnter(const QString& text) {
  if (Unfinished) return false;
  CodeError = false;
  double q = 0;
  int g = -1;
  if (text.size() < 20) {
    StFind = text;
    g = findGoods(StFind);
    if (g >= 0) q = Goods(g)->b.mip2();
  } else {
    // A weighing barcode: the goods in characters 4 to 6, the weight in
    // grams in characters 15 to 20.
    StFind = text.mid(3, 3);
    for (int i = 0; i < StGBaza().Count(); ++i)
      if (Goods(i)->b.name5() == StFind) {
        g = i;
        break;
      }
    bool ok = false;
    // The weight starts at index 14 because mid counts from zero; "001250" there gives 1.25.
    const double grams = text.mid(14, 6).toDouble(&ok);
    q = ok ? grams / 1000 : 0;
  }
  if (g < 0) {
    // An empty goods list fails quietly, since no code could match it.
    if (StGBaza().Count() > 0) {
      SignalFindError();
      CodeError = true;
    }
    return false;
  }
  const int l = findLineOf(*Goods(g));
  if (l >= 0) {
    TNkElem* e = Line(l);
    // A repeated entry joins the existing line: 1.25 onto 0.5 gives 1.75, or -0.75 in return mode.
    e->tl.setKol(e->tl.kol() + (FReturn ? -q : q));
  } else {
    addLine(*Goods(g), FReturn ? -q : q, Goods(g)->b.p_c());
  }
  // Counts packages, so an entry is one whatever its weight.
  ItCount += FReturn ? -1 : 1;
  SelRow = findLineOf(*Goods(g));
  if (onBody) onBody();
  SetInfo();
  return true;
}

void TShopSale3::SetInfo() {
  const Globals& g = globals();
  LabSum = FmtNumDash(3, 2, Summa_czg());
  LabItogCount = QStringLiteral("Всего упаковок  ") + QString::number(ItCount);
  double kol = 0;
  for (int i = 0; i < StGBody().Count(); ++i) kol += Line(i)->tl.kol();
  LabItogM = QStringLiteral("Общий вес  ") + FmtNumDash(4, g.DigitsKol, kol);
}

// Index 0 means no discount. Index 5 is 1.25 percent, turning 200 into 197.5 before rounding;
// working from the full price makes a repeated call harmless.
void TShopSale3::SetSale() {
  if (SaleIndex < 1 || SaleIndex >= SaleItems.size()) return;
  QString t = SaleItems[SaleIndex].trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double p = t.toDouble(&ok);
  if (!ok || p <= 0) return;
  for (int i = 0; i < StGBody().Count(); ++i) {
    Prihod_2& l = Line(i)->tl;
    l.setCzg(RoundCen(globals().DigCen, l.cen() * (1 - p / 100)));
  }
}

void TShopSale3::showKl() { LabKl = zn.kod() < 1002 ? QStringLiteral("*** 1001 ***") : NameKl(zn.kod(), false); }

void TShopSale3::FiscalDoc() {
  LabOldInfo = QStringLiteral("***");
  SetStatus(ShopBusy);
  if (!Unfinished) {
    SetSale();
    SaveDoc();
  }
  // The outcome and the number are read before NewDoc starts the next sale.
  const bool saved = Stored();
  if (saved) OldDocNom = zn.n();
  NewDoc();
  // Only a sale stored now is reported: an empty one stored nothing.
  if (saved) {
    LabOldInfo = QStringLiteral("Документ сохранен под N ") + QString::number(OldDocNom);
    // No payment follows in this till, so the marker of a stored but unpaid sale is taken away
    // here.
    markUnfinished(false);
  }
  showKl();
  SaleIndex = 0;
}

void TShopSale3::SetKl() {
  const int32_t code = ShopPickBuyer(zn.kod());
  if (code > 1000) {
    // A blacklisted choice leaves the former buyer on the sale.
    if (ShopBlackListed(code)) {
      ShowMessCode(217);
    } else {
      zn.setKod(code);
      if (globals().UseOrg) zn.setOrg_code(static_cast<uint8_t>(ShopBuyerOrg(code)));
    }
  }
  showKl();
  SetStatus(ShopCode);
}

void TShopSale3::ReturnClick() {
  FReturn = !FReturn;
  SetStatus(ShopCode);
  SetInfo();
}

}  // namespace lmw
