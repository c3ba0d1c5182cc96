/*
 * Makes the starting rows of the purchase and sales books from document headers. The sum columns
 * keep their zeros here, for the report to add lines into.
 */
#include "model/reports/RepBookPok.h"

#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "model/clients/KlientCard.h"
#include "store/records/RecordsDocs.h"

namespace lmw {

TRepBookPok TRepBookPok::Create01(const Prihod_1& Rec) {
  TRepBookPok r;
  r.n = Rec.n();
  r.kod = Rec.k_p();
  // Without a positive dop_sf_n the column shows the receipt's prim text instead; either text is
  // then cut to 20 characters.
  if (Rec.dop_sf_n() > 0) {
    const TFormatSettings fs = DefaultFormatSettings();
    r.k2 = FormatDateTimeSettings(fs.ShortDateFormat, Rec.sf_time(), fs) + QLatin1Char(' ') +
           QString::number(Rec.dop_sf_n());
  } else {
    r.k2 = Rec.prim();
  }
  r.k2 = r.k2.left(20);
  r.k3 = EncodeDateSafe(Rec.d(), Rec.m(), Rec.g());
  r.k4 = r.k3;
  return r;
}

TRepBookProd TRepBookProd::Create01(const Naklad_1& Rec) {
  TRepBookProd r;
  r.k1 = EncodeDateSafe(Rec.d(), Rec.m(), Rec.g());
  r.n = Rec.n();
  r.dop_n = Rec.dop_n();
  r.kod = Rec.kod();
  r.k3a = r.k1;
  return r;
}

// Differs from Create01 in k3a alone, so k1 still holds the invoice date.
TRepBookProd TRepBookProd::Create02(const Naklad_1& Rec) {
  TRepBookProd r = Create01(Rec);
  r.k3a = Rec.ptime();
  return r;
}

TRepSaleBook TRepSaleBook::CreateNul(const Naklad_1& Rec) {
  TRepSaleBook r;
  r.Dat = EncodeDateSafe(Rec.d(), Rec.m(), Rec.g());
  r.Dat2 = fromQDate(QDate(1993, 10, 1));  // the layout's fixed second date
  // Number 1234 becomes six blanks and 1234.
  r.SNom = QStringLiteral("%1").arg(Rec.n(), 10).left(10);
  const Pk card = AttrKS(Rec.kod());
  r.Name = card.name().left(40);
  r.INN = card.inn().left(12);
  return r;
}

}  // namespace lmw
