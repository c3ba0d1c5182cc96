/*
 * Flattens an invoice line, its buyer's card and the named lists into one wide report row, with
 * texts cut to the column widths. TRecTessorSale reads cards through the caller's cache, while
 * TRecKvirtSale reads the buyer's card anew for each row. Both TRecKvirtSale factories set the
 * date, document, agent and outlet type themselves and leave the goods, price and address fields
 * to FillLine. The getters then work on the finished row.
 */
#include "model/reports/sales/RecKvirtSale.h"

#include "base/Dates.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "base/money/Vat.h"
#include "model/clients/KlientLookup.h"
#include "model/ShortText.h"

namespace lmw {

// A missing card is read once and kept as long as the cache lives, so later changes in the
// directory are not seen. The returned reference stays valid while other cards are added, because
// map nodes do not move.
const Pk& KlCardCache::card(int32_t code) {
  auto it = cards_.find(code);
  if (it == cards_.end()) {
    Pk p;
    AttrKS(code, p);
    it = cards_.emplace(code, p).first;
  }
  return it->second;
}

namespace {
const QString kEq = QStringLiteral("=");
}

TRecTessorSale TRecTessorSale::CreateNew(int32_t NewCodeKl, KlCardCache& L, bool FlagRoot, const Naklad_1& Zag,
                                         const Prihod_2& Rec) {
  TRecTessorSale r;
  r.CodeKl = NewCodeKl;
  // Without a client source the group code stays -1, and the card is then asked for under that
  // code.
  int32_t g = -1;
  if (FlagRoot)
    g = GrupOfKl(NewCodeKl);
  else if (const KlientSource* src = klientSource())
    g = src->GrupKl(NewCodeKl);
  const Pk gr = L.card(g);
  const Pk& kl = L.card(NewCodeKl);

  QString ta = ShortText(gr.FullName(), 100);
  // The group name "==" is a mark to show the buyer's own full name, and "==2==" a mark to show
  // the buyer's note. The second test sees the result of the first, so the order matters.
  if (TrimCtl(ta) == QStringLiteral("==")) ta = ShortText(kl.FullName(), 100);
  if (TrimCtl(ta) == QStringLiteral("==2==")) ta = ShortText(kl.okkod01(), 100);
  // A code in square brackets is split off the agent's name: "Shop [A12]" gives CodeS "A12" and
  // NameTA "Shop ", with the blank before the bracket kept. The name has already been cut to 100,
  // so a bracket past that point is not found.
  const qsizetype open = ta.indexOf(QLatin1Char('[')), close = ta.indexOf(QLatin1Char(']'));
  if (open >= 0 && close >= 0) {
    // The max turns a "]" standing before the "[" into an empty code, where the plain difference
    // would hand mid a negative length.
    r.CodeS = ShortText(ta.mid(open + 1, std::max<qsizetype>(0, close - open - 1)), 20);
    ta = ta.left(open);
  }
  r.NameTA = ta;

  r.TypeTA = ShortText(gr.okkod01(), 20);
  r.NameTT = ShortText(kl.name(), 100);
  r.AdresTT = ShortText(kl.adress(), 100);
  r.TypeTT = ShortText(ListEntryName(namedLists().TTNames, kl.TTCode()), 20);
  r.KeyTT = ShortText(kl.okkod02(), 20);
  r.DocNom = Zag.n();
  r.Dat = EncodeDateSafe(Zag.d(), Zag.m(), Zag.g());
  r.CodeT = TruncCode(Rec.nn());
  r.NameT = ShortText(Rec.name(), 100);
  r.NameGT = ShortText(ListEntryName(namedLists().GrupNames, Rec.s()), 100);
  r.Name7 = ShortText(Rec.name7(), 20);
  r.Name8 = ShortText(Rec.name8(), 20);
  r.Mip2 = Rec.kmp2();
  r.Kol = Rec.kol();
  r.ZSum = StoreReal48(Rec.kol() * Rec.cz());
  r.RSum = StoreReal48(Rec.kol() * Rec.czg());
  r.USum = StoreReal48(Rec.kol() * Rec.cen());
  return r;
}

// Fills what both factories share. Kl must be the card of the row's buyer, since the code in
// CodeTT is not compared with it.
void TRecKvirtSale::FillLine(const Prihod_2& Rec, const Pk& Kl) {
  NameTT = ShortText(Kl.name(), 100);
  AdresTT = ShortText(Kl.adress(), 100);
  Gorod.clear();
  const int32_t s = Rec.s();
  GrupT = ShortText(ListEntryName(namedLists().GrupNames, s), 20);
  // The group number indexes ClusterOfGrup directly, so it is checked first; outside 1..200
  // ClusterT stays as it was, empty in a new row.
  if (s >= 1 && s <= 200)
    ClusterT = ShortText(ListEntryName(namedLists().ClusterNames, namedLists().ClusterOfGrup[size_t(s - 1)]), 20);
  CodeT = TruncCode(Rec.nn());
  NameT = ShortText(Rec.name(), 100);
  Name7 = ShortText(Rec.name7(), 20);
  Name5 = ShortText(Rec.name5(), 20);
  CodePr = ShortText(Rec.name51(), 30);
  CodeDop = ShortText(Rec.name8(), 30);
  // A zero pack size becomes 1, so that dividing by it leaves the quantity unchanged.
  Mip = IsZero12(Rec.kmp()) ? 1.0 : Rec.kmp();
  Mip2 = Rec.kmp2();
  Kol = Rec.kol();
  ZCen = Rec.cz();
  UCen = Rec.cen();
  RCen = Rec.czg();
  CenNotNds = SumWithoutNDS(false, Rec.czg(), Rec.pnds());
  ZCenNotNds = SumWithoutNDS(false, Rec.cz(), Rec.pnds());
  // A zero accounting price is shown as 1 (the reports divide by it).
  if (IsZero12(UCen)) UCen = 1;
  NameFS = ShortText(Rec.name_fs(), 100);
  BarCode = ShortText(Rec.name6(), 30);
  Inn = ShortText(Kl.inn(), 15);
  Kpp = ShortText(Kl.kpp(), 15);
}

TRecKvirtSale TRecKvirtSale::CreateNew(int32_t CodeKl, TDateTime NewDat, const Prihod_2& Rec, int32_t NewDocNom) {
  TRecKvirtSale r;
  r.Dat = NewDat;
  r.CodeTT = CodeKl;
  r.DocNom = NewDocNom;
  Pk kl;
  AttrKS(CodeKl, kl);
  r.NameTA = ShortText(NameKl(GrupOfKl(CodeKl), false), 100);
  const NamedLists& nl = namedLists();
  QString m = ShortText(TrimCtl(ListEntryName(nl.ManagerNames, kl.MCode())), 100);
  // Later codes outside 1..200 are skipped along with their comma; the first one goes to
  // ListEntryName unchecked. The text is cut after each step, so it never outgrows the column.
  for (const int32_t code : {kl.MCode2(), kl.MCode3(), kl.MCode4(), kl.MCode5()})
    if (code >= 1 && code <= 200)
      m = ShortText(m + QLatin1Char(',') + TrimCtl(ListEntryName(nl.ManagerNames, code)), 100);
  r.NameTA2 = m;
  r.TypeTT = ShortText(TrimCtl(ListEntryName(nl.TTNames, kl.TTCode())), 20);
  r.FillLine(Rec, kl);
  return r;
}

// Here NameTA holds the buyer's first manager instead of the buyer's group, NameTA2 stays empty
// and the document number is 0.
TRecKvirtSale TRecKvirtSale::CreateNewHalbrin(int32_t CodeKl, TDateTime NewDat, const Prihod_2& Rec) {
  TRecKvirtSale r;
  r.Dat = NewDat;
  r.CodeTT = CodeKl;
  r.DocNom = 0;
  Pk kl;
  AttrKS(CodeKl, kl);
  const int32_t mc = kl.MCode();
  r.NameTA =
      mc >= 1 && mc <= 200 ? ShortText(ListEntryName(namedLists().ManagerNames, mc), 100) : QStringLiteral("(нет)");
  r.TypeTT = ShortText(ListEntryName(namedLists().TTNames, kl.TTCode()), 20);
  r.FillLine(Rec, kl);
  return r;
}

// The first "=" divides the text: "A=B=C" gives the group "A" and the subgroup "B=C". With no "="
// the whole text is the group and the subgroup is empty.
QString TRecKvirtSale::GetGrupT() const {
  const qsizetype i = CodeDop.indexOf(kEq);
  return i < 0 ? CodeDop : CodeDop.left(i);
}

QString TRecKvirtSale::GetSubGrupT() const {
  const qsizetype i = CodeDop.indexOf(kEq);
  return i < 0 ? QString() : CodeDop.mid(i + 1);
}

// A price of 100 over an accounting price of 80 gives 20 * 100 / 80 = 25 percent.
double TRecKvirtSale::GetNac() const { return IsZero12(UCen) ? 0.0 : StoreReal48((RCen - UCen) * 100 / UCen); }

}  // namespace lmw
