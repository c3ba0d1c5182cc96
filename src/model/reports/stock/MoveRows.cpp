/*
 * Makes the starting rows of the goods movement reports by copying fields out of document lines,
 * goods cards and work records. Each factory fills a default row and returns it by value; counters
 * it does not set stay at their defaults for the report to add into. Names are cut on the way in,
 * so rows keep to the lengths their class states.
 */
#include "model/reports/stock/MoveRows.h"

#include <utility>

#include "model/clients/KlientLookup.h"

namespace lmw {

TRepMTOst TRepMTOst::CreateNul(const Prihod_2& t) {
  TRepMTOst r;
  r.DatPr = t.dt_pr();
  r.NN = t.nn();
  r.ZCen = t.cz();
  r.Name = t.name().left(60);
  return r;
}

// Builds on CreateNul and then replaces only the price, so the other batch fields cannot drift
// apart between the two.
TRepMTOst TRepMTOst::CreateNulRP(const Prihod_2& t) {
  TRepMTOst r = CreateNul(t);
  r.ZCen = t.czg();
  return r;
}

TRepMTOst TRepMTOst::CreateNulBz(const Baz& b) {
  TRepMTOst r;
  r.DatPr = b.dt_pr();
  r.NN = b.model();
  r.ZCen = b.z_c();
  r.Name = b.name().left(60);
  return r;
}

TRepMTSale TRepMTSale::CreateNul(const Prihod_2& t) {
  TRepMTSale r;
  r.DatPr = t.dt_pr();
  r.NN = t.nn();
  r.ZCen = t.cz();
  r.RCen = t.czg();
  TakeLine(r, t, t.name().left(80));
  return r;
}

// Does not cut the name: the caller passes it already shortened, as CreateNul does with 80. Kol is
// not taken either and stays as it was.
void TRepMTSale::TakeLine(TRepMTSale& r, const Prihod_2& t, QString name) {
  r.Name = std::move(name);
  r.Proc1 = t.pnds();
  r.Proc2 = t.pakc();
  r.Proc3 = t.pnsp();
  r.KPst = t.pst();
  r.Mip = t.kmp();
  r.Name5 = t.name5().left(30);
}

TRepMTSale TRepMTSale::CreateNul01(const Prihod_2& t, int32_t DocNom, bool FDatPr) {
  TRepMTSale r = CreateNul(t);
  // With FDatPr false the receipt date is dropped, so two lines that differ only in that date give
  // rows with the same DatPr of 0.
  if (!FDatPr) r.DatPr = 0;
  r.DNom = DocNom;
  return r;
}

TRepSaleVed TRepSaleVed::CreateNul(const Prihod_2& t) {
  TRepSaleVed r;
  r.NN = t.nn();
  r.Name = t.name().left(60);
  r.Gr = t.s();
  return r;
}

TRepSaleVed TRepSaleVed::CreateNulBz(const Baz& b) {
  TRepSaleVed r;
  r.NN = b.model();
  r.Name = b.name().left(60);
  r.Gr = b.s();
  return r;
}

TRepSale05 TRepSale05::CreateNul(const Prihod_2& t) {
  TRepSale05 r;
  r.Name = t.name().left(80);
  r.NN = t.nn();
  r.Kol = t.kol();
  r.RCen = t.czg();
  r.Mip = t.kmp();
  return r;
}

TRepDoc05 TRepDoc05::CreateNul(const Pk& k) {
  TRepDoc05 r;
  r.RecK = k;
  return r;
}

namespace {
TRepDMT dmt(const QString& name, double nn, int32_t gr, int32_t pst) {
  TRepDMT r;
  // Both calls are needed: leftJustified pads but leaves a longer string uncut. A 12-character
  // name gets 68 spaces, a 95-character one loses 15.
  r.Name = name.left(80).leftJustified(80, QLatin1Char(' '));
  r.NN = nn;
  r.Gr = gr;
  r.Pst = pst;
  r.LastDate.fill(EmptyDate);
  return r;
}
}  // namespace

TRepDMT TRepDMT::Create01(const Prihod_2& t) { return dmt(t.name(), t.nn(), t.s(), t.pst()); }
TRepDMT TRepDMT::Create02(const Baz& b) { return dmt(b.name(), b.model(), b.s(), b.ps()); }

TStatElem TStatElem::CreateNew(TDateTime d) {
  TStatElem r;
  r.Dat = d;
  return r;
}

TSlElem TSlElem::CreateNew(const Baz& bz) {
  TSlElem r;
  r.b = bz;
  return r;
}

TRepIsWork TRepIsWork::CreateWork(const Work_1& w) {
  TRepIsWork r;
  // The line is fetched once and kept for the reads below.
  const Prihod_2 tl = w.tl();
  r.NN = tl.nn();
  r.Name = tl.name().left(60);
  r.Kol = tl.kol();
  r.ZCen = tl.cz();
  r.UCen = tl.cen();
  r.hi = w.hi();
  r.hp = w.hp();
  r.Dat = EncodeDateSafe(w.d(), w.m(), w.g());
  r.DocNom = w.n();
  return r;
}

TRecHistoryPrh TRecHistoryPrh::Create01(int32_t Kod, TDateTime Dat, double Kol, double KolMP, double ZCen,
                                        double UCen, int32_t DocNom) {
  TRecHistoryPrh r;
  r.KodPst = Kod;
  r.Dat = Dat;
  r.Kol = Kol;
  r.KolMP = KolMP;
  r.ZCen = ZCen;
  r.UCen = UCen;
  r.DocNom = DocNom;
  // The name is looked up now and kept as text, so a row does not follow a later renaming.
  r.NamePst = NameKl(Kod, false).left(50);
  return r;
}

}  // namespace lmw
