// Small reads on invoices and receipts that the editors and a few windows
// need on the spot: sums, neighbours by number, histories and short lists.
#include <QDate>

#include "base/Globals.h"
#include "db/dm/Journals.h"
#include "db/SqlFilter.h"
#include "platform/sys/Clock.h"

namespace lmw {

// Answers narrow questions about invoices and receipts in two ways. Single values go through
// readValue, which takes a default, a lambda that writes the SQL and one that picks the value from
// the row; longer results come from prepared, for the caller to open. SelectSaleSum alone works in
// a transaction handed in by the caller. Sums and MIN or MAX give a row even when nothing matches,
// so those reads test for NULL, while plain selects fall back on the default. Date ranges take in
// their start and leave out their end.
double TDmJournals::SelectRepNklOborot(TDateTime DatB, TDateTime DatE, int32_t CodeKl) {
  SqlFilter f;
  f.raw(QStringLiteral("z.NZ_F1 = 1")).raw(QStringLiteral("z.NZ_F2 = 1")).raw(QStringLiteral("z.NZ_N > 0"));
  f.dates(QStringLiteral("z.NZ_DAT"), DatB, DatE, true);
  f.code(QStringLiteral("z.NZ_KOD"), QStringLiteral("CODEKL"), CodeKl);
  return readValue<double>("SelectRepNklOborot", QueryLoad5, 0.0,
                           [&](fb::Query& q) {
                             // Each amount is cast before it is added, so the total is a
                             // floating-point number. Compare it with other sums by a tolerance,
                             // not for equality.
                             q.addLine(QStringLiteral("SELECT SUM(CAST(z.DOCS_CZG AS DOUBLE PRECISION)) AS OBOROT "));
                             q.addLine(QStringLiteral("FROM NZ z "));
                             q.addLine(f.whereText());
                             f.bind(q);
                           },
                           [](fb::Query& q) { return q.isNull(QStringLiteral("OBOROT")) ? 0.0 : q.asDouble(QStringLiteral("OBOROT")); });
}

// Runs in the caller's transaction T, so it reads what that transaction sees. It asks for NZ_F1
// only, not for NZ_F2 or a number above 0, so its total can differ from SelectRepNklOborot for the
// same client and dates.
double TDmJournals::SelectSaleSum(int32_t CodeKl, TDateTime DatB, TDateTime DatE, fb::Transaction& T) {
  return readValueIn<double>("SelectSaleSum", QueryLoad101, T, 0.0,
                             [&](fb::Query& q) {
                               q.addLine(QStringLiteral("SELECT SUM(CAST(n.DOCS_CZG AS DOUBLE PRECISION)) AS SUM_SALE "));
                               q.addLine(QStringLiteral("FROM NZ n "));
                               q.addLine(QStringLiteral("WHERE (n.NZ_F1 = 1)AND(n.NZ_KOD = :_CODE_KL)AND(n.NZ_DAT >= "
                                                        ":_DATB)AND(n.NZ_DAT < :_DATE) "));
                               q.setInt(QStringLiteral("_CODE_KL"), CodeKl);
                               // Whole days: an end at 15:00 still ends with the day before.
                               q.setTimestamp(QStringLiteral("_DATB"), datePart(DatB));
                               // Cutting both ends to midnight can leave nothing between them:
                               // from 5 March 09:00 to 5 March 18:00 becomes an empty range, and
                               // the result is 0. To count 5 March, pass 6 March as the end.
                               q.setTimestamp(QStringLiteral("_DATE"), datePart(DatE));
                             },
                             [](fb::Query& q) {
                               return q.isNull(QStringLiteral("SUM_SALE")) ? 0.0 : q.asDouble(QStringLiteral("SUM_SALE"));
                             });
}

double TDmJournals::SelectRepNklDocSum(int32_t DocNom) {
  // No SUM here, so an unknown number yields no row and the default 0.0 is the answer; it looks
  // the same as a document whose sum is 0.
  return readValue<double>("SelectRepNklDocSum", QueryLoad5, 0.0,
                           [&](fb::Query& q) { q.addLine(QStringLiteral("SELECT DOCS_CZG FROM NZ WHERE NZ_N = %1").arg(DocNom)); },
                           [](fb::Query& q) { return q.asDouble(QStringLiteral("DOCS_CZG")); });
}

// Gives two results: the date as return value and the organisation through OrgCode.
TDateTime TDmJournals::SelectNklDatAndOrg(int32_t Nom, int32_t& OrgCode) {
  return readValue<TDateTime>(
      "SelectNklDatAndOrg", QueryLoad2, 0.0,
      [&](fb::Query& q) {
        q.addLine(QStringLiteral("SELECT z.NZ_DAT, z.NZ_ORG_CODE FROM NZ z WHERE (z.NZ_N = %1)").arg(Nom));
      },
      [&](fb::Query& q) {
        // OrgCode is written only when a row was found. For an unknown number the returned date is
        // 0 and OrgCode keeps what the caller had in it, so look at the date first.
        OrgCode = q.asInt(QStringLiteral("NZ_ORG_CODE"));
        return q.asDateTime(QStringLiteral("NZ_DAT"));
      });
}

namespace {

// MIN over the greater numbers is the next one, MAX over the smaller ones the previous. With
// invoices 3, 5 and 9, a start at 5 gives 9 and 3; a start at 9 has no next and gives 0. SelNom
// itself need not exist. agg and cmp become part of the SQL text, so they must be fixed words from
// the code.
int32_t neighbour(TDmJournals& dm, const char* method, const char* agg, const char* cmp, int32_t SelNom) {
  return dm.readValue<int32_t>(
      method, dm.QueryLoad10, 0,
      [&](fb::Query& q) {
        q.addLine(QStringLiteral("SELECT %1(NZ_N) AS DOC_NOM FROM NZ WHERE NZ_N %2 :_SEL_NOM ")
                      .arg(QLatin1String(agg), QLatin1String(cmp)));
        q.setInt(QStringLiteral("_SEL_NOM"), SelNom);
      },
      [](fb::Query& q) { return q.isNull(QStringLiteral("DOC_NOM")) ? 0 : q.asInt(QStringLiteral("DOC_NOM")); });
}

}  // namespace

int32_t TDmJournals::SelectNklNextNom(int32_t SelNom) { return neighbour(*this, "SelectNklNextNom", "MIN", ">", SelNom); }
int32_t TDmJournals::SelectNklPrevNom(int32_t SelNom) { return neighbour(*this, "SelectNklPrevNom", "MAX", "<", SelNom); }

fb::Query* TDmJournals::SelectRepNklHist(int32_t CodeKl) {
  return prepared("SelectRepNklHist", QueryLoad5, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT "));
    q.addLine(QStringLiteral(" z.NZ_ID, z.NZ_CODE_TT, z.NZ_KOD, z.NZ_DAT, z.NZ_F1, z.NZ_F2, "));
    q.addLine(QStringLiteral(" t.ID, t.NN, t.KOL, t.CZG "));
    q.addLine(QStringLiteral("FROM NZ z, NT t "));
    q.addLine(QStringLiteral("WHERE (z.NZ_ID = t.ID)"));
    q.addLine(QStringLiteral(" AND (z.NZ_F1 = 1)"));
    q.addLine(QStringLiteral(" AND (z.NZ_F2 = 1)"));
    q.addLine(QStringLiteral(" AND (z.NZ_KOD = :KOD)"));
    // Only lines with a positive quantity count, so an invoice made up of zero lines is missing
    // from the history. The result has one row per line and no set order.
    q.addLine(QStringLiteral(" AND (t.KOL > 0)"));
    q.setInt(QStringLiteral("KOD"), CodeKl);
  });
}

fb::Query* TDmJournals::SelectRepPrhHist(int32_t CodeKl) {
  return prepared("SelectRepPrhHist", QueryLoad5, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT z.PZ_ID, z.PZ_K_P, z.PZ_DAT, z.PZ_F1, z.PZ_F2, t.ID, t.NN, t.KOL, t.CZ, t.CEN "));
    q.addLine(QStringLiteral("FROM PZ z, PT t "));
    q.addLine(QStringLiteral("WHERE (z.PZ_ID = t.ID) AND (z.PZ_F1 = 1) AND (z.PZ_F2 = 1) AND (t.KOL > 0) "));
    // -1 stands for all: the PZ_K_P condition is dropped and the history covers every receipt with
    // both flags set.
    if (CodeKl != -1) {
      q.addLine(QStringLiteral(" AND (z.PZ_K_P = :KOD) "));
      q.setInt(QStringLiteral("KOD"), CodeKl);
    }
    // Under this configuration the history reaches back one year, counted from the database
    // server's current date; under any other it has no limit in time.
    if (globals().ConfigCode == QLatin1String("Varnet"))
      q.addLine(QStringLiteral(" AND (z.PZ_DAT > DATEADD(YEAR, -1, CURRENT_DATE)) "));
    q.addLine(QStringLiteral("ORDER BY z.PZ_DAT DESC "));
  });
}

fb::Query* TDmJournals::SelectRepNklForPPC() {
  return prepared("SelectRepNklForPPC", QueryLoad5, [](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT z.NZ_KOD, z.NZ_DAT, t.NN, t.S, t.KOL "));
    q.addLine(QStringLiteral("FROM NZ z, NT t"));
    q.addLine(QStringLiteral("WHERE (z.NZ_ID = t.ID) AND( z.NZ_DAT >= :_DATB)AND(t.KOL > 0) "));
    // The range starts on the first day of the previous month: on 20 March that is 1 February, and
    // in January it is 1 December of the year before. It therefore spans between one and two
    // months. The day comes from the program's clock, not from the server.
    const QDate month = sys::clock().today().addMonths(-1);
    q.setTimestamp(QStringLiteral("_DATB"), fromQDate(QDate(month.year(), month.month(), 1)));
  });
}

fb::Query* TDmJournals::SelectRepNklDayStat(TDateTime DatB, TDateTime DatE, int32_t SelSh) {
  return prepared("SelectRepNklDayStat", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT z.NZ_N, z.NZ_DATR, z.NZ_CAR_CODE, ls.LIST_NAME, z.NZ_BOX_COUNT, z.NZ_ST_1, "));
    // The line figures are subqueries, so the invoice stays one row. Without lines POS_COUNT is 0,
    // while WEIGHT and PACK_COUNT are NULL.
    q.addLine(QStringLiteral("(SELECT COUNT(*) FROM NT t WHERE z.NZ_ID = t.ID) AS POS_COUNT, "));
    q.addLine(QStringLiteral("(SELECT SUM(t.KOL * t.KMP2) FROM NT t WHERE z.NZ_ID = t.ID) AS WEIGHT, "));
    // MAXVALUE keeps the divisor at 1 or more, as a KMP of 0 would stop the query with a division
    // by zero. KOL 24 with KMP 12 counts as 2 packs, and with KMP 0 as 24.
    q.addLine(QStringLiteral("(SELECT SUM(t.KOL / MAXVALUE(1,t.KMP)) FROM NT t WHERE z.NZ_ID = t.ID) AS PACK_COUNT "));
    q.addLine(QStringLiteral("FROM NZ z, LIST ls "));
    // The period is taken on NZ_DATR, not on the document date. An invoice whose car code has no
    // entry of type 6 in LIST drops out of the statistics.
    q.addLine(QStringLiteral("WHERE (z.NZ_F1 = 1)AND(z.NZ_DATR >= :_DATB)AND(z.NZ_DATR < :_DATE)AND(z.NZ_CAR_CODE = "
                             "ls.LIST_KOD)AND(ls.LIST_TYPE_ID = 6) "));
    q.setTimestamp(QStringLiteral("_DATB"), DatB);
    q.setTimestamp(QStringLiteral("_DATE"), DatE);
    if (SelSh != -1) {
      q.addLine(QStringLiteral("AND(z.NZ_H = :_SEL_SH) "));
      q.setInt(QStringLiteral("_SEL_SH"), SelSh);
    }
  });
}

fb::Query* TDmJournals::SelectRepDistr(const QString& SelTag) {
  return prepared("SelectRepDistr", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT tag.TAG, "));
    q.addLine(QStringLiteral("       k.* "));
    q.addLine(QStringLiteral("FROM KLIENT k "));
    q.addLine(QStringLiteral("LEFT JOIN KLIENT_TAG tag ON k.KLIENT_GRKOD = tag.CODE AND tag.CODE_TAG = 1 "));
    q.addLine(QStringLiteral("WHERE k.KLIENT_TYPE_ID = 2 AND tag.TAG = :_SEL_TAG AND "));
    // Keeps clients whose sales within 99 days of today, before or after, add up to more than 0.
    // With no invoice in that span the sum is NULL, the comparison is not true and the client is
    // left out, as is one whose amounts cancel to 0.
    q.addLine(QStringLiteral("      (SELECT SUM(z.DOCS_CZG) FROM NZ z WHERE z.NZ_KOD = k.KLIENT_KOD AND "
                             "ABS(DATEDIFF(DAY, z.NZ_DAT, CURRENT_DATE)) < 100) > 0 "));
    q.addLine(QStringLiteral("ORDER BY k.KLIENT_NAME "));
    q.setText(QStringLiteral("_SEL_TAG"), SelTag);
  });
}

}  // namespace lmw
