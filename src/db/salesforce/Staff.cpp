// Employees with their arrival and leaving marks and day statuses, and the
// planned receipts of goods with the history of their planned dates and the
// workers' payments.
#include "db/dm/SalesForce.h"
#include "model/journals/ElemWorkTA.h"
#include "model/exchange/RecWorker.h"
#include "platform/sys/Clock.h"

namespace lmw {

namespace {

// The writers whose failure the operator must see: the engine's text in a
// box, nothing written.
template <class Build>
bool writeOrShow(TDmSalesForce& dm, const char* method, Build&& build) {
  // A false result means the message has already been shown, so callers just pass it on and need
  // not report the failure again.
  if (dm.writeCommit(method, dm.QuerySave, build)) return true;
  dm.ShowLastError();
  return false;
}

// Zero is the empty value of TDateTime. Written as a timestamp it would become a real date at the
// end of 1899, so it is stored as NULL.
void setDateOrNull(fb::Query& q, const QString& name, TDateTime v) {
  if (v == 0)
    q.setNull(name);
  else
    q.setTimestamp(name, v);
}

}  // namespace

// Turns a WORKER row into a record for both SelectWorker overloads. It starts from CreateNew, so a
// field that is not read here keeps its initial value, and it cuts the texts to 255 characters.
TRecWorker TDmSalesForce::WorkerFromRow(const fb::Query& q) {
  TRecWorker r = TRecWorker::CreateNew();
  r.ID = q.asInt(QStringLiteral("ID"));
  r.FirstName = q.asText(QStringLiteral("FIRST_NAME")).left(255);
  r.LastName = q.asText(QStringLiteral("LAST_NAME")).left(255);
  r.MiddleName = q.asText(QStringLiteral("MIDDLE_NAME")).left(255);
  r.Post = q.asText(QStringLiteral("POST")).left(255);
  r.Code = q.asText(QStringLiteral("CODE")).left(255);
  r.FlagDel = q.asInt(QStringLiteral("FLAG_DEL"));
  return r;
}

// Stores an employee, taking an ID first when the record has none. False means that either the ID
// or the write failed, and the operator has seen the message in both cases.
bool TDmSalesForce::UpdateWorker(TRecWorker& Rec) {
  if (Rec.ID <= 0) {
    const int32_t id = GetUniverID();
    if (id <= 0) {
      ShowLastError();
      return false;
    }
    // Set in the caller's record before the write, so a retry after a failed write uses the same
    // ID and does not create a second employee.
    Rec.ID = id;
  }
  return writeOrShow(*this, "UpdateWorker", [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO WORKER ( ID, FIRST_NAME, LAST_NAME, MIDDLE_NAME, POST, FLAG_DEL, "
                             "CODE )"));
    q.addLine(QStringLiteral("VALUES ( :_ID, :_FIRST_NAME, :_LAST_NAME, :_MIDDLE_NAME, :_POST, :_FLAG_DEL, :_CODE ) "));
    q.addLine(QStringLiteral("MATCHING ( ID ) ;"));
    q.setInt(QStringLiteral("_ID"), Rec.ID);
    q.setText(QStringLiteral("_FIRST_NAME"), Rec.FirstName);
    q.setText(QStringLiteral("_LAST_NAME"), Rec.LastName);
    q.setText(QStringLiteral("_MIDDLE_NAME"), Rec.MiddleName);
    q.setText(QStringLiteral("_POST"), Rec.Post);
    q.setInt(QStringLiteral("_FLAG_DEL"), Rec.FlagDel);
    q.setText(QStringLiteral("_CODE"), Rec.Code);
  });
}

// CreateNew is the fallback handed to readValue, so the caller gets a blank record and no null to
// test for. FLAG_DEL is not checked, so an employee marked as deleted is found too.
TRecWorker TDmSalesForce::SelectWorker(int32_t ID) {
  return readValue<TRecWorker>("SelectWorker", QueryLoad10, TRecWorker::CreateNew(), [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM WORKER WHERE ID = :_ID "));
    q.setInt(QStringLiteral("_ID"), ID);
  }, WorkerFromRow);
}

// Looks an employee up by code. UpdateWorker matches rows by ID alone, so it does not stop two
// employees from having the same code, and the query sets no order between them.
TRecWorker TDmSalesForce::SelectWorker(const QString& Code) {
  return readValue<TRecWorker>("SelectWorker", QueryLoad10, TRecWorker::CreateNew(), [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM WORKER WHERE CODE = :_CODE "));
    q.setText(QStringLiteral("_CODE"), Code);
  }, WorkerFromRow);
}

// Returns employees marked as deleted as well, and the reader must look at FLAG_DEL.
// SelectWorkerLog leaves them out.
fb::Query* TDmSalesForce::SelectWorkerList() {
  return prepared("SelectWorkerList", QueryLoad10,
                  [](fb::Query& q) { q.addLine(QStringLiteral("SELECT * FROM WORKER ")); });
}

// Adds a time mark for the employee. A mark does not say whether it is an arrival or a leaving:
// SelectWorkerLog decides that from its place in the day.
void TDmSalesForce::InsertWorkerLog(int32_t ID) {
  writeCommit("InsertWorkerLog", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("INSERT INTO WORKER_LOG ( ID, TS ) VALUES ( :_ID, :_TS ) ;"));
    q.setInt(QStringLiteral("_ID"), ID);
    // The time comes from the program's clock and not from the database server, so the marks
    // follow the clock of the machine that makes them.
    q.setTimestamp(QStringLiteral("_TS"), fromQDateTime(sys::clock().now()));
  });
}

// Keeps one status per employee and day: a second call for the same day replaces the first.
void TDmSalesForce::InsertWorkerStatus(int32_t ID, TDateTime Dat, int32_t Status) {
  writeCommit("InsertWorkerStatus", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO WORKER_STATUS ( ID, DAT, STATUS ) VALUES ( :_ID, :_DAT, :_STATUS ) "));
    q.addLine(QStringLiteral("MATCHING ( ID, DAT ) ;"));
    q.setInt(QStringLiteral("_ID"), ID);
    // The time is cut off because DAT is part of the key, and SelectWorkerLog looks the status up
    // by the bare date.
    q.setDate(QStringLiteral("_DAT"), datePart(Dat));
    q.setInt(QStringLiteral("_STATUS"), Status);
  });
}

// Gives one row for each employee not marked as deleted, with the day's first mark, last mark and
// status. Subqueries are used so that employees with no marks still appear, with NULL in those
// columns.
fb::Query* TDmSalesForce::SelectWorkerLog(TDateTime SelDat) {
  return prepared("SelectWorkerLog", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT w.*, "));
    // Marks at 8:55, 13:00 and 18:10 give START_WORK 8:55 and END_WORK 18:10. With a single mark
    // both columns hold the same time, so equal values mean that no leaving was recorded. Work
    // past midnight is split between two days.
    q.addLine(QStringLiteral("  (SELECT MIN(log.TS) FROM WORKER_LOG log WHERE (log.ID = w.ID) AND "
                             "(CAST(log.TS AS DATE) = :_D1)) AS START_WORK, "));
    q.addLine(QStringLiteral("  (SELECT MAX(log.TS) FROM WORKER_LOG log WHERE (log.ID = w.ID) AND "
                             "(CAST(log.TS AS DATE) = :_D2)) AS END_WORK, "));
    q.addLine(QStringLiteral("  (SELECT MAX(s.STATUS) FROM WORKER_STATUS s WHERE (s.ID = w.ID) AND (s.DAT = :_D3)) "
                             "AS STATUS "));
    q.addLine(QStringLiteral("FROM WORKER w "));
    q.addLine(QStringLiteral("WHERE w.FLAG_DEL = 0 "));
    // The same day is needed in three subqueries under three names. The time is dropped, since the
    // marks are cast to DATE before they are compared.
    for (const char* p : {"_D1", "_D2", "_D3"}) q.setDate(QLatin1String(p), datePart(SelDat));
  });
}

// Lists planned receipts not marked as deleted with DatB <= DATPLAN < DatE, and adds their
// replaced dates as one text in HIST. A receipt with no planned date is in no period, as NULL
// fails both comparisons.
fb::Query* TDmSalesForce::SelectPrStep(TDateTime DatB, TDateTime DatE) {
  return prepared("SelectPrStep", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT p.*, "));
    // The old planned dates in the order they were replaced, cut to what
    // the column of the history holds.
    q.addLine(QStringLiteral("  (SELECT CAST(LEFT(LIST(h.DP, ' -> '), 250) AS STRING250) FROM "
                             "(SELECT EXTRACT(DAY FROM log.DATPLAN_OLD) || '.' || EXTRACT(MONTH FROM log.DATPLAN_OLD) || "
                             "'.' || EXTRACT(YEAR FROM log.DATPLAN_OLD) AS DP FROM PRSTEP_LOG log WHERE log.ID = p.ID "
                             "ORDER BY log.TS, log.RDB$DB_KEY) h) AS HIST "));
    q.addLine(QStringLiteral("FROM PRSTEP p "));
    q.addLine(QStringLiteral("WHERE (p.FLAGDEL = 0) AND (p.DATPLAN >= :_DATB ) AND (p.DATPLAN < :_DATE) "));
    q.setTimestamp(QStringLiteral("_DATB"), DatB);
    q.setTimestamp(QStringLiteral("_DATE"), DatE);
  });
}

// Stores the receipt but writes no history. When the planned date changes, the old one has to be
// saved through InsertPrStepLog, or HIST in SelectPrStep will not show it.
bool TDmSalesForce::UpdatePrStep(TRecPrStep& Rec) {
  // A new planned receipt carries its id back, so that editing it again
  // stores the same row.
  if (Rec.Ind() < 1) {
    const int32_t id = GetUniverID();
    if (id <= 0) {
      ShowLastError();
      return false;
    }
    Rec.setInd(id);
  }
  return writeOrShow(*this, "UpdatePrStep", [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO PRSTEP ( ID, FLAGDEL, DATPLAN, DATPR, DATCLOSE, FLAGPLAN, FLAGPR, "
                             "FLAGCLOSE, CODEKL, PRIM, DATSTEP1, DATSTEP2, DATSTEP3, DATSTEP4 )"));
    q.addLine(QStringLiteral("VALUES ( :_ID, :_FLAGDEL, :_DATPLAN, :_DATPR, :_DATCLOSE, :_FLAGPLAN, :_FLAGPR, "
                             ":_FLAGCLOSE, :_CODEKL, :_PRIM, :_DATSTEP1, :_DATSTEP2, :_DATSTEP3, :_DATSTEP4 ) "));
    q.addLine(QStringLiteral("MATCHING ( ID ) ;"));
    q.setInt(QStringLiteral("_ID"), Rec.Ind());
    // Flags are stored as 1 and 0, and the selects here depend on it: they test FLAGDEL = 0.
    q.setInt(QStringLiteral("_FLAGDEL"), Rec.FlagDel() ? 1 : 0);
    // Dates not yet known are stored as NULL through setDateOrNull, so clearing a date in the
    // record also clears it in the row.
    setDateOrNull(q, QStringLiteral("_DATPLAN"), Rec.DatPlan());
    setDateOrNull(q, QStringLiteral("_DATPR"), Rec.DatPr());
    setDateOrNull(q, QStringLiteral("_DATCLOSE"), Rec.DatClose());
    q.setInt(QStringLiteral("_FLAGPLAN"), Rec.FlagPlan() ? 1 : 0);
    q.setInt(QStringLiteral("_FLAGPR"), Rec.FlagPr() ? 1 : 0);
    q.setInt(QStringLiteral("_FLAGCLOSE"), Rec.FlagClose() ? 1 : 0);
    q.setInt(QStringLiteral("_CODEKL"), Rec.CodeKl());
    q.setText(QStringLiteral("_PRIM"), Rec.Prim());
    setDateOrNull(q, QStringLiteral("_DATSTEP1"), Rec.DatStep1());
    setDateOrNull(q, QStringLiteral("_DATSTEP2"), Rec.DatStep2());
    setDateOrNull(q, QStringLiteral("_DATSTEP3"), Rec.DatStep3());
    setDateOrNull(q, QStringLiteral("_DATSTEP4"), Rec.DatStep4());
  });
}

// Adds a replaced planned date to the history of the receipt. It is a plain insert, so calling it
// when the date did not change puts a needless entry into HIST.
bool TDmSalesForce::InsertPrStepLog(int32_t ID, TDateTime DatPlanOld) {
  return writeOrShow(*this, "InsertPrStepLog", [&](fb::Query& q) {
    q.addLine(QStringLiteral("INSERT INTO PRSTEP_LOG ( ID, DATPLAN_OLD ) VALUES ( :_ID, :_DATPLAN_OLD ) ;"));
    q.setInt(QStringLiteral("_ID"), ID);
    q.setTimestamp(QStringLiteral("_DATPLAN_OLD"), DatPlanOld);
  });
}

// Gives one row per planned receipt and assigned worker, with the sum paid. Receipts without a
// worker are missing because PR_WORK is joined with an inner join.
fb::Query* TDmSalesForce::SelectPrStepWithWorker(TDateTime DatB, TDateTime DatE) {
  return prepared("SelectPrStepWithWorker", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT ps.DATPLAN, ps.ID, ps.CODEKL, pw.ID_WORKER, "));
    // The payments are summed in a subquery and not joined, so a worker assigned twice to one
    // receipt does not get the sum doubled: 100 stays 100. SUMM is NULL when nothing was entered.
    q.addLine(QStringLiteral("  (SELECT SUM(pm.SUMM) FROM PR_WORK_MONEY pm WHERE (ps.ID = pm.ID_PRSTEP) AND "
                             "(pw.ID_WORKER = pm.ID_WORKER)) AS SUMM, "));
    // The name is not in the GROUP BY, so it goes through MAX. It is NULL if the worker's row is
    // gone or if either name is NULL, because || with NULL gives NULL.
    q.addLine(QStringLiteral("  MAX(w.LAST_NAME || ' ' || w.FIRST_NAME) AS WNAME "));
    q.addLine(QStringLiteral("FROM PRSTEP ps "));
    q.addLine(QStringLiteral("JOIN PR_WORK pw ON (pw.ID_PRSTEP = ps.ID) AND (pw.ID_WORKER > 0) "));
    q.addLine(QStringLiteral("LEFT JOIN WORKER w ON (w.ID = pw.ID_WORKER) "));
    q.addLine(QStringLiteral("WHERE (ps.FLAGDEL = 0) AND (ps.DATPLAN >= :_DATB) AND (ps.DATPLAN < :_DATE) "));
    q.addLine(QStringLiteral("GROUP BY ps.DATPLAN, ps.ID, ps.CODEKL, pw.ID_WORKER "));
    q.addLine(QStringLiteral("ORDER BY ps.DATPLAN, ps.CODEKL, WNAME "));
    q.setTimestamp(QStringLiteral("_DATB"), DatB);
    q.setTimestamp(QStringLiteral("_DATE"), DatE);
  });
}

// Lists the workers assigned to one receipt with their payments, for entering the amounts that
// UpdateWorkerMoney stores.
fb::Query* TDmSalesForce::SelectPrWorkerMoney(int32_t IdPrStep) {
  return prepared("SelectPrWorkerMoney", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT w.*, pw.ID_PRSTEP, pm.SUMM "));
    q.addLine(QStringLiteral("FROM WORKER w "));
    q.addLine(QStringLiteral("JOIN PR_WORK pw ON (pw.ID_WORKER = w.ID) AND (pw.ID_PRSTEP = :_ID_PRSTEP) "));
    // The left join keeps workers who have no payment yet, with SUMM NULL. An inner join would
    // hide the very ones still to be filled in.
    q.addLine(QStringLiteral("LEFT JOIN PR_WORK_MONEY pm ON (pm.ID_WORKER = w.ID) AND (pm.ID_PRSTEP = pw.ID_PRSTEP) "));
    // A receipt not yet stored has an ID below 1, and this condition makes its list empty.
    q.addLine(QStringLiteral("WHERE  pw.ID_PRSTEP > 0 "));
    q.addLine(QStringLiteral("ORDER BY w.LAST_NAME, w.FIRST_NAME "));
    q.setInt(QStringLiteral("_ID_PRSTEP"), IdPrStep);
  });
}

// Sets the payment of one worker for one receipt. The amount replaces the earlier one and is not
// added to it: 100 and then 150 leave 150.
bool TDmSalesForce::UpdateWorkerMoney(int32_t IdPrStep, int32_t IdPrWorker, double SumM) {
  return writeOrShow(*this, "UpdateWorkerMoney", [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO PR_WORK_MONEY ( ID_PRSTEP, ID_WORKER, SUMM ) "
                             "VALUES ( :_ID_PRSTEP, :_ID_WORKER, :_SUMM ) "));
    q.addLine(QStringLiteral("MATCHING ( ID_PRSTEP,ID_WORKER ) ;"));
    q.setInt(QStringLiteral("_ID_PRSTEP"), IdPrStep);
    q.setInt(QStringLiteral("_ID_WORKER"), IdPrWorker);
    q.setDouble(QStringLiteral("_SUMM"), SumM);
  });
}

}  // namespace lmw
