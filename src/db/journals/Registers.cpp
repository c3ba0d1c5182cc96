// The registers of powers of attorney (FTRUST) and reconciliation acts
// (FVALID): one record shape for both; the insert triggers number the rows.
#include "db/dm/Journals.h"
#include "model/journals/RecordsJournal.h"

namespace lmw {

namespace {

// Stores and reads one record shape in two tables, with the table name passed in as text. This
// array gives the column names from which insertTrust and updateTrust build their SQL, and
// trustToParams supplies a value for each under the same name with "_" in front. N is kept out of
// it, being the row key: an insert binds it separately and an update uses it in WHERE.
// FieldsToTrust goes the other way, from a row of either table to a record.
const char* const kTrustColumns[] = {"DAT",    "DATB",  "DATEND", "KODPLAT", "NAMEPLAT", "KODDL",   "NAMEDL",
                                     "DOCSUM", "DOCNOM", "DOCDAT", "DNOM1",  "STATUS",   "COMENT",  "COMENT2",
                                     "FINESUM", "OPER", "S_TIME", "ORGCODE", "ORGNAME"};

// Binding is by name, so the order here is free, but the set of names must equal kTrustColumns. A
// new column has to be added to the array, here and in FieldsToTrust.
void trustToParams(const TTrustRec& r, fb::Query& q) {
  q.setTimestamp(QStringLiteral("_DAT"), r.dat());
  q.setTimestamp(QStringLiteral("_DATB"), r.datB());
  // The one date whose column and accessor differ in name: DATEND holds datE(), the end that
  // belongs to DATB.
  q.setTimestamp(QStringLiteral("_DATEND"), r.datE());
  q.setInt(QStringLiteral("_KODPLAT"), r.KodPlat());
  q.setText(QStringLiteral("_NAMEPLAT"), r.NamePlat());
  q.setInt(QStringLiteral("_KODDL"), r.KodDL());
  q.setText(QStringLiteral("_NAMEDL"), r.NameDL());
  q.setDouble(QStringLiteral("_DOCSUM"), r.DocSum());
  q.setInt(QStringLiteral("_DOCNOM"), r.DocNom());
  q.setTimestamp(QStringLiteral("_DOCDAT"), r.DocDat());
  q.setInt(QStringLiteral("_DNOM1"), r.DNom1());
  q.setInt(QStringLiteral("_STATUS"), r.Status());
  q.setText(QStringLiteral("_COMENT"), r.Coment());
  q.setText(QStringLiteral("_COMENT2"), r.Coment2());
  q.setDouble(QStringLiteral("_FINESUM"), r.FineSum());
  q.setInt(QStringLiteral("_OPER"), r.oper());
  q.setTimestamp(QStringLiteral("_S_TIME"), r.s_time());
  q.setInt(QStringLiteral("_ORGCODE"), r.OrgCode());
  q.setText(QStringLiteral("_ORGNAME"), r.OrgName());
}

// The number comes in as n, apart from the record, since the two registers bind different values
// for it. The record is const and the result only a bool, so a number given by the trigger is not
// handed back; read the table again to learn it.
bool insertTrust(TDmJournals& dm, const char* method, const char* table, const TTrustRec& r, int32_t n) {
  return dm.writeCommit(method, dm.QuerySave, [&](fb::Query& q) {
    // Both lists grow in the same loop, so names and parameters match by position: "N, DAT, DATB"
    // against ":_N, :_DAT, :_DATB".
    QStringList cols{QStringLiteral("N")}, params{QStringLiteral(":_N")};
    for (const char* c : kTrustColumns) {
      cols << QLatin1String(c);
      params << QStringLiteral(":_") + QLatin1String(c);
    }
    q.addLine(QStringLiteral("INSERT INTO %1 ( ").arg(QLatin1String(table)));
    q.addLine(cols.join(QStringLiteral(", ")));
    q.addLine(QStringLiteral(" )"));
    q.addLine(QStringLiteral("VALUES ( "));
    q.addLine(params.join(QStringLiteral(", ")));
    q.addLine(QStringLiteral(" ) ;"));
    q.setInt(QStringLiteral("_N"), n);
    trustToParams(r, q);
  });
}

bool updateTrust(TDmJournals& dm, const char* method, const char* table, const TTrustRec& r) {
  return dm.writeCommit(method, dm.QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE %1 SET ").arg(QLatin1String(table)));
    QStringList sets;
    // arg fills both places of %1, so DAT becomes " DAT = :_DAT ". All columns of the array are
    // written, so the record must be complete: a field left at its default overwrites the stored
    // value.
    for (const char* c : kTrustColumns) sets << QStringLiteral(" %1 = :_%1 ").arg(QLatin1String(c));
    q.addLine(sets.join(QStringLiteral(",")));
    // The row is found by the record's own number. If no row has it, the statement changes nothing
    // and raises no SQL error.
    q.addLine(QStringLiteral("WHERE (N = %1) ;").arg(r.n()));
    trustToParams(r, q);
  });
}

bool deleteTrust(TDmJournals& dm, const char* method, const char* table, int32_t ID) {
  return dm.writeCommit(method, dm.QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("DELETE FROM %1 WHERE (N = %2) ;").arg(QLatin1String(table)).arg(ID));
  });
}

}  // namespace

bool TDmJournals::InsertFTrust(const TTrustRec& Rec) { return insertTrust(*this, "InsertFTrust", "FTRUST", Rec, Rec.n()); }
bool TDmJournals::UpdateFTrust(const TTrustRec& Rec) { return updateTrust(*this, "UpdateFTrust", "FTRUST", Rec); }
bool TDmJournals::DeleteFTrust(int32_t ID) { return deleteTrust(*this, "DeleteFTrust", "FTRUST", ID); }
// The trigger numbers every act: 0 is bound whatever the record holds.
bool TDmJournals::InsertFValid(const TTrustRec& Rec) { return insertTrust(*this, "InsertFValid", "FVALID", Rec, 0); }
bool TDmJournals::UpdateFValid(const TTrustRec& Rec) { return updateTrust(*this, "UpdateFValid", "FVALID", Rec); }
bool TDmJournals::DeleteFValid(int32_t ID) { return deleteTrust(*this, "DeleteFValid", "FVALID", ID); }

fb::Query* TDmJournals::SelectFTrust() {
  return prepared("SelectFTrust", QueryLoad5, [](fb::Query& q) { q.addLine(QStringLiteral("SELECT * FROM FTRUST ")); });
}

fb::Query* TDmJournals::SelectFTrustMini() {
  return prepared("SelectFTrustMini", QueryLoad5, [](fb::Query& q) {
    // The last 365 days by the date of the database server; a row whose DAT is NULL is left out
    // here, though SelectFTrust returns it.
    q.addLine(QStringLiteral("SELECT * FROM FTRUST WHERE DAT >= DATEADD(DAY, -365, CURRENT_DATE) "));
  });
}

fb::Query* TDmJournals::SelectFValid(TDateTime DtB, TDateTime DtE) {
  return prepared("SelectFValid", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM FVALID "));
    // The end is always applied and is exclusive, while a DtB of 0 drops the lower limit. A DtE of
    // 0 is not an open end: it is bound as a date like any other.
    q.addLine(QStringLiteral("WHERE (DAT < :DATE) "));
    q.setTimestamp(QStringLiteral("DATE"), DtE);
    if (DtB != 0) {
      q.addLine(QStringLiteral("   AND(DAT >= :DATB) "));
      q.setTimestamp(QStringLiteral("DATB"), DtB);
    }
  });
}

// Reads the row on which Q stands and looks fields up by name, so the query must supply all of
// them, as the SELECT * queries above do.
TTrustRec TDmJournals::FieldsToTrust(const fb::Query& Q) {
  TTrustRec r;
  r.setN(Q.asInt(QStringLiteral("N")));
  r.setKodPlat(Q.asInt(QStringLiteral("KODPLAT")));
  r.setKodDL(Q.asInt(QStringLiteral("KODDL")));
  r.setDocNom(Q.asInt(QStringLiteral("DOCNOM")));
  r.setDNom1(Q.asInt(QStringLiteral("DNOM1")));
  r.setStatus(Q.asInt(QStringLiteral("STATUS")));
  r.setDat(Q.asDateTime(QStringLiteral("DAT")));
  r.setDatB(Q.asDateTime(QStringLiteral("DATB")));
  r.setDatE(Q.asDateTime(QStringLiteral("DATEND")));
  r.setDocDat(Q.asDateTime(QStringLiteral("DOCDAT")));
  r.setS_time(Q.asDateTime(QStringLiteral("S_TIME")));
  r.setDocSum(Q.asDouble(QStringLiteral("DOCSUM")));
  r.setFineSum(Q.asDouble(QStringLiteral("FINESUM")));
  // The byte fields keep the low byte, as the record file does.
  r.setOper(static_cast<uint8_t>(Q.asInt(QStringLiteral("OPER")) & 0xFF));
  // Only values from 0 to 255 come through unchanged: 255 stays 255, but 256 turns into 0 and 257
  // into 1.
  r.setOrgCode(static_cast<uint8_t>(Q.asInt(QStringLiteral("ORGCODE")) & 0xFF));
  // Texts are cut by characters, each to its own limit: names to 30, COMENT to 100 and COMENT2 to
  // 92. A record read here and saved by an update writes the cut text back to the table.
  r.setNamePlat(Q.asText(QStringLiteral("NAMEPLAT")).left(30));
  r.setNameDL(Q.asText(QStringLiteral("NAMEDL")).left(30));
  r.setOrgName(Q.asText(QStringLiteral("ORGNAME")).left(30));
  r.setComent(Q.asText(QStringLiteral("COMENT")).left(100));
  r.setComent2(Q.asText(QStringLiteral("COMENT2")).left(92));
  return r;
}

}  // namespace lmw
