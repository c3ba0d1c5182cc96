/*
 * Keeps one rate per index in VKURS and a growing list of records in REASON. Each write resets a
 * shared query, binds its values, executes and commits. A rate is read and its query closed at
 * once, while a period of REASON is handed out as a prepared query that is not yet open. The
 * caller opens it and passes it, row by row, to FieldsToReason.
 */
#include "base/text/StrUtils.h"
#include "db/dm/Options.h"
#include "store/records/RecordsLogs.h"

namespace lmw {

// MATCHING ( IND ) keeps one row per index: saving index 7 with 1.5 and then with 1.6 leaves 1.6.
bool TDmOptions::InsertVKurs(int32_t Ind, double Kurs) {
  return guardedVoid("InsertVKurs", [&] {
    ConnectDB();
    fb::Query& q = QuerySave;
    resetQuery(q);
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO VKURS ( IND, KURS ) "));
    q.addLine(QStringLiteral("VALUES ( :_IND, :_KURS ) "));
    q.addLine(QStringLiteral("MATCHING ( IND ) ;"));
    q.setInt(QStringLiteral("_IND"), Ind);
    q.setDouble(QStringLiteral("_KURS"), Kurs);
    q.execute();
    TransW.commit();
  });
}

double TDmOptions::SelectVKurs(int32_t Ind) {
  return guarded("SelectVKurs", 1.0, [&] {
    ConnectDB();
    fb::Query& q = QueryLoad10;
    resetQuery(q);
    q.addLine(QStringLiteral("SELECT * FROM VKURS "));
    q.addLine(QStringLiteral("WHERE (IND = :_IND) "));
    q.setInt(QStringLiteral("_IND"), Ind);
    q.open();
    // The end-of-rows test comes first, so the column is not asked for without a row. No row and a
    // NULL rate both give 1.0, but a stored 0 comes back as 0.
    const double v = q.eof() || q.isNull(QStringLiteral("KURS")) ? 1.0 : q.asDouble(QStringLiteral("KURS"));
    q.close(true);
    return v;
  });
}

// A plain INSERT with no matching key in the statement: each successful call adds a row.
bool TDmOptions::InsertReason(const TReason& Rec) {
  return guardedVoid("InsertReason", [&] {
    ConnectDB();
    fb::Query& q = QuerySaveLog;
    resetQuery(q);
    q.addLine(QStringLiteral("INSERT INTO REASON ( REASON_DOCTYPE, REASON_WORKTYPE, REASON_DOCNOM, REASON_SDKOD, "));
    q.addLine(QStringLiteral("REASON_PLKOD, REASON_SUM, REASON_DATE, REASON_DOCDATE, REASON_OPERCODE, REASON_SREASON "));
    q.addLine(QStringLiteral(") VALUES ( :_DOCTYPE, :_WORKTYPE, :_DOCNOM, :_SDKOD, :_PLKOD, :_SUM, :_DATE, :_DOCDATE, "));
    q.addLine(QStringLiteral(":_OPERCODE, :_SREASON ) ;"));
    q.setInt(QStringLiteral("_DOCTYPE"), Rec.DocType());
    q.setInt(QStringLiteral("_WORKTYPE"), Rec.WorkType());
    q.setInt(QStringLiteral("_DOCNOM"), Rec.DocNom());
    q.setInt(QStringLiteral("_SDKOD"), Rec.SdKod());
    q.setInt(QStringLiteral("_PLKOD"), Rec.PlKod());
    q.setDouble(QStringLiteral("_SUM"), Rec.Sum());
    q.setTimestamp(QStringLiteral("_DATE"), Rec.Date());
    q.setDate(QStringLiteral("_DOCDATE"), Rec.DocDate());
    q.setInt(QStringLiteral("_OPERCODE"), Rec.OperCode());
    q.setText(QStringLiteral("_SREASON"), TrimStrMode(Rec.SReason(), 5));
    q.execute();
    TransW3.commit();
  });
}

// The period is half-open: 1 March 00:00 to 2 March 00:00 takes the whole first day and leaves the
// second midnight to the next period. A further call rewrites the same shared query.
fb::Query* TDmOptions::SelectReason(TDateTime DatB, TDateTime DatE) {
  return guarded<fb::Query*>("SelectReason", nullptr, [&] {
    ConnectDB();
    fb::Query& q = QueryLoad5;
    resetQuery(q);
    q.addLine(QStringLiteral("SELECT * "));
    q.addLine(QStringLiteral("FROM REASON "));
    q.addLine(QStringLiteral("WHERE (REASON_DATE >= :DATB)AND(REASON_DATE < :DATE) "));
    q.setTimestamp(QStringLiteral("DATB"), DatB);
    q.setTimestamp(QStringLiteral("DATE"), DatE);
    return &q;
  });
}

// Reads the row Q stands on; NULL numbers and dates become 0.
void TDmOptions::FieldsToReason(const fb::Query& Q, TReason& Rec) {
  auto i = [&](const char* f) { return Q.isNull(QLatin1String(f)) ? 0 : Q.asInt(QLatin1String(f)); };
  Rec.setDocType(i("REASON_DOCTYPE"));
  Rec.setWorkType(i("REASON_WORKTYPE"));
  Rec.setDocNom(i("REASON_DOCNOM"));
  Rec.setSdKod(i("REASON_SDKOD"));
  Rec.setPlKod(i("REASON_PLKOD"));
  Rec.setSum(Q.isNull(QStringLiteral("REASON_SUM")) ? 0 : Q.asDouble(QStringLiteral("REASON_SUM")));
  Rec.setDate(Q.isNull(QStringLiteral("REASON_DATE")) ? 0 : Q.asDateTime(QStringLiteral("REASON_DATE")));
  Rec.setDocDate(Q.isNull(QStringLiteral("REASON_DOCDATE")) ? 0 : Q.asDateTime(QStringLiteral("REASON_DOCDATE")));
  Rec.setOperCode(i("REASON_OPERCODE"));
  Rec.setSReason(Q.asText(QStringLiteral("REASON_SREASON")).left(100));
}

}  // namespace lmw
