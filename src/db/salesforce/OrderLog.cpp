// The order log of the automatic order watchers: rows appended with their
// id from the table's trigger, afterwards only their status changes.
#include "db/dm/SalesForce.h"
#include "store/records/RecordsLogs.h"

namespace lmw {

namespace {

// The columns in the order of the insert; the parameter of each is its name
// with "FLOGPPC" cut off.
const char* const kLogPPCColumns[] = {
    "FLOGPPC_WINNAME", "FLOGPPC_DT",     "FLOGPPC_OPERCODE", "FLOGPPC_DOCNOM", "FLOGPPC_KLCODE",
    "FLOGPPC_KLNAME",  "FLOGPPC_SUMZ",   "FLOGPPC_SUMDOC",   "FLOGPPC_PROCSALE", "FLOGPPC_PRIM",
    "FLOGPPC_UID",     "FLOGPPC_STATUS", "FLOGPPC_ORGCODE",  "FLOGPPC_ID",     "FLOGPPC_R2",
    "FLOGPPC_R3",      "FLOGPPC_R4",     "FLOGPPC_R5",       "FLOGPPC_DT1",    "FLOGPPC_DT2"};

}  // namespace

// Column and parameter lists are built in one loop over kLogPPCColumns, so they cannot get out of
// step. A new column needs an entry there and a set call below.
void TDmSalesForce::InsertFLogPPC(const QString& WinName, const TLogPPC& Rec) {
  writeCommit("InsertFLogPPC", QuerySaveLog, [&](fb::Query& q) {
    QStringList cols, params;
    for (const char* c : kLogPPCColumns) {
      cols << QLatin1String(c);
      // Seven characters go and the underscore stays: FLOGPPC_DT becomes :_DT, the name that the
      // set calls must use.
      params << QStringLiteral(":") + QLatin1String(c).mid(7);
    }
    q.addLine(QStringLiteral("INSERT INTO FLOGPPC ( "));
    q.addLine(cols.join(QStringLiteral(", ")));
    q.addLine(QStringLiteral(" )"));
    q.addLine(QStringLiteral("VALUES ( "));
    q.addLine(params.join(QStringLiteral(", ")));
    q.addLine(QStringLiteral(" ) ;"));
    // The window name comes from the argument, as FieldsToLogPPC does not carry it in the record.
    // Parameters are bound by name, so the order of these calls is free.
    q.setText(QStringLiteral("_WINNAME"), WinName);
    q.setTimestamp(QStringLiteral("_DT"), Rec.DT());
    q.setInt(QStringLiteral("_OPERCODE"), Rec.OperCode());
    q.setInt(QStringLiteral("_DOCNOM"), Rec.DocNom());
    q.setInt(QStringLiteral("_KLCODE"), Rec.KlCode());
    q.setText(QStringLiteral("_KLNAME"), Rec.KlName());
    q.setDouble(QStringLiteral("_SUMZ"), Rec.SumZ());
    q.setDouble(QStringLiteral("_SUMDOC"), Rec.SumDoc());
    q.setDouble(QStringLiteral("_PROCSALE"), Rec.ProcSale());
    q.setText(QStringLiteral("_PRIM"), Rec.Prim());
    q.setText(QStringLiteral("_UID"), Rec.UID());
    q.setInt(QStringLiteral("_STATUS"), Rec.Status());
    q.setInt(QStringLiteral("_ORGCODE"), Rec.OrgCode());
    q.setInt(QStringLiteral("_ID"), 0);  // the trigger numbers the row
    q.setInt(QStringLiteral("_R2"), Rec.R2());
    q.setInt(QStringLiteral("_R3"), Rec.R3());
    q.setText(QStringLiteral("_R4"), Rec.R4());
    q.setText(QStringLiteral("_R5"), Rec.R5());
    q.setTimestamp(QStringLiteral("_DT1"), Rec.DT1());
    q.setTimestamp(QStringLiteral("_DT2"), Rec.DT2());
  });
}

// Takes only the status from Rec; the row is chosen by the ID argument, and the record's own ID is
// not looked at. An ID that is not in the table changes no row.
void TDmSalesForce::UpdateFLogPPCStatus(int32_t ID, const TLogPPC& Rec) {
  writeCommit("UpdateFLogPPCStatus", QuerySaveLog, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE FLOGPPC SET FLOGPPC_STATUS = :NEW_VAL "));
    q.addLine(QStringLiteral("WHERE (FLOGPPC_ID = %1) ;").arg(ID));
    q.setInt(QStringLiteral("NEW_VAL"), Rec.Status());
  });
}

// Reads one window's entries from DatB on, with no upper limit and in no set order. The three log
// reads share QueryLoad5, so each replaces the result of the one before; finish with the rows
// before calling another.
fb::Query* TDmSalesForce::SelectFLogPPC(const QString& WinName, TDateTime DatB) {
  return prepared("SelectFLogPPC", QueryLoad5, [&](fb::Query& q) {
    // The journal shows the record just added: its read begins a new
    // snapshot, not one a goods list left open on this transaction.
    if (TransR5.active()) TransR5.commit();
    q.addLine(QStringLiteral("SELECT * "));
    q.addLine(QStringLiteral("FROM FLOGPPC "));
    q.addLine(QStringLiteral("WHERE (FLOGPPC_WINNAME = :WINNAME)AND(FLOGPPC_DT >= :DATB) "));
    q.setTimestamp(QStringLiteral("DATB"), DatB);
    q.setText(QStringLiteral("WINNAME"), WinName);
  });
}

// Reads the entries of all windows for one day. It does not commit TransR5 first, as SelectFLogPPC
// does.
fb::Query* TDmSalesForce::SelectFLogPPCForRep(TDateTime SelDat) {
  return prepared("SelectFLogPPCForRep", QueryLoad5, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * "));
    q.addLine(QStringLiteral("FROM FLOGPPC "));
    q.addLine(QStringLiteral("WHERE (FLOGPPC_DT >= :DATB)AND(FLOGPPC_DT < :DATE) "));
    q.setTimestamp(QStringLiteral("DATB"), SelDat);
    // A TDateTime counts in days, so this is 24 hours later. SelDat should be a midnight: with
    // 15:00 the span runs to 15:00 of the next day.
    q.setTimestamp(QStringLiteral("DATE"), SelDat + 1.0);
  });
}

// Adds the document, the client's group and two group tags to the entries of a period. DatE itself
// is excluded.
fb::Query* TDmSalesForce::SelectForRepFLogPPC(TDateTime DatB, TDateTime DatE) {
  return prepared("SelectForRepFLogPPC", QueryLoad5, [&](fb::Query& q) {
    // With a.* each row keeps all the log columns under their own names, as FieldsToLogPPC needs
    // them.
    q.addLine(QStringLiteral("SELECT a.*, z.NZ_F1, k.KLIENT_GRKOD, z.NZ_STATUSD, z.NZ_DATR, z.NZ_DAT, "));
    // Each tag is a subquery used as a column: it is NULL when the group has no such tag, and more
    // than one matching row would make the statement fail.
    q.addLine(QStringLiteral("      (SELECT t.TAG FROM KLIENT_TAG t WHERE (t.CODE = k.KLIENT_GRKOD)AND(t.CODE_TAG = 1)) "
                             "AS TAG_1, "));
    q.addLine(QStringLiteral("      (SELECT t.TAG FROM KLIENT_TAG t WHERE (t.CODE = k.KLIENT_GRKOD)AND(t.CODE_TAG = 2)) "
                             "AS TAG_2  "));
    q.addLine(QStringLiteral("FROM FLOGPPC a "));
    // The left joins keep entries whose document or client is not found, with NULL in the joined
    // columns.
    q.addLine(QStringLiteral("LEFT JOIN NZ z ON z.NZ_N = a.FLOGPPC_DOCNOM "));
    q.addLine(QStringLiteral("LEFT JOIN KLIENT k ON k.KLIENT_KOD = a.FLOGPPC_KLCODE "));
    q.addLine(QStringLiteral("WHERE (a.FLOGPPC_DT >= :DATB)AND(a.FLOGPPC_DT < :DATE)AND  "));
    // The filter tests only columns of the log. A condition on z or k here would drop the entries
    // that the left joins keep.
    q.addLine(QStringLiteral("      ((a.FLOGPPC_STATUS = 0)OR(a.FLOGPPC_STATUS = 1)OR(a.FLOGPPC_STATUS = 10)OR"
                             "(a.FLOGPPC_STATUS = 11)) "));
    q.setTimestamp(QStringLiteral("DATB"), DatB);
    q.setTimestamp(QStringLiteral("DATE"), DatE);
  });
}

// Copies the current row into a record and does not move the query, so the caller does the
// stepping. The query must deliver every column named here.
TLogPPC TDmSalesForce::FieldsToLogPPC(const fb::Query& Q) {
  TLogPPC r;
  r.setDT(Q.asDateTime(QStringLiteral("FLOGPPC_DT")));
  r.setDT1(Q.asDateTime(QStringLiteral("FLOGPPC_DT1")));
  r.setDT2(Q.asDateTime(QStringLiteral("FLOGPPC_DT2")));
  r.setOperCode(Q.asInt(QStringLiteral("FLOGPPC_OPERCODE")));
  r.setDocNom(Q.asInt(QStringLiteral("FLOGPPC_DOCNOM")));
  r.setKlCode(Q.asInt(QStringLiteral("FLOGPPC_KLCODE")));
  r.setStatus(Q.asInt(QStringLiteral("FLOGPPC_STATUS")));
  r.setOrgCode(Q.asInt(QStringLiteral("FLOGPPC_ORGCODE")));
  // This is the number given by the trigger, and the one to pass to UpdateFLogPPCStatus.
  // InsertFLogPPC does not hand it back, so a new entry has to be read to learn it.
  r.setID(Q.asInt(QStringLiteral("FLOGPPC_ID")));
  r.setR2(Q.asInt(QStringLiteral("FLOGPPC_R2")));
  r.setR3(Q.asInt(QStringLiteral("FLOGPPC_R3")));
  r.setSumZ(Q.asDouble(QStringLiteral("FLOGPPC_SUMZ")));
  r.setSumDoc(Q.asDouble(QStringLiteral("FLOGPPC_SUMDOC")));
  r.setProcSale(Q.asDouble(QStringLiteral("FLOGPPC_PROCSALE")));
  // Texts are cut to a fixed number of characters, each field with its own limit: a name of 120
  // keeps its first 100, a shorter one is unchanged. InsertFLogPPC does no such cutting.
  r.setKlName(Q.asText(QStringLiteral("FLOGPPC_KLNAME")).left(100));
  r.setPrim(Q.asText(QStringLiteral("FLOGPPC_PRIM")).left(250));
  r.setUID(Q.asText(QStringLiteral("FLOGPPC_UID")).left(50));
  r.setR4(Q.asText(QStringLiteral("FLOGPPC_R4")).left(50));
  r.setR5(Q.asText(QStringLiteral("FLOGPPC_R5")).left(34));
  return r;
}

}  // namespace lmw
