/*
 * Fills the records for representatives' orders, clients and sales, and composes address texts
 * from their parts. Texts given to the factories pass through ShortText on their way into the
 * record. Several factories fill the record by position, so the declared field order in the header
 * has to match the lists here.
 */
#include "model/exchange/RecTorgT.h"

#include "base/Globals.h"
#include "base/text/StrUtils.h"
#include "model/clients/KlientLookup.h"
#include "model/ShortText.h"

namespace lmw {

namespace {
// The text before the first ch, empty when there is none.
QString before(const QString& s, QChar ch) {
  const qsizetype i = s.indexOf(ch);
  return i < 0 ? QString() : s.left(i);
}
// The text after the first ch, the whole text when there is none.
QString after(const QString& s, QChar ch) { return s.mid(s.indexOf(ch) + 1); }
}  // namespace

// Cuts the name from left to right: "12_7_3.txt" gives StNom "12", StID1 "7" and StID2 "3". A
// missing "_" empties the part before it and leaves the rest whole, so "12_7.txt" gives StNom
// "12", an empty StID1 and StID2 "7".
TRecMiniZ TRecMiniZ::CreateNew(const QString& NewName, const QString& NewFullName, TDateTime NewDat) {
  TRecMiniZ r;
  r.Dat = NewDat;
  r.Name = ShortText(NewName);
  r.FullName = ShortText(NewFullName);
  const QChar us = QLatin1Char('_');
  r.StNom = before(r.Name, us);
  QString rest = after(r.Name, us);
  r.StID1 = before(rest, us);
  rest = after(rest, us);
  // Without a dot StID2 stays empty, even if the rest holds text.
  r.StID2 = before(rest, QLatin1Char('.'));
  return r;
}

TRecZF TRecZF::CreateNew(int32_t NewZNum, const QString& NewFName, const QString& NewNabName, const QString& NewPrim,
                         double NewItCount, double NewItSum, int32_t NewItRow) {
  return TRecZF{NewZNum, ShortText(NewFName), ShortText(NewNabName), ShortText(NewPrim), NewItCount, NewItSum,
                NewItRow};
}

TRecZRow TRecZRow::CreateNew(int32_t NewCode, const QString& NewTovName, double NewKol, double NewCen) {
  return TRecZRow{NewCode, ShortText(NewTovName), NewKol, NewCen};
}

TRecInfoTP TRecInfoTP::CreateNew(int32_t NewKod) {
  TRecInfoTP r;
  r.Kod = NewKod;
  // The name is looked up once, here; a later change of Kod does not refresh it.
  r.NameTP = ShortText(NameKl(NewKod, false));
  return r;
}

TRecInfoProblemTP TRecInfoProblemTP::CreateNew(TDateTime NewDat, int32_t NewGrKod, int32_t NewKlKod,
                                               const QString& NewNameKl, int32_t NewDocNom, const QString& NewInfo) {
  return CreateNewPlus(NewDat, NewGrKod, NewKlKod, NewNameKl, NewDocNom, NewInfo, 0, 0, 0, 0);
}

TRecInfoProblemTP TRecInfoProblemTP::CreateNewPlus(TDateTime NewDat, int32_t NewGrKod, int32_t NewKlKod,
                                                   const QString& NewNameKl, int32_t NewDocNom, const QString& NewInfo,
                                                   TDateTime NewDocDat, TDateTime NewRDat, int32_t NewStatusD,
                                                   int32_t NewFlagF1) {
  // Info is the last field though NewInfo comes before the dates among the parameters; the list
  // follows the fields.
  return TRecInfoProblemTP{NewDat,  NewGrKod,   NewKlKod,  ShortText(NewNameKl), NewDocNom, NewDocDat,
                           NewRDat, NewStatusD, NewFlagF1, ShortText(NewInfo)};
}

TRecKlName TRecKlName::Create01(int32_t NewCodeKl, int32_t NewCodeGr, const QString& NewNameKl,
                                const QString& NewAdresKl, const QString& NewNameGr) {
  // The group code is the second parameter but the last field. Both codes are int32_t, so swapping
  // them would still compile.
  return TRecKlName{NewCodeKl, ShortText(NewNameKl), ShortText(NewAdresKl), ShortText(NewNameGr), NewCodeGr};
}

QString TRecAdrObj::StrName() const { return ShortText(SHORTNAME + QLatin1Char('.') + OFFNAME); }

// Trimming only decides whether a part is present; the part itself is appended as stored. Bild "5"
// and Apart "12" with a blank SubBild add ", д.5, кв.12".
QString TRecTorgT::FullAdres() const {
  QString s = Adres;
  if (!TrimCtl(Bild).isEmpty()) s += QStringLiteral(", д.") + Bild;
  if (!TrimCtl(SubBild).isEmpty()) s += QStringLiteral(", корп.") + SubBild;
  if (!TrimCtl(Apart).isEmpty()) s += QStringLiteral(", кв.") + Apart;
  return ShortText(s);
}

TRecSaleTT TRecSaleTT::CreateNew(int32_t NewID, const QString& NewTag, double NewSaleSum) {
  return TRecSaleTT{NewID, ShortText(NewTag), NewSaleSum};
}

TRecRetItems TRecRetItems::Create01() {
  TRecRetItems r;
  r.OperCode = globals().CurOperCode;
  r.DTStatus = NowDateTime();
  return r;
}

}  // namespace lmw
