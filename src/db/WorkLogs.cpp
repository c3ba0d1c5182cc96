// The work logs read back by their journals: window openings, report runs
// and markup warnings; each row appended by itself at once.
#include "base/text/StrUtils.h"
#include "db/dm/Options.h"
#include "store/records/RecordsLogs.h"

namespace lmw {

void TDmOptions::InsertFLog(const TLog& Rec) { InsertFLog(Rec.DT(), Rec.OperCode(), Rec.WorkP(), Rec.Code(), Rec.Prim()); }

void TDmOptions::InsertFLogRep(const TLogRep& Rec) {
  writeCommit("InsertFLogRep", QuerySaveLog, [&](fb::Query& q) {
    q.addLine(QStringLiteral("INSERT INTO FLOGREP ( "));
    q.addLine(QStringLiteral("FLOGREP_DT, FLOGREP_OPERCODE, FLOGREP_WORKP, FLOGREP_CODE, FLOGREP_PRIM, FLOGREP_FWORK, "
                             "FLOGREP_INFO"));
    q.addLine(QStringLiteral(" )"));
    q.addLine(QStringLiteral("VALUES ( "));
    q.addLine(QStringLiteral(":_DT, :_OPERCODE, :_WORKP, :_CODE, :_PRIM, :_FWORK, :_INFO"));
    q.addLine(QStringLiteral(" ) ;"));
    q.setTimestamp(QStringLiteral("_DT"), Rec.DT());
    q.setInt(QStringLiteral("_OPERCODE"), Rec.OperCode());
    q.setInt(QStringLiteral("_WORKP"), Rec.WorkP());
    q.setInt(QStringLiteral("_CODE"), Rec.Code());
    q.setText(QStringLiteral("_PRIM"), TrimStrMode(Rec.Prim(), 5));
    q.setInt(QStringLiteral("_FWORK"), Rec.FWork());
    q.setText(QStringLiteral("_INFO"), TrimStrMode(Rec.Info(), 5));
  });
}

namespace {

fb::Query* selectPeriod(TDmOptions& dm, const char* method, const char* table, const char* column, TDateTime DatB,
                        TDateTime DatE) {
  return dm.prepared(method, dm.QueryLoad5, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * "));
    q.addLine(QStringLiteral("FROM %1 ").arg(QLatin1String(table)));
    q.addLine(QStringLiteral("WHERE (%1 >= :DATB)AND(%1 < :DATE) ").arg(QLatin1String(column)));
    q.setTimestamp(QStringLiteral("DATB"), DatB);
    q.setTimestamp(QStringLiteral("DATE"), DatE);
  });
}

}  // namespace

fb::Query* TDmOptions::SelectFLog(TDateTime DatB, TDateTime DatE) {
  return selectPeriod(*this, "SelectFLog", "FLOG", "FLOG_DT", DatB, DatE);
}
fb::Query* TDmOptions::SelectFLogRep(TDateTime DatB, TDateTime DatE) {
  return selectPeriod(*this, "SelectFLogRep", "FLOGREP", "FLOGREP_DT", DatB, DatE);
}
fb::Query* TDmOptions::SelectWarn(TDateTime DatB, TDateTime DatE) {
  return selectPeriod(*this, "SelectWarn", "FWARN", "FWARN_DOCDATE", DatB, DatE);
}

TLog TDmOptions::FieldsToFLog(const fb::Query& Q) {
  TLog r;
  r.SetDT(Q.asDateTime(QStringLiteral("FLOG_DT")));
  r.SetOperCode(Q.asInt(QStringLiteral("FLOG_OPERCODE")));
  r.SetWorkP(Q.asInt(QStringLiteral("FLOG_WORKP")));
  r.SetCode(Q.asInt(QStringLiteral("FLOG_CODE")));
  r.SetPrim(Q.asText(QStringLiteral("FLOG_PRIM")).left(TLog::kPrimLen));
  return r;
}

TLogRep TDmOptions::FieldsToFLogRep(const fb::Query& Q) {
  TLogRep r;
  r.setDT(Q.asDateTime(QStringLiteral("FLOGREP_DT")));
  r.setOperCode(Q.asInt(QStringLiteral("FLOGREP_OPERCODE")));
  r.setWorkP(Q.asInt(QStringLiteral("FLOGREP_WORKP")));
  r.setCode(Q.asInt(QStringLiteral("FLOGREP_CODE")));
  r.setPrim(Q.asText(QStringLiteral("FLOGREP_PRIM")).left(50));
  r.setFWork(Q.asInt(QStringLiteral("FLOGREP_FWORK")));
  r.setInfo(Q.asText(QStringLiteral("FLOGREP_INFO")).left(100));
  return r;
}

TWarn TDmOptions::FieldsToWarn(const fb::Query& Q) {
  TWarn r;
  r.setDocType(Q.asInt(QStringLiteral("FWARN_DOCTYPE")));
  r.setDocNom(Q.asInt(QStringLiteral("FWARN_DOCNOM")));
  r.setSdKod(Q.asInt(QStringLiteral("FWARN_SDKOD")));
  r.setPlKod(Q.asInt(QStringLiteral("FWARN_PLKOD")));
  r.setDocDate(Q.asDateTime(QStringLiteral("FWARN_DOCDATE")));
  r.setOperCode(Q.asInt(QStringLiteral("FWARN_OPERCODE")));
  r.setWarnType(Q.asInt(QStringLiteral("FWARN_WARNTYPE")));
  r.setNN(Q.asInt(QStringLiteral("FWARN_NN")));
  r.setName(Q.asText(QStringLiteral("FWARN_NAME")).left(80));
  r.setKol(Q.asDouble(QStringLiteral("FWARN_KOL")));
  r.setProc(Q.asDouble(QStringLiteral("FWARN_PROC")));
  return r;
}

}  // namespace lmw
