// The operator table: the list of operators and templates, and each
// operator's goods-group rights as a text of "0"/"1".
#include "db/dm/Options.h"
#include "store/records/RecordsOper.h"

namespace lmw {

// Sorting by ABS(KOD) keeps a row that DelOper made negative in its old place, as in 3, -5, 7. The
// query comes back unopened and is shared with OperTabState, SelectOperRGT and SelectVKurs, so
// finish reading the list before calling them.
fb::Query* TDmOptions::SelectOper() {
  return guarded<fb::Query*>("SelectOper", nullptr, [&] {
    ConnectDB();
    fb::Query& q = QueryLoad10;
    resetQuery(q);
    q.addLine(QStringLiteral("SELECT * FROM OPER_TAB ORDER BY ABS(KOD) "));
    return &q;
  });
}

// Looks the table up in the Firebird system catalogue, so a missing OPER_TAB gives 0 and not an
// SQL error; 1 means it exists.
int TDmOptions::OperTabState() {
  return guarded("OperTabState", -1, [&] {
    ConnectDB();
    fb::Query& q = QueryLoad10;
    resetQuery(q);
    q.addLine(QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'OPER_TAB' "));
    q.open();
    const int state = q.eof() ? 0 : 1;
    q.close(true);
    return state;
  });
}

QString TDmOptions::SelectOperRGT(int32_t Kod) {
  return guarded("SelectOperRGT", QString(), [&] {
    ConnectDB();
    fb::Query& q = QueryLoad10;
    resetQuery(q);
    q.addLine(QStringLiteral("SELECT * FROM OPER_TAB WHERE ABS(KOD) = :_KOD "));
    q.setInt(QStringLiteral("_KOD"), Kod);
    q.open();
    // No row and NULL rights look the same to the caller: an empty text.
    const QString rgt = q.eof() || q.isNull(QStringLiteral("RGT")) ? QString() : q.asText(QStringLiteral("RGT"));
    // The read transaction ends here: the text is all the caller wants.
    q.close(true);
    return rgt.left(255);
  });
}

// Matches the signed KOD, so saving 5 does not touch a row held as -5. RGT is not in the column
// list: an existing operator keeps the rights that UpdateOperRGT stored.
int32_t TDmOptions::UpdateOper(const TProt& Rec) {
  guardedVoid("UpdateOper", [&] {
    ConnectDB();
    fb::Query& q = QuerySave;
    resetQuery(q);
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO OPER_TAB ( "));
    q.addLine(QStringLiteral("NAME, PASSW, USERRIGHT, DOPUR, KOD, GR ) "));
    q.addLine(QStringLiteral("VALUES ( :_NAME, :_PASSW, :_USERRIGHT, :_DOPUR, :_KOD, :_GR ) "));
    q.addLine(QStringLiteral("MATCHING ( KOD ) ;"));
    q.setText(QStringLiteral("_NAME"), Rec.Name());
    q.setText(QStringLiteral("_PASSW"), Rec.PassW());
    q.setInt(QStringLiteral("_USERRIGHT"), static_cast<int64_t>(Rec.UserRight()));  // high half 0
    q.setText(QStringLiteral("_DOPUR"), Rec.DopUR());
    q.setInt(QStringLiteral("_KOD"), Rec.Kod());
    q.setInt(QStringLiteral("_GR"), Rec.Gr());
    q.execute();
    TransW.commit();
  });
  return Rec.Kod();
}

bool TDmOptions::UpdateOperRGT(int32_t Kod, const QString& NewRGT) {
  return guardedVoid("UpdateOperRGT", [&] {
    ConnectDB();
    fb::Query& q = QuerySave;
    resetQuery(q);
    q.addLine(QStringLiteral("UPDATE OPER_TAB SET RGT = :_RGT WHERE (ABS(KOD) = :_KOD) "));
    q.setText(QStringLiteral("_RGT"), NewRGT);
    // Widened before the sign is changed, because -2147483648 has no positive counterpart in 32
    // bits.
    q.setInt(QStringLiteral("_KOD"), Kod < 0 ? -static_cast<int64_t>(Kod) : Kod);
    q.execute();
    TransW.commit();
  });
}

// The row stays and only its code changes sign: 5 becomes -5, which SelectOperRGT still finds by
// 5. Calling this with -5 turns it back to 5.
bool TDmOptions::DelOper(int32_t OldKod) {
  return guardedVoid("DelOper", [&] {
    ConnectDB();
    fb::Query& q = QuerySave;
    resetQuery(q);
    q.addLine(QStringLiteral("UPDATE OPER_TAB SET KOD = :_NEWKOD WHERE (KOD = :_OLDKOD) "));
    q.setInt(QStringLiteral("_NEWKOD"), -static_cast<int64_t>(OldKod));
    q.setInt(QStringLiteral("_OLDKOD"), OldKod);
    q.execute();
    TransW.commit();
  });
}

}  // namespace lmw
