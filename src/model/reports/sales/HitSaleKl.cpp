/*
 * Makes empty-total rows for the sales and rating reports from client cards, invoice lines and
 * stock records. Each factory fills identity, text and price fields and leaves the accumulated
 * sums at zero for the report to add up. Buyer rows take their managers from the card through one
 * shared helper, so both CreateNul forms list them alike. The derived figures are computed on
 * demand from whatever sums the row holds at that moment.
 */
#include "model/reports/sales/HitSaleKl.h"

#include "base/text/StrUtils.h"
#include "model/clients/KlientCard.h"
#include "model/clients/KlientLookup.h"
#include "model/RowHelpers.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

namespace lmw {

namespace {

constexpr int kHitSaleKlName = 80, kHitSaleKlText = 100;

// Entry code - 1 is read with no range check, so callers test isManager first; code 1 is entry 0
// and code 200 is entry 199.
QString managerName(int32_t code) { return TrimCtl(namedLists().ManagerNames[static_cast<size_t>(code - 1)].Name()); }
bool isManager(int32_t code) { return code >= 1 && code <= 200; }

// The managers of the card joined by ","; the text is cut at every step, so
// a first code outside the list leaves a leading ",".
QString managerNames(const Pk& card) {
  QString s;
  if (isManager(card.MCode())) s = managerName(card.MCode()).left(kHitSaleKlText);
  // Codes outside 1..200 are skipped together with their comma: codes 3, 0, 7 give two names and
  // one comma. A code that occurs twice is listed twice.
  for (const int32_t m : {card.MCode2(), card.MCode3(), card.MCode4(), card.MCode5()})
    if (isManager(m)) s = (s + QLatin1Char(',') + managerName(m)).left(kHitSaleKlText);
  return s;
}

TRepHitSaleKl withManagers(int32_t kod, const Pk& card) {
  TRepHitSaleKl r;
  r.Kod = kod;
  r.MCode = card.MCode();
  r.MName = managerNames(card);
  return r;
}

}  // namespace

TRepHitSaleKl TRepHitSaleKl::CreateNul(int32_t NewKod) {
  const Pk card = AttrKS(NewKod);
  TRepHitSaleKl r = withManagers(NewKod, card);
  r.Name = card.name().left(kHitSaleKlName);
  r.Adres = TrimCtl(card.adress()).left(kHitSaleKlText);
  // The cut comes after the join, so a long first note pushes out the second, and the joining
  // space stays even when a note is empty.
  r.Prim = (TrimCtl(card.okkod01()) + QLatin1Char(' ') + TrimCtl(card.okkod02())).left(kHitSaleKlText);
  return r;
}

// The card under NewKod is still read for the manager fields, while Adres and Prim stay empty.
TRepHitSaleKl TRepHitSaleKl::CreateNul(int32_t NewKod, const QString& NewName) {
  TRepHitSaleKl r = withManagers(NewKod, AttrKS(NewKod));
  r.Name = NewName.left(kHitSaleKlName);
  return r;
}

double TRepHitSaleKl::MedDocSum() const {
  return DocCount == 0 ? 0.0 : R48(static_cast<long double>(DocSum) / DocCount);
}

// Cost is sales less markup: RSum 120 and NSum 20 give a cost of 100 and a markup of 20 percent. A
// cost within 0.001 of zero gives 0 instead of a huge quotient.
double TRepHitSaleKl::ProcNac() const {
  const long double cost = static_cast<long double>(RSum) - NSum;
  return std::fabs(cost) <= 0.001L ? 0.0 : R48(NSum * 100.0L / cost);
}

TObAnalit TObAnalit::CreateNul(int32_t NewCode) {
  TObAnalit r;
  r.Code = NewCode;
  return r;
}

TOstAnalit TOstAnalit::CreateNul(int32_t NewCode) {
  TOstAnalit r;
  r.Code = NewCode;
  return r;
}

TRepSaleA TRepSaleA::Create01(const Prihod_2& tl) {
  TRepSaleA r;
  r.Name = tl.name().left(kHitSaleKlName);
  r.NN = tl.nn();
  r.Gr = tl.s();
  r.Pst = tl.pst();
  r.DatPr = tl.dt_pr();
  r.Mip = tl.kmp();
  r.Name5 = tl.name5();
  return r;
}

TRepSaleA TRepSaleA::Create02(const Baz& b) {
  TRepSaleA r;
  r.Name = b.name().left(kHitSaleKlName);
  r.NN = b.model();
  r.Gr = b.s();
  r.Pst = b.ps();
  r.DatPr = b.dt_pr();
  r.Mip = b.mip();
  r.Name5 = b.name5();
  return r;
}

TRepPTov TRepPTov::Create01(int32_t NewKod) {
  TRepPTov r;
  r.Kod = NewKod;
  r.Name = PadCutRow(NameKl(NewKod, false), kHitSaleKlName);
  return r;
}

TRepSaleNac TRepSaleNac::CreateNul(const Prihod_2& RecTl, TDateTime NewDat) {
  TRepSaleNac r;
  r.Dat = NewDat;
  r.NN = RecTl.nn();
  r.Kol = RecTl.kol();
  r.Cen = RecTl.czg();
  r.ZCen = RecTl.cz();
  r.Name = RecTl.name().left(50);
  // Cen and RealCen start from the same line price, and the two codes below start as placeholders.
  r.RealCen = RecTl.czg();
  r.CodeKl = kCodeKl;
  r.CodePst = kCodePst;
  return r;
}

TRecMD TRecMD::Create01(double NewModel, int32_t NewMD) {
  TRecMD r;
  r.Model = TruncInt32(NewModel);
  r.MD = NewMD;
  return r;
}

}  // namespace lmw
