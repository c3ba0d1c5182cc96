// What the representatives' clients bought: the month's sales and margin by
// plan cluster, the active clients of a cluster, all sales with their weight,
// the sales of handheld orders, and the debt figures of the debt clients.
#include "db/dm/SalesForce.h"
#include "db/TableRecords.h"
#include "db/salesforce/Trans20.h"

namespace lmw {

namespace {

// ";101;205;" from the first column of every row.
QString codeText(fb::Query& q) {
  // The text opens with a semicolon and gains one after every number, so each code has one on both
  // sides. Without rows it is ";" alone, the same value the callers hand to readIn20, and inCodes
  // turns that into a condition matching nothing.
  QString st = QStringLiteral(";");
  // The column is taken by position, so one reader serves step 1 (KLIENT_KOD) and step 2
  // (LIST_NOM). A query using it must select the code first.
  for (; !q.eof(); q.next()) st += QString::number(q.asInt(q.fieldName(0))) + QLatin1Char(';');
  return st;
}

// A code text as a condition on an integer column. Only the numbers of the
// text enter the statement, in IN lists of at most 1000 (what the server
// takes in one list), so a text of any length can be tested; a text without
// codes matches nothing.
QString inCodes(const QString& column, const QString& codes) {
  // The numbers gather in part, and each finished IN condition moves to lists: 2500 codes end as
  // conditions of 1000, 1000 and 500.
  QStringList lists, part;
  for (const QString& s : codes.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    bool ok = false;
    // A piece that is no number, or does not fit 32 bits, is skipped: "12;abc; 7" gives 12 and 7.
    const int32_t v = s.trimmed().toInt(&ok);
    if (!ok) continue;
    part << QString::number(v);
    if (part.size() == 1000) {
      lists << QStringLiteral("(%1 IN (%2))").arg(column, part.join(QLatin1Char(',')));
      part.clear();
    }
  }
  // The rest is added only if there is one. After exactly 1000 codes part is empty, and an empty
  // IN list is not valid SQL.
  if (!part.isEmpty()) lists << QStringLiteral("(%1 IN (%2))").arg(column, part.join(QLatin1Char(',')));
  if (lists.isEmpty()) return QStringLiteral("(1 = 0)");
  // The outer parentheses matter because AND binds tighter than OR: without them the conditions
  // around this one would apply to the first or last list only.
  return QStringLiteral("(") + lists.join(QStringLiteral("OR")) + QStringLiteral(")");
}

// Appends the FROM and WHERE shared by steps 3 and 4. The caller adds its SELECT list before,
// using the aliases z and t, and may add a GROUP BY after. DatE itself is outside the period, so
// adjoining periods count no document twice.
void salesOfCodes(fb::Query& q, TDateTime DatB, TDateTime DatE, const QString& StKlKod, const QString& StGrKod) {
  q.addLine(QStringLiteral("FROM NZ z, NT t "));
  q.addLine(QStringLiteral("WHERE (z.NZ_DAT >= :_DATB)AND(z.NZ_DAT < :_DATE)AND "));
  q.addLine(QStringLiteral("      (z.NZ_F1 = 1)AND(z.NZ_ID = t.ID)AND  "));
  q.addLine(QStringLiteral("      ") + inCodes(QStringLiteral("z.NZ_KOD"), StKlKod) + QStringLiteral("AND"));
  q.addLine(QStringLiteral("      ") + inCodes(QStringLiteral("t.S"), StGrKod) + QStringLiteral(" "));
  q.setTimestamp(QStringLiteral("_DATB"), DatB);
  q.setTimestamp(QStringLiteral("_DATE"), DatE);
}

// Both factors are cast first, so the product and the sum are computed in floating point. SUM over
// no rows is NULL, which is why the readers test ITSUM before using it.
const char* const kItSum = "SUM(CAST(t.KOL AS DOUBLE PRECISION)*CAST(t.CZG AS DOUBLE PRECISION)) AS ITSUM";

// The folder's buyers for sales: assigned by their own code or by their group.
const char* const kSalesBuyers =
    "SELECT k.KLIENT_KOD FROM KLIENT k WHERE (k.KLIENT_TYPE_ID = 2) AND "
    "((k.KLIENT_GRKOD IN (SELECT a.CODE_KL FROM WORK_TP a WHERE (a.DAT = '1899-12-31')AND(a.DIR_NAME = :_DIR_TP_1))) "
    "OR (k.KLIENT_KOD IN (SELECT a.CODE_KL FROM WORK_TP a WHERE (a.DAT = '1899-12-31')AND(a.DIR_NAME = :_DIR_TP_2))))";

}  // namespace

// Gives the codes of the buyers assigned to a folder, for use as StKlKod in steps 3 and 4. The
// folder is bound twice because the statement names it once for the group test and once for the
// client's own code.
QString TDmSalesForce::SelectFactSumClasterTP_step1(const QString& StDirTP) {
  return readIn20(*this, "SelectFactSumClasterTP_step1", Query21, QStringLiteral(";"), [&](fb::Query& q) {
    q.addLine(QLatin1String(kSalesBuyers));
    q.setText(QStringLiteral("_DIR_TP_1"), StDirTP);
    q.setText(QStringLiteral("_DIR_TP_2"), StDirTP);
  }, codeText, true);
}

// Gives the codes listed under one cluster; steps 3 and 4 compare them with the column S of the
// document lines.
QString TDmSalesForce::SelectFactSumClasterTP_step2(int32_t ClasterCode) {
  return readIn20(*this, "SelectFactSumClasterTP_step2", Query22, QStringLiteral(";"), [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT LIST_NOM FROM LIST WHERE (LIST_TYPE_ID = 19)AND(LIST_PARENT_KOD = %1) ")
                  .arg(ClasterCode));
  }, codeText, true);
}

// Returns the sum of KOL * CZG and sets Delta to that sum less the sum of KOL * CZ. Lines of 10 at
// CZG 12 and CZ 9, and of 5 at CZG 20 and CZ 15, give 220 against 165, so Delta is 55.
double TDmSalesForce::SelectFactSumClasterTP_step3(TDateTime DatB, TDateTime DatE, const QString& StKlKod,
                                              const QString& StGrKod, double& Delta) {
  // Set before the read, because the paths that find a NULL sum leave Delta alone.
  Delta = 0;
  return readIn20(*this, "SelectFactSumClasterTP_step3", Query20, 0.0, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT ") + QLatin1String(kItSum) + QStringLiteral(", "));
    q.addLine(QStringLiteral("       SUM(CAST(t.KOL AS DOUBLE PRECISION)*CAST(t.CZ AS DOUBLE PRECISION)) AS ITSUMZ "));
    salesOfCodes(q, DatB, DatE, StKlKod, StGrKod);
  }, [&](const fb::Query& q) {
    if (q.isNull(QStringLiteral("ITSUM"))) return 0.0;
    const double sum = q.asDouble(QStringLiteral("ITSUM"));
    // With ITSUMZ NULL, Delta stays 0 instead of becoming the whole sum.
    if (!q.isNull(QStringLiteral("ITSUMZ"))) Delta = sum - q.asDouble(QStringLiteral("ITSUMZ"));
    return sum;
  }, true);
}

// Counts the clients whose purchases in the given codes exceed 200 over the period; it takes the
// same two code texts as step 3.
int32_t TDmSalesForce::SelectFactSumClasterTP_step4(TDateTime DatB, TDateTime DatE, const QString& StKlKod,
                                               const QString& StGrKod) {
  // The counter lives outside the reader, and the method returns it instead of the result of
  // readIn20.
  int32_t count = 0;  // a failure gives the count so far
  readIn20(*this, "SelectFactSumClasterTP_step4", Query20, 0, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT z.NZ_KOD, ") + QLatin1String(kItSum) + QStringLiteral(" "));
    salesOfCodes(q, DatB, DatE, StKlKod, StGrKod);
    // Gives one row per client, so the limit is tested on the client's total and not on single
    // documents.
    q.addLine(QStringLiteral("GROUP BY z.NZ_KOD "));
  }, [&](fb::Query& q) {
    // The limit is strict: client sums of 150, 200 and 200.5 count as one active client.
    for (; !q.eof(); q.next())
      if (!q.isNull(QStringLiteral("ITSUM")) && q.asDouble(QStringLiteral("ITSUM")) > 200) ++count;
    return count;
  }, true);
  return count;
}

// Runs steps 1 to 3 in order: the first two supply the code texts that the third filters by. If
// either text holds no codes, the third sums nothing and gives 0. The margin is computed too, but
// dropped here.
double TDmSalesForce::SelectFactSumClasterTP(TDateTime DatB, TDateTime DatE, const QString& StDirTP, int32_t ClasterCode) {
  const QString kl = SelectFactSumClasterTP_step1(StDirTP);
  const QString gr = SelectFactSumClasterTP_step2(ClasterCode);
  double delta = 0;
  return SelectFactSumClasterTP_step3(DatB, DatE, kl, gr, delta);
}

// Sums all goods, not one cluster. The buyers are chosen differently from step 1: the assignment
// must have STATUS 0, and the client's type is not tested, so the two totals need not cover the
// same clients.
double TDmSalesForce::SelectFactSumTPPlus(TDateTime DatB, TDateTime DatE, const QString& StDirTP, double& ItGrav,
                                     double& Delta) {
  ItGrav = 0;
  Delta = 0;
  // The assignment is joined as a subquery: many assigned clients made a
  // pasted list too long for the statement.
  return readIn20(*this, "SelectFactSumTPPlus", Query20, 0.0, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT SUM(CAST(t.KOL AS DOUBLE PRECISION)*CAST(t.CZG AS DOUBLE PRECISION)) AS ITSUM, "));
    q.addLine(QStringLiteral("       SUM(CAST(t.KOL AS DOUBLE PRECISION)*CAST(t.CZ AS DOUBLE PRECISION)) AS ITSUMZ, "));
    q.addLine(QStringLiteral("       SUM(CAST(t.KOL AS DOUBLE PRECISION)*CAST(t.KMP2 AS DOUBLE PRECISION)) AS ITGRAV "));
    q.addLine(QStringLiteral("FROM NZ z, NT t "));
    q.addLine(QStringLiteral("WHERE (z.NZ_DAT >= :_DATB)AND(z.NZ_DAT < :_DATE)AND(z.NZ_F1 = 1)AND "));
    // IN only tests membership, so a client assigned both by its own code and by its group still
    // has its sales summed once.
    q.addLine(QStringLiteral("      (z.NZ_KOD IN (SELECT k.KLIENT_KOD FROM KLIENT k WHERE "
                             "(k.KLIENT_KOD IN (SELECT a.CODE_KL FROM WORK_TP a WHERE (a.DAT = '1899-12-31')AND"
                             "(a.STATUS = 0)AND(a.DIR_NAME = :_TPDIR_1)))OR "));
    q.addLine(QStringLiteral("      (k.KLIENT_GRKOD IN (SELECT a.CODE_KL FROM WORK_TP a WHERE (a.DAT = '1899-12-31')AND"
                             "(a.STATUS = 0)AND(a.DIR_NAME = :_TPDIR_2)))))AND "));
    q.addLine(QStringLiteral("      (z.NZ_ID = t.ID) "));
    q.setTimestamp(QStringLiteral("_DATB"), DatB);
    q.setTimestamp(QStringLiteral("_DATE"), DatE);
    q.setText(QStringLiteral("_TPDIR_1"), StDirTP);
    q.setText(QStringLiteral("_TPDIR_2"), StDirTP);
  }, [&](const fb::Query& q) {
    // The weight is read before the test of ITSUM, whose early return would otherwise skip it.
    if (!q.isNull(QStringLiteral("ITGRAV"))) ItGrav = q.asDouble(QStringLiteral("ITGRAV"));
    if (q.isNull(QStringLiteral("ITSUM"))) return 0.0;
    const double sum = q.asDouble(QStringLiteral("ITSUM"));
    if (!q.isNull(QStringLiteral("ITSUMZ"))) Delta = sum - q.asDouble(QStringLiteral("ITSUMZ"));
    return sum;
  });
}

// The period applies to the date of the log entry, not of the document. The entry leads to its
// document by number, and the document's own total DOCS_CZG is summed.
double TDmSalesForce::SelectFactSumTP(TDateTime DatB, TDateTime DatE, const QString& StDirTP) {
  return readIn20(*this, "SelectFactSumTP", Query20, 0.0, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT SUM(z.DOCS_CZG) AS ITSUM "));
    q.addLine(QStringLiteral("FROM FLOGPPC a, NZ z "));
    q.addLine(QStringLiteral("WHERE (a.FLOGPPC_DT >= :_DATB)AND(a.FLOGPPC_DT < :_DATE)AND "));
    q.addLine(QStringLiteral("      (LOWER(a.FLOGPPC_KLNAME) like :_TPDIR)AND(z.NZ_N = a.FLOGPPC_DOCNOM)AND"
                             "(z.NZ_F1 = 1) "));
    q.setTimestamp(QStringLiteral("_DATB"), DatB);
    q.setTimestamp(QStringLiteral("_DATE"), DatE);
    // The folder is looked for in parentheses inside the client name: "tp5" finds "Shop (TP5)
    // North". LOWER acts on the column only, so StDirTP has to come in lower case.
    q.setText(QStringLiteral("_TPDIR"), QStringLiteral("%(") + StDirTP + QStringLiteral(")%"));
  }, [](const fb::Query& q) { return q.isNull(QStringLiteral("ITSUM")) ? 0.0 : q.asDouble(QStringLiteral("ITSUM")); });
}

TRecPF TDmSalesForce::SelectPlanFaktTrans20(const QString& StCode, int32_t Code) {
  return readIn20(*this, "SelectPlanFaktTrans20", Query20, TRecPF{}, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM PLFAK "));
    q.addLine(QStringLiteral("WHERE (STCODE = :_STCODE)AND(CODE = :_CODE) "));
    q.setText(QStringLiteral("_STCODE"), StCode);
    q.setInt(QStringLiteral("_CODE"), Code);
  }, [](const fb::Query& q) {
    // The values go in by position, the code text first and cut to 255 characters, then the plan
    // sum.
    return TRecPF{q.asText(QStringLiteral("STCODE")).left(255), q.asDouble(QStringLiteral("PLANSUM"))};
  });
}

// Returns the member QueryLoad10 itself, so the caller must not delete it, and the next call
// replaces its statement.
fb::Query* TDmSalesForce::SelectAllDolgTP(TDateTime SelDat) {
  return guarded<fb::Query*>("SelectAllDolgTP", nullptr, [&] {
    fb::Query& q = QueryLoad10;
    resetQuery(q);
    q.addLine(QStringLiteral("SELECT k.KLIENT_KOD, k.KLIENT_NAME, k.KLIENT_DAYONCRED, w.DIR_NAME, "));
    // A subquery used as a column may give one row at most, so INIT_DOLG must not hold two rows
    // for a client under this organisation.
    q.addLine(QStringLiteral("  (SELECT i.INIT_DOLG_SUM_R FROM INIT_DOLG i WHERE (i.INIT_DOLG_ORG_ID = 1000)AND"
                             "(i.INIT_DOLG_KLIENT_ID = k.KLIENT_KOD)) AS SUM_INIT, "));
    // Each figure at the day and at the first day of its month.
    struct Figure {
      const char* name;
      // Every %1 in the text stands for the date parameter; it may occur more than once.
      const char* sql;
    };
    // All figures stop before the given day. SUM_NKL_RD also has a lower bound: with
    // KLIENT_DAYONCRED 14 and 20 March it covers 7 to 19 March.
    const Figure figures[] = {
        {"SUM_NKL", "SELECT SUM(n.DOCS_CZG) FROM NZ n WHERE (n.NZ_F1 = 1)AND(n.NZ_KOD = k.KLIENT_KOD)AND"
                    "(n.NZ_DAT < %1)"},
        {"SUM_NKL_RD", "SELECT SUM(n.DOCS_CZG) FROM NZ n WHERE (n.NZ_F1 = 1)AND(n.NZ_KOD = k.KLIENT_KOD)AND"
                       "(n.NZ_DAT >= DATEADD(DAY,1-k.KLIENT_DAYONCRED,%1))AND(n.NZ_DAT < %1)"},
        {"SUM_PRH", "SELECT SUM(p.DOCS_CZ) FROM PZ p WHERE (p.PZ_F1 = 1)AND(p.PZ_K_P = k.KLIENT_KOD)AND"
                    "(p.PZ_DAT < %1)"},
        {"SUM_MONEY", "SELECT SUM(b.BALANS_SUM) FROM BALANS b WHERE (b.BALANS_KODI <> b.BALANS_KODP)AND"
                      "(b.BALANS_KODI = k.KLIENT_KOD)AND(b.BALANS_DAT < %1)"},
    };
    QStringList cols;
    for (const Figure& f : figures) {
      // The inner arg puts the parameter in for every %1, then the outer one wraps the result and
      // names it. SUM_PRH thus becomes two columns, SUM_PRH up to :_SELDAT and SUM_PRH_1 up to
      // :_D1.
      cols << QStringLiteral("  (%1) AS %2").arg(QString::fromLatin1(f.sql).arg(QStringLiteral(":_SELDAT")),
                                                  QLatin1String(f.name));
      cols << QStringLiteral("  (%1) AS %2_1").arg(QString::fromLatin1(f.sql).arg(QStringLiteral(":_D1")),
                                                    QLatin1String(f.name));
    }
    q.addLine(cols.join(QStringLiteral(",\n")) + QStringLiteral(" "));
    q.addLine(QStringLiteral("FROM KLIENT k, WORK_TP w "));
    // This reads the assignments dated 1899-12-30, whereas the sales queries use those of
    // 1899-12-31. A client gets one row for each assignment that matches its code or group, so it
    // can appear repeatedly.
    q.addLine(QStringLiteral("WHERE (k.KLIENT_TYPE_ID = 2)AND(w.DAT = '1899-12-30')AND((w.CODE_KL = k.KLIENT_KOD)OR"
                             "(w.CODE_KL = k.KLIENT_GRKOD)) "));
    q.addLine(QStringLiteral("ORDER BY k.KLIENT_KOD "));
    const QDate d = toQDate(datePart(SelDat));
    q.setDate(QStringLiteral("_SELDAT"), datePart(SelDat));
    // For 20 March this is 1 March; on the first of a month both dates are equal and the figures
    // of each pair agree.
    q.setDate(QStringLiteral("_D1"), fromQDate(QDate(d.year(), d.month(), 1)));
    return &q;
  }, &QueryLoad10);
}

}  // namespace lmw
