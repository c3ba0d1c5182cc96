// Supervisors, their tasks of each day and the escort of a representative.
#include "db/dm/SalesForce.h"
#include "model/exchange/RecTorgT.h"

namespace lmw {

namespace {

// Fills the two parameters shared by the task and escort statements, whose text must contain both
// :_ID_SV and :_DAT. The date is passed as given, with its time, and is compared for equality, so
// saving and reading must use the same value for a day.
void daySV(fb::Query& q, int32_t SelID, TDateTime SelDat) {
  q.setInt(QStringLiteral("_ID_SV"), SelID);
  q.setTimestamp(QStringLiteral("_DAT"), SelDat);
}

}  // namespace

// Stores a supervisor under the ID the caller gives. Nothing here generates an ID, so a new
// supervisor must arrive with a free one, or an existing row is overwritten.
void TDmSalesForce::UpdateListSV(const TRecListSV& Rec) {
  writeCommit("UpdateListSV", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO SV_LIST ( ID, NAME, DIR_NAME, FLAG_DEL ) "
                             "VALUES ( :_ID, :_NAME, :_DIR_NAME, :_FLAG_DEL ) "));
    q.addLine(QStringLiteral("MATCHING ( ID ) ;"));
    q.setInt(QStringLiteral("_ID"), Rec.ID);
    q.setText(QStringLiteral("_NAME"), Rec.NameSV);
    q.setText(QStringLiteral("_DIR_NAME"), Rec.DirNameSV);
    q.setInt(QStringLiteral("_FLAG_DEL"), Rec.FlagDel);
  });
}

// Marks the supervisor and keeps the row, so tasks and escorts stored under the ID still have
// their supervisor.
void TDmSalesForce::DeleteListSV(const TRecListSV& Rec) {
  writeCommit("DeleteListSV", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE SV_LIST SET FLAG_DEL = :_FLAG_DEL "));
    q.addLine(QStringLiteral("WHERE ID = :_ID "));
    // The flag is taken from Rec and not fixed to 1, so the caller must set it first. With 0 the
    // same call brings the supervisor back into SelectListWorkSV.
    q.setInt(QStringLiteral("_FLAG_DEL"), Rec.FlagDel);
    q.setInt(QStringLiteral("_ID"), Rec.ID);
  });
}

// Includes supervisors marked as deleted, so old tasks can still be given a name. Use
// SelectListWorkSV for a choice among active ones.
fb::Query* TDmSalesForce::SelectListSV() {
  return prepared("SelectListSV", QueryLoad10, [](fb::Query& q) { q.addLine(QStringLiteral("SELECT * FROM SV_LIST ")); });
}

fb::Query* TDmSalesForce::SelectListWorkSV() {
  return prepared("SelectListWorkSV", QueryLoad10, [](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM SV_LIST list WHERE list.FLAG_DEL = 0 ORDER BY list.NAME "));
  });
}

// Stores one task of a supervisor's day. The work code is part of the key, so a day can hold
// several tasks, and saving the same code again replaces its plan and result together.
void TDmSalesForce::UpdateWorkSV(const TRecWorkSV& Rec) {
  writeCommit("UpdateWorkSV", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO SV_WORK ( ID_SV, DAT, WORK_CODE, WORK_PLAN, WORK_RESULT ) "
                             "VALUES ( :_ID_SV, :_DAT, :_WORK_CODE, :_WORK_PLAN, :_WORK_RESULT ) "));
    q.addLine(QStringLiteral("MATCHING ( ID_SV,DAT, WORK_CODE ) ;"));
    daySV(q, Rec.ID_SV, Rec.Dat);
    q.setInt(QStringLiteral("_WORK_CODE"), Rec.WorkCode);
    q.setText(QStringLiteral("_WORK_PLAN"), Rec.WorkPlan);
    q.setText(QStringLiteral("_WORK_RESULT"), Rec.WorkResult);
  });
}

// Writes one result to the whole day: the work code is not in the condition, so a day with three
// tasks gets the same text in three rows. It inserts nothing, so the result is not kept for a day
// without tasks.
void TDmSalesForce::UpdateWorkSV(int32_t SelID, TDateTime SelDat, const QString& Res) {
  writeCommit("UpdateWorkSV", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE SV_WORK SET WORK_RESULT = :_WORK_RESULT "));
    q.addLine(QStringLiteral("WHERE (ID_SV = :_ID_SV) AND (DAT = :_DAT) "));
    q.setText(QStringLiteral("_WORK_RESULT"), Res);
    daySV(q, SelID, SelDat);
  });
}

// Removes a single task of the day for good. The other work codes of that day remain.
void TDmSalesForce::DeleteWorkSV(int32_t SelID, TDateTime SelDat, int32_t SelWork) {
  writeCommit("DeleteWorkSV", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("DELETE FROM SV_WORK "));
    q.addLine(QStringLiteral("WHERE (ID_SV = :_ID_SV)AND(DAT = :_DAT)AND(WORK_CODE = :_WORK_CODE) "));
    daySV(q, SelID, SelDat);
    q.setInt(QStringLiteral("_WORK_CODE"), SelWork);
  });
}

namespace {

// The day's query behind both SelectDayWorkSV and SelectWorkSV, so a change to its condition
// affects the list and the single record alike. It sets no order among the tasks.
void dayWork(fb::Query& q, int32_t SelID, TDateTime SelDat) {
  q.addLine(QStringLiteral("SELECT *  "));
  q.addLine(QStringLiteral("FROM SV_WORK w "));
  q.addLine(QStringLiteral("WHERE (w.ID_SV = :_ID_SV)AND(w.DAT = :_DAT) "));
  daySV(q, SelID, SelDat);
}

}  // namespace

fb::Query* TDmSalesForce::SelectDayWorkSV(int32_t SelID, TDateTime SelDat) {
  return prepared("SelectDayWorkSV", QueryLoad10, [&](fb::Query& q) { dayWork(q, SelID, SelDat); });
}

// Gives one task record and not the list, and it does not take a work code. Where a day may hold
// several tasks, read them through SelectDayWorkSV.
TRecWorkSV TDmSalesForce::SelectWorkSV(int32_t SelID, TDateTime SelDat) {
  // Create01 supplies the fallback record for readValue, so the caller gets a usable record and no
  // null.
  return readValue<TRecWorkSV>("SelectWorkSV", QueryLoad10, TRecWorkSV::Create01(),
                               [&](fb::Query& q) { dayWork(q, SelID, SelDat); }, [](const fb::Query& q) {
                                 TRecWorkSV r;
                                 r.ID_SV = q.asInt(QStringLiteral("ID_SV"));
                                 r.Dat = q.asDateTime(QStringLiteral("DAT"));
                                 r.WorkCode = q.asInt(QStringLiteral("WORK_CODE"));
                                 r.WorkPlan = q.asText(QStringLiteral("WORK_PLAN"));
                                 r.WorkResult = q.asText(QStringLiteral("WORK_RESULT"));
                                 return r;
                               });
}

// Stores whom the supervisor accompanies on a day. The key is supervisor and date without the
// representative, so a second one for the same day replaces the first, whereas tasks can be
// several.
void TDmSalesForce::UpdateEscortSV(const TRecEscortSV& Rec) {
  writeCommit("UpdateEscortSV", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO SV_ESCORT ( ID_SV, DAT, TP_CODE, TP_NAME, TP_DIR_NAME ) "
                             "VALUES ( :_ID_SV, :_DAT, :_TP_CODE, :_TP_NAME, :_TP_DIR_NAME ) "));
    q.addLine(QStringLiteral("MATCHING ( ID_SV,DAT ) ;"));
    daySV(q, Rec.ID_SV, Rec.Dat);
    q.setInt(QStringLiteral("_TP_CODE"), Rec.CodeTP);
    q.setText(QStringLiteral("_TP_NAME"), Rec.NameTP);
    q.setText(QStringLiteral("_TP_DIR_NAME"), Rec.DirNameTP);
  });
}

// Reads the escort of the day back. UpdateEscortSV matches by the same two columns, so its writes
// lead to one row here, and Create01 is the fallback given to readValue.
TRecEscortSV TDmSalesForce::SelectEscortV(int32_t SelID, TDateTime SelDat) {
  return readValue<TRecEscortSV>("SelectEscortV", QueryLoad10, TRecEscortSV::Create01(), [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT *  "));
    q.addLine(QStringLiteral("FROM SV_ESCORT w "));
    q.addLine(QStringLiteral("WHERE (w.ID_SV = :_ID_SV)AND(w.DAT = :_DAT) "));
    daySV(q, SelID, SelDat);
  }, [](const fb::Query& q) {
    TRecEscortSV r;
    r.ID_SV = q.asInt(QStringLiteral("ID_SV"));
    r.Dat = q.asDateTime(QStringLiteral("DAT"));
    r.CodeTP = q.asInt(QStringLiteral("TP_CODE"));
    r.NameTP = q.asText(QStringLiteral("TP_NAME"));
    r.DirNameTP = q.asText(QStringLiteral("TP_DIR_NAME"));
    return r;
  });
}

}  // namespace lmw
