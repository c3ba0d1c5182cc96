// The daily goods turnover by account and model, rebuilt from the posted
// documents for the analysis of stock and sales, and read back as stock
// before a date and outflow over the 30 days before it.
#include <QDate>
#include <vector>

#include "db/dm/Journals.h"
#include "db/SqlFilter.h"

namespace lmw {

namespace {

// The table has one row per date, account and model, and this sets a single quantity column of it.
// Writing 5 to KOL_PLUS and then 2 to KOL_MINUS under one key leaves one row with both. The value
// replaces what the column held, so callers must pass a finished sum. The column name goes
// straight into the text and comes from literals in this code.
QString oborotUpsertText(const char* column) {
  return QStringLiteral(
             "UPDATE OR INSERT INTO TOV_OBOROT ( DAT, SH, NN, %1 ) VALUES ( :_DAT, :_SH, :_NN, :_KOL ) "
             "MATCHING ( DAT, SH, NN ) ;")
      .arg(QLatin1String(column));
}

// The accounts as an IN list of parsed integers: nothing else of the
// caller's text reaches the statement. No account matches nothing.
QString accountCondition(const QString& StSetSh) {
  std::vector<int32_t> codes;
  for (const QString& part : StSetSh.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    // A part that is not a whole number, or does not fit 32 bits, is dropped without an error: "3,
    // 7,x" selects accounts 3 and 7.
    const int32_t c = part.trimmed().toInt(&ok);
    if (ok) codes.push_back(c);
  }
  // The false condition keeps the statement valid where an empty IN list would be a syntax error.
  // The result refers to the alias a, which the calling statement must give to TOV_OBOROT.
  return codes.empty() ? QStringLiteral("(1 = 0)") : QStringLiteral("(a.SH IN %1)").arg(sqlInList(codes));
}

struct OborotRow {
  int32_t nn, sh;
  TDateTime dat;
  double kol;
};

}  // namespace

// Common body of the four methods below. It writes within TransW100 and does not commit, so it
// refuses to run unless a transaction such as that of RebuildTovOborot is active. The method name
// is passed in for the error report.
bool TDmJournals::upsertTovOborot(const char* method, const char* column, int32_t NN, int32_t Sh, TDateTime Dat,
                               double Kol) {
  if (!TransW100.active()) return false;
  fb::Query& q = cachedQuery(TransW100, oborotUpsertText(column));
  return guardedVoid(method, [&] {
    q.setDate(QStringLiteral("_DAT"), Dat);
    q.setInt(QStringLiteral("_SH"), Sh);
    q.setInt(QStringLiteral("_NN"), NN);
    q.setDouble(QStringLiteral("_KOL"), Kol);
    q.execute();
  }, &q);
}

bool TDmJournals::UpdateTovOborotMinus(int32_t NN, int32_t Sh, TDateTime Dat, double Kol) {
  return upsertTovOborot("UpdateTovOborotMinus", "KOL_MINUS", NN, Sh, Dat, Kol);
}
bool TDmJournals::UpdateTovOborotPlus(int32_t NN, int32_t Sh, TDateTime Dat, double Kol) {
  return upsertTovOborot("UpdateTovOborotPlus", "KOL_PLUS", NN, Sh, Dat, Kol);
}
bool TDmJournals::UpdateTovOborotMinusV(int32_t NN, int32_t Sh, TDateTime Dat, double Kol) {
  return upsertTovOborot("UpdateTovOborotMinusV", "KOL_MINUS_V", NN, Sh, Dat, Kol);
}
bool TDmJournals::UpdateTovOborotPlusV(int32_t NN, int32_t Sh, TDateTime Dat, double Kol) {
  return upsertTovOborot("UpdateTovOborotPlusV", "KOL_PLUS_V", NN, Sh, Dat, Kol);
}

// Stock per model is everything received less everything issued before SelDat, the day itself
// excluded: 10 received, 3 sold, 2 moved in and 4 moved out leave 5. It adds up from the first row
// of the table, so it depends on the opening quantities RebuildTovOborot can add.
fb::Query* TDmJournals::SelectTovOborotKolOst(TDateTime SelDat, const QString& StSetSh) {
  return prepared("SelectTovOborotKolOst", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT a.NN, (SUM(a.KOL_PLUS)-SUM(a.KOL_MINUS)+SUM(a.KOL_PLUS_V)-SUM(a.KOL_MINUS_V)) "
                             "AS KOL_OST "));
    q.addLine(QStringLiteral("FROM TOV_OBOROT a "));
    q.addLine(QStringLiteral("WHERE (a.DAT < :_DAT)AND%1 ").arg(accountCondition(StSetSh)));
    q.addLine(QStringLiteral("GROUP BY a.NN "));
    q.setTimestamp(QStringLiteral("_DAT"), SelDat);
  });
}

// Outflow counts both sales and quantities moved out by VZ documents. The period runs from 30 days
// before SelDat, included, to SelDat, excluded.
fb::Query* TDmJournals::SelectTovOborotKolSale(TDateTime SelDat, const QString& StSetSh) {
  return prepared("SelectTovOborotKolSale", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT a.NN, (SUM(a.KOL_MINUS)+SUM(a.KOL_MINUS_V)) AS KOL_SALE "));
    q.addLine(QStringLiteral("FROM TOV_OBOROT a "));
    q.addLine(QStringLiteral("WHERE (a.DAT >= :_DAT1)AND(a.DAT < :_DAT2)AND%1 ").arg(accountCondition(StSetSh)));
    q.addLine(QStringLiteral("GROUP BY a.NN "));
    q.setTimestamp(QStringLiteral("_DAT1"), SelDat - 30);  // 720 hours
    q.setTimestamp(QStringLiteral("_DAT2"), SelDat);
  });
}

namespace {

// Shared by the separate deletion and the rebuild. A zero date leaves that side open, and two zero
// dates delete the whole table. The condition (1 = 1) gives the optional AND parts something to
// follow.
void addDeleteText(fb::Query& q, TDateTime DatB, TDateTime DatE) {
  q.addLine(QStringLiteral("DELETE FROM TOV_OBOROT "));
  q.addLine(QStringLiteral("WHERE (1 = 1) "));
  if (DatB != 0) {
    q.addLine(QStringLiteral("      AND(DAT >= :_DATB) "));
    q.setTimestamp(QStringLiteral("_DATB"), DatB);
  }
  if (DatE != 0) {
    q.addLine(QStringLiteral("      AND(DAT < :_DATE) "));
    q.setTimestamp(QStringLiteral("_DATE"), DatE);
  }
}

}  // namespace

bool TDmJournals::DeleteTovOborot(TDateTime DatB, TDateTime DatE) {
  return writeCommit("DeleteTovOborot", QuerySave, [&](fb::Query& q) { addDeleteText(q, DatB, DatE); });
}

// Clears the period, sums the posted documents into the four quantity columns, adds the opening
// stock if asked, and commits. Both dates lose their time of day first, so deletion and reading
// work with whole days.
bool TDmJournals::RebuildTovOborot(TDateTime DatB, TDateTime DatE, bool withOpening) {
  DatB = datePart(DatB);
  DatE = datePart(DatE);
  // The old rows go and the new come in one transaction: a failure leaves
  // the table as it was, never half rebuilt.
  if (!guardedVoid("RebuildTovOborot", [&] {
        ConnectDB();
        if (TransW100.active()) TransW100.rollback();
        TransW100.start();
      }))
    return false;
  // Deleting first matters because each upsert sets one column. Without it, a key whose sales have
  // since disappeared would keep its old KOL_MINUS.
  if (!writeIn("RebuildTovOborot", QuerySave100, [&](fb::Query& q) { addDeleteText(q, DatB, DatE); })) return false;

  // Describes one pass: the tables and columns to read, the condition for posted documents, and
  // the method that writes the resulting column.
  struct Source {
    const char *head, *line, *dat, *sh, *posted;
    bool (TDmJournals::*write)(int32_t, int32_t, TDateTime, double);
  };
  // VZ documents are read twice, once by VZ_HP as incoming and once by VZ_HI as outgoing. A
  // quantity of 5 therefore raises one account by 5 and lowers the other by 5, and the total over
  // both accounts stays the same.
  const Source sources[] = {
      {"NZ", "NT", "NZ_DAT", "NZ_H", "(z.NZ_ID = t.ID)AND(z.NZ_F1 = 1)AND(z.NZ_N > 0)",
       &TDmJournals::UpdateTovOborotMinus},
      {"PZ", "PT", "PZ_DAT", "PZ_H", "(z.PZ_ID = t.ID)AND(z.PZ_F1 = 1)AND(z.PZ_N > 0)",
       &TDmJournals::UpdateTovOborotPlus},
      {"VZ", "VT", "VZ_DAT", "VZ_HP", "(z.VZ_ID = t.ID)AND(z.VZ_F1 = 1)AND(z.VZ_N > 0)",
       &TDmJournals::UpdateTovOborotPlusV},
      {"VZ", "VT", "VZ_DAT", "VZ_HI", "(z.VZ_ID = t.ID)AND(z.VZ_F1 = 1)AND(z.VZ_N > 0)",
       &TDmJournals::UpdateTovOborotMinusV},
  };
  // Remembered so that an error logged during the work stops the commit at the end, even if the
  // step that logged it returned success.
  const int before = errorCount();
  std::vector<OborotRow> rows;
  // Replaces the contents of rows with the result of one statement. All rows are in memory and the
  // query is closed before any upsert runs, so writing does not happen under an open cursor. A
  // null filter means the statement has no parameters to bind.
  auto readIn = [&](const QString& sql, const SqlFilter* f) {
    rows.clear();
    return guardedVoid("RebuildTovOborot", [&] {
      fb::Query& q = QueryLoad100;
      resetQuery(q);
      q.setTransaction(&TransW100);
      q.addLine(sql);
      if (f) f->bind(q);
      q.open();
      for (; !q.eof(); q.next())
        rows.push_back({q.asInt(QStringLiteral("NN")), q.asInt(QStringLiteral("SH")),
                        q.asDateTime(QStringLiteral("DAT")), q.asDouble(QStringLiteral("ITKOL"))});
      q.close(false);
    }, &QueryLoad100);
  };
  for (const Source& s : sources) {
    SqlFilter f;
    f.raw(QLatin1String(s.posted));
    f.dates(QStringLiteral("z.") + QLatin1String(s.dat), DatB, DatE, true);
    // Grouping by model, date and account matches the key of the upsert. Ungrouped lines would
    // overwrite one another: 2 and 3 pieces under one key must arrive as a single 5.
    const QString sql = QStringLiteral(
                            "SELECT t.NN, z.%1 AS DAT, z.%2 AS SH, SUM(CAST(t.KOL AS DOUBLE PRECISION)) AS ITKOL "
                            "FROM %3 z, %4 t %5 GROUP BY t.NN, z.%1, z.%2")
                            .arg(QLatin1String(s.dat), QLatin1String(s.sh), QLatin1String(s.head),
                                 QLatin1String(s.line), f.whereText());
    if (!readIn(sql, &f)) return false;
    for (const OborotRow& r : rows)
      if (!(this->*s.write)(r.nn, r.sh, r.dat, r.kol)) return false;
  }
  if (withOpening) {
    // Summed per model and account: several opening batches of one model
    // would otherwise replace each other's quantity under one key.
    if (!readIn(QStringLiteral("SELECT b.INIT_BAZA_MODEL AS NN, k.INIT_KCC_H AS SH, CAST('2000-01-01' AS DATE) AS DAT, "
                               "SUM(CAST(k.INIT_KCC_KOL AS DOUBLE PRECISION)) AS ITKOL "
                               "FROM INIT_BAZA b, INIT_KCC k WHERE (b.INIT_BAZA_ID = k.INIT_KCC_ID) "
                               "GROUP BY b.INIT_BAZA_MODEL, k.INIT_KCC_H"),
                nullptr))
      return false;
    // Opening stock is stored as a receipt on this fixed date, the same one as in the statement
    // above. It thus counts in stock for any later SelDat, and being in KOL_PLUS it does not enter
    // the outflow.
    const TDateTime opening = fromQDate(QDate(2000, 1, 1));
    for (const OborotRow& r : rows)
      if (!UpdateTovOborotPlus(r.nn, r.sh, opening, r.kol)) return false;
  }
  // Returning here skips the commit, so the changes made in this transaction do not become
  // permanent.
  if (errorCount() != before) return false;
  return guardedVoid("RebuildTovOborot", [&] { TransW100.commit(); }, &QuerySave100);
}

}  // namespace lmw
