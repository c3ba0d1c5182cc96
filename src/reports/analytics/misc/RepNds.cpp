#include "reports/analytics/misc/RepNds.h"

#include "base/NumberText.h"
#include "db/DataModCore.h"
#include "reports/analytics/AnalyticsStorage.h"

namespace lmw::reports {

bool TRepNds::CalcVat() {
  // The queries add to the lines with +=, so old values must go first; after a refusal the lines
  // and the total stay zero.
  Line.fill(0);
  Total = 0;
  if (!analyticsStorage().ApproxVat(*this)) return false;
  Derive();
  return true;
}

void TRepNds::Derive() {
  // The tax is taken out of an amount that includes it: sales of 1000 and 300 less purchases of
  // 120 make 1180, of which 180 is VAT.
  Line[6] = (Line[4] + Line[5] - Line[2]) * 18 / 118;
  Line[8] = Line[7] * 0.143101970865467;  // 16.7 / 116.7
  // Line 9, not line 5, though the label names "ст.5".
  Total = Line[3] + Line[6] + Line[8] + Line[9] - Line[1];
}

QStringList TRepNds::Text() const {
  auto v = [](double x) { return FmtNumNZero(12, 2, QStringLiteral("- "), x); };
  return {
      QStringLiteral("1. Закуплено: сумма НДС по бухгалтерским ценам по накладным с типом Сч-Ф ООО Сиверт       = ") + v(Line[1]),
      QStringLiteral("2. Закуплено: сумма по бух.ценам по накладным  ИП Тавилина               = ") + v(Line[2]),
      QString(),
      QStringLiteral("3. Продано: сумма НДС по накладным Сиверт с типом накладным Сч-ф                          = ") + v(Line[3]),
      QStringLiteral("4. Продано: продажи ИП Тавилина по розничной цене                        = ") + v(Line[4]),
      QStringLiteral("5. Продано: поступления по папке 80063                                   = ") + v(Line[5]),
      QStringLiteral("6. НДС ИП Тавилина = (ст.4 + ст.5 - ст.2)*18/118                                          = ") + v(Line[6]),
      QStringLiteral("7. Продано: папка 21561. Поступление денег.                              = ") + v(Line[7]),
      QStringLiteral("8. Продано: папка 21561. Поступление денег. НДС=16,7% от ст.7                             = ") + v(Line[8]),
      QStringLiteral("9. Продано: сумма НДС по  продажам по ИП Тавилина по подгруппам {2}                       = ") + v(Line[9]),
      QString(),
      QStringLiteral("Итого (продано - закуплено) (ст.3 + ст.6 + ст.8 + ст.5 - ст.1)                            = ") + v(Total),
  };
}

namespace {

// One query on the shared report query: its text, the period, each row.
template <class Fn>
void vatQuery(TDataModCore& dm, const TRepNds& r, const QStringList& lines, Fn fn) {
  fb::Query& q = dm.QueryLoad10;
  // The query object may still hold the text of its last use, so it is reset before the new lines
  // are added. It stays open while fn runs, so fn must not start another vatQuery.
  TDataModCore::resetQuery(q);
  for (const QString& l : lines) q.addLine(l);
  q.setTimestamp(QStringLiteral("_DATB"), r.DatB);
  q.setTimestamp(QStringLiteral("_DATE"), r.DatE);
  try {
    for (q.open(); !q.eof(); q.next()) fn(q);
    q.close(true);
  } catch (...) {
    // The shared query is closed before the exception goes on, so that its next user does not find
    // it open.
    q.close(false);
    throw;
  }
}

double price(const fb::Query& q) {
  // CBUT takes precedence; CZ stands in when it is zero.
  const double cbut = q.asDouble(QStringLiteral("CBUT"));
  return cbut != 0 ? cbut : q.asDouble(QStringLiteral("CZ"));
}

}  // namespace

template <>
bool AnalyticsStorageSide<StoreSide::Sql>::ApproxVat(TRepNds& r) {
  TDataModCore& dm = DataModCore();
  dm.ConnectDB();
  const QString pt = QStringLiteral("SELECT t.KOL, t.CBUT, t.CZ, t.PNDS FROM PZ z, PT t ");
  // The period is half-open, here and in the other conditions: a document dated exactly DatE is
  // not counted.
  const QString pzIn = QStringLiteral("WHERE (z.PZ_ID = t.ID)AND(z.PZ_DAT >= :_DATB)AND(z.PZ_DAT < :_DATE) ");
  const QString nt = QStringLiteral("SELECT t.KOL, t.CZG, t.PNDS FROM NZ z, NT t ");
  const QString nzIn = QStringLiteral("WHERE (z.NZ_ID = t.ID)AND(z.NZ_DAT >= :_DATB)AND(z.NZ_DAT < :_DATE) ");
  auto kol = [](const fb::Query& q) { return q.asDouble(QStringLiteral("KOL")); };
  auto pnds = [](const fb::Query& q) { return q.asDouble(QStringLiteral("PNDS")); };
  auto czg = [](const fb::Query& q) { return q.asDouble(QStringLiteral("CZG")); };
  // VatIn gets the amount of the whole line, price times quantity, and the line's own rate.
  vatQuery(dm, r, {pt, pzIn, QStringLiteral("AND(z.PZ_ORG_CODE = 26)AND(z.PZ_PROV = 2) ")},
           [&](const fb::Query& q) { r.Line[1] += TRepNds::VatIn(price(q) * kol(q), pnds(q)); });
  vatQuery(dm, r, {pt, pzIn, QStringLiteral("AND(z.PZ_ORG_CODE = 16) ")},
           [&](const fb::Query& q) { r.Line[2] += price(q) * kol(q); });
  vatQuery(dm, r, {nt, nzIn, QStringLiteral("AND(z.NZ_ORG_CODE = 26)AND(z.NZ_PROV = 2) ")},
           [&](const fb::Query& q) { r.Line[3] += TRepNds::VatIn(czg(q) * kol(q), pnds(q)); });
  vatQuery(dm, r, {nt, nzIn, QStringLiteral("AND(z.NZ_ORG_CODE = 16)AND(z.NZ_PROV = 2) ")},
           [&](const fb::Query& q) { r.Line[4] += czg(q) * 1.05 * kol(q); });
  // Each pair joins a report line to the client group whose operations it sums. An aggregate
  // without GROUP BY returns one row even when nothing matches, so fn runs once per pair.
  for (auto [line, folder] : {std::pair{5, 80063}, {7, 21561}})
    vatQuery(dm, r,
             {QStringLiteral("SELECT SUM(b.BALANS_SUM) AS S FROM BALANS b "),
              QStringLiteral("WHERE (b.BALANS_DAT >= :_DATB)AND(b.BALANS_DAT < :_DATE)AND(b.BALANS_KODI IN "),
              QStringLiteral("(SELECT k.KLIENT_KOD FROM KLIENT k WHERE k.KLIENT_GRKOD = %1)) ").arg(folder)},
             [&, line = line](const fb::Query& q) { r.Line[size_t(line)] += q.asDouble(QStringLiteral("S")); });
  // EXISTS keeps an invoice line from being counted more than once when several LIST rows match
  // its group. The {2} is literal text looked for inside the name, with % as the wildcard on both
  // sides.
  vatQuery(dm, r,
           {nt, nzIn, QStringLiteral("AND(z.NZ_ORG_CODE = 16)AND EXISTS (SELECT 1 FROM LIST l WHERE (l.LIST_TYPE_ID = 19)"),
            QStringLiteral("AND(l.LIST_KOD = t.S)AND(l.LIST_NAME LIKE '%{2}%')) ")},
           [&](const fb::Query& q) { r.Line[9] += TRepNds::VatIn(czg(q) * kol(q), pnds(q)); });
  return true;
}

}  // namespace lmw::reports
