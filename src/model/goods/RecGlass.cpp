/*
 * Fills small goods rows from loose values and turns a glass piece into one line of text and back.
 * CreateSt and RecToString share one layout: eight parts in a fixed order, split by kSep, with
 * numbers in the program's decimal format. A change to the order or number of parts must be made
 * in both, and lines already stored follow the present layout.
 */
#include "model/goods/RecGlass.h"

#include "base/dates/FormatSettings.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "base/SmallProcs.h"
#include "model/ShortText.h"

namespace lmw {

TRecSN TRecSN::CreateNew(int32_t NewID, const QString& NewSN) { return TRecSN{NewID, ShortText(NewSN)}; }

TRecSNInfo TRecSNInfo::CreateNew(const QString& NewSN, const QString& NewSKUName, int32_t NewDocN, TDateTime NewDocDat,
                                 const QString& NewInfo, const QString& NewPrim, const QString& NewGTD,
                                 const QString& NewRegion, uint8_t Art3) {
  TRecSNInfo r;
  r.SN = ShortText(NewSN);
  r.SKUName = ShortText(NewSKUName);
  r.DocN = NewDocN;
  r.DocDat = NewDocDat;
  r.Info = ShortText(NewInfo);
  r.Prim = ShortText(NewPrim);
  r.GTD = ShortText(NewGTD);
  r.Region = ShortText(NewRegion);
  // The two marks are independent bits: Art3 of 3 sets both flags, and 4 sets neither.
  r.FlagDK = (Art3 & 1) != 0;
  r.FlagDM = (Art3 & 2) != 0;
  return r;
}

TRecMark TRecMark::CreateNew(const QString& NewStScan, const QString& NewBarCode) {
  return TRecMark{ShortText(NewStScan), ShortText(NewBarCode)};
}

TRecGlass TRecGlass::CreateNul(const Baz& b) {
  TRecGlass r;
  r.NN = TruncCode(b.model());
  r.Name = ShortText(b.name());
  r.Cen = b.p_c();
  return r;
}

namespace {
const QString kSep = QStringLiteral(";");

// Parts are counted from 0. The explicit 0 on failure means a part that cannot be read does not
// stop the rest of the line from being read.
int32_t intPart(const QString& St, int n) {
  int32_t v = 0;
  return ReadWholeNumber(GetDelimPart(St, n, kSep), v) ? v : 0;
}

double numPart(const QString& St, int n) {
  double v = 0;
  return TryStrToFloat(GetDelimPart(St, n, kSep), DefaultFormatSettings(), v) ? StoreReal48(v) : 0.0;
}

// "0.###": at most three decimals, no trailing zeros, the program's separator.
QString fmt3(double x) {
  // Rounding comes before the zero test, so -0.0004 gives "0" and not a zero with a minus sign.
  const double v = RoundDigitsDbl(3, x);
  if (v == 0) return QStringLiteral("0");
  QString s = QString::number(v, 'f', 3);
  while (s.endsWith(QLatin1Char('0'))) s.chop(1);
  // 2.5 goes from "2.500" to "2.5", and 4 from "4.000" through "4." to "4". The point is removed
  // while it is still a point, before the program's separator replaces it.
  if (s.endsWith(QLatin1Char('.'))) s.chop(1);
  return s.replace(QLatin1Char('.'), DefaultFormatSettings().DecimalSeparator);
}
}  // namespace

TRecGlass TRecGlass::CreateSt(const QString& St) {
  TRecGlass r;
  r.NumS = intPart(St, 0);
  r.CodeItem = intPart(St, 1);
  r.NN = intPart(St, 2);
  r.Name = ShortText(GetDelimPart(St, 3, kSep));
  r.X = intPart(St, 4);
  r.Y = intPart(St, 5);
  r.Kol = numPart(St, 6);
  r.Cen = numPart(St, 7);
  return r;
}

// The text does not restore every piece exactly: a name "a;b" comes back as "a,b", and quantity
// and price keep three decimals.
QString TRecGlass::RecToString() const {
  // A ";" or line break in the name would shift the parts that follow it.
  QString name = Name;
  name.replace(QLatin1Char(';'), QLatin1Char(',')).replace(QLatin1Char('\r'), QLatin1Char(' '));
  name.replace(QLatin1Char('\n'), QLatin1Char(' '));
  // With a point as decimal separator, a piece 1, 2, 1005, "a;b", 300, 400, 2.5, 10 becomes
  // "1;2;1005;a,b;300;400;2.5;10;". The last part is closed by a separator too.
  return QString::number(NumS) + kSep + QString::number(CodeItem) + kSep + QString::number(NN) + kSep + name + kSep +
         QString::number(X) + kSep + QString::number(Y) + kSep + fmt3(Kol) + kSep + fmt3(Cen) + kSep;
}

TRecOst TRecOst::CreateNew(int32_t NewNN, int32_t NewGr, double NewKol, const QString& NewName, const QString& NewName5,
                           const QString& NewName6) {
  return TRecOst{NewNN, NewGr, NewKol, ShortText(NewName), ShortText(NewName5), ShortText(NewName6)};
}

}  // namespace lmw
