// The defects journal: goods lines written off from cash-mode invoices and
// internal transfers, and the employees responsible for them.
#include "db/dm/Trade.h"
#include "model/journals/RecordsJournal.h"
#include "model/docs/TrustElem.h"

namespace lmw {

namespace {
// Appends the WHERE clause that picks one document's rows by number and type together, since a
// number alone may repeat between document types. FLAGDEL = 0 keeps rows already marked deleted
// out of both callers, TestReject and DelDocReject. The statement's head must be added first.
void docKey(fb::Query& q, int32_t DocNom, int32_t DocT) {
  q.addLine(QStringLiteral("WHERE (DOCNOM = :_DOCNOM)AND(DOCT = :_DOCT)AND(FLAGDEL = 0) "));
  q.setInt(QStringLiteral("_DOCNOM"), DocNom);
  q.setInt(QStringLiteral("_DOCT"), DocT);
}
// Limits a query to the half-open period from DtB up to but not including DtE, so adjoining
// periods never count a row twice: 1 March to 1 April takes all of March and leaves out midnight
// of 1 April. The alias carries its own dot ("a.") and replaces all three %1 marks; a null alias
// leaves bare column names.
void rejectPeriod(fb::Query& q, const QString& alias, TDateTime DtB, TDateTime DtE) {
  q.addLine(QStringLiteral("WHERE (%1DOCDAT >= :_DATB)AND(%1DOCDAT < :_DATE)AND(%1FLAGDEL = 0)").arg(alias));
  q.setTimestamp(QStringLiteral("_DATB"), DtB);
  q.setTimestamp(QStringLiteral("_DATE"), DtE);
}
}  // namespace

// A negative index marks a new record, which gets a number from the generator; any other index is
// written under its own ID. The result is the ID written, 0 when the write fails, or the negative
// index unchanged when no number could be drawn.
int32_t TDmTrade::UpdateReject(const TRecReject& Rec) {
  int32_t id = Rec.Ind();
  if (id < 0) {
    // RDB$DATABASE holds exactly one row, so the generator steps once. Generators stand outside
    // transactions: if the write below fails, the drawn number is not given back and leaves a gap.
    const int32_t drawn = readValue("UpdateReject", QueryLoad3, int32_t(0), [](fb::Query& q) {
      q.addLine(QStringLiteral("SELECT GEN_ID(REJECT_GEN, 1) AS ID FROM RDB$DATABASE ;"));
    }, [](fb::Query& q) { return q.asInt(QStringLiteral("ID")); });
    if (drawn <= 0) return id;
    id = drawn;
  }
  // MATCHING ( ID ) makes one statement serve both new and edited records. An existing row has all
  // the listed columns overwritten, FLAGDEL included, so storing a record whose flag is clear
  // brings a marked row back into the journal.
  const bool ok = writeCommit("UpdateReject", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO REJECT ( ID, FLAGDEL, DOCDAT, DOCNOM, KLCODE, MODEL, NAME, KOL, "
                             "ZCEN, RCEN, GR, CODE1, CODE2, PRIM1, STDL, CODE3, DOCT, STATUS )"));
    q.addLine(QStringLiteral("VALUES ( :_ID, :_FLAGDEL, :_DOCDAT, :_DOCNOM, :_KLCODE, :_MODEL, :_NAME, :_KOL, :_ZCEN, "
                             ":_RCEN, :_GR, :_CODE1, :_CODE2, :_PRIM1, :_STDL, :_CODE3, :_DOCT, :_STATUS ) "));
    q.addLine(QStringLiteral("MATCHING ( ID ) ;"));
    q.setInt(QStringLiteral("_ID"), id);
    q.setInt(QStringLiteral("_FLAGDEL"), Rec.FlagDel() ? 1 : 0);
    q.setTimestamp(QStringLiteral("_DOCDAT"), Rec.DocDat());
    q.setInt(QStringLiteral("_DOCNOM"), Rec.DocNom());
    q.setInt(QStringLiteral("_KLCODE"), Rec.KlCode());
    q.setInt(QStringLiteral("_MODEL"), Rec.Model());
    q.setText(QStringLiteral("_NAME"), Rec.Name());
    q.setDouble(QStringLiteral("_KOL"), Rec.Kol());
    q.setDouble(QStringLiteral("_ZCEN"), Rec.ZCen());
    q.setDouble(QStringLiteral("_RCEN"), Rec.RCen());
    q.setInt(QStringLiteral("_GR"), Rec.Gr());
    q.setInt(QStringLiteral("_CODE1"), Rec.Code1());
    q.setInt(QStringLiteral("_CODE2"), Rec.Code2());
    q.setText(QStringLiteral("_PRIM1"), Rec.Prim1());
    q.setText(QStringLiteral("_STDL"), Rec.StDL());
    q.setInt(QStringLiteral("_CODE3"), Rec.Code3());
    q.setInt(QStringLiteral("_DOCT"), Rec.DocT());
    q.setInt(QStringLiteral("_STATUS"), Rec.Status());
  });
  return ok ? id : 0;
}

// Removes the row for good, unlike DelDocReject, which only flags rows. The outcome of writeCommit
// is not passed on to the caller.
void TDmTrade::DeleteReject(int32_t ID) {
  writeCommit("DeleteReject", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("DELETE FROM REJECT WHERE (ID = %1) ;").arg(ID));
  });
}

// Marks all live rows of the document as deleted but keeps them in the table. A repeated call
// matches nothing, because docKey skips flagged rows.
void TDmTrade::DelDocReject(int32_t DocNom, int32_t DocT) {
  writeCommit("DelDocReject", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE REJECT SET FLAGDEL = 1 "));
    docKey(q, DocNom, DocT);
  });
}

// Any live row of the document is enough: the row reader answers true without looking at a column,
// and false is the fallback given to readValue.
bool TDmTrade::TestReject(int32_t DocNom, int32_t DocT) {
  return readValue("TestReject", QueryLoad5, false, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM REJECT "));
    docKey(q, DocNom, DocT);
  }, [](fb::Query&) { return true; });
}

// Prepares the journal on QueryLoad5, which TestReject, SelectRejectPlus and SelectRejectGrSum use
// too, so take the rows out before calling any of them. Read each row with FieldsToReject and
// FlagPlus false, as the two extra columns are not selected here.
fb::Query* TDmTrade::SelectReject(TDateTime DtB, TDateTime DtE) {
  return prepared("SelectReject", QueryLoad5, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM REJECT  "));
    rejectPeriod(q, QString(), DtB, DtE);
  });
}

// The same period and rows as SelectReject with LAST_DAT and NORM_DAY added; FieldsToReject needs
// FlagPlus true to pick them up.
fb::Query* TDmTrade::SelectRejectPlus(TDateTime DtB, TDateTime DtE) {
  return prepared("SelectRejectPlus", QueryLoad5, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT a.* , "));
    // The latest NZ date strictly before the reject's own date, for the same client code and
    // model, counting only lines with a positive KOL. With no such line MAX gives NULL, which
    // FieldsToReject turns into 0.
    q.addLine(QStringLiteral("     (SELECT MAX(z.NZ_DAT) FROM NZ z, NT t WHERE (z.NZ_F1 = 1)AND(z.NZ_KOD = a.KLCODE)"
                             "AND(z.NZ_DAT < a.DOCDAT)AND(z.NZ_ID = t.ID)AND(t.NN = a.MODEL)AND(t.KOL > 0) ) AS "
                             "LAST_DAT, "));
    // MAX keeps this subquery to a single value even if several BAZA rows carry the model; a
    // subquery returning more than one row would fail the whole select.
    q.addLine(QStringLiteral("     (SELECT MAX(b.BAZA_SNAC2_6) FROM BAZA b WHERE b.BAZA_MODEL = a.MODEL) AS NORM_DAY "));
    q.addLine(QStringLiteral("FROM REJECT a "));
    rejectPeriod(q, QStringLiteral("a."), DtB, DtE);
  });
}

// Copies the current row into a record without moving the query, so the caller steps through the
// rows. FlagPlus must agree with the select that was opened.
TRecReject TDmTrade::FieldsToReject(const fb::Query& Q, bool FlagPlus) {
  TRecReject r;
  r.setInd(Q.asInt(QStringLiteral("ID")));
  r.setFlagDel(Q.asInt(QStringLiteral("FLAGDEL")) == 1);
  r.setDocDat(Q.asDateTime(QStringLiteral("DOCDAT")));
  r.setDocNom(Q.asInt(QStringLiteral("DOCNOM")));
  r.setKlCode(Q.asInt(QStringLiteral("KLCODE")));
  r.setModel(Q.asInt(QStringLiteral("MODEL")));
  r.setName(Q.asText(QStringLiteral("NAME")).left(120));
  r.setKol(Q.asDouble(QStringLiteral("KOL")));
  r.setZCen(Q.asDouble(QStringLiteral("ZCEN")));
  r.setRCen(Q.asDouble(QStringLiteral("RCEN")));
  r.setGr(Q.asInt(QStringLiteral("GR")));
  r.setCode1(Q.asInt(QStringLiteral("CODE1")));
  r.setCode2(Q.asInt(QStringLiteral("CODE2")));
  r.setPrim1(Q.asText(QStringLiteral("PRIM1")).left(100));
  r.setStDL(Q.asText(QStringLiteral("STDL")).left(100));
  r.setR2(QString());
  r.setCode3(Q.asInt(QStringLiteral("CODE3")));
  r.setDocT(Q.asInt(QStringLiteral("DOCT")));
  r.setStatus(Q.asInt(QStringLiteral("STATUS")));
  // FlagPlus is tested first, so after a plain SelectReject the missing LAST_DAT column is never
  // asked for. The next line relies on the same order.
  r.setLastDat(FlagPlus && !Q.isNull(QStringLiteral("LAST_DAT")) ? Q.asDateTime(QStringLiteral("LAST_DAT")) : 0);
  r.setNormD(FlagPlus && !Q.isNull(QStringLiteral("NORM_DAY")) ? Q.asInt(QStringLiteral("NORM_DAY")) : 0);
  return r;
}

// Totals the live rejects of a half-open period by GR, once at ZCEN and once at RCEN. Two rows of
// one GR with KOL 2 at ZCEN 10 and KOL 3 at ZCEN 5 give ZS = 35. The text "(все)" switches the tag
// filter off.
fb::Query* TDmTrade::SelectRejectGrSum(TDateTime DatB, TDateTime DatE, const QString& SelBO) {
  const bool byTag = SelBO != QStringLiteral("(все)");
  return prepared("SelectRejectGrSum", QueryLoad5, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT r.GR AS GR, SUM(CAST(r.KOL AS DOUBLE PRECISION)*CAST(r.ZCEN AS DOUBLE PRECISION)) "
                             "AS ZS, SUM(CAST(r.KOL AS DOUBLE PRECISION)*CAST(r.RCEN AS DOUBLE PRECISION)) AS RS "));
    q.addLine(QStringLiteral("FROM REJECT r  "));
    // These tables and their join conditions below must come and go together: listed without the
    // conditions, they would pair every reject with every client and inflate the sums.
    if (byTag) q.addLine(QStringLiteral(" ,KLIENT k, KLIENT_TAG tag"));
    q.addLine(QStringLiteral("WHERE (r.FLAGDEL = 0)AND(r.DOCDAT >= :DATB)AND(r.DOCDAT < :DATE) "));
    // Reaches the tag by way of the client's group code. Each matching KLIENT_TAG row yields a
    // joined row, so a tag stored twice for one group would count its rejects twice.
    if (byTag)
      q.addLine(QStringLiteral(" AND(r.KLCODE = k.KLIENT_KOD)AND(k.KLIENT_GRKOD = tag.CODE)AND(tag.CODE_TAG = 1)"
                               "AND(tag.TAG = :_SELBO) "));
    q.addLine(QStringLiteral("GROUP BY r.GR "));
    q.setTimestamp(QStringLiteral("DATB"), DatB);
    q.setTimestamp(QStringLiteral("DATE"), DatE);
    if (byTag) q.setText(QStringLiteral("_SELBO"), SelBO);
  });
}

// Adds the entry or renames the one already stored under this code, so a code never gets a second
// row through here.
void TDmTrade::UpdateFileDL2(const TRecDL& Rec) {
  writeCommit("UpdateFileDL2", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO FILEDL2 ( CODE, NAME )"));
    q.addLine(QStringLiteral("VALUES ( :_CODE, :_NAME ) "));
    q.addLine(QStringLiteral("MATCHING ( CODE ) ;"));
    q.setInt(QStringLiteral("_CODE"), Rec.Code);
    q.setText(QStringLiteral("_NAME"), Rec.Name);
  });
}

fb::Query* TDmTrade::SelectFileDL2() {
  return prepared("SelectFileDL2", QueryLoad10, [](fb::Query& q) { q.addLine(QStringLiteral("SELECT * FROM FILEDL2 ")); });
}

}  // namespace lmw
