// Sums for the analyses and the document lists with their stored totals.
#include "db/dm/Reports.h"
#include "db/reports/RepSql.h"

namespace lmw {

using namespace repsql;
using TGrSet = TDataModCore::TGrSet;

namespace {

// Both factors are cast before they are multiplied, so product and sum are floating point whatever
// numeric type the columns have. A line with KOL 3 and CZ 2.5 adds 7.5.
const QString kCost = QStringLiteral("SUM(CAST(t.KOL AS DOUBLE PRECISION)*CAST(t.CZ AS DOUBLE PRECISION))");
const QString kSale = QStringLiteral("SUM(CAST(t.KOL AS DOUBLE PRECISION)*CAST(t.CZG AS DOUBLE PRECISION))");
const QString kCen = QStringLiteral("SUM(CAST(t.KOL AS DOUBLE PRECISION)*CAST(t.CEN AS DOUBLE PRECISION))");

// Date lines each left out at 0, then their values.
void addOpenDates(fb::Query& q, const QString& column, TDateTime DatB, TDateTime DatE) {
  // The period is half open: with DatB 100 and DatE 131, a document at 100 is in and one at 131 is
  // out, so periods that meet at a date do not count a document twice.
  if (DatB != 0) q.addLine(QStringLiteral(" AND (%1 >= :DATB)").arg(column));
  if (DatE != 0) q.addLine(QStringLiteral(" AND (%1 < :DATE)").arg(column));
}
void bindOpenDates(fb::Query& q, TDateTime DatB, TDateTime DatE) {
  // Same tests as in addOpenDates, so a value is bound exactly when its parameter stands in the
  // text. Call it after the last line of text has been added.
  if (DatB != 0) q.setTimestamp(QStringLiteral("DATB"), DatB);
  if (DatE != 0) q.setTimestamp(QStringLiteral("DATE"), DatE);
}

}  // namespace

// ---- Sums by goods group and account ----

namespace {
// The statement of the cost and sale sums; perModel adds the per-model
// columns and grouping. Sh empty: no account condition.
void buildZSum(fb::Query& q, const char* tables, const char* p, const QString& saleSum, TDateTime DatB,
               TDateTime DatE, const QString& StGrSet, const QString& Sh, const QString& hColumn, bool perModel,
               const QString& extraWhere = QString()) {
  // readZSum reads the result by the names S and RS, so the aliases must stay as they are. The
  // list ends without a comma, since FROM may follow directly.
  q.addLine(QStringLiteral("SELECT ") + kCost + QStringLiteral(" AS S, ") + saleSum + QStringLiteral(" AS RS "));
  // Starts with the comma that the line before leaves out. NAME is not in the grouping, so MAX
  // picks one name for a model whose lines carry several.
  if (perModel)
    q.addLine(QStringLiteral(", SUM(CAST(t.KOL AS DOUBLE PRECISION)) AS ITKOL, MAX(t.NAME) AS NAME, t.NN "));
  q.addLine(QStringLiteral("FROM %1 ").arg(QLatin1String(tables)));
  // extraWhere lands between two conditions without any separator, so it must bring its own
  // leading AND and brackets, as "AND(z.VZ_HI <> z.VZ_HP)" does. The goods group test is always
  // present, also for an empty StGrSet.
  q.addLine(QStringLiteral("WHERE (z.%1F1 = 1)AND(z.%1ID = t.ID)%2AND ").arg(QLatin1String(p), extraWhere) +
            inWrapped(QStringLiteral("t.S"), QStringLiteral("STGRSET")));
  addOpenDates(q, QStringLiteral("z.%1DAT").arg(QLatin1String(p)), DatB, DatE);
  // hColumn is used only here, which is why callers without an account condition can pass it empty
  // together with Sh. It has to include the "z." alias.
  if (!Sh.isEmpty()) q.addLine(QStringLiteral(" AND ") + inWrapped(hColumn, QStringLiteral("SH")));
  if (perModel) q.addLine(QStringLiteral("GROUP BY t.NN "));
  // The lists are bound as text and never written into the statement, so they need no parsing to
  // integers. An empty StGrSet becomes ";;", which no numeric group code matches.
  q.setText(QStringLiteral("STGRSET"), wrapped(StGrSet));
  if (!Sh.isEmpty()) q.setText(QStringLiteral("SH"), wrapped(Sh));
  bindOpenDates(q, DatB, DatE);
}

// Runs the statement made by build and hands back two sums from its row: S as the result and RS
// through RSum. Errors are noticed by comparing the error counter before and after, because a
// returned 0 may just as well be a real sum.
double readZSum(TDmReports& dm, const char* method, double& RSum, const std::function<void(fb::Query&)>& build) {
  RSum = 0;
  double rs = 0;
  const int errors = dm.errorCount();
  // readValue returns a single value, so the reader lambda carries the second one out through rs.
  // It goes to a local first: if reading S failed after RS had been read, RSum would otherwise
  // keep half a result.
  const double s = dm.readValue<double>(method, dm.QueryLoad5, 0.0, build, [&](fb::Query& q) {
    rs = q.asDouble(QStringLiteral("RS"));
    return q.asDouble(QStringLiteral("S"));
  });
  if (dm.errorCount() != errors) return 0;  // both stay 0 on an error
  RSum = rs;
  return s;
}
}  // namespace

double TDmReports::SelectRepNklZSum(TDateTime DatB, TDateTime DatE, const QString& StGrSet, double& RSum,
                                  const QString& Sh) {
  // The account list Sh is tested against NZ_H; when it is empty, invoices of every account count.
  return readZSum(*this, "SelectRepNklZSum", RSum, [&](fb::Query& q) {
    buildZSum(q, "NZ z, NT t", "NZ_", kSale, DatB, DatE, StGrSet, Sh, QStringLiteral("z.NZ_H"), false);
  });
}

double TDmReports::SelectRepPrhZSum(TDateTime DatB, TDateTime DatE, const QString& StGrSet, double& RSum) {
  // RS is made from CEN here, where the invoice and transfer sums use CZG. There is no account
  // filter, so both the list and its column are passed empty.
  return readZSum(*this, "SelectRepPrhZSum", RSum, [&](fb::Query& q) {
    buildZSum(q, "PZ z, PT t", "PZ_", kCen, DatB, DatE, StGrSet, QString(), QString(), false);
  });
}

fb::Query* TDmReports::SelectRepNklZSumSKU(TDateTime DatB, TDateTime DatE, const QString& StGrSet, const QString& Sh) {
  // Has the same conditions as SelectRepNklZSum, so for equal arguments the S and RS of its rows
  // add up to that method's two sums, apart from rounding. Both run on QueryLoad5, so finish
  // reading these rows before asking for another sum.
  return prepared("SelectRepNklZSumSKU", QueryLoad5, [&](fb::Query& q) {
    buildZSum(q, "NZ z, NT t", "NZ_", kSale, DatB, DatE, StGrSet, Sh, QStringLiteral("z.NZ_H"), true);
  });
}

fb::Query* TDmReports::SelectRepPrhZSumSKU(TDateTime DatB, TDateTime DatE, const QString& StGrSet) {
  // Per model, the S of a row is KOL by CZ and its RS is KOL by CEN, the same pair that
  // SelectRepPrhZSum gives in total.
  return prepared("SelectRepPrhZSumSKU", QueryLoad5, [&](fb::Query& q) {
    buildZSum(q, "PZ z, PT t", "PZ_", kCen, DatB, DatE, StGrSet, QString(), QString(), true);
  });
}

// Transfers count only between two accounts; Sh tests the sending one.
double TDmReports::SelectRepVnkZSum(TDateTime DatB, TDateTime DatE, const QString& StGrSet, double& RSum,
                                  const QString& Sh) {
  return readZSum(*this, "SelectRepVnkZSum", RSum, [&](fb::Query& q) {
    // A transfer from account 3 to account 3 is left out even when Sh contains 3.
    buildZSum(q, "VZ z, VT t", "VZ_", kSale, DatB, DatE, StGrSet, Sh, QStringLiteral("z.VZ_HI"), false,
              QStringLiteral("AND(z.VZ_HI <> z.VZ_HP)"));
  });
}

fb::Query* TDmReports::SelectRepVnkZSumSKU(TDateTime DatB, TDateTime DatE, const QString& StGrSet, const QString& Sh) {
  // Repeats the condition on different accounts from SelectRepVnkZSum; if only one of the two
  // changed, the rows would no longer add up to the total.
  return prepared("SelectRepVnkZSumSKU", QueryLoad5, [&](fb::Query& q) {
    buildZSum(q, "VZ z, VT t", "VZ_", kSale, DatB, DatE, StGrSet, Sh, QStringLiteral("z.VZ_HI"), true,
              QStringLiteral("AND(z.VZ_HI <> z.VZ_HP)"));
  });
}

// ---- Turnover per model, day and account ----

namespace {
// Shared by the four turnover methods, which differ in tables, column prefix and account column.
// hColumn comes without an alias here, unlike in buildZSum, because "z." is already in the text.
fb::Query* tovOborot(TDmReports& dm, const char* method, const char* tables, const char* p, const QString& hColumn,
                     TDateTime DatB, TDateTime DatE) {
  return dm.prepared(method, dm.QueryLoad5, [&](fb::Query& q) {
    const QString z = QString::fromLatin1(p);
    q.addLine(QStringLiteral("SELECT ") + kCost + QStringLiteral(" AS S, "));
    q.addLine(QStringLiteral("SUM(CAST(t.KOL AS DOUBLE PRECISION)) AS ITKOL, "));
    // The date and account columns keep their table's own names in the result, such as NZ_DAT and
    // NZ_H or PZ_DAT and PZ_H, so a reader must ask for the names that belong to the method it
    // called.
    q.addLine(QStringLiteral("t.NN, z.%1DAT, z.%2 ").arg(z, hColumn));
    q.addLine(QStringLiteral("FROM %1 ").arg(QLatin1String(tables)));
    q.addLine(QStringLiteral("WHERE (z.%1F1 = 1)AND(z.%1ID = t.ID) ").arg(z));
    addOpenDates(q, QStringLiteral("z.%1DAT").arg(z), DatB, DatE);
    // Must list the same plain columns as the SELECT. The date is grouped by its stored value with
    // nothing cut off, so two documents share a row only if their values are equal.
    q.addLine(QStringLiteral("GROUP BY t.NN, z.%1DAT, z.%2 ").arg(z, hColumn));
    bindOpenDates(q, DatB, DatE);
  });
}
}  // namespace

fb::Query* TDmReports::SelectRepNklTovOborot(TDateTime DatB, TDateTime DatE) {
  return tovOborot(*this, "SelectRepNklTovOborot", "NZ z, NT t", "NZ_", QStringLiteral("NZ_H"), DatB, DatE);
}
fb::Query* TDmReports::SelectRepPrhTovOborot(TDateTime DatB, TDateTime DatE) {
  return tovOborot(*this, "SelectRepPrhTovOborot", "PZ z, PT t", "PZ_", QStringLiteral("PZ_H"), DatB, DatE);
}
fb::Query* TDmReports::SelectRepVnkMinusTovOborot(TDateTime DatB, TDateTime DatE) {
  // Grouped by VZ_HI, while the Plus method groups the same lines by VZ_HP. Transfers within one
  // account are not excluded here, unlike in SelectRepVnkZSum: they show up in both results under
  // the same account with equal amounts, so the difference of the two is unaffected.
  return tovOborot(*this, "SelectRepVnkMinusTovOborot", "VZ z, VT t", "VZ_", QStringLiteral("VZ_HI"), DatB, DatE);
}
fb::Query* TDmReports::SelectRepVnkPlusTovOborot(TDateTime DatB, TDateTime DatE) {
  return tovOborot(*this, "SelectRepVnkPlusTovOborot", "VZ z, VT t", "VZ_", QStringLiteral("VZ_HP"), DatB, DatE);
}

// ---- Sums per goods group and per client group ----

fb::Query* TDmReports::SelectRepNklGrSum(TDateTime DatB, TDateTime DatE, const QString& SelBO) {
  // This exact text, "(all)" in Russian, stands for no tag filter. Any other value, an empty one
  // included, is looked up as a tag.
  const bool tagged = SelBO != QStringLiteral("(все)");
  return prepared("SelectRepNklGrSum", QueryLoad5, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT t.S AS GR, ") + kCost + QStringLiteral(" AS ZS, ") + kSale +
              QStringLiteral(" AS RS "));
    q.addLine(QStringLiteral("FROM NZ z, NT t "));
    // The two extra tables are joined only together with the conditions added below. Without
    // those, each invoice line would be paired with every row of both tables.
    if (tagged) q.addLine(QStringLiteral(" ,KLIENT k, KLIENT_TAG tag"));
    q.addLine(QStringLiteral("WHERE (z.NZ_F1 = 1)AND(z.NZ_ID = t.ID)AND(z.NZ_DAT >= :DATB)AND(z.NZ_DAT < :DATE) "));
    // The path runs from the invoice's client to the client's group and on to the tags of that
    // group. It counts on one matching tag row per group: a second row with the same CODE and TAG
    // would count the lines twice.
    if (tagged)
      q.addLine(QStringLiteral(" AND(z.NZ_KOD = k.KLIENT_KOD)AND(k.KLIENT_GRKOD = tag.CODE)AND(tag.CODE_TAG = 1)"
                               "AND(tag.TAG = :_SELBO) "));
    q.addLine(QStringLiteral("GROUP BY t.S "));
    // Both dates are always in the text and always bound, so 0 does not mean an open end here as
    // it does in addOpenDates.
    q.setTimestamp(QStringLiteral("DATB"), DatB);
    q.setTimestamp(QStringLiteral("DATE"), DatE);
    if (tagged) q.setText(QStringLiteral("_SELBO"), SelBO);
  });
}

// Gives the same columns as SelectRepNklGrSum for a single client. SelKl is always a condition;
// there is no value that stands for all clients.
fb::Query* TDmReports::SelectRepNklGrSumSelKl(TDateTime DatB, TDateTime DatE, int32_t SelKl) {
  return prepared("SelectRepNklGrSumSelKl", QueryLoad5, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT t.S AS GR, ") + kCost + QStringLiteral(" AS ZS, ") + kSale +
              QStringLiteral(" AS RS "));
    q.addLine(QStringLiteral("FROM NZ z, NT t "));
    q.addLine(QStringLiteral("WHERE (z.NZ_F1 = 1)AND(z.NZ_ID = t.ID)AND(z.NZ_DAT >= :_DATB)AND(z.NZ_DAT < :_DATE)"
                             "AND(z.NZ_KOD = :_SELKL) "));
    q.addLine(QStringLiteral("GROUP BY t.S "));
    q.setTimestamp(QStringLiteral("_DATB"), DatB);
    q.setTimestamp(QStringLiteral("_DATE"), DatE);
    q.setInt(QStringLiteral("_SELKL"), SelKl);
  });
}

namespace {
// cmp is written into the text as an operator, so it must stay a fixed literal from the calling
// methods. The two callers pass "=" and "<>" and share everything else.
fb::Query* nklGr(TDmReports& dm, const char* method, const char* cmp, TDateTime DatB, TDateTime DatE, int32_t SelGrKl,
                 const TDataModCore::TGrSet& GrSet) {
  return dm.prepared(method, dm.QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT t.NN, SUM(t.KOL) AS KOL "));
    q.addLine(QStringLiteral("FROM NZ z "));
    q.addLine(QStringLiteral("LEFT JOIN NT t ON z.NZ_ID = t.ID "));
    // A client that is missing or not of type 2 leaves KLIENT_GRKOD null. A comparison with null
    // is not true, neither for "=" nor for "<>", so the WHERE below drops such invoices from both
    // methods. The two results together therefore cover only the clients of type 2 that have a
    // group code.
    q.addLine(QStringLiteral("LEFT JOIN KLIENT k ON z.NZ_KOD = k.KLIENT_KOD AND k.KLIENT_TYPE_ID = 2 "));
    q.addLine(QStringLiteral("WHERE (z.NZ_F1 = 1)AND(z.NZ_F2 = 1)AND "));
    q.addLine(QStringLiteral("      (z.NZ_DAT >= :_DATB)AND(z.NZ_DAT < :_DATE)AND(k.KLIENT_GRKOD %1 :_SELGRKL)")
                  .arg(QLatin1String(cmp)));
    const QString in = inList(GrSet);
    // An empty set takes the condition away and every goods group counts; it does not mean that no
    // group counts.
    if (!in.isEmpty()) {
      q.addLine(QStringLiteral("AND "));
      q.addLine(QStringLiteral("      (t.S IN %1) ").arg(in));
    }
    q.addLine(QStringLiteral("GROUP BY t.NN "));
    q.setTimestamp(QStringLiteral("_DATB"), DatB);
    q.setTimestamp(QStringLiteral("_DATE"), DatE);
    q.setInt(QStringLiteral("_SELGRKL"), SelGrKl);
  });
}
}  // namespace

fb::Query* TDmReports::SelectRepNklGr(TDateTime DatB, TDateTime DatE, int32_t SelGrKl, const TGrSet& GrSet) {
  return nklGr(*this, "SelectRepNklGr", "=", DatB, DatE, SelGrKl, GrSet);
}
fb::Query* TDmReports::SelectRepNklNotGr(TDateTime DatB, TDateTime DatE, int32_t SelGrKl, const TGrSet& GrSet) {
  return nklGr(*this, "SelectRepNklNotGr", "<>", DatB, DatE, SelGrKl, GrSet);
}

// Gives one row per client and model with quantity and both sums. -1 for Kod or H switches that
// filter off, and an empty GrSet takes in all goods groups.
fb::Query* TDmReports::SelectRepSaleViro01(int32_t H, int32_t Kod, TDateTime DatB, TDateTime DatE,
                                         const TGrSet& GrSet) {
  return prepared("SelectRepSaleViro01", QueryLoad10, [&](fb::Query& q) {
    // Only client and model are grouped, so NAME, VOL and KMP go through MAX. If they differ
    // between the lines of a model, each maximum is taken on its own and the three may come from
    // different lines.
    q.addLine(QStringLiteral("SELECT z.NZ_KOD, t.NN, MAX(t.NAME) AS NAME, SUM(t.KOL) AS KOL, MAX(t.VOL) AS VOL, "
                             "MAX(t.KMP) AS MIP, "));
    q.addLine(QStringLiteral("       SUM( CAST(t.KOL AS DOUBLE PRECISION) * CAST(t.CZ AS DOUBLE PRECISION) ) AS ZSUM ,"));
    q.addLine(QStringLiteral("       SUM( CAST(t.KOL AS DOUBLE PRECISION) * CAST(t.CZG AS DOUBLE PRECISION) ) AS RSUM ,"));
    // The client's fields come from subqueries by the grouped NZ_KOD, so a client code missing
    // from KLIENT keeps its row with nulls, where an inner join would drop it. Each subquery may
    // find one row at most, so KLIENT_KOD has to be unique.
    q.addLine(QStringLiteral("       (SELECT k.KLIENT_ADRESS FROM KLIENT k WHERE k.KLIENT_KOD = z.NZ_KOD) AS KL_ADRES,"));
    q.addLine(QStringLiteral("       (SELECT k.KLIENT_NAME FROM KLIENT k WHERE k.KLIENT_KOD = z.NZ_KOD) AS KL_NAME,"));
    q.addLine(QStringLiteral("       (SELECT k.KLIENT_GRKOD FROM KLIENT k WHERE k.KLIENT_KOD = z.NZ_KOD) AS GRKOD "));
    q.addLine(QStringLiteral("FROM NZ z, NT t "));
    q.addLine(QStringLiteral("WHERE (z.NZ_ID = t.ID)AND(z.NZ_F1 = 1)AND(z.NZ_F2 = 1)"));
    q.addLine(QStringLiteral("  AND (z.NZ_N > 0)"));
    q.addLine(QStringLiteral("  AND (z.NZ_DAT >= :_DATB)"));
    q.addLine(QStringLiteral("  AND (z.NZ_DAT < :_DATE)"));
    if (Kod != -1) q.addLine(QStringLiteral(" AND (z.NZ_KOD = :_KOD)"));
    if (H != -1) q.addLine(QStringLiteral(" AND (z.NZ_H = :_H)"));
    const QString in = inList(GrSet);
    if (!in.isEmpty()) q.addLine(QStringLiteral(" AND (t.S IN %1)").arg(in));
    q.addLine(QStringLiteral(" GROUP BY z.NZ_KOD, t.NN "));
    // Puts the rows of one client group together, and within it those of one client, so a reader
    // can make subtotals while it goes through the rows.
    q.addLine(QStringLiteral(" ORDER BY GRKOD, z.NZ_KOD, NAME "));
    q.setTimestamp(QStringLiteral("_DATB"), DatB);
    q.setTimestamp(QStringLiteral("_DATE"), DatE);
    // Repeats the tests that put the conditions into the text; the pairs have to be changed
    // together.
    if (Kod != -1) q.setInt(QStringLiteral("_KOD"), Kod);
    if (H != -1) q.setInt(QStringLiteral("_H"), H);
  });
}

namespace {
// Runs a statement that has no parameters, given as ready lines. The lines are added as they are,
// so they must be constant text.
fb::Query* fixedQuery(TDmReports& dm, const char* method, fb::Query& q, const QStringList& lines) {
  return dm.prepared(method, q, [&](fb::Query& qq) {
    for (const QString& l : lines) qq.addLine(l);
  });
}
}  // namespace

fb::Query* TDmReports::SelectNklAllOborot() {
  // Sums the totals stored in the invoice headers and does not read the lines, so it is only as
  // current as DOCS_CZG.
  return fixedQuery(*this, "SelectNklAllOborot", QueryLoad10,
                    {"SELECT n.NZ_KOD, SUM(CAST(n.DOCS_CZG AS DOUBLE PRECISION)) AS SUM_SALE ", "FROM NZ n ",
                     "WHERE n.NZ_F1 = 1 ", "GROUP BY n.NZ_KOD "});
}
fb::Query* TDmReports::SelectPrhAllOborot() {
  // Counterpart for receipts: DOCS_CZ per PZ_K_P, also taken from the stored header totals.
  return fixedQuery(*this, "SelectPrhAllOborot", QueryLoad10,
                    {"SELECT p.PZ_K_P, SUM(CAST(p.DOCS_CZ AS DOUBLE PRECISION)) AS SUM_PR ", "FROM PZ p ",
                     "WHERE p.PZ_F1 = 1 ", "GROUP BY p.PZ_K_P "});
}
fb::Query* TDmReports::SelectModelPst() {
  // Names one partner per model. MAX takes the highest code, not the latest receipt: a model
  // received from 12 and from 40 gives 40.
  return fixedQuery(*this, "SelectModelPst", QueryLoad10,
                    {"SELECT MAX(z.PZ_K_P) AS KOD, t.NN AS MODEL ", "FROM PZ z, PT t ",
                     "WHERE (z.PZ_F1 = 1)AND(z.PZ_ID = t.ID) ", "GROUP BY t.NN "});
}
fb::Query* TDmReports::SelectRePrAllOborot() {
  // Each act adds the difference between its two stored totals: with DOCS_CZ 100 and DOCS_CZG 130
  // it adds 30, and a lowered value gives a negative amount. The table is AZ, but its columns
  // carry the PZ_ prefix.
  return fixedQuery(*this, "SelectRePrAllOborot", QueryLoad10,
                    {"SELECT a.PZ_K_P, SUM(CAST(a.DOCS_CZG AS DOUBLE PRECISION) - CAST(a.DOCS_CZ AS DOUBLE PRECISION)) "
                     "AS SUM_REPR ",
                     "FROM AZ a ", "WHERE a.PZ_F1 = 1 ", "GROUP BY a.PZ_K_P "});
}
fb::Query* TDmReports::SelectBalansAllOborot() {
  // The pair of codes has a direction: entries from 1 to 2 and from 2 to 1 give two rows, and
  // netting them is left to the caller.
  return fixedQuery(*this, "SelectBalansAllOborot", QueryLoad10,
                    {"SELECT b.BALANS_KODI, b.BALANS_KODP, SUM(b.BALANS_SUM) AS SUM_MONEY ", "FROM BALANS b ",
                     "GROUP BY b.BALANS_KODI, b.BALANS_KODP "});
}
fb::Query* TDmReports::SelectRepBalansAllNoBuf() {
  return fixedQuery(*this, "SelectRepBalansAllNoBuf", QueryLoad10, {"SELECT * FROM BALANS "});
}
fb::Query* TDmReports::SelectRepVnkAllNoBuf() {
  return fixedQuery(*this, "SelectRepVnkAllNoBuf", QueryLoad10, {"SELECT * FROM VZ "});
}

fb::Query* TDmReports::SelectRepPrhLinesAllNoBuf() {
  // Takes the lines of all receipts without testing PZ_F1, unlike the sums above, so a caller that
  // needs only those with the flag set must check it in each row. The header columns repeat on
  // every line.
  return fixedQuery(*this, "SelectRepPrhLinesAllNoBuf", QueryLoad10, {"SELECT z.*, t.* FROM PZ z, PT t WHERE (z.PZ_ID = t.ID) "});
}

fb::Query* TDmReports::SelectRepVnkLinesAllNoBuf() {
  // Transfers likewise come without a test of VZ_F1 or of the two accounts being different.
  return fixedQuery(*this, "SelectRepVnkLinesAllNoBuf", QueryLoad10, {"SELECT z.*, t.* FROM VZ z, VT t WHERE (z.VZ_ID = t.ID) "});
}

// Finds the organisation codes of the type 4 clients that belong to receipts with a matching goods
// name. It builds on its own Query20 and Trans20 and does not go through prepared, so it does the
// connecting, resetting and starting itself.
fb::Query* TDmReports::SelectOrgPrh(const QString& SelName) {
  return guarded<fb::Query*>("SelectOrgPrh", nullptr, [&] {
    ConnectDB();
    fb::Query& q = Query20;
    resetQuery(q);
    // A transaction still running from an earlier call is used again. It is not ended here, since
    // the caller has yet to read the rows.
    if (!Trans20.active()) Trans20.start();
    q.addLine(QStringLiteral("SELECT DISTINCT k.KLIENT_ORGCODE "));
    q.addLine(QStringLiteral("FROM PZ z, PT t, KLIENT k "));
    // The two code ranges are 101 apart: PZ_ORG_CODE 3 belongs to KLIENT_ORGCODE 104.
    q.addLine(QStringLiteral("WHERE (z.PZ_ID = t.ID) AND (t.NAME like :_SELNAME) AND (k.KLIENT_TYPE_ID = 4) AND "
                             "((z.PZ_ORG_CODE+101) = k.KLIENT_ORGCODE) "));
    // The added "%" makes this a search by the beginning of the name. A "%" or "_" inside SelName
    // works as a wildcard too, and an empty SelName matches every name that is not null.
    q.setText(QStringLiteral("_SELNAME"), SelName + QStringLiteral("%"));
    return &q;
  }, &Query20);
}

int32_t TDmReports::SelectRepNklSKUCount(TDateTime DatB, TDateTime DatE, int32_t CodeGrKl) {
  int32_t n = 0;
  // DISTINCT leaves one row per model, so counting rows counts models: one sold in five invoices
  // adds 1. NZ_F1 is not tested, so invoices count whatever their flag.
  readRows("SelectRepNklSKUCount", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT DISTINCT t.NN "));
    q.addLine(QStringLiteral("FROM NZ z, NT t "));
    q.addLine(QStringLiteral("WHERE (z.NZ_ID = t.ID) AND (z.NZ_DAT >= :_DATB) AND (z.NZ_DAT < :_DATE) "));
    // -1, every client: no client is of group -1, so the goods of every
    // client's invoices are counted.
    if (CodeGrKl != -1)
      q.addLine(QStringLiteral("  AND (z.NZ_KOD IN (SELECT k.KLIENT_KOD FROM KLIENT k WHERE k.KLIENT_GRKOD = "
                               ":_KLIENT_GRKOD)) "));
    q.setTimestamp(QStringLiteral("_DATB"), DatB);
    q.setTimestamp(QStringLiteral("_DATE"), DatE);
    if (CodeGrKl != -1) q.setInt(QStringLiteral("_KLIENT_GRKOD"), CodeGrKl);
  }, [&](fb::Query&) { ++n; });
  return n;
}

// ---- Headers with their totals ----

namespace {
// The conditions of the Sum family's headers, from WHERE on: the headers'
// query and their lines' query select the same documents.
void addSumWhere(fb::Query& q, const char* p, const char* partner, const QString& dateColumn, TDateTime DatB,
                 int32_t KodProv, int32_t SelOrg, int32_t CodeKl, int32_t CodeSh) {
  // Each filter has its own value for "no filter": 0 for DatB, 1000 for SelOrg and -1 for the
  // other three. DatE has none; its condition is always written.
  const QString z = QString::fromLatin1(p);
  q.addLine(QStringLiteral("WHERE (z.%1F1 = 1)").arg(z));
  q.addLine(QStringLiteral(" AND (z.%1F2 = 1)").arg(z));
  q.addLine(QStringLiteral(" AND (z.%1N > 0)").arg(z));
  q.addLine(QStringLiteral(" AND (z.%1 < :DATE)").arg(dateColumn));
  if (DatB != 0) q.addLine(QStringLiteral(" AND (z.%1 >= :DATB)").arg(dateColumn));
  if (KodProv != -1) q.addLine(QStringLiteral(" AND (z.%1PROV = :KODPROV)").arg(z));
  if (SelOrg != 1000) q.addLine(QStringLiteral(" AND (z.%1ORG_CODE = :SELORG)").arg(z));
  // partner is a whole column name, such as NZ_KOD or PZ_K_P, because it does not follow from the
  // prefix as the other columns do.
  if (CodeKl != -1) q.addLine(QStringLiteral(" AND (z.%1 = :CODEKL)").arg(QLatin1String(partner)));
  if (CodeSh != -1) q.addLine(QStringLiteral(" AND (z.%1H = :CODESH)").arg(z));
}

// After the whole text: a change of the text clears the parameters.
void bindSumWhere(fb::Query& q, TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg, int32_t CodeKl,
                  int32_t CodeSh) {
  // Bound without a test because addSumWhere always writes :DATE. A DatE of 0 is therefore taken
  // as a real upper limit and not as an open end. The tests below must stay the same as in
  // addSumWhere.
  q.setTimestamp(QStringLiteral("DATE"), DatE);
  if (DatB != 0) q.setTimestamp(QStringLiteral("DATB"), DatB);
  if (KodProv != -1) q.setInt(QStringLiteral("KODPROV"), KodProv);
  if (SelOrg != 1000) q.setInt(QStringLiteral("SELORG"), SelOrg);
  if (CodeKl != -1) q.setInt(QStringLiteral("CODEKL"), CodeKl);
  if (CodeSh != -1) q.setInt(QStringLiteral("CODESH"), CodeSh);
}

// Writes one header query: the given columns, the four stored totals, the shared conditions and,
// if asked, an order by ID. The header list must come without a closing comma, since one is added
// to it.
void sumFamily(fb::Query& q, const char* table, const char* header, const char* p, const char* partner, const QString& dateColumn,
               TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg, int32_t CodeKl, int32_t CodeSh,
               bool ordered) {
  q.addLine(QStringLiteral("SELECT "));
  q.addLine(QString::fromLatin1(header) + QLatin1Char(','));
  q.addLine(totals());
  q.addLine(QStringLiteral("FROM %1 z ").arg(QLatin1String(table)));
  addSumWhere(q, p, partner, dateColumn, DatB, KodProv, SelOrg, CodeKl, CodeSh);
  // The order goes after all conditions but before the binding, which needs the finished text.
  if (ordered) q.addLine(QStringLiteral(" ORDER BY z.%1ID ").arg(QLatin1String(p)));
  bindSumWhere(q, DatB, DatE, KodProv, SelOrg, CodeKl, CodeSh);
}

// The lines of the documents the Sum family's headers select for the same
// arguments: the columns after SELECT, the tables as "NZ z, NT t", then what
// follows the join (a condition, a grouping). The caller binds its own
// parameters after.
void sumLines(fb::Query& q, const QString& columns, const char* tables, const char* p, const char* partner,
              TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg, int32_t CodeKl, int32_t CodeSh,
              const QString& tail = QString()) {
  const QString z = QString::fromLatin1(p);
  q.addLine(QStringLiteral("SELECT ") + columns);
  q.addLine(QStringLiteral("FROM %1 ").arg(QLatin1String(tables)));
  // The date column is always the prefix plus DAT. The lines therefore match headers chosen by
  // that date, but not those of SelectRepNklSumDDNoBuf, which go by NZ_DATR.
  addSumWhere(q, p, partner, z + QStringLiteral("DAT"), DatB, KodProv, SelOrg, CodeKl, CodeSh);
  // tail follows the last condition, so it may be a further AND or a GROUP BY. It needs a leading
  // blank of its own.
  q.addLine(QStringLiteral(" AND (t.ID = z.%1ID)").arg(z) + tail);
  bindSumWhere(q, DatB, DatE, KodProv, SelOrg, CodeKl, CodeSh);
}
}  // namespace

fb::Query* TDmReports::SelectRepNklSumNoBuf(TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg,
                                          int32_t CodeKl, int32_t CodeSh) {
  return prepared("SelectRepNklSumNoBuf", QueryLoad10, [&](fb::Query& q) {
    // The temporary behind qPrintable lives until the end of this full statement, which covers the
    // whole call. Storing the pointer in a variable first would leave it dangling.
    sumFamily(q, "NZ", qPrintable(nklFull()), "NZ_", "NZ_KOD", QStringLiteral("NZ_DAT"), DatB, DatE, KodProv, SelOrg,
              CodeKl, CodeSh, false);
  });
}

fb::Query* TDmReports::SelectRepNklSumTlNoBuf(TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg,
                                            int32_t CodeKl, int32_t CodeSh) {
  // No order, as a document's own lines come: the lines of one document in
  // the order they are stored, what SelectRepNklTl gives for it.
  return prepared("SelectRepNklSumTlNoBuf", QueryLoad7, [&](fb::Query& q) {
    sumLines(q, QStringLiteral("t.ID, t.NN, t.S, t.KOL, t.CZG "), "NZ z, NT t", "NZ_", "NZ_KOD", DatB, DatE, KodProv,
             SelOrg, CodeKl, CodeSh);
  });
}

std::map<int32_t, TDmReports::NklItog> TDmReports::SelectRepNklSumItog(TDateTime DatB, TDateTime DatE, int32_t KodProv,
                                                                     int32_t SelOrg, int32_t CodeKl, int32_t CodeSh,
                                                                     int32_t SelSek) {
  std::map<int32_t, NklItog> itog;
  // No order, as a document's own lines come: within one invoice in the
  // order they are stored, as SelectNklItog reads them. The sums are made
  // here in that order, as SelectNklItog makes them, so each invoice's are
  // the same to the bit.
  readRows("SelectRepNklSumItog", QueryLoad7, [&](fb::Query& q) {
    sumLines(q, QStringLiteral("t.ID, t.KOL, t.KMP2 "), "NZ z, NT t", "NZ_", "NZ_KOD", DatB, DatE, KodProv, SelOrg,
             CodeKl, CodeSh, SelSek > 0 ? QStringLiteral(" AND (t.SEK = :SELSEK)") : QString());
    // sumLines has finished the text by now, so the extra parameter can be bound. The test must
    // match the one that added the condition: a SelSek of 0 or less takes the lines of all
    // sections.
    if (SelSek > 0) q.setInt(QStringLiteral("SELSEK"), SelSek);
  }, [&](fb::Query& q) {
    // The first line of an invoice creates its entry. An invoice without lines, or without any in
    // the chosen SEK, gets none, so callers must take a missing ID as zero sums.
    NklItog& it = itog[q.asInt(QStringLiteral("ID"))];
    // Lines with KOL 2 and KMP2 0.5, then KOL 3 and KMP2 2, give ItKol 5, ItMip2 1 + 6 = 7 and
    // ItRowCount 2.
    const double kol = q.asDouble(QStringLiteral("KOL"));
    it.ItKol += kol;
    it.ItMip2 += kol * q.asDouble(QStringLiteral("KMP2"));
    ++it.ItRowCount;
  });
  return itog;
}

fb::Query* TDmReports::SelectRepNklSumDDNoBuf(TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg,
                                            int32_t CodeKl, int32_t CodeSh) {
  return prepared("SelectRepNklSumDDNoBuf", QueryLoad10, [&](fb::Query& q) {
    // Differs from SelectRepNklSumNoBuf only in filtering by NZ_DATR. Invoices where that date is
    // null never appear, because the upper limit is always tested.
    sumFamily(q, "NZ", qPrintable(nklFull()), "NZ_", "NZ_KOD", QStringLiteral("NZ_DATR"), DatB, DatE, KodProv, SelOrg,
              CodeKl, CodeSh, false);
  });
}

fb::Query* TDmReports::SelectRepPrhSum(TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg, int32_t CodeKl,
                                     int32_t CodeSh) {
  return prepared("SelectRepPrhSum", QueryLoad10, [&](fb::Query& q) {
    // Receipts are ordered by PZ_ID, while the invoice methods of this family leave the order
    // open.
    sumFamily(q, "PZ", qPrintable(prhFull()), "PZ_", "PZ_K_P", QStringLiteral("PZ_DAT"), DatB, DatE, KodProv, SelOrg,
              CodeKl, CodeSh, true);
  });
}

std::map<int32_t, int32_t> TDmReports::SelectRepPrhSumRowCount(TDateTime DatB, TDateTime DatE, int32_t KodProv,
                                                              int32_t SelOrg, int32_t CodeKl, int32_t CodeSh) {
  std::map<int32_t, int32_t> counts;
  readRows("SelectRepPrhSumRowCount", QueryLoad7, [&](fb::Query& q) {
    // The grouping comes in through tail, and the database does the counting. A receipt without
    // lines has no row, so it is missing from the map and does not stand there with 0.
    sumLines(q, QStringLiteral("t.ID, COUNT(t.ID) AS RCOUNT "), "PZ z, PT t", "PZ_", "PZ_K_P", DatB, DatE, KodProv,
             SelOrg, CodeKl, CodeSh, QStringLiteral(" GROUP BY t.ID"));
  }, [&](fb::Query& q) { counts[q.asInt(QStringLiteral("ID"))] = q.asInt(QStringLiteral("RCOUNT")); });
  return counts;
}

// Revaluation acts have the receipt's columns and the same filters; the
// partner is the supplier.
fb::Query* TDmReports::SelectRepRePrSum(TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg,
                                      int32_t CodeKl, int32_t CodeSh) {
  return prepared("SelectRepRePrSum", QueryLoad10, [&](fb::Query& q) {
    sumFamily(q, "AZ", qPrintable(prhFull()), "PZ_", "PZ_K_P", QStringLiteral("PZ_DAT"), DatB, DatE, KodProv, SelOrg,
              CodeKl, CodeSh, true);
  });
}

namespace {
// Chooses the table and the column list: Nkl takes all header columns, NklBonus the named ones
// with totals and event columns, and Prh the named receipt columns with totals.
enum class ListKind { Nkl, NklBonus, Prh };
// Shared body of the three list queries. Its values for "no filter" differ from the Sum family: 0
// for KodProv and -1 for SelOrg, and a DatE of 0 is open. Carrying over -1 or 1000 from there
// would look for those very codes and most likely find nothing.
void forListFamily(fb::Query& q, ListKind kind, TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg,
                   int32_t CodeKl, int32_t CodeSh, bool FlagNotF1, bool FUseDateP, bool FUseDD) {
  const bool prh = kind == ListKind::Prh;
  const QString z = prh ? QStringLiteral("PZ_") : QStringLiteral("NZ_");
  q.addLine(QStringLiteral("SELECT "));
  if (kind == ListKind::Nkl) {
    q.addLine(QStringLiteral("z.*, "));
  } else {
    q.addLine((prh ? prhFull() : nklFull()) + QLatin1Char(','));
    // For the bonus list this ends in a comma because PACK_COUNT follows. For receipts the totals
    // are the last columns, so no comma may stand before FROM.
    q.addLine(totals() + (kind == ListKind::NklBonus ? QStringLiteral(", i.SUM_EVENT, i.INFO_EVENT, ") : QString()));
  }
  // KOL divided by KMP is the number of packs: 24 by 12 adds 2. MAXVALUE lifts a KMP below 1 to 1,
  // which avoids a division by zero. An invoice without lines gets null, not 0.
  if (!prh)
    q.addLine(QStringLiteral("(SELECT SUM(t.KOL / MAXVALUE(1,t.KMP)) FROM NT t WHERE z.NZ_ID = t.ID) AS PACK_COUNT "));
  // The table name is the prefix without its underscore: "NZ_" gives NZ.
  q.addLine(QStringLiteral("FROM %1 z ").arg(z.left(2)));
  // The left join keeps invoices that have no event, with nulls in the two event columns. The
  // match is by NZ_N, not by ID, and several events for one number would repeat the invoice.
  if (kind == ListKind::NklBonus) q.addLine(QStringLiteral("LEFT JOIN EVENT_INFO i ON z.NZ_N = i.DOC_N "));
  q.addLine(QStringLiteral("WHERE (z.%1F2 = 1)").arg(z));
  // FlagNotF1 turns the choice round and lists only documents whose F1 is 0; no setting lists both
  // kinds at once.
  q.addLine(QStringLiteral(" AND (z.%1F1 = %2)").arg(z).arg(FlagNotF1 ? 0 : 1));
  q.addLine(QStringLiteral(" AND (z.%1N > 0)").arg(z));
  // One date column serves both limits. FUseDateP wins if both flags are set, and DAT is used if
  // neither is.
  const QString col = z + (FUseDateP ? QStringLiteral("PTIME") : FUseDD ? QStringLiteral("DATR") : QStringLiteral("DAT"));
  if (DatB != 0) q.addLine(QStringLiteral(" AND (z.%1 >= :DATB)").arg(col));
  if (DatE != 0) q.addLine(QStringLiteral(" AND (z.%1 < :DATE)").arg(col));
  if (KodProv != 0) q.addLine(QStringLiteral(" AND (z.%1PROV = :KODPROV)").arg(z));
  if (SelOrg != -1) q.addLine(QStringLiteral(" AND (z.%1ORG_CODE = :SELORG)").arg(z));
  if (CodeKl != -1) q.addLine(QStringLiteral(" AND (z.%1 = :CODEKL)").arg(prh ? QStringLiteral("PZ_K_P") : QStringLiteral("NZ_KOD")));
  if (CodeSh != -1) q.addLine(QStringLiteral(" AND (z.%1H = :CODESH)").arg(z));
  // Sorted by NZ_DAT even when the filter goes by another date. Receipts get no order at all, so
  // their callers cannot rely on one.
  if (!prh) q.addLine(QStringLiteral(" ORDER BY z.NZ_DAT "));
  bindOpenDates(q, DatB, DatE);
  if (KodProv != 0) q.setInt(QStringLiteral("KODPROV"), KodProv);
  if (SelOrg != -1) q.setInt(QStringLiteral("SELORG"), SelOrg);
  if (CodeKl != -1) q.setInt(QStringLiteral("CODEKL"), CodeKl);
  if (CodeSh != -1) q.setInt(QStringLiteral("CODESH"), CodeSh);
}
}  // namespace

fb::Query* TDmReports::SelectRepNklSumForListNoBuf(TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg,
                                                 int32_t CodeKl, int32_t CodeSh, bool FlagNotF1, bool FUseDateP,
                                                 bool FUseDD) {
  // Selects z.*, so a column added to NZ appears in this result by itself, while the other two
  // lists change only with their named column sets.
  return prepared("SelectRepNklSumForListNoBuf", QueryLoad10, [&](fb::Query& q) {
    forListFamily(q, ListKind::Nkl, DatB, DatE, KodProv, SelOrg, CodeKl, CodeSh, FlagNotF1, FUseDateP, FUseDD);
  });
}

fb::Query* TDmReports::SelectRepNklSumAndBonusForListNoBuf(TDateTime DatB, TDateTime DatE, int32_t KodProv,
                                                         int32_t SelOrg, int32_t CodeKl, int32_t CodeSh,
                                                         bool FlagNotF1, bool FUseDateP, bool FUseDD) {
  return prepared("SelectRepNklSumAndBonusForListNoBuf", QueryLoad10, [&](fb::Query& q) {
    // Same filters and order as the plain invoice list, so for equal arguments it shows the same
    // invoices, with the event columns added.
    forListFamily(q, ListKind::NklBonus, DatB, DatE, KodProv, SelOrg, CodeKl, CodeSh, FlagNotF1, FUseDateP, FUseDD);
  });
}

fb::Query* TDmReports::SelectRepPrhSumForListNoBuf(TDateTime DatB, TDateTime DatE, int32_t KodProv, int32_t SelOrg,
                                                 int32_t CodeKl, int32_t CodeSh, bool FlagNotF1, bool FUseDateP,
                                                 bool FUseDD) {
  return prepared("SelectRepPrhSumForListNoBuf", QueryLoad10, [&](fb::Query& q) {
    forListFamily(q, ListKind::Prh, DatB, DatE, KodProv, SelOrg, CodeKl, CodeSh, FlagNotF1, FUseDateP, FUseDD);
  });
}

}  // namespace lmw
