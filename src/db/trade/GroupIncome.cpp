// Income and expense of counterparties over the money operations: the payer
// half counts the money paid, the payee half the money received.
#include "db/dm/Money.h"

namespace lmw {

namespace {

enum class Who { Group, One };

// The two halves united. With a lower bound the period is [DatB, DatE),
// without it everything before DatE.
QString halves(Who who, bool withBegin) {
  QString out;
  for (int half = 1; half <= 2; ++half) {
    const QString side = half == 1 ? QStringLiteral("I") : QStringLiteral("P");
    const QString sum = half == 1 ? QStringLiteral("SUM(b.BALANS_SUM)") : QStringLiteral("SUM(-b.BALANS_SUM)");
    QString s = QStringLiteral("SELECT b.BALANS_KOD%1 AS KOD, b.BALANS_NAME%1 AS NAME, %2 AS ITSUM FROM BALANS b ")
                    .arg(side, sum);
    if (who == Who::Group) s += QStringLiteral("LEFT JOIN KLIENT k ON (k.KLIENT_KOD = b.BALANS_KOD%1) ").arg(side);
    s += QStringLiteral("WHERE (b.BALANS_DAT < :_DATE%1) ").arg(half);
    if (withBegin) s += QStringLiteral("AND (b.BALANS_DAT >= :_DATB%1) ").arg(half);
    s += who == Who::Group ? QStringLiteral("AND (k.KLIENT_GRKOD = :_GRKOD%1) ").arg(half)
                           : QStringLiteral("AND (b.BALANS_KOD%1 = :_KOD%2) ").arg(side).arg(half);
    s += QStringLiteral("GROUP BY b.BALANS_KOD%1, b.BALANS_NAME%1 ").arg(side);
    if (!out.isEmpty()) out += QStringLiteral("UNION ");
    out += s;
  }
  return out;
}

void groupIncomeBind(fb::Query& q, Who who, TDateTime DatB, bool withBegin, TDateTime DatE, int32_t code) {
  for (int half = 1; half <= 2; ++half) {
    q.setTimestamp(QStringLiteral("_DATE%1").arg(half), DatE);
    if (withBegin) q.setTimestamp(QStringLiteral("_DATB%1").arg(half), DatB);
    q.setInt((who == Who::Group ? QStringLiteral("_GRKOD%1") : QStringLiteral("_KOD%1")).arg(half), code);
  }
}

}  // namespace

fb::Query* TDmMoney::SelectItogGrMVJ(TDateTime DatBegin, TDateTime DatEnd, int32_t GrKod) {
  return prepared("SelectItogGrMVJ", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM ( ") + halves(Who::Group, true) + QStringLiteral(") ORDER BY NAME "));
    groupIncomeBind(q, Who::Group, DatBegin, true, DatEnd, GrKod);
  });
}

double TDmMoney::SelectItogOborotGrMVJ(TDateTime DatBegin, TDateTime DatEnd, int32_t GrKod) {
  return readValue("SelectItogOborotGrMVJ", QueryLoad10, 0.0, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT SUM(ITSUM) AS ITSUM FROM ( ") + halves(Who::Group, true) + QStringLiteral(") "));
    groupIncomeBind(q, Who::Group, DatBegin, true, DatEnd, GrKod);
  }, [](fb::Query& q) { return q.asDouble(QStringLiteral("ITSUM")); });
}

fb::Query* TDmMoney::SelectOstGrMVJ(TDateTime DatEnd, int32_t GrKod) {
  return prepared("SelectOstGrMVJ", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT KOD, NAME, SUM(ITSUM) AS ITSUM FROM ( ") + halves(Who::Group, false) +
              QStringLiteral(") GROUP BY KOD, NAME ORDER BY NAME "));
    groupIncomeBind(q, Who::Group, 0, false, DatEnd, GrKod);
  });
}

double TDmMoney::SelectOstMVJ(TDateTime DatEnd, int32_t Kod) {
  // Summed over all rows: operations of one counterparty may carry several
  // stored names, and the balance is the counterparty's, not one name's.
  return readValue("SelectOstMVJ", QueryLoad10, 0.0, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT SUM(ITSUM) AS ITSUM FROM ( ") + halves(Who::One, false) + QStringLiteral(") "));
    groupIncomeBind(q, Who::One, 0, false, DatEnd, Kod);
  }, [](fb::Query& q) { return q.asDouble(QStringLiteral("ITSUM")); });
}

}  // namespace lmw
