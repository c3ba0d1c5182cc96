// Trusted persons of the powers of attorney, drivers and directions of the
// route sheets, and the contracts journal.
#include "db/dm/SalesForce.h"
#include "model/exchange/ElemPath.h"
#include "model/clients/RecGrupDolg.h"
#include "model/docs/TrustElem.h"

namespace lmw {

namespace {

// Builds the upsert that the car and direction lists share, as their tables have the same columns.
// It appends to the query text, so q must be empty on entry.
void trendToParams(fb::Query& q, const char* table, const TRecTrend& Rec) {
  // A table name cannot be a bound parameter, so it is put into the text. Pass only fixed names
  // from the code here, as the callers do, and no user input.
  q.addLine(QStringLiteral("UPDATE OR INSERT INTO %1 ( NAME, SCOST1, SCOST2, SCOST3 )").arg(QLatin1String(table)));
  q.addLine(QStringLiteral("VALUES ( :_NAME, :_SCOST1, :_SCOST2, :_SCOST3 ) "));
  // NAME is the key. Renaming an entry therefore adds a second row and leaves the old one, unless
  // the whole list is replaced.
  q.addLine(QStringLiteral("MATCHING ( NAME ) ;"));
  q.setText(QStringLiteral("_NAME"), Rec.Name);
  q.setDouble(QStringLiteral("_SCOST1"), Rec.SCost1);
  q.setDouble(QStringLiteral("_SCOST2"), Rec.SCost2);
  q.setDouble(QStringLiteral("_SCOST3"), Rec.SCost3);
}

}  // namespace

// Stores a trusted person under CODE, which the caller supplies. No code is generated here, and an
// existing row with that code is overwritten.
void TDmSalesForce::UpdateFileDL(const TRecDL& Rec) {
  writeCommit("UpdateFileDL", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO FILEDL ( CODE, NAME, DNAME, PAS1, PAS2, PAS3, DOPCODE )"));
    q.addLine(QStringLiteral("VALUES ( :_CODE, :_NAME, :_DNAME, :_PAS1, :_PAS2, :_PAS3, :_DOPCODE ) "));
    q.addLine(QStringLiteral("MATCHING ( CODE ) ;"));
    q.setInt(QStringLiteral("_CODE"), Rec.Code);
    q.setText(QStringLiteral("_NAME"), Rec.Name);
    q.setText(QStringLiteral("_DNAME"), Rec.DName);
    q.setText(QStringLiteral("_PAS1"), Rec.Pas1);
    q.setText(QStringLiteral("_PAS2"), Rec.Pas2);
    q.setText(QStringLiteral("_PAS3"), Rec.Pas3);
    q.setText(QStringLiteral("_DOPCODE"), Rec.DopCode);
  });
}

fb::Query* TDmSalesForce::SelectFileDL() {
  return prepared("SelectFileDL", QueryLoad10, [](fb::Query& q) { q.addLine(QStringLiteral("SELECT * FROM FILEDL ")); });
}

void TDmSalesForce::UpdateCar(const TRecTrend& Rec) {
  writeCommit("UpdateCar", QuerySave, [&](fb::Query& q) { trendToParams(q, "CAR", Rec); });
}
fb::Query* TDmSalesForce::SelectCar() {
  return prepared("SelectCar", QueryLoad10, [](fb::Query& q) { q.addLine(QStringLiteral("SELECT * FROM CAR ")); });
}
// Empties the table as a write of its own. To swap the list for a new one use ReplaceAllCar, which
// deletes and inserts under one commit.
void TDmSalesForce::DeleteAllCar() {
  writeCommit("DeleteAllCar", QuerySave, [](fb::Query& q) { q.addLine(QStringLiteral("DELETE FROM CAR ")); });
}

void TDmSalesForce::UpdateTrend(const TRecTrend& Rec) {
  writeCommit("UpdateTrend", QuerySave, [&](fb::Query& q) { trendToParams(q, "TREND", Rec); });
}
fb::Query* TDmSalesForce::SelectTrend() {
  return prepared("SelectTrend", QueryLoad10, [](fb::Query& q) { q.addLine(QStringLiteral("SELECT * FROM TREND ")); });
}
// Like DeleteAllCar, this stands alone as a write, and ReplaceAllTrend is the way to exchange the
// whole list.
void TDmSalesForce::DeleteAllTrend() {
  writeCommit("DeleteAllTrend", QuerySave, [](fb::Query& q) { q.addLine(QStringLiteral("DELETE FROM TREND ")); });
}

namespace {

// The whole list replaced in one transaction: a failure keeps the old list.
bool replaceTrendList(TDmSalesForce& dm, const char* method, const char* table, const std::vector<TRecTrend>& L) {
  // The statements run directly on QuerySave and not through writeCommit, because a commit after
  // the DELETE would make the loss of the old list permanent before the new rows are in.
  return dm.guardedVoid(method, [&] {
    dm.ConnectDB();
    TDataModCore::resetQuery(dm.QuerySave);
    dm.QuerySave.setSql(QStringLiteral("DELETE FROM %1 ").arg(QLatin1String(table)));
    dm.QuerySave.execute();
    // An empty L skips the loop, and the commit then leaves the table empty. Of two entries with
    // one name the later wins, since the upsert matches by NAME: A with cost 1 and then A with
    // cost 2 leave one row with cost 2.
    for (const TRecTrend& r : L) {
      // Needed before each row: trendToParams adds lines to the text, so without the reset the
      // second statement would be appended to the first.
      TDataModCore::resetQuery(dm.QuerySave);
      trendToParams(dm.QuerySave, table, r);
      dm.QuerySave.execute();
    }
    // The single commit comes after the last insert. Moving it into the loop would let a failure
    // halfway leave a partly filled list.
    dm.QuerySave.transaction()->commit();
  }, &dm.QuerySave);
}

}  // namespace

bool TDmSalesForce::ReplaceAllCar(const std::vector<TRecTrend>& L) { return replaceTrendList(*this, "ReplaceAllCar", "CAR", L); }
bool TDmSalesForce::ReplaceAllTrend(const std::vector<TRecTrend>& L) {
  return replaceTrendList(*this, "ReplaceAllTrend", "TREND", L);
}

// Stores a contract and gives a new one its ID. A negative ID means new, while 0 is taken as an
// existing key, unlike in UpdateWorker, where 0 also asks for an ID.
void TDmSalesForce::UpdatePakt(TRecPakt& Rec) {
  if (Rec.ID < 0) {
    const int32_t id = readValue<int32_t>("UpdatePakt", QueryLoad3, -1, [](fb::Query& q) {
      // RDB$DATABASE is the system table with exactly one row, so the generator advances by one
      // and gives one value. Generators stand outside transactions: a number taken for a contract
      // that is then not stored is not given out again.
      q.addLine(QStringLiteral("SELECT GEN_ID(PAKT_GEN, 1) AS ID FROM RDB$DATABASE ;"));
    }, [](const fb::Query& q) { return q.asInt(QStringLiteral("ID")); });
    if (id < 0) return;  // no id: nothing is stored
    // The ID goes into the caller's record before the write, so saving the same record again
    // updates that row and adds no second contract. If no ID was obtained, Rec.ID stays negative,
    // which is the sign a caller can test.
    Rec.ID = id;
  }
  writeCommit("UpdatePakt", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO PAKT ( ID, CLIENT_NAME, CLIENT_ID, AGENT_NAME, AGENT_ID, PAKT_NUM, "
                             "ORG_ID, FLAG_1, FLAG_2, FLAG_3, FLAG_4, PAKT_DAT )"));
    q.addLine(QStringLiteral("VALUES ( :_ID, :_CLIENT_NAME, :_CLIENT_ID, :_AGENT_NAME, :_AGENT_ID, :_PAKT_NUM, :_ORG_ID, "
                             ":_FLAG_1, :_FLAG_2, :_FLAG_3, :_FLAG_4, :_PAKT_DAT ) "));
    q.addLine(QStringLiteral("MATCHING ( ID ) ;"));
    q.setInt(QStringLiteral("_ID"), Rec.ID);
    q.setText(QStringLiteral("_CLIENT_NAME"), Rec.ClientName);
    q.setInt(QStringLiteral("_CLIENT_ID"), Rec.ClientID);
    q.setText(QStringLiteral("_AGENT_NAME"), Rec.AgentName);
    q.setInt(QStringLiteral("_AGENT_ID"), Rec.AgentID);
    q.setText(QStringLiteral("_PAKT_NUM"), Rec.PaktNum);
    q.setInt(QStringLiteral("_ORG_ID"), Rec.OrgID);
    q.setInt(QStringLiteral("_FLAG_1"), Rec.Flag1);
    q.setInt(QStringLiteral("_FLAG_2"), Rec.Flag2);
    q.setInt(QStringLiteral("_FLAG_3"), Rec.Flag3);
    q.setInt(QStringLiteral("_FLAG_4"), Rec.Flag4);
    q.setTimestamp(QStringLiteral("_PAKT_DAT"), Rec.PaktDat);
  });
}

// Removes the row for good, and of Rec only the ID matters.
void TDmSalesForce::DeletePakt(const TRecPakt& Rec) {
  writeCommit("DeletePakt", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("DELETE FROM PAKT WHERE (ID = :_ID) ;"));
    q.setInt(QStringLiteral("_ID"), Rec.ID);
  });
}

// Lists contracts dated before DtE and, if DtB is given, not earlier than DtB. Contracts with no
// date are left out, as a comparison with NULL is not true.
fb::Query* TDmSalesForce::SelectPakt(TDateTime DtB, TDateTime DtE) {
  return prepared("SelectPakt", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM PAKT "));
    q.addLine(QStringLiteral("WHERE (PAKT_DAT < :DATE) "));
    q.setTimestamp(QStringLiteral("DATE"), DtE);
    // A zero DtB means no lower limit. The condition and its parameter are added together, so the
    // text never names a value that was not set.
    if (DtB != 0) {
      q.addLine(QStringLiteral("   AND(PAKT_DAT >= :DATB) "));
      q.setTimestamp(QStringLiteral("DATB"), DtB);
    }
  });
}

}  // namespace lmw
