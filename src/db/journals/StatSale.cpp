// Sales statistics for the handhelds (ABC classes by markup and each
// client's average quantity per model) and the sell-by monitoring list.
#include <QDate>

#include "db/dm/Journals.h"
#include "model/reports/sales/RecPlanFakt.h"
#include "platform/sys/Clock.h"

namespace lmw {

// Expects the rows sorted by SumNac from largest to smallest, as SelectABC returns them, because
// the class depends on the running total. Markups 70, 20, 8 and 2 give running totals 70, 90, 98
// and 100, hence classes 1, 2, 3 and 3. The input is left unchanged; the result is a shorter or
// equal list of copies with ISum and CodeABC filled.
std::vector<TRecStatSale> ClassifyABC(const std::vector<TRecStatSale>& byMarkup) {
  std::vector<TRecStatSale> kept;
  double total = 0;
  for (const TRecStatSale& r : byMarkup) {
    // Written as a negated test so that a NaN is skipped along with zero and negative markup.
    // Dropping these keeps the running total rising and the final total positive whenever a row is
    // kept.
    if (!(r.SumNac > 0)) continue;
    total += r.SumNac;
    TRecStatSale k = r;
    k.ISum = total;
    kept.push_back(k);
  }
  // A hair of tolerance so that a running total equal to the share by
  // arithmetic is not pushed over it by rounding of the sums.
  const double eps = total * 1e-12;
  // A second pass is needed because the shares refer to the final total, known only after the
  // first loop. With a total of 100, a running total of exactly 80 is still class 1 and exactly 95
  // still class 2.
  for (TRecStatSale& k : kept)
    k.CodeABC = k.ISum <= 0.8 * total + eps ? 1 : (k.ISum <= 0.95 * total + eps ? 2 : 3);
  return kept;
}

namespace {

// The last month: a month before today up to today (not included).
void lastMonth(fb::Query& q) {
  // The date is read once so that both bounds come from the same day even around midnight. Qt
  // shortens the day where the earlier month lacks it: 31 March goes back to the last day of
  // February.
  const QDate today = sys::clock().today();
  q.setTimestamp(QStringLiteral("_DATB"), fromQDate(today.addMonths(-1)));
  q.setTimestamp(QStringLiteral("_DATE"), fromQDate(today));
}

// Shared by SelectABC and SelectKlientABC, so both describe the same sales. A statement using it
// must name the tables z and t and must call lastMonth, which supplies _DATB and _DATE.
const char* const kSaleWhere =
    "WHERE (z.NZ_F1 = 1) AND (z.NZ_DAT >= :_DATB) AND (z.NZ_DAT < :_DATE) AND (z.NZ_ID = t.ID) AND (t.KOL > 0) ";

// Fills in text and parameters and leaves running and committing to the caller, which lets
// InsertStatSale and InsertStatSale100 share it. Two kinds of rows pass through: model rows with
// an ABC class and client code 0, and client rows with an average quantity.
void statSaleInsert(fb::Query& q, const TRecStatSale& r) {
  q.addLine(QStringLiteral("INSERT INTO STAT_SALE ( NN, CODE_KL, AVG_KOL, CODE_ABC )"));
  q.addLine(QStringLiteral("VALUES ( :_NN, :_CODE_KL, :_AVG_KOL, :_CODE_ABC )"));
  q.setInt(QStringLiteral("_NN"), r.NN);
  q.setInt(QStringLiteral("_CODE_KL"), r.CodeKl);
  q.setDouble(QStringLiteral("_AVG_KOL"), r.AvgKol);
  q.setInt(QStringLiteral("_CODE_ABC"), r.CodeABC);
}

}  // namespace

// Markup of a model is its quantity times the difference of CZG and CZ, summed over the month: 3
// pieces with CZG 120 and CZ 100 add 60. The casts make the server calculate in floating point.
// The descending order is a requirement of ClassifyABC, not a matter of display.
fb::Query* TDmJournals::SelectABC() {
  return prepared("SelectABC", QueryLoad10, [](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT t.NN, SUM(CAST(t.KOL AS DOUBLE PRECISION)*(CAST(t.CZG AS DOUBLE PRECISION)-CAST(t.CZ AS DOUBLE PRECISION))) AS SUM_NAC "));
    q.addLine(QStringLiteral("FROM NZ z, NT t "));
    q.addLine(QLatin1String(kSaleWhere));
    q.addLine(QStringLiteral("GROUP BY t.NN "));
    q.addLine(QStringLiteral("ORDER BY SUM(CAST(t.KOL AS DOUBLE PRECISION)*(CAST(t.CZG AS DOUBLE PRECISION)-CAST(t.CZ AS DOUBLE PRECISION))) DESC "));
    lastMonth(q);
  });
}

// The average is taken over document lines, not over documents or days: lines of 2 and 4 pieces
// give 3, even if both are in one document.
fb::Query* TDmJournals::SelectKlientABC() {
  return prepared("SelectKlientABC", QueryLoad10, [](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT z.NZ_KOD AS CODE_KL, t.NN, AVG(CAST(t.KOL AS DOUBLE PRECISION)) AS AVG_KOL "));
    q.addLine(QStringLiteral("FROM NZ z, NT t "));
    q.addLine(QLatin1String(kSaleWhere));
    q.addLine(QStringLiteral("GROUP BY z.NZ_KOD, t.NN "));
    lastMonth(q);
  });
}

bool TDmJournals::InsertStatSale(const TRecStatSale& Rec) {
  return writeCommit("InsertStatSale", QuerySave, [&](fb::Query& q) { statSaleInsert(q, Rec); });
}

// Adds a row inside the transaction that RebuildStatSale has started and does not commit it.
// Without an active TransW100 it refuses, so a row can't be written outside the rebuild's
// transaction by mistake.
bool TDmJournals::InsertStatSale100(const TRecStatSale& Rec) {
  if (!TransW100.active()) return false;
  return writeIn("InsertStatSale100", QuerySave100, [&](fb::Query& q) { statSaleInsert(q, Rec); });
}

bool TDmJournals::DeleteStatSale() {
  return writeCommit("DeleteStatSale", QuerySave, [](fb::Query& q) { q.addLine(QStringLiteral("DELETE FROM STAT_SALE ")); });
}

fb::Query* TDmJournals::SelectStatSale() {
  return prepared("SelectStatSale", QueryLoad10, [](fb::Query& q) { q.addLine(QStringLiteral("SELECT * FROM STAT_SALE ")); });
}

// Reads both statistics into memory, then replaces the table. Reading comes first so that a failed
// selection returns before the old rows are touched. If the month has no sales, both lists are
// empty and the table ends up empty, which still counts as success.
bool TDmJournals::RebuildStatSale() {
  std::vector<TRecStatSale> byMarkup, clients;
  fb::Query* abc = SelectABC();
  if (!abc) return false;
  // SelectKlientABC prepares its statement on the same QueryLoad10, so these rows must be copied
  // out and the query closed before it is called.
  if (!guardedVoid("RebuildStatSale", [&] {
        for (abc->open(); !abc->eof(); abc->next())
          byMarkup.push_back(TRecStatSale::CreateNew(abc->asInt(QStringLiteral("NN")), 0,
                                                     abc->asDouble(QStringLiteral("SUM_NAC")), 0));
        abc->close(true);
      }, abc))
    return false;
  fb::Query* kl = SelectKlientABC();
  if (!kl) return false;
  if (!guardedVoid("RebuildStatSale", [&] {
        for (kl->open(); !kl->eof(); kl->next()) {
          const double avg = kl->asDouble(QStringLiteral("AVG_KOL"));
          if (avg > 0)
            clients.push_back(TRecStatSale::CreateNew(kl->asInt(QStringLiteral("NN")),
                                                      kl->asInt(QStringLiteral("CODE_KL")), 0, avg));
        }
        kl->close(true);
      }, kl))
    return false;
  // The whole table is replaced in one transaction: no handheld package
  // is built from a half-written one.
  if (!guardedVoid("RebuildStatSale", [&] {
        // A transaction left open by an earlier interrupted run is rolled back, which discards its
        // uncommitted rows before a new one starts.
        if (TransW100.active()) TransW100.rollback();
        TransW100.start();
      }))
    return false;
  // The delete runs through QuerySave100 inside the open transaction. DeleteStatSale would not do
  // here, as it commits by itself and would expose an empty table.
  if (!writeIn("RebuildStatSale", QuerySave100, [](fb::Query& q) { q.addLine(QStringLiteral("DELETE FROM STAT_SALE ")); }))
    return false;
  // Any failed insert returns before the commit, so the deletion above is not made permanent
  // either.
  for (const TRecStatSale& r : ClassifyABC(byMarkup))
    if (!InsertStatSale100(r)) return false;
  for (const TRecStatSale& r : clients)
    if (!InsertStatSale100(r)) return false;
  return guardedVoid("RebuildStatSale", [&] { TransW100.commit(); }, &QuerySave100);
}

// Adds the record or, if a row with the same ID exists, overwrites all its other listed columns.
// Both texts are cut to 255 characters.
bool TDmJournals::UpdateDaysM(const TRecDaysM& Rec) {
  return writeCommit("UpdateDaysM", QuerySaveDop, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO DAYSM ( ID, CODE_T, NAME_T, INS_DAT, REAL_DAT, KOL, PRIM )"));
    q.addLine(QStringLiteral("VALUES ( :_ID, :_CODE_T, :_NAME_T, :_INS_DAT, :_REAL_DAT, :_KOL, :_PRIM )"));
    q.addLine(QStringLiteral("MATCHING ( ID ) ;"));
    q.setInt(QStringLiteral("_ID"), Rec.ID);
    q.setInt(QStringLiteral("_CODE_T"), Rec.CodeT);
    q.setText(QStringLiteral("_NAME_T"), Rec.NameT.left(255));
    q.setTimestamp(QStringLiteral("_INS_DAT"), Rec.DatIns);
    q.setTimestamp(QStringLiteral("_REAL_DAT"), Rec.DatReal);
    q.setDouble(QStringLiteral("_KOL"), Rec.Kol);
    q.setText(QStringLiteral("_PRIM"), Rec.Prim.left(255));
  });
}

bool TDmJournals::DeleteDaysM(const TRecDaysM& Rec) {
  return writeCommit("DeleteDaysM", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("DELETE FROM DAYSM WHERE (ID = %1) ;").arg(Rec.ID));
  });
}

// Returns every DAYSM row with four values looked up by its model: stock, highest BAZA_Z_C,
// highest BAZA_S and recent sales. They are subqueries rather than joins so that several BAZA or
// sales rows cannot multiply a DAYSM row. A model with nothing to add up yields NULL, not 0, in
// that column.
fb::Query* TDmJournals::SelectDaysM() {
  return prepared("SelectDaysM", QueryLoad10, [](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT a.*, "));
    q.addLine(QStringLiteral("      (SELECT SUM(k.KCC_KOL) "));
    q.addLine(QStringLiteral("       FROM BAZA b, KCC k "));
    q.addLine(QStringLiteral("       WHERE b.BAZA_ID = k.KCC_ID AND b.BAZA_MODEL = a.CODE_T) AS OST_KOL, "));
    q.addLine(QStringLiteral("       (SELECT MAX(b.BAZA_Z_C) "));
    q.addLine(QStringLiteral("        FROM BAZA b "));
    q.addLine(QStringLiteral("        WHERE b.BAZA_MODEL = a.CODE_T) AS ZCEN, "));
    q.addLine(QStringLiteral("       (SELECT MAX(b.BAZA_S) "));
    q.addLine(QStringLiteral("        FROM BAZA b "));
    q.addLine(QStringLiteral("        WHERE b.BAZA_MODEL = a.CODE_T) AS CODE_GR, "));
    q.addLine(QStringLiteral("       (SELECT SUM(t.KOL) "));
    q.addLine(QStringLiteral("        FROM NZ z, NT t "));
    // Covers the 30 days before the server's current date and leaves today out, so a part-finished
    // day does not count.
    q.addLine(QStringLiteral("        WHERE z.NZ_DAT >= DATEADD(DAY, -30, current_date) AND z.NZ_DAT < current_date AND "
                             "z.NZ_ID = t.ID AND t.NN = a.CODE_T) AS SALE_KOL "));
    q.addLine(QStringLiteral("FROM DAYSM a "));
  });
}

}  // namespace lmw
