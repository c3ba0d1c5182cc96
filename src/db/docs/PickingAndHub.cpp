// Picking sets of documents, and the tables that handhelds and the hub
// fill: return requests, order events, prepayments, transfer statuses.
#include <cmath>

#include "base/NumberText.h"
#include "db/dm/SalesForce.h"
#include "db/dm/Trade.h"
#include "db/reports/RepSql.h"
#include "model/exchange/RecDocHub.h"
#include "model/exchange/RecTorgT.h"
#include "model/journals/RecordsJournal.h"

namespace lmw {

using namespace repsql;

// ---- Picking sets ----

namespace {
// A row that matches on document, position and kind gets the new NABCODE and keeps its BEGIN_TIME
// and END_TIME, since the column list names neither. Without a match a row is inserted. The values
// are all integers, so they go straight into the text without quoting.
QString naborUpsert(int32_t DocNom, int32_t NabNom, int32_t NabCode, int32_t DocCode) {
  return QStringLiteral("UPDATE OR INSERT INTO NABOR (DOCNOM, NABNOM, NABCODE, DOC_CODE) VALUES (%1, %2, %3, %4) "
                        "MATCHING ( DOCNOM, NABNOM, DOC_CODE ) ;")
      .arg(DocNom)
      .arg(NabNom)
      .arg(NabCode)
      .arg(DocCode);
}
}  // namespace

// Clears every position the document has under this DOC_CODE. Rows with the same DOCNOM but
// another DOC_CODE stay, because document numbers may repeat between kinds.
bool TDmSalesForce::DeleteNabor(int32_t DocNom, int32_t DocCode) {
  return writeCommit("DeleteNabor", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("DELETE FROM NABOR WHERE (DOCNOM = %1)AND(DOC_CODE = %2) ;").arg(DocNom).arg(DocCode));
  });
}

bool TDmSalesForce::UpdateNabor(int32_t DocNom, int32_t NabNom, int32_t NabCode, int32_t DocCode) {
  return writeCommit("UpdateNabor", QuerySave,
                     [&](fb::Query& q) { q.addLine(naborUpsert(DocNom, NabNom, NabCode, DocCode)); });
}

// Shares the upsert of UpdateNabor, so a position that exists already has its code replaced
// instead of failing or gaining a second row.
bool TDmSalesForce::InsertNabor(int32_t DocNom, int32_t NabNom, int32_t NabCode, int32_t DocCode) {
  return UpdateNabor(DocNom, NabNom, NabCode, DocCode);
}

// Makes sure the six stage rows exist, then gives the row of NabNom its picker and start time,
// with one commit for all of it. Unlike ClaimNabor it replaces a picker who is already there. A
// NabNom outside the six is written only if its row existed before.
bool TDmSalesForce::InsertNaborWithTime(int32_t DocNom, int32_t NabNom, int32_t NabCode, int32_t DocCode) {
  fb::Query& q = QuerySave;
  return guardedVoid("InsertNaborWithTime", [&] {
    ConnectDB();
    // Rows that exist keep their picker and times.
    for (int zone : {1, 2, 3, 4, 99, 98}) {
      resetQuery(q);
      // NABCODE and the times are left out of the list on purpose of the match: a row found is
      // rewritten with its own key values, which changes nothing in it.
      q.addLine(QStringLiteral("UPDATE OR INSERT INTO NABOR (DOCNOM, NABNOM, DOC_CODE) VALUES (%1, %2, %3) "
                               "MATCHING ( DOCNOM, NABNOM, DOC_CODE ) ;")
                    .arg(DocNom)
                    .arg(zone)
                    .arg(DocCode));
      q.execute();
    }
    // Text is gathered line by line, so the last upsert has to be cleared before the update is
    // built in the same query.
    resetQuery(q);
    q.addLine(QStringLiteral("UPDATE NABOR SET  "));
    q.addLine(QStringLiteral("  NABCODE = %1 , ").arg(NabCode));
    q.addLine(QStringLiteral("  BEGIN_TIME = CURRENT_TIMESTAMP"));
    q.addLine(QStringLiteral("WHERE (DOCNOM = %1)AND(NABNOM = %2)AND(DOC_CODE = %3) ;").arg(DocNom).arg(NabNom).arg(DocCode));
    q.execute();
    q.transaction()->commit();
  }, &q);
}

// Returns 1 when this call took the position, 0 when it was not free or another claimer got in
// first, and -1 on any other database error. For example, picker 17 claims a free position and
// gets 1; picker 20 then finds 17 in the row, changes nothing and gets 0.
int TDmSalesForce::ClaimNabor(int32_t DocNom, int32_t NabNom, int32_t NabCode, int32_t DocCode) {
  fb::Query& q = QuerySave;
  const int r = guarded<int>("ClaimNabor", -1, [&] {
    ConnectDB();
    // The invoice's header row, locked for the claim, keeps two claimers
    // from making the stage rows twice (the table has no key) and makes the
    // later one fail on the conflict instead of taking a row just taken.
    resetQuery(q);
    q.addLine(QStringLiteral("SELECT NZ_N FROM NZ WHERE NZ_N = %1 WITH LOCK").arg(DocNom));
    q.open();
    // The row lock lasts as long as the transaction, so closing the cursor must leave the
    // transaction running: the inserts and the update below rely on the lock until the commit.
    q.close(false);
    for (int zone : {1, 2, 3, 4, 99, 98}) {
      resetQuery(q);
      // RDB$DATABASE holds exactly one row, so the select yields one new row when the stage is
      // missing and none when it is there. Each marker stands twice in the text, and a single arg
      // call fills both places.
      q.addLine(QStringLiteral("INSERT INTO NABOR (DOCNOM, NABNOM, DOC_CODE) SELECT %1, %2, %3 FROM RDB$DATABASE "
                               "WHERE NOT EXISTS (SELECT 1 FROM NABOR WHERE (DOCNOM = %1)AND(NABNOM = %2)AND"
                               "(DOC_CODE = %3)) ;")
                    .arg(DocNom)
                    .arg(zone)
                    .arg(DocCode));
      q.execute();
    }
    resetQuery(q);
    // The test for a free position and the write are one statement, so nothing can come between
    // them. Both null and 0 count as free. Codes are not compared, so a picker who claims the same
    // position again gets 0 as well.
    q.addLine(QStringLiteral("UPDATE NABOR SET NABCODE = %1, BEGIN_TIME = CURRENT_TIMESTAMP ").arg(NabCode));
    q.addLine(QStringLiteral("WHERE (DOCNOM = %1)AND(NABNOM = %2)AND(DOC_CODE = %3)AND"
                             "((NABCODE IS NULL)OR(NABCODE = 0)) ;")
                  .arg(DocNom)
                  .arg(NabNom)
                  .arg(DocCode));
    q.execute();
    const int n = q.rowsAffected();
    q.transaction()->commit();
    // Without a key on the table several rows may match; any number above zero is reported as one
    // claim.
    return n > 0 ? 1 : 0;
  }, &q);
  // A conflict means that another claimer was at work on the same invoice, which the caller sees
  // as "not taken" and not as a failure. The flag counts only together with a negative result, so
  // a successful claim is never turned into 0.
  return r < 0 && lastErrorConflict_ ? 0 : r;
}

// Goes by picker and not by position: if picker 17 holds positions 1 and 3 of the document, both
// get the same end time. A second call overwrites the earlier time. The clock is the database
// server's, as it is for BEGIN_TIME.
bool TDmSalesForce::UpdateNaborEndTime(int32_t DocNom, int32_t NabCode, int32_t DocCode) {
  return writeCommit("UpdateNaborEndTime", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE NABOR SET END_TIME = CURRENT_TIMESTAMP "));
    q.addLine(
        QStringLiteral("WHERE (DOCNOM = %1)AND(NABCODE = %2)AND(DOC_CODE = %3)  ;").arg(DocNom).arg(NabCode).arg(DocCode));
  });
}

// Falls back to 0, the number that ClaimNabor also treats as a free position. It runs on
// QueryLoad5, which SelectRepNab hands out too, so the rows of that report must be read before
// this is called.
int32_t TDmSalesForce::SelectNabCode(int32_t DocNom, int32_t NabNom, int32_t DocCode) {
  return readValue<int32_t>("SelectNabCode", QueryLoad5, 0, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM NABOR "));
    q.addLine(QStringLiteral("WHERE (DOCNOM = %1)AND(NABNOM = %2)AND(DOC_CODE = %3) ;").arg(DocNom).arg(NabNom).arg(DocCode));
  }, [](fb::Query& q) { return q.asInt(QStringLiteral("NABCODE")); });
}

// Totals the invoice lines picked by SelCode: their count, their quantity and the quantity times
// KMP2. With no GROUP BY there is one row even when nothing matches, with DCOUNT 0 and both sums
// null.
fb::Query* TDmSalesForce::SelectRepNab(TDateTime DatB, TDateTime DatE, int32_t SelCode, const QString& StGrSet) {
  return prepared("SelectRepNab", QueryLoad5, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT COUNT(t.ID) AS DCOUNT, SUM(t.KOL) AS ITKOL, SUM(t.KOL * t.KMP2) AS ITGRAV "));
    q.addLine(QStringLiteral("FROM NABOR a, NZ z, NT t "));
    // NABOR knows an invoice by its number while the lines hang on its ID, so NZ is joined in to
    // lead from NZ_N to NZ_ID.
    q.addLine(QStringLiteral("WHERE (z.NZ_N = a.DOCNOM)AND") + SaleNaborRow(QStringLiteral("a")) +
              QStringLiteral("AND(t.ID = z.NZ_ID)AND "));
    // The end is exclusive: from 1 March to 1 April takes 31 March and leaves 1 April out, so
    // periods that follow each other never share an invoice.
    q.addLine(QStringLiteral("      (z.NZ_DAT >= :_DATB)AND(z.NZ_DAT < :_DATE)AND "));
    q.addLine(QStringLiteral("      (a.NABCODE = %1) ").arg(SelCode));
    // An empty set means no restriction on t.S. The same test guards the parameter below, because
    // _STGRSET exists in the text only when this line was added.
    if (!StGrSet.isEmpty()) q.addLine(QStringLiteral(" AND ") + inWrapped(QStringLiteral("t.S"), QStringLiteral("_STGRSET")));
    q.setTimestamp(QStringLiteral("_DATB"), DatB);
    q.setTimestamp(QStringLiteral("_DATE"), DatE);
    if (!StGrSet.isEmpty()) q.setText(QStringLiteral("_STGRSET"), wrapped(StGrSet));
  });
}

// ---- Return requests ----

bool TDmTrade::UpdateRetDoc(const TRecRetDoc& Rec) {
  // Writes the whole request header, found by ID. All columns are replaced, so a caller who
  // changes only the status must fill in the other fields too.
  return writeCommit("UpdateRetDoc", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO RET_DOC (ID, CODE_KL, CODE_TP, DAT, PRIM, STATUS) "));
    q.addLine(QStringLiteral("VALUES (:_ID, :_CODE_KL, :_CODE_TP, :_DAT, :_PRIM, :_STATUS) MATCHING ( ID ) ;"));
    q.setInt(QStringLiteral("_ID"), Rec.ID);
    q.setInt(QStringLiteral("_CODE_KL"), Rec.CodeKl);
    q.setText(QStringLiteral("_CODE_TP"), Rec.CodeTP);
    q.setTimestamp(QStringLiteral("_DAT"), Rec.Dat);
    q.setText(QStringLiteral("_PRIM"), Rec.Prim);
    q.setInt(QStringLiteral("_STATUS"), Rec.Status);
  });
}

// Matches on ID_ITEMS alone: an item that comes again with another ID moves to that request
// instead of being stored twice. The header fields that FieldsToRet puts in the same record are
// not written here.
bool TDmTrade::UpdateRetItems(const TRecRetItems& Rec) {
  return writeCommit("UpdateRetItems", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO RET_ITEMS (ID, ID_ITEMS, CODE, NAME, KOL, CEN, PRIM, STATUS, "
                             "OPER_CODE, DT_STATUS) "));
    q.addLine(QStringLiteral("VALUES (:_ID, :_ID_ITEMS, :_CODE, :_NAME, :_KOL, :_CEN, :_PRIM, :_STATUS, :_OPER_CODE, "
                             ":_DT_STATUS) MATCHING ( ID_ITEMS ) ;"));
    q.setInt(QStringLiteral("_ID"), Rec.ID);
    q.setInt(QStringLiteral("_ID_ITEMS"), Rec.ItemsID);
    q.setInt(QStringLiteral("_CODE"), Rec.Code);
    q.setText(QStringLiteral("_NAME"), Rec.Name);
    q.setDouble(QStringLiteral("_KOL"), Rec.Kol);
    q.setDouble(QStringLiteral("_CEN"), Rec.Cen);
    q.setText(QStringLiteral("_PRIM"), Rec.Prim);
    q.setInt(QStringLiteral("_STATUS"), Rec.Status);
    q.setInt(QStringLiteral("_OPER_CODE"), Rec.OperCode);
    q.setTimestamp(QStringLiteral("_DT_STATUS"), Rec.DTStatus);
  });
}

// Gives one row for each item with its header's data; a request without items gives none. The
// query is QueryLoad10, shared with SelectAvans and SelectEventInfo, so finish reading it before
// calling either.
fb::Query* TDmTrade::SelectRet(TDateTime DatB, TDateTime DatE) {
  return prepared("SelectRet", QueryLoad10, [&](fb::Query& q) {
    // Both tables have a PRIM column. The header's is renamed so that PRIM, coming from i.*, is
    // the item's own note.
    q.addLine(QStringLiteral("SELECT d.CODE_KL, d.CODE_TP, d.DAT, d.PRIM AS DOC_PRIM, i.* "));
    q.addLine(QStringLiteral("FROM RET_DOC d, RET_ITEMS i "));
    q.addLine(QStringLiteral("WHERE (d.ID = i.ID)AND(d.DAT > :_DATB)AND(d.DAT <= :_DATE) "));
    // Both bounds lose their time of day, and the start is exclusive. From 10 to 12 March,
    // requests dated 11 or 12 March at midnight are in, and one dated 10 March at midnight is out.
    q.setTimestamp(QStringLiteral("_DATB"), std::floor(DatB));
    q.setTimestamp(QStringLiteral("_DATE"), std::floor(DatE));
  });
}

TRecRetItems TDmTrade::FieldsToRet(const fb::Query& Q) {
  TRecRetItems r;
  r.ID = Q.asInt(QStringLiteral("ID"));
  r.ItemsID = Q.asInt(QStringLiteral("ID_ITEMS"));
  r.Code = Q.asInt(QStringLiteral("CODE"));
  r.Name = Q.asText(QStringLiteral("NAME"));
  r.Kol = Q.asDouble(QStringLiteral("KOL"));
  r.Cen = Q.asDouble(QStringLiteral("CEN"));
  r.Prim = Q.asText(QStringLiteral("PRIM"));
  r.Status = Q.asInt(QStringLiteral("STATUS"));
  r.OperCode = Q.asInt(QStringLiteral("OPER_CODE"));
  r.DTStatus = Q.asDateTime(QStringLiteral("DT_STATUS"));
  // From here on the values belong to the header and repeat on each item of a request, so the row
  // has to come from SelectRet, which names them this way.
  r.CodeKl = Q.asInt(QStringLiteral("CODE_KL"));
  r.CodeTP = Q.asText(QStringLiteral("CODE_TP"));
  r.Dat = Q.asDateTime(QStringLiteral("DAT"));
  r.DocPrim = Q.asText(QStringLiteral("DOC_PRIM"));
  return r;
}

// ---- Order events ----

bool TDmTrade::UpdateEventInfo(int32_t DocN, const QString& InfoEvent, double SumEvent) {
  // An order has one event row: a later event replaces the sum and text of the earlier one, and no
  // history is kept.
  return writeCommit("UpdateEventInfo", QuerySaveDop, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO EVENT_INFO (DOC_N, SUM_EVENT, INFO_EVENT) "));
    q.addLine(QStringLiteral("VALUES (:_DOC_N, :_SUM_EVENT, :_INFO_EVENT) MATCHING ( DOC_N ) ;"));
    q.setInt(QStringLiteral("_DOC_N"), DocN);
    q.setDouble(QStringLiteral("_SUM_EVENT"), SumEvent);
    q.setText(QStringLiteral("_INFO_EVENT"), InfoEvent);
  });
}

// Gives the sum, a space and the event text as one string, or an empty string as the fallback.
QString TDmTrade::SelectEventInfo(int32_t SelDocN) {
  return readValue<QString>("SelectEventInfo", QueryLoad10, QString(), [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * "));
    q.addLine(QStringLiteral("FROM EVENT_INFO "));
    q.addLine(QStringLiteral("WHERE DOC_N = %1 ").arg(SelDocN));
  }, [](fb::Query& q) {
    // The limit covers the joined string, so it is the end of the text that gets cut: a sum of 6
    // characters leaves room for 248 of text.
    return (FmtKolZero(1, 2, QStringLiteral("0"), q.asDouble(QStringLiteral("SUM_EVENT"))) + QLatin1Char(' ') +
            q.asText(QStringLiteral("INFO_EVENT")))
        .left(255);
  });
}

// ---- Prepayments ----

bool TDmTrade::UpdateOrInsertAvans100(const TRecAvans& Rec) {
  // The text ID decides which row is replaced; Ind is stored like any other column and plays no
  // part in the match.
  return writeIn("UpdateOrInsertAvans100", QuerySave100, [&](fb::Query& q) {
    // Unquoted names are folded to upper case by the database, which is why FieldsToAvans can ask
    // for them in capitals.
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO AVANS (Ind, ID, SCode, FlagDel, DocDat, NameT, Fio, Tel, "
                             "FlagPrint, FlagCheck, Status, DatStatus, OperCode, Kol, Sum1, Sum2, SumAvans, DatPost) "));
    q.addLine(QStringLiteral("VALUES (:_IND, :_ID, :_SCODE, :_FLAGDEL, :_DOCDAT, :_NAMET, :_FIO, :_TEL, :_FLAGPRINT, "
                             ":_FLAGCHECK, :_STATUS, :_DATSTATUS, :_OPERCODE, :_KOL, :_SUM1, :_SUM2, :_SUMAVANS, "
                             ":_DATPOST) MATCHING ( ID ) ;"));
    q.setInt(QStringLiteral("_IND"), Rec.Ind());
    q.setText(QStringLiteral("_ID"), Rec.ID());
    q.setText(QStringLiteral("_SCODE"), Rec.SCode());
    q.setInt(QStringLiteral("_FLAGDEL"), Rec.FlagDel() ? 1 : 0);
    q.setTimestamp(QStringLiteral("_DOCDAT"), Rec.DocDat());
    q.setText(QStringLiteral("_NAMET"), Rec.NameT());
    q.setText(QStringLiteral("_FIO"), Rec.Fio());
    q.setText(QStringLiteral("_TEL"), Rec.Tel());
    q.setInt(QStringLiteral("_FLAGPRINT"), Rec.FlagPrint() ? 1 : 0);
    q.setInt(QStringLiteral("_FLAGCHECK"), Rec.FlagCheck() ? 1 : 0);
    q.setInt(QStringLiteral("_STATUS"), Rec.Status());
    q.setTimestamp(QStringLiteral("_DATSTATUS"), Rec.DatStatus());
    q.setInt(QStringLiteral("_OPERCODE"), Rec.OperCode());
    q.setDouble(QStringLiteral("_KOL"), Rec.Kol());
    q.setDouble(QStringLiteral("_SUM1"), Rec.Sum1());
    q.setDouble(QStringLiteral("_SUM2"), Rec.Sum2());
    q.setDouble(QStringLiteral("_SUMAVANS"), Rec.SumAvans());
    q.setTimestamp(QStringLiteral("_DATPOST"), Rec.DatPost());
  });
}

// Takes the bounds as given, time of day included, where SelectRet cuts them to whole days. The
// start is exclusive and the end inclusive. Rows with FLAGDEL set are returned as well, so a
// caller that wants them out has to check the flag.
fb::Query* TDmTrade::SelectAvans(TDateTime DtB, TDateTime DtE) {
  return prepared("SelectAvans", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * "));
    q.addLine(QStringLiteral("FROM AVANS a "));
    q.addLine(QStringLiteral("WHERE (a.DOCDAT > :_DATB)AND(a.DOCDAT <= :_DATE) "));
    q.setTimestamp(QStringLiteral("_DATB"), DtB);
    q.setTimestamp(QStringLiteral("_DATE"), DtE);
  });
}

// Mirrors the columns written by UpdateOrInsertAvans100; a new field needs its place in both, or
// it is lost between saving and loading.
TRecAvans TDmTrade::FieldsToAvans(const fb::Query& Q) {
  TRecAvans r;
  r.setInd(Q.asInt(QStringLiteral("IND")));
  r.setID(Q.asText(QStringLiteral("ID")));
  r.setSCode(Q.asText(QStringLiteral("SCODE")));
  // Only 1 reads as set, matching the 1 and 0 that are written; a 2 in the table would read as
  // false.
  r.setFlagDel(Q.asInt(QStringLiteral("FLAGDEL")) == 1);
  r.setDocDat(Q.asDateTime(QStringLiteral("DOCDAT")));
  r.setNameT(Q.asText(QStringLiteral("NAMET")));
  r.setFio(Q.asText(QStringLiteral("FIO")));
  r.setTel(Q.asText(QStringLiteral("TEL")));
  r.setFlagPrint(Q.asInt(QStringLiteral("FLAGPRINT")) == 1);
  r.setFlagCheck(Q.asInt(QStringLiteral("FLAGCHECK")) == 1);
  r.setStatus(Q.asInt(QStringLiteral("STATUS")));
  r.setDatStatus(Q.asDateTime(QStringLiteral("DATSTATUS")));
  r.setOperCode(Q.asInt(QStringLiteral("OPERCODE")));
  r.setKol(Q.asDouble(QStringLiteral("KOL")));
  r.setSum1(Q.asDouble(QStringLiteral("SUM1")));
  r.setSum2(Q.asDouble(QStringLiteral("SUM2")));
  r.setSumAvans(Q.asDouble(QStringLiteral("SUMAVANS")));
  r.setDatPost(Q.asDateTime(QStringLiteral("DATPOST")));
  return r;
}

// ---- Hub statuses of transfers ----

bool TDmTrade::UpdateHubDocStatus(const TRecDocHub& Rec) {
  // Keeps one row for each DOC_N with three groups of number, status and sum. All three are
  // written every time, so a caller with news of one group must carry the stored values of the
  // other two.
  return writeCommit("UpdateHubDocStatus", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO HUB_DOC_STATUS (DOC_N, DOC_N_TT, DOC_STATUS_TT, DOC_SUM_TT, "
                             "DOC_N_TT_I, DOC_STATUS_TT_I, DOC_SUM_TT_I, DOC_N_TT_P, DOC_STATUS_TT_P, DOC_SUM_TT_P) "));
    // The short parameter names are tied to the columns by position alone: _N_I is fifth here as
    // DOC_N_TT_I is fifth above. Keep both lists in the same order.
    q.addLine(QStringLiteral("VALUES (:_DOC_N, :_N, :_ST, :_SUM, :_N_I, :_ST_I, :_SUM_I, :_N_P, :_ST_P, :_SUM_P) "
                             "MATCHING ( DOC_N ) ;"));
    q.setInt(QStringLiteral("_DOC_N"), Rec.DocN);
    q.setInt(QStringLiteral("_N"), Rec.DocN_tt);
    q.setInt(QStringLiteral("_ST"), Rec.DocStatus_tt);
    q.setDouble(QStringLiteral("_SUM"), Rec.DocSum_tt);
    q.setInt(QStringLiteral("_N_I"), Rec.DocN_tt_i);
    q.setInt(QStringLiteral("_ST_I"), Rec.DocStatus_tt_i);
    q.setDouble(QStringLiteral("_SUM_I"), Rec.DocSum_tt_i);
    q.setInt(QStringLiteral("_N_P"), Rec.DocN_tt_p);
    q.setInt(QStringLiteral("_ST_P"), Rec.DocStatus_tt_p);
    q.setDouble(QStringLiteral("_SUM_P"), Rec.DocSum_tt_p);
  });
}

}  // namespace lmw
