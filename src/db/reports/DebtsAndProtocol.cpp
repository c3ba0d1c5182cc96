// Client debt summaries and the order fulfilment protocol.
#include "base/Dates.h"
#include "db/dm/Clients.h"
#include "db/dm/Journals.h"
#include "db/docs/DocMappers.h"
#include "db/TableRecords.h"

namespace lmw {

// ---- Client debt summaries ----

namespace {

// One insert text serves both debt tables: a null dat leaves out the DAT column, its placeholder
// and its value, a non-null dat adds all three. The three tests must stay alike, since a
// placeholder without a value, or a value without a placeholder, breaks the statement.
void debtInsert(fb::Query& q, const char* table, const TDolgInfo& Rec, const TDateTime* dat) {
  q.addLine(QStringLiteral("INSERT INTO %1 ( ").arg(QLatin1String(table)));
  q.addLine(QStringLiteral("KOD, OLDSUM, DOLGSUM, LASTDAT, LASTDATMONEY, DAYONCRED") +
            (dat ? QStringLiteral(", DAT") : QString()));
  q.addLine(QStringLiteral(" )"));
  q.addLine(QStringLiteral("VALUES ( "));
  q.addLine(QStringLiteral(":_KOD, :_OLDSUM, :_DOLGSUM, :_LASTDAT, :_LASTDATMONEY, :_DAYONCRED") +
            (dat ? QStringLiteral(", :_DAT") : QString()));
  q.addLine(QStringLiteral(" ) ;"));
  // OLDSUM holds the debt less SumRD and never a negative amount: Sum 500 with SumRD 120 stores
  // 380, Sum 100 with SumRD 150 gives -50 and stores 0. DOLGSUM keeps the full Sum either way.
  const double overdue = Rec.Sum - Rec.SumRD;
  q.setInt(QStringLiteral("_KOD"), Rec.Kod);
  q.setText(QStringLiteral("_OLDSUM"), decimalText(overdue < 0 ? 0 : overdue));
  q.setText(QStringLiteral("_DOLGSUM"), decimalText(Rec.Sum));
  q.setDate(QStringLiteral("_LASTDAT"), Rec.LastDat);
  q.setDate(QStringLiteral("_LASTDATMONEY"), Rec.LastDatMoney);
  q.setInt(QStringLiteral("_DAYONCRED"), Rec.DayOnCred);
  if (dat) q.setDate(QStringLiteral("_DAT"), *dat);
}

}  // namespace

void TDmClients::DelDolgKl() {
  writeCommit("DelDolgKl", QuerySave, [](fb::Query& q) { q.addLine(QStringLiteral("DELETE FROM DOLGKL ;")); });
}

// Does not commit: replaceDebts commits TransWM once, after the last row. The method returns
// nothing, so a failure shows in errorCount.
void TDmClients::InsertDolgKl(const TDolgInfo& Rec) {
  writeIn("InsertDolgKl", QuerySaveMT, [&](fb::Query& q) { debtInsert(q, "DOLGKL", Rec, nullptr); });
}

TDolgInfo TDmClients::SelectDolgKl(int32_t Kod) {
  TDolgInfo r;
  // r is both the default handed to readValue and the base of the row read, so Kod and OldDat,
  // which the row reader does not set, keep these values.
  r.Kod = Kod;
  r.LastDat = r.LastDatMoney = r.OldDat = EmptyDate;
  return readValue("SelectDolgKl", QueryLoad2, r, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM DOLGKL "));
    q.addLine(QStringLiteral("WHERE (KOD = %1) ").arg(Kod));
  }, [&](fb::Query& q) {
    TDolgInfo f = r;
    // SumRD receives the stored OLDSUM, the difference already taken by debtInsert, not the amount
    // that was subtracted. A record saved with Sum 500 and SumRD 120 comes back with SumRD 380.
    f.SumRD = q.asDouble(QStringLiteral("OLDSUM"));
    f.Sum = q.asDouble(QStringLiteral("DOLGSUM"));
    f.LastDat = q.isNull(QStringLiteral("LASTDAT")) ? EmptyDate : q.asDateTime(QStringLiteral("LASTDAT"));
    f.LastDatMoney =
        q.isNull(QStringLiteral("LASTDATMONEY")) ? EmptyDate : q.asDateTime(QStringLiteral("LASTDATMONEY"));
    f.DayOnCred = q.asInt(QStringLiteral("DAYONCRED"));
    return f;
  });
}

void TDmClients::DelDolgKlDat(TDateTime SelDat) {
  writeCommit("DelDolgKlDat", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("DELETE FROM DOLGKLDAT WHERE (DAT = :_DAT) ;"));
    q.setDate(QStringLiteral("_DAT"), SelDat);
  });
}

void TDmClients::InsertDolgKlDat(const TDolgInfo& Rec, TDateTime SelDat) {
  writeIn("InsertDolgKlDat", QuerySaveMT, [&](fb::Query& q) { debtInsert(q, "DOLGKLDAT", Rec, &SelDat); });
}

// The rows are read through QueryLoad2, which SelectDolgKl uses too, so finish with them before
// asking for one client's debt. A failure gives nullptr.
fb::Query* TDmClients::SelectDolgKlDat(TDateTime SelDat) {
  return guarded<fb::Query*>("SelectDolgKlDat", nullptr, [&] {
    ConnectDB();
    fb::Query& q = QueryLoad2;
    resetQuery(q);
    q.addLine(QStringLiteral("SELECT * FROM DOLGKLDAT "));
    q.addLine(QStringLiteral("WHERE (DAT = :_DAT) "));
    q.setDate(QStringLiteral("_DAT"), SelDat);
    q.open();  // handed back open, unlike the prepared queries
    return &q;
  }, &QueryLoad2);
}

namespace {

// The delete and every insert in one transaction of QuerySaveMT: a failure
// anywhere leaves the summary as it was (an empty one would lift every
// debt block).
template <class Insert>
bool replaceDebts(TDataModCore& dm, const char* method, const QString& del, const TDateTime* dat, Insert insert,
                  const std::vector<TDolgInfo>& rows) {
  // A transaction is started before the delete unless one is already active. In that case the
  // delete and the inserts join it, and the commit at the end also settles whatever it held
  // before.
  if (!dm.guardedVoid(method, [&] {
        dm.ConnectDB();
        if (!dm.TransWM.active()) dm.TransWM.start();
      }))
    return false;
  const bool deleted = dm.writeIn(method, dm.QuerySaveMT, [&](fb::Query& q) {
    q.addLine(del);
    if (dat) q.setDate(QStringLiteral("_DAT"), *dat);
  });
  if (!deleted) return false;
  // insert returns nothing, so a failed row is known by a change of the error count. The count is
  // taken after the delete, and errors logged earlier do not stop the loop.
  const int before = dm.errorCount();
  for (const TDolgInfo& r : rows) {
    insert(r);
    if (dm.errorCount() != before) return false;  // rolled back by the failed insert
  }
  // With no rows the loop is skipped and the delete alone is committed, which leaves the summary
  // empty and returns true.
  return dm.guardedVoid(method, [&] { dm.TransWM.commit(); }, &dm.QuerySaveMT);
}

}  // namespace

bool TDmClients::ReplaceDolgKl(const std::vector<TDolgInfo>& Rows) {
  return replaceDebts(*this, "ReplaceDolgKl", QStringLiteral("DELETE FROM DOLGKL ;"), nullptr,
                      [&](const TDolgInfo& r) { InsertDolgKl(r); }, Rows);
}

// SelDat picks the rows to delete and is written to each new one, so a second run for the same day
// replaces that day's rows and leaves other days alone.
bool TDmClients::ReplaceDolgKlDat(const std::vector<TDolgInfo>& Rows, TDateTime SelDat) {
  return replaceDebts(*this, "ReplaceDolgKlDat", QStringLiteral("DELETE FROM DOLGKLDAT WHERE (DAT = :_DAT) ;"),
                      &SelDat, [&](const TDolgInfo& r) { InsertDolgKlDat(r, SelDat); }, Rows);
}

// ---- Order fulfilment protocol ----

void TDmJournals::InsertProtDif(const TProtDifCenPlus2& Rec) {
  writeCommit("InsertProtDif", QuerySaveProt, [&](fb::Query& q) {
    q.addLine(QStringLiteral("INSERT INTO PROTDIF ( "));
    q.addLine(QStringLiteral("D, NN, GR, NAME, KOL, ZCEN, RCEN, CODEKL, CODESH"));
    q.addLine(QStringLiteral(" )"));
    q.addLine(QStringLiteral("VALUES ( "));
    q.addLine(QStringLiteral(":_D, :_NN, :_GR, :_NAME, :_KOL, :_ZCEN, :_RCEN, :_CODEKL, :_CODESH"));
    q.addLine(QStringLiteral(" ) "));
    q.setTimestamp(QStringLiteral("_D"), Rec.D);
    q.setInt(QStringLiteral("_NN"), Rec.NN);
    q.setInt(QStringLiteral("_GR"), Rec.Gr);
    q.setText(QStringLiteral("_NAME"), Rec.Name.left(156));
    q.setText(QStringLiteral("_KOL"), decimalText(Rec.Kol));
    q.setText(QStringLiteral("_ZCEN"), decimalText(Rec.ZCen));
    q.setText(QStringLiteral("_RCEN"), decimalText(Rec.RCen));
    q.setInt(QStringLiteral("_CODEKL"), Rec.CodeKl);
    q.setInt(QStringLiteral("_CODESH"), Rec.CodeSh);
  });
}

namespace {

// MAX gives one value even when several BAZA rows share the model, and null when none does. The
// text refers to the alias a of protDifQuery and ends without a comma, so it has to be the last of
// the selected columns.
const char* kInfoPrices =
    "(SELECT MAX(b.BAZA_Z_C) FROM BAZA b WHERE a.NN = b.BAZA_MODEL) AS INFO_ZCEN, "
    "(SELECT MAX(b.BAZA_P_C) FROM BAZA b WHERE a.NN = b.BAZA_MODEL) AS INFO_RCEN ";

fb::Query* protDifQuery(TDataModCore& dm, const char* method, TDateTime DtB, TDateTime DtE, const QStringList& head,
                        const char* cond, const char* tail) {
  // cond must name both :DATB and :DATE, as both are bound every time. The three protocol reads
  // share QueryLoad10, so a new one takes the place of the last.
  return dm.prepared(method, dm.QueryLoad10, [&](fb::Query& q) {
    for (const QString& l : head) q.addLine(l);
    q.addLine(QStringLiteral("FROM PROTDIF a "));
    q.addLine(QLatin1String(cond));
    if (*tail) q.addLine(QLatin1String(tail));
    q.setTimestamp(QStringLiteral("DATB"), DtB);
    q.setTimestamp(QStringLiteral("DATE"), DtE);
  });
}

}  // namespace

fb::Query* TDmJournals::SelectProtDif(TDateTime DtB, TDateTime DtE) {
  return protDifQuery(*this, "SelectProtDif", DtB, DtE,
                      {QStringLiteral("SELECT a.*, "), QLatin1String(kInfoPrices)},
                      "WHERE (D >= :DATB)AND(D < :DATE) ", "");
}

// Lines with NN of 0 or less are left out. The rows hold just NN and KOL, too little for
// FieldsToProtDif.
fb::Query* TDmJournals::SelectProtDifSum(TDateTime DtB, TDateTime DtE) {
  return protDifQuery(*this, "SelectProtDifSum", DtB, DtE, {QStringLiteral("SELECT a.NN, SUM(a.KOL) AS KOL ")},
                      "WHERE (a.NN > 0)AND(D >= :DATB)AND(D < :DATE) ", "GROUP BY a.NN ");
}

fb::Query* TDmJournals::SelectProtDifGr(TDateTime DtB, TDateTime DtE) {
  // GR comes from BAZA_S here, not from the protocol's own GR. The columns are listed one by one
  // because a.* would bring a second column of that name.
  return protDifQuery(
      *this, "SelectProtDifGr", DtB, DtE,
      {QStringLiteral("SELECT a.ID, a.D, a.NN, a.NAME, a.KOL, a.ZCEN, a.RCEN, a.CODEKL, a.CODESH, "),
       QStringLiteral("(SELECT MAX(b.BAZA_S) FROM BAZA b WHERE a.NN = b.BAZA_MODEL) AS GR, "), QLatin1String(kInfoPrices)},
      "WHERE (D >= :DATB)AND(D < :DATE) ", "");
}

// Reads the current row and does not move the query. INFO_ZCEN and INFO_RCEN have to be among the
// columns, as in SelectProtDif and SelectProtDifGr.
TProtDifCenPlus2 TDmJournals::FieldsToProtDif(const fb::Query& Q) {
  TProtDifCenPlus2 r;
  r.D = Q.asDateTime(QStringLiteral("D"));
  r.NN = Q.asInt(QStringLiteral("NN"));
  r.Gr = Q.asInt(QStringLiteral("GR"));
  r.Name = Q.asText(QStringLiteral("NAME")).left(156);
  r.Kol = Q.asDouble(QStringLiteral("KOL"));
  r.ZCen = Q.asDouble(QStringLiteral("ZCEN"));
  r.RCen = Q.asDouble(QStringLiteral("RCEN"));
  r.CodeKl = Q.asInt(QStringLiteral("CODEKL"));
  r.CodeSh = Q.asInt(QStringLiteral("CODESH"));
  // Each price is filled in by itself: a stored ZCEN of 0 with INFO_ZCEN 12.5 gives 12.5, a stored
  // 10 stays 10, and with no BAZA row to match a 0 stays 0.
  if (r.ZCen == 0 && !Q.isNull(QStringLiteral("INFO_ZCEN"))) r.ZCen = Q.asDouble(QStringLiteral("INFO_ZCEN"));
  if (r.RCen == 0 && !Q.isNull(QStringLiteral("INFO_RCEN"))) r.RCen = Q.asDouble(QStringLiteral("INFO_RCEN"));
  return r;
}

}  // namespace lmw
