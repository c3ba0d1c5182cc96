/*
 * Turns document headers and lines into the rows of the sales and purchase analyses. The wide row
 * is built first from the header, with Row doing the part common to invoices and receipts; the
 * compact row takes its header fields from that wide row and its line from TSelSaleLine. Both
 * kinds therefore show the same client name, date and notes. The remaining factories start rows
 * whose sums are added later, and the ratio methods read those sums when called.
 */
#include "model/reports/sales/RecSelectSale.h"

#include <algorithm>
#include <cstring>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/records/RecordBytes.h"
#include "base/text/StrUtils.h"
#include "model/clients/KlientLookup.h"

namespace lmw {

// Prim is left empty because invoices and receipts build their notes differently; each Create sets
// it after this call. The client's name is trimmed before the cut, so stripped characters do not
// use up the 75 places.
TRecSelectSale TRecSelectSale::Row(int32_t n, uint8_t d, uint8_t m, uint8_t g, int32_t kod, uint8_t oper,
                                   const Prihod_2& T) {
  TRecSelectSale r;
  r.N = n;
  r.Dat = EncodeDateSafe(d, m, g);
  r.NameKl = TrimCtl(lmw::NameKl(kod, false)).left(kPrim);
  r.Kod = kod;
  r.RecT = T;
  r.Oper = oper;
  return r;
}

TRecSelectSale TRecSelectSale::Create(const Naklad_1& Z, const Prihod_2& T) {
  TRecSelectSale r = Row(Z.n(), Z.d(), Z.m(), Z.g(), Z.kod(), Z.oper(), T);
  // The separator is added even when a note is empty, and the cut applies to the joined text: a
  // first note of 60 characters leaves room for the four of the separator and nothing of prim2.
  r.Prim = (Z.prim() + QStringLiteral(" // ") + Z.prim2()).left(kSalePrim);
  return r;
}

TRecSelectSale TRecSelectSale::Create(const Naklad_1& Z, const Prihod_2& T, double NewACen) {
  TRecSelectSale r = Create(Z, T);
  r.ACen = R48(NewACen);
  return r;
}

TRecSelectSale TRecSelectSale::Create(const Prihod_1& Z, const Prihod_2& T) {
  TRecSelectSale r = Row(Z.n(), Z.d(), Z.m(), Z.g(), Z.k_p(), Z.oper(), T);
  r.Prim = Z.prim().left(kPrim);
  return r;
}

namespace {

// A figure as the line's 6-byte real keeps it.
double asStored(double v) {
  unsigned char b[6];
  rec::setReal48(b, 0, v);
  return rec::getReal48(b, 0);
}

// The line comes from T, and wide.RecT is not read. A header field added to both row classes must
// be copied here too, or the compact row keeps its default.
TSelSaleRow selRow(const TRecSelectSale& wide, const Prihod_2& T) {
  TSelSaleRow r;
  r.N = wide.N;
  r.Dat = wide.Dat;
  r.Prim = wide.Prim;
  r.RecT = TSelSaleLine(T);
  r.Kod = wide.Kod;
  r.NameKl = wide.NameKl;
  r.Oper = wide.Oper;
  return r;
}

}  // namespace

TSelSaleLine::TSelSaleLine(const Prihod_2& t)
    : nn_(t.nn()),
      kol_(t.kol()),
      kmp_(t.kmp()),
      cz_(t.cz()),
      czg_(t.czg()),
      kmp2_(t.kmp2()),
      vol_(t.vol()),
      dt_r_(t.dt_r()),
      pst_(t.pst()),
      s_(t.s()),
      sub_gr_(t.sub_gr()) {
  // The name is copied as raw bytes without decoding. This relies on the view being no longer than
  // kNameLen; bytes of name_ past nameLen_ stay unset and must not be read.
  const std::string_view v = t.nameView();
  nameLen_ = uint8_t(v.size());
  std::memcpy(name_, v.data(), v.size());
}

QString TSelSaleLine::name() const { return cp::fromCp1251(name_, nameLen_); }
void TSelSaleLine::setNn(double v) { nn_ = asStored(v); }
void TSelSaleLine::setKol(double v) { kol_ = asStored(v); }
void TSelSaleLine::setKmp(double v) { kmp_ = asStored(v); }
void TSelSaleLine::setCz(double v) { cz_ = asStored(v); }
void TSelSaleLine::setCzg(double v) { czg_ = asStored(v); }
void TSelSaleLine::setKmp2(double v) { kmp2_ = asStored(v); }
void TSelSaleLine::setVol(double v) { vol_ = asStored(v); }
// CP1251 takes one byte per character, so the same len limits the text and the buffer: a name of
// 130 characters is stored as its first 120.
void TSelSaleLine::setName(const QString& v) {
  const qsizetype len = std::min<qsizetype>(v.size(), kNameLen);
  nameLen_ = uint8_t(len);
  cp::toCp1251(QStringView(v).first(len), name_);
}

TSelSaleRow TSelSaleRow::Create(const Naklad_1& Z, const Prihod_2& T) {
  // An empty line is enough here, since only the header fields of the wide row are used.
  return selRow(TRecSelectSale::Create(Z, Prihod_2()), T);
}
TSelSaleRow TSelSaleRow::Create(const Prihod_1& Z, const Prihod_2& T) {
  return selRow(TRecSelectSale::Create(Z, Prihod_2()), T);
}

TRecGrupSale TRecGrupSale::Create(const QString& NewNameGr, int32_t NewCodeGr) {
  TRecGrupSale r;
  r.NameGr = NewNameGr.left(255);
  r.CodeGr = NewCodeGr;
  return r;
}

double TRecGrupSale::SumDelta() const { return R48(static_cast<long double>(RSumS) - ZSumS); }

double TRecGrupSale::ProcDelta() const { return PercentR48(static_cast<long double>(RSumS) - ZSumS, ZSumB); }

// With F = 1 this equals ProcDelta. Sales of 150 that cost 100, over an opening stock of 200 and F
// = 0.5, give 50 / 100, or 50 percent.
double TRecGrupSale::ProcM(double F) const {
  return PercentR48(static_cast<long double>(RSumS) - ZSumS, static_cast<long double>(F) * ZSumB);
}

TRepGPS TRepGPS::Create(const QString& NewName, double NewNN) {
  TRepGPS r;
  r.NN = R48(NewNN);
  r.Name = NewName.left(80);
  return r;
}

double TRepGPS::ProcNac() const { return PercentR48(Nac, ZSum); }

TRepZakup TRepZakup::Create(const Prihod_2& NewRec) {
  TRepZakup r;
  r.NN = NewRec.nn();
  r.Name = PadCutRow(NewRec.name(), 50);
  r.KolS = NewRec.kol();
  r.CenZ = NewRec.cz();
  // Replaces the member default of 0, so a row with no receipt found carries the common empty
  // date.
  r.DocDat = EmptyDate;
  return r;
}

TRecSale001 TRecSale001::CreateNew(int32_t NewCodeKl, double NewNN, int32_t NewDocNom) {
  TRecSale001 r;
  r.NN = R48(NewNN);
  r.CodeKl = NewCodeKl;
  r.DocNom = NewDocNom;
  r.GrupKl = 101;  // the first group code
  r.Mip = 1;
  return r;
}

TElemSD TElemSD::Create01(double NewSumZ, double NewSumR) { return TElemSD{R48(NewSumZ), R48(NewSumR)}; }

// The values are matched to the fields by position, so reordering the class's members would
// silently swap them.
TRecPlus TRecPlus::Create(int32_t NewCell, int32_t NewMType) { return TRecPlus{NewCell, NewMType, 0}; }

TRecHistPPC TRecHistPPC::Create(const Naklad_1& Z, double NewDocSum, int32_t NewDocPos) {
  TRecHistPPC r;
  r.CodeKl = Z.kod();
  r.NameKl = lmw::NameKl(r.CodeKl, false);
  r.DocNom = Z.n();
  r.DocDate = EncodeDateSafe(Z.d(), Z.m(), Z.g());
  r.DocSum = R48(NewDocSum);
  r.DocPos = NewDocPos;
  return r;
}

TRecNkS TRecNkS::Create(const Prihod_2& NewTl) {
  TRecNkS r;
  r.tl = NewTl;
  return r;
}

}  // namespace lmw
