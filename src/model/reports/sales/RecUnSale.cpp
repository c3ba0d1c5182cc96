/*
 * Starts the rows of the manufacturer and customer reports from document headers, lines or ready
 * values. Texts are cut to each report's field width on entry, and goods names in several rows
 * first lose their trailing blanks and underscores through trimRight. Most quantities and sums
 * stay zero for the report to add up, and the percentage methods work on whatever has been added
 * so far. Ratios go through Ratio12, which covers the zero divisor.
 */
#include "model/reports/sales/RecUnSale.h"

#include "base/Dates.h"
#include "base/text/StrUtils.h"
#include "model/clients/KlientLookup.h"
#include "model/ShortText.h"

namespace lmw {

namespace {
// Trailing blanks, then trailing blanks and underscores, off a goods name.
QString trimRight(const QString& s, int n) { return ShortText(TrimStrMode(s, 5), n); }
}  // namespace

TRecPelmaxSale TRecPelmaxSale::CreateNew(const Naklad_1& ZRec, int32_t NewStrNum, const Prihod_2& Rec) {
  TRecPelmaxSale r;
  r.Dat = EncodeDateSafe(ZRec.d(), ZRec.m(), ZRec.g());
  r.DocNum = ZRec.n();
  r.StrNum = NewStrNum;
  // The line keeps the goods number as a real, while the row holds a whole code.
  r.CodeT = TruncCode(Rec.nn());
  r.NameT = trimRight(Rec.name(), 100);
  r.EdIsm = ShortText(Rec.name7(), 10);
  r.Kol = Rec.kol();
  r.RCen = Rec.czg();
  r.ZCen = Rec.cz();
  r.CodeKl = ZRec.kod();
  r.NameKl = ShortText(lmw::NameKl(r.CodeKl, false), 100);
  r.Box = Rec.kmp();
  return r;
}

TRecNorvelSale TRecNorvelSale::CreateNew(int32_t NewCodeMg, int32_t NewCodeKl, int32_t NewCodeT, const Prihod_2& Rec) {
  TRecNorvelSale r;
  r.CodeMg = NewCodeMg;
  r.CodeKl = NewCodeKl;
  r.CodeT = NewCodeT;
  r.NameT = ShortText(Rec.name(), 100);
  r.Mip2 = Rec.kmp2();
  return r;
}

TRecXvmSale TRecXvmSale::CreateNew(int32_t NewCodeKl, const Prihod_2& Rec) {
  TRecXvmSale r;
  r.CodeKl = NewCodeKl;
  r.CodeT = TruncCode(Rec.nn());
  r.NameT = trimRight(Rec.name(), 100);
  return r;
}

// Returns of 5 against sales of 50 give 10 percent.
double TRecXvmSale::ProcKol() const { return Ratio12(RetKol, SaleKol) * 100; }
double TRecXvmSale::ProcSum() const { return Ratio12(RetSum, SaleSum) * 100; }

TRecNeon TRecNeon::CreateNew(int32_t NewCode, double NewKol1, double NewKol2, const QString& NewName,
                             const QString& NewBarCode, double NewSum1, double NewSum2) {
  TRecNeon r;
  r.Code = NewCode;
  r.Kol1 = NewKol1;
  r.Kol2 = NewKol2;
  r.Name = trimRight(NewName, 120);
  r.BarCode = trimRight(NewBarCode, 20);
  r.Sum1 = NewSum1;
  r.Sum2 = NewSum2;
  return r;
}

TRecNeon TRecNeon::CreateNew5(int32_t NewCode, double NewKol1, double NewKol2, const QString& NewName,
                              const QString& NewBarCode, const QString& NewName5, double NewSum1, double NewSum2) {
  // Shares CreateNew, so both kinds of row trim Name and BarCode alike; only Name5 is added, and
  // it is trimmed before the cut to 20.
  TRecNeon r = CreateNew(NewCode, NewKol1, NewKol2, NewName, NewBarCode, NewSum1, NewSum2);
  r.Name5 = ShortText(TrimCtl(NewName5), 20);
  return r;
}

TRecViroSale TRecViroSale::CreateNew(int32_t NewCodeTA, int32_t NewCodeKl, int32_t NewCodeT, const QString& NewNameTA,
                                     const QString& NewNameKl, const QString& NewAdresKl, const QString& NewNameT,
                                     double NewMip, double NewVol, double NewRSum, double NewZSum, double NewKol) {
  TRecViroSale r;
  r.CodeTA = NewCodeTA;
  r.CodeKl = NewCodeKl;
  r.CodeT = NewCodeT;
  r.NameTA = ShortText(NewNameTA, 100);
  r.NameKl = ShortText(NewNameKl, 100);
  r.AdresKl = ShortText(NewAdresKl, 100);
  r.NameT = ShortText(NewNameT, 100);
  r.Mip = NewMip;
  r.Vol = NewVol;
  r.RSum = NewRSum;
  r.ZSum = NewZSum;
  r.Kol = NewKol;
  return r;
}

// The base is the purchase sum, not the sales sum: RSum 120 with ZSum 100 gives 20 percent.
double TRecViroSale::GetNacProc() const { return Ratio12((RSum - ZSum) * 100, ZSum); }

TRecYarSale TRecYarSale::CreateNew(int32_t NewCode, const QString& NewName, const QString& NewArt,
                                   const QString& NewBarCode) {
  TRecYarSale r;
  r.Code = NewCode;
  r.Name = ShortText(NewName);
  r.Art = ShortText(NewArt);
  r.BarCode = ShortText(NewBarCode);
  return r;
}

TRecDadezRS TRecDadezRS::CreateNew(const QString& NewShop, const QString& NewName, double NewOstKol,
                                   double NewSaleKol) {
  // Filled by position: the two texts and the two quantities share types, so a changed member
  // order would still compile and mix them up.
  return TRecDadezRS{ShortText(NewShop), ShortText(NewName), NewOstKol, NewSaleKol};
}

TRecOstSS TRecOstSS::CreateNew(const QString& NewCode, const QString& NewName, double NewOstKol) {
  return TRecOstSS{ShortText(NewCode), ShortText(NewName), NewOstKol};
}

TRecMVJ TRecMVJ::Create01(int32_t NewKod, const QString& NewName, double NewSum) {
  // The name is stored at full length here, unlike in the neighbouring rows.
  return TRecMVJ{NewKod, NewName, NewSum};
}

TRecUnSale TRecUnSale::CreateNew(int32_t NewCodeKl, int32_t NewCodeMr, const Prihod_2& Rec) {
  TRecUnSale r;
  r.CodeMr = NewCodeMr;
  r.CodeKl = NewCodeKl;
  r.CodeT = TruncCode(Rec.nn());
  r.NameT = trimRight(Rec.name(), 100);
  r.Name7 = ShortText(Rec.name7(), 20);
  // A zero kmp becomes 1 and a kmp of 12 stays 12, so Mip is never zero in the row. Mip2 gets no
  // such replacement and may be zero.
  r.Mip = IsZero12(Rec.kmp()) ? 1.0 : Rec.kmp();
  r.Mip2 = Rec.kmp2();
  return r;
}

// Describes a grouping level and not a goods item: the client and goods codes stay 0, and the row
// is told apart by its type, name and level.
TRecUnSale TRecUnSale::CreateNewUniver(int32_t NewTypeRec, const QString& NewNameRec, int32_t NewLevelRec) {
  TRecUnSale r;
  r.Mip = 1;
  r.TypeRec = NewTypeRec;
  r.NameRec = ShortText(NewNameRec);
  r.LevelRec = NewLevelRec;
  return r;
}

TRecUnSale TRecUnSale::CreateZero(int32_t NewCodeKl, int32_t NewCodeMr, int32_t NewCodeT) {
  TRecUnSale r;
  r.CodeKl = NewCodeKl;
  r.CodeMr = NewCodeMr;
  r.CodeT = NewCodeT;
  // The code stands in for the missing name, so code 1234 reads "Товар с кодом 1234" and such rows
  // remain distinguishable in the report.
  r.NameT = QStringLiteral("Товар с кодом ") + QString::number(NewCodeT);
  r.Mip = 1;
  return r;
}

}  // namespace lmw
