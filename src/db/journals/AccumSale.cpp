// The purchase totals of the cumulative discount in SQL mode.
#include <cmath>

#include "db/dm/Journals.h"

namespace lmw {

// Splits one customer's sales at DatCur in a single read. With DatB 1 March, DatCur 10 March and
// DatE 15 March, a sale of 9 March goes to Prev, those of 10 and 15 March to Cur.
bool TDmJournals::SelectAccumSaleSums(int32_t Kod, int32_t KS, TDateTime DatB, TDateTime DatCur, TDateTime DatE,
                                   double& Prev, double& Cur) {
  Prev = Cur = 0;
  // Results gather in locals, so after a failure the caller sees both sums as 0 and never half a
  // result.
  double prev = 0, cur = 0;
  const bool ok = readRows(
      "SelectAccumSaleSums", QueryLoad10,
      [&](fb::Query& q) {
        q.addLine(QStringLiteral("SELECT "));
        q.addLine(QStringLiteral("SUM(CASE WHEN z.NZ_DAT < :_DATCUR THEN CAST(t.KOL AS DOUBLE PRECISION) * CAST(t.CZG AS DOUBLE PRECISION) "
                                 "ELSE 0 END) AS SUM_PREV, "));
        q.addLine(QStringLiteral("SUM(CASE WHEN z.NZ_DAT >= :_DATCUR THEN CAST(t.KOL AS DOUBLE PRECISION) * CAST(t.CZG AS DOUBLE PRECISION) "
                                 "ELSE 0 END) AS SUM_CUR "));
        q.addLine(QStringLiteral("FROM NZ z JOIN NT t ON z.NZ_ID = t.ID "));
        q.addLine(QStringLiteral("WHERE (z.NZ_N > 0)AND(z.NZ_F1 = 1)AND(z.NZ_F2 = 1)AND(z.NZ_KOD = :_KOD)AND"
                                 "(z.NZ_H = :_KS)AND(z.NZ_DAT >= :_DATB)AND(z.NZ_DAT <= :_DATE) "));
        q.setInt(QStringLiteral("_KOD"), Kod);
        q.setInt(QStringLiteral("_KS"), KS);
        // Whole days are compared, so a time of day in DatCur cannot move that day's sales into
        // Prev.
        q.setDate(QStringLiteral("_DATCUR"), std::floor(DatCur));
        q.setDate(QStringLiteral("_DATB"), std::floor(DatB));
        q.setDate(QStringLiteral("_DATE"), std::floor(DatE));
      },
      [&](fb::Query& q) {
        // SUM over no rows gives null, which here means no purchases.
        prev = q.isNull(QStringLiteral("SUM_PREV")) ? 0.0 : q.asDouble(QStringLiteral("SUM_PREV"));
        cur = q.isNull(QStringLiteral("SUM_CUR")) ? 0.0 : q.asDouble(QStringLiteral("SUM_CUR"));
      });
  if (!ok) return false;
  Prev = prev;
  Cur = cur;
  return true;
}

}  // namespace lmw
