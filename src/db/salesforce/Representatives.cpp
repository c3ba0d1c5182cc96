// Sales representatives: their visit plans and client assignments, the GPS
// points of their handhelds, the day counts of the monitoring, outlet
// statuses and the messages sent to the handhelds.
#include "base/Globals.h"
#include "db/dm/SalesForce.h"
#include "db/salesforce/Trans20.h"
#include "model/reports/sales/ElemMonTP.h"
#include "platform/sys/Clock.h"

namespace lmw {

namespace {

// The day's points of one folder.
const char* const kDayPoints = "WHERE (g.CODE_TP = :_SELDIR)AND(CAST(g.GPS_TIME AS DATE) = :_SELDAT)";

}  // namespace

namespace {

void dayAndDir(fb::Query& q, TDateTime SelDat, const QString& SelDir) {
  q.setDate(QStringLiteral("_SELDAT"), datePart(SelDat));
  q.setText(QStringLiteral("_SELDIR"), SelDir);
}

int32_t firstInt(const fb::Query& q) { return q.asInt(q.fieldName(0)); }

}  // namespace

void TDmSalesForce::UpdateWorkTP(const TRecWorkTP& Rec) {
  writeCommit("UpdateWorkTP", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO WORK_TP ( CODE_KL, DAT, STATUS, DIR_NAME )"));
    q.addLine(QStringLiteral("VALUES ( :_CODE_KL, :_DAT, :_STATUS, :_DIR_NAME ) "));
    q.addLine(QStringLiteral("MATCHING ( CODE_KL, DAT, DIR_NAME ) ;"));
    q.setInt(QStringLiteral("_CODE_KL"), Rec.CodeKl);
    q.setDate(QStringLiteral("_DAT"), datePart(Rec.Dat));
    q.setInt(QStringLiteral("_STATUS"), Rec.Status);
    q.setText(QStringLiteral("_DIR_NAME"), Rec.DirName);
  });
}

void TDmSalesForce::DeleteWorkTP(const TRecWorkTP& Rec) {
  writeCommit("DeleteWorkTP", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("DELETE FROM WORK_TP "));
    q.addLine(QStringLiteral("WHERE (CODE_KL = :_CODE_KL) AND (DAT = :_DAT) AND (DIR_NAME = :_DIR_NAME) "));
    q.setInt(QStringLiteral("_CODE_KL"), Rec.CodeKl);
    q.setDate(QStringLiteral("_DAT"), datePart(Rec.Dat));
    q.setText(QStringLiteral("_DIR_NAME"), Rec.DirName);
  });
}

fb::Query* TDmSalesForce::SelectAllWorkTP() {
  return prepared("SelectAllWorkTP", QueryLoad10,
                  [](fb::Query& q) { q.addLine(QStringLiteral("SELECT * FROM WORK_TP ")); });
}

fb::Query* TDmSalesForce::SelectWorkTPList(TDateTime SelDat, const QString& SelDir) {
  return prepared("SelectWorkTPList", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT w.CODE_KL, w.DAT, w.DIR_NAME "));
    q.addLine(QStringLiteral("FROM WORK_TP w "));
    q.addLine(QStringLiteral("WHERE (w.DAT = :_SELDAT) AND (w.DIR_NAME = :_SELDIR) "));
    dayAndDir(q, SelDat, SelDir);
  });
}

fb::Query* TDmSalesForce::SelectWorkTP(TDateTime SelDat, const QString& SelDir) {
  return prepared("SelectWorkTP", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT w.CODE_KL, w.DAT, w.DIR_NAME, "));
    const char* cols[] = {"LAT", "LON", "GPS_STATUS", "GPS_TIME", "STATUS"};
    for (int i = 0; i < 5; ++i)
      q.addLine(QStringLiteral("  (SELECT MAX(g.%1) FROM GPS_INFO g WHERE (CAST(w.CODE_KL AS STRING50) = g.CODE_KL) "
                               "AND (w.DIR_NAME = g.CODE_TP) AND (w.DAT = CAST(g.GPS_TIME AS DATE))) AS %1%2")
                    .arg(QLatin1String(cols[i]), i < 4 ? QStringLiteral(", ") : QStringLiteral(" ")));
    q.addLine(QStringLiteral("FROM WORK_TP w "));
    q.addLine(QStringLiteral("WHERE (w.DAT = :_SELDAT) AND (w.DIR_NAME = :_SELDIR) "));
    dayAndDir(q, SelDat, SelDir);
  });
}

int32_t TDmSalesForce::SelectPathCount(TDateTime SelDat, const QString& SelDir) {
  return readIn20(*this, "SelectPathCount", Query20, 0, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT COUNT(*) AS PATH_COUNT FROM WORK_TP w"));
    q.addLine(QStringLiteral(" WHERE (w.DAT = :_SELDAT) AND (w.DIR_NAME = :_SELDIR) "));
    dayAndDir(q, SelDat, SelDir);
  }, firstInt);
}

int32_t TDmSalesForce::SelectKlCount(TDateTime SelDat, const QString& SelDir, int32_t SelStatus) {
  return readIn20(*this, "SelectKlCount", Query20, 0, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT COUNT(*) AS KL_COUNT "));
    q.addLine(QStringLiteral("FROM ( SELECT DISTINCT g.CODE_KL FROM GPS_INFO g "));
    q.addLine(QLatin1String(kDayPoints) + QStringLiteral("AND(g.CODE_KL <> '-')"));
    if (SelStatus != -1) q.addLine(QStringLiteral("AND(g.STATUS = %1 )").arg(SelStatus));
    q.addLine(QStringLiteral(" ) "));
    dayAndDir(q, SelDat, SelDir);
  }, firstInt);
}

namespace {

void pointCount(fb::Query& q, TDateTime SelDat, const QString& SelDir, const char* cond) {
  q.addLine(QStringLiteral("SELECT COUNT(*) AS POS_COUNT "));
  q.addLine(QStringLiteral("FROM GPS_INFO g "));
  q.addLine(QLatin1String(kDayPoints) + QStringLiteral("AND") + QLatin1String(cond));
  dayAndDir(q, SelDat, SelDir);
}

}  // namespace

int32_t TDmSalesForce::SelectCountWork(TDateTime SelDat, const QString& SelDir) {
  return readIn20(*this, "SelectCountWork", Query20, 0,
                  [&](fb::Query& q) { pointCount(q, SelDat, SelDir, "(g.CODE_KL <> '-')"); }, firstInt);
}

int32_t TDmSalesForce::SelectCountGPS(TDateTime SelDat, const QString& SelDir) {
  return readIn20(*this, "SelectCountGPS", Query20, 0,
                  [&](fb::Query& q) { pointCount(q, SelDat, SelDir, "(g.GPS_STATUS <> '')"); }, firstInt);
}

QString TDmSalesForce::SelectInfoGPS(TDateTime SelDat, const QString& SelDir) {
  const int32_t n = readIn20(*this, "SelectInfoGPS", Query20, 0, [&](fb::Query& q) {
    pointCount(q, SelDat, SelDir, "(g.GPS_STATUS <> '')AND(g.CODE_KL <> '-')AND(g.LON <> 0.0)AND(g.LAT <> 0.0)");
  }, firstInt);
  return n > 0 ? QStringLiteral("Да") : QString();
}

int32_t TDmSalesForce::SelectCountAKB(TDateTime DatB, TDateTime DatE, const QString& SelDir) {
  return readIn20(*this, "SelectCountAKB", Query20, 0, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT COUNT(*) AS ITCOUNT "));
    q.addLine(QStringLiteral("FROM TT_STATUS "));
    q.addLine(QStringLiteral("WHERE (DAT >= :_DAT_1)AND(DAT < :_DAT_2)AND(DIR_NAME = :_SELDIR) "));
    q.setDate(QStringLiteral("_DAT_1"), datePart(DatB));
    q.setDate(QStringLiteral("_DAT_2"), datePart(DatE));
    q.setText(QStringLiteral("_SELDIR"), SelDir);
  }, firstInt);
}

fb::Query* TDmSalesForce::SelectGPSInfoMinMax(TDateTime SelDat, const QString& SelDir) {
  return guarded<fb::Query*>("SelectGPSInfoMinMax", nullptr, [&] {
    fb::Query& q = QueryLoad10;
    resetQuery(q);
    q.addLine(QStringLiteral("SELECT FIRST 1 "));
    const char* marks[][2] = {{"1101", "MIN_TIME"}, {"1102", "MAX_TIME"}};
    for (int i = 0; i < 2; ++i)
      q.addLine(QStringLiteral("  (SELECT MAX(g1.GPS_TIME) FROM GPS_INFO g1 WHERE (g1.CODE_TP = :_SELDIR)AND"
                               "(CAST(g1.GPS_TIME AS DATE) = :_SELDAT)AND(g1.CODE_KL = '%1')) AS %2%3")
                    .arg(QLatin1String(marks[i][0]), QLatin1String(marks[i][1]),
                         i == 0 ? QStringLiteral(", ") : QStringLiteral(" ")));
    q.addLine(QStringLiteral("FROM GPS_INFO "));
    dayAndDir(q, SelDat, SelDir);
    return &q;
  }, &QueryLoad10);
}

fb::Query* TDmSalesForce::SelectGPSInfo(TDateTime MinTime, TDateTime MaxTime, const QString& SelDir) {
  return guarded<fb::Query*>("SelectGPSInfo", nullptr, [&] {
    fb::Query& q = QueryLoad10;
    resetQuery(q);
    q.addLine(QStringLiteral("SELECT * "));
    q.addLine(QStringLiteral("FROM GPS_INFO g "));
    q.addLine(QStringLiteral("WHERE (g.CODE_TP = :_SELDIR)AND(g.GPS_STATUS <> '')AND"
                             "(g.GPS_TIME >= :_MINTIME)AND(g.GPS_TIME <= :_MAXTIME) "));
    q.addLine(QStringLiteral("ORDER BY g.GPS_TIME "));
    q.setText(QStringLiteral("_SELDIR"), SelDir);
    q.setTimestamp(QStringLiteral("_MINTIME"), MinTime);
    q.setTimestamp(QStringLiteral("_MAXTIME"), MaxTime);
    return &q;
  }, &QueryLoad10);
}

fb::Query* TDmSalesForce::SelectRepGPS(TDateTime DatB, TDateTime DatE, const QString& CodeTP) {
  return prepared("SelectRepGPS", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT g.*, "));
    // A client text that is not a number names no client; it must not fail
    // the whole track.
    q.addLine(QStringLiteral("  (SELECT MAX(KLIENT_NAME) FROM KLIENT WHERE (KLIENT_TYPE_ID = 2)AND"
                             "(KLIENT_KOD = CAST(IIF(TRIM(g.CODE_KL) SIMILAR TO '[-]?[0-9]{1,9}', g.CODE_KL, NULL) "
                             "AS INTEGER))) AS NAME_KL "));
    q.addLine(QStringLiteral("FROM GPS_INFO g "));
    q.addLine(QStringLiteral("WHERE (g.CODE_KL <> '-') AND  (LOWER(g.CODE_TP) = :_CODETP) AND "));
    q.addLine(QStringLiteral("      (g.GPS_TIME >= :_DATB) AND (g.GPS_TIME < :_DATE) "));
    q.addLine(QStringLiteral("ORDER BY g.GPS_TIME ASC "));
    q.setText(QStringLiteral("_CODETP"), CodeTP);
    q.setTimestamp(QStringLiteral("_DATB"), DatB);
    q.setTimestamp(QStringLiteral("_DATE"), DatE);
  });
}

void TDmSalesForce::DeleteDirTP(const QString& SelDir) {
  writeCommit("DeleteDirTP", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("DELETE FROM DIR_TP WHERE DIR_NAME = :_SEL_DIR "));
    q.setText(QStringLiteral("_SEL_DIR"), SelDir.toLower());
  });
}

void TDmSalesForce::InsertDirTP(const QString& SelDir, int32_t CodeGr) {
  writeCommit("InsertDirTP", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("INSERT INTO DIR_TP (DIR_NAME, CODE_GR) "));
    q.addLine(QStringLiteral("VALUES ( :_DIR_NAME, :_CODE_GR ) ;"));
    q.setText(QStringLiteral("_DIR_NAME"), SelDir.toLower());
    q.setInt(QStringLiteral("_CODE_GR"), CodeGr);
  });
}

bool TDmSalesForce::ReplaceDirTP(const QString& SelDir, const std::vector<int32_t>& CodeGr) {
  // The folder's groups are replaced whole or stay as they were.
  return guardedVoid("ReplaceDirTP", [&] {
    ConnectDB();
    resetQuery(QuerySave);
    QuerySave.setSql(QStringLiteral("DELETE FROM DIR_TP WHERE DIR_NAME = :_SEL_DIR "));
    QuerySave.setText(QStringLiteral("_SEL_DIR"), SelDir.toLower());
    QuerySave.execute();
    resetQuery(QuerySave);
    QuerySave.setSql(QStringLiteral("INSERT INTO DIR_TP (DIR_NAME, CODE_GR) VALUES ( :_DIR_NAME, :_CODE_GR ) ;"));
    for (int32_t gr : CodeGr) {
      QuerySave.setText(QStringLiteral("_DIR_NAME"), SelDir.toLower());
      QuerySave.setInt(QStringLiteral("_CODE_GR"), gr);
      QuerySave.execute();
    }
    QuerySave.transaction()->commit();
  }, &QuerySave);
}

void TDmSalesForce::UpdateOrInsertListDirTP(const QString& SelDir, const QString& SelName, int32_t Kod) {
  writeCommit("UpdateOrInsertListDirTP", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO LIST_DIR_TP ( DIR_NAME, TP_NAME, TP_KOD )"));
    q.addLine(QStringLiteral("VALUES ( :_DIR_NAME, :_TP_NAME, :_TP_KOD ) "));
    q.addLine(QStringLiteral("MATCHING ( DIR_NAME ) ;"));
    q.setText(QStringLiteral("_DIR_NAME"), SelDir.trimmed());
    q.setText(QStringLiteral("_TP_NAME"), SelName.trimmed());
    q.setInt(QStringLiteral("_TP_KOD"), Kod);
  });
}

fb::Query* TDmSalesForce::SelectProfilTT(int32_t SelStatus) {
  return prepared("SelectProfilTT", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT s.CODE_KL, s.DAT, s.STATUS, s.DIR_NAME, d.CODE_GR, t.TAG, link.TT_ID "));
    q.addLine(QStringLiteral("FROM TT_STATUS s, DIR_TP d, KLIENT_TAG t, TT_LIST_LINK link "));
    q.addLine(QStringLiteral("WHERE s.DIR_NAME = d.DIR_NAME and t.CODE_TAG = 2 and t.CODE = d.CODE_GR and "
                             "link.KLIENT_KOD = s.CODE_KL and s.STATUS = %1 ")
                  .arg(SelStatus));
    q.addLine(QStringLiteral("ORDER BY s.DAT DESC "));
  });
}

void TDmSalesForce::SelectListTP(QStringList& L) {
  readRows("SelectListTP", QueryLoad10, [](fb::Query& q) { q.addLine(QStringLiteral("SELECT * FROM LIST_TP ")); },
           [&](const fb::Query& q) { L << q.asText(QStringLiteral("DIR_NAME")).toLower().trimmed(); });
}

void TDmSalesForce::InsertMesTP(const QString& StDir, const QString& StTitle, const QString& StMes) {
  writeCommit("InsertMesTP", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("INSERT INTO LOG_MES_TP ( DIR_NAME, MES_TITLE, MES_BODY, MES_TIME, OPER_CODE )"));
    q.addLine(QStringLiteral("VALUES ( :_DIR_NAME, :_MES_TITLE, :_MES_BODY, :_MES_TIME, :_OPER_CODE ) ;"));
    q.setText(QStringLiteral("_DIR_NAME"), StDir.toLower());
    q.setText(QStringLiteral("_MES_TITLE"), StTitle);
    q.setText(QStringLiteral("_MES_BODY"), StMes);
    q.setTimestamp(QStringLiteral("_MES_TIME"), fromQDateTime(sys::clock().now()));
    q.setInt(QStringLiteral("_OPER_CODE"), globals().CurOperCode);
  });
}

}  // namespace lmw
