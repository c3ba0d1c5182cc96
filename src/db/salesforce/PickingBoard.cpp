// The warehouse side of sales invoices: the picking board with its zones and
// box counts, the pickers of a document, and the drivers bound to invoices.
#include "db/dm/SalesForce.h"
#include "model/docs/TrustElem.h"

namespace lmw {

namespace {

// The names of an invoice's pickers, ";"-joined.
QString stNab(int32_t DocNom) {
  return QStringLiteral("SELECT LIST(lst.LIST_NAME,';') AS ST_NAB FROM NABOR n, LIST lst "
                        "WHERE (n.NABCODE = lst.LIST_KOD)AND(lst.LIST_TYPE_ID = 6)AND") +
         SaleNaborRow(QStringLiteral("n")) + QStringLiteral("AND(n.DOCNOM = %1)").arg(DocNom);
}

void periodDays(fb::Query& q, TDateTime BeginDat, TDateTime EndDat) {
  q.setTimestamp(QStringLiteral("_D1"), datePart(BeginDat));
  q.setTimestamp(QStringLiteral("_D2"), datePart(EndDat));
}

}  // namespace

fb::Query* TDmSalesForce::SelectNklForNab(TDateTime BeginDat, TDateTime EndDat, int32_t SelSh, int32_t NotCarCode1,
                                     int32_t NotCarCode2, int32_t NotCarCode3, int32_t NotCarCode4,
                                     int32_t NotCarCode5, bool FlagDelay) {
  return prepared("SelectNklForNab", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT z.NZ_N, z.NZ_DAT, z.NZ_DATR, z.NZ_KOD, n.NABNOM, n.NABCODE, z.NZ_BOX_COUNT, "
                             "n.BEGIN_TIME, n.END_TIME, z.NZ_FPRINT, z.NZ_LASTPRINTTIME, z.NZ_CAR_CODE, "));
    q.addLine(QStringLiteral("       (SELECT COUNT(*) FROM NT t WHERE z.NZ_ID = t.ID) AS RCOUNT,"));
    for (int zone = 1; zone <= 4; ++zone)
      q.addLine(QStringLiteral("       (SELECT COUNT(*) FROM NT t, LIST lst WHERE (z.NZ_ID = t.ID)AND"
                               "(t.S = lst.LIST_KOD)AND(lst.LIST_TYPE_ID = 19)AND(POSITION('#%1' IN lst.LIST_NAME) > 0)) "
                               "AS RCOUNT_%1, ")
                    .arg(zone));
    q.addLine(QStringLiteral("       (SELECT FIRST 1 v.INFO_COUNT FROM INFO_VAL v WHERE (v.INFO_KOD = 4001)AND"
                             "(v.INFO_KEY = z.NZ_CAR_CODE) ) AS ORDER_KOD "));
    q.addLine(QStringLiteral("FROM NZ z "));
    q.addLine(QStringLiteral("LEFT JOIN NABOR n ON z.NZ_N = n.DOCNOM AND ") + SaleNaborRow(QStringLiteral("n")) +
              QLatin1Char(' '));
    q.addLine(QStringLiteral("WHERE (z.NZ_F1 = 1)AND(z.NZ_DATR >= :_D1)AND(z.NZ_DATR < :_D2)AND(z.NZ_H = %1)AND ")
                  .arg(SelSh));
    q.addLine(QStringLiteral("      (z.NZ_CAR_CODE <> %1)AND(z.NZ_CAR_CODE <> %2)AND(z.NZ_CAR_CODE <> %3)AND ")
                  .arg(NotCarCode1)
                  .arg(NotCarCode2)
                  .arg(NotCarCode3));
    q.addLine(QStringLiteral("      (z.NZ_CAR_CODE <> %1)AND(z.NZ_CAR_CODE <> %2) ").arg(NotCarCode4).arg(NotCarCode5));
    if (FlagDelay) q.addLine(QStringLiteral("AND(z.NZ_S_TIME < DATEADD(MINUTE,-15,CURRENT_TIMESTAMP)) "));
    q.addLine(QStringLiteral("ORDER BY ORDER_KOD NULLS LAST, z.NZ_N, z.NZ_N "));
    periodDays(q, BeginDat, EndDat);
  });
}

void TDmSalesForce::UpdateNklBoxCountPlus(int32_t DocNom, int32_t PlusVal) {
  writeCommit("UpdateNklBoxCountPlus", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE NZ "));
    q.addLine(QStringLiteral("SET NZ_BOX_COUNT = ((SELECT SUM(NZ_BOX_COUNT) FROM NZ WHERE NZ_N = %1) + :_NEW_VAL), "
                             "NZ_FPRINT = 1 ")
                  .arg(DocNom));
    q.addLine(QStringLiteral("WHERE NZ_N = %1 ").arg(DocNom));
    q.setInt(QStringLiteral("_NEW_VAL"), PlusVal);
  });
}

void TDmSalesForce::UpdateNklBoxCountNom(int32_t DocNom) {
  writeCommit("UpdateNklBoxCountNom", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE NZ SET NZ_BOX_COUNT = 1, NZ_FPRINT = 1 WHERE (NZ_N = :_N) AND (NZ_BOX_COUNT = 0) "));
    q.setInt(QStringLiteral("_N"), DocNom);
  });
}

fb::Query* TDmSalesForce::SelectStNab(int32_t DocNom, fb::Transaction& T) {
  return guarded<fb::Query*>("SelectStNab", nullptr, [&] {
    fb::Query& q = QueryLoad100;
    resetQuery(q);
    q.setTransaction(&T);
    q.addLine(stNab(DocNom));
    return &q;
  });
}

QString TDmSalesForce::SelectStNab(int32_t DocNom) {
  return readValue<QString>("SelectStNab", QueryLoad10, QString(), [&](fb::Query& q) {
    q.addLine(stNab(DocNom));
  }, [](const fb::Query& q) {
    return q.isNull(QStringLiteral("ST_NAB")) ? QString() : q.asText(QStringLiteral("ST_NAB")).left(255);
  });
}

fb::Query* TDmSalesForce::SelectNabRep(TDateTime BeginDat, TDateTime EndDat) {
  return prepared("SelectNabRep", QueryLoad10, [&](fb::Query& q) {
    const QString zoneLines = QStringLiteral(
        "FROM NZ z, NT t, LIST lst WHERE (z.NZ_N = n.DOCNOM)AND(z.NZ_ID = t.ID)AND(t.S = lst.LIST_KOD)AND"
        "(lst.LIST_TYPE_ID = 19)AND(POSITION('#' || n.NABNOM IN lst.LIST_NAME) > 0)");
    q.addLine(QStringLiteral("SELECT n.*, "));
    q.addLine(QStringLiteral("  (SELECT COUNT(*) %1) AS RCOUNT, ").arg(zoneLines));
    q.addLine(QStringLiteral("  (SELECT SUM(t.KOL) %1) AS KOL ").arg(zoneLines));
    q.addLine(QStringLiteral("FROM NABOR n "));
    q.addLine(QStringLiteral("WHERE (n.END_TIME >= :_D1)AND(n.END_TIME < :_D2) "));
    periodDays(q, BeginDat, EndDat);
  });
}

void TDmSalesForce::UpdateCarDrive(const TRecCarDrive& Rec) {
  writeCommit("UpdateCarDrive", QuerySaveDop, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO CAR_DRIVE"));
    q.addLine(QStringLiteral("( ID, DRIVE_NAME, ORG_NAME, CAR_NAME, CAR_NUM, CAR_INFO, ORG_INFO, FLAG_DEL )"));
    q.addLine(QStringLiteral("VALUES ( :_ID, :_DRIVE_NAME, :_ORG_NAME, :_CAR_NAME, :_CAR_NUM, :_CAR_INFO, :_ORG_INFO, "
                             ":_FLAG_DEL )"));
    q.addLine(QStringLiteral("MATCHING ( ID ) ;"));
    q.setInt(QStringLiteral("_ID"), Rec.ID);
    q.setText(QStringLiteral("_DRIVE_NAME"), Rec.DriveName);
    q.setText(QStringLiteral("_ORG_NAME"), Rec.OrgName);
    q.setText(QStringLiteral("_CAR_NAME"), Rec.CarName);
    q.setText(QStringLiteral("_CAR_NUM"), Rec.CarNum);
    q.setText(QStringLiteral("_CAR_INFO"), Rec.CarInfo);
    q.setText(QStringLiteral("_ORG_INFO"), Rec.OrgInfo);
    q.setInt(QStringLiteral("_FLAG_DEL"), Rec.FlagDel);
  });
}

fb::Query* TDmSalesForce::SelectCarDrive() {
  return prepared("SelectCarDrive", QueryLoad10,
                  [](fb::Query& q) { q.addLine(QStringLiteral("SELECT * FROM CAR_DRIVE ")); });
}

TRecCarDrive TDmSalesForce::SelectCarDrive(int32_t ID) {
  return readValue<TRecCarDrive>("SelectCarDrive", QueryLoad10, TRecCarDrive::Create01(), [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM CAR_DRIVE WHERE ID = :_ID "));
    q.setInt(QStringLiteral("_ID"), ID);
  }, [](const fb::Query& q) { return FieldsToCarDrive(q); });
}

TRecCarDrive TDmSalesForce::FieldsToCarDrive(const fb::Query& Q) {
  TRecCarDrive r;
  r.ID = Q.asInt(QStringLiteral("ID"));
  r.DriveName = Q.asText(QStringLiteral("DRIVE_NAME"));
  r.OrgName = Q.asText(QStringLiteral("ORG_NAME"));
  r.CarName = Q.asText(QStringLiteral("CAR_NAME"));
  r.CarNum = Q.asText(QStringLiteral("CAR_NUM"));
  r.CarInfo = Q.asText(QStringLiteral("CAR_INFO"));
  r.OrgInfo = Q.asText(QStringLiteral("ORG_INFO"));
  r.FlagDel = Q.asInt(QStringLiteral("FLAG_DEL"));
  return r;
}

void TDmSalesForce::UpdateCarDocID(int32_t DocN, int32_t CarID) {
  writeCommit("UpdateCarDocID", QuerySaveDop, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO CAR_DOC_ID ( DOC_N, CAR_ID )"));
    q.addLine(QStringLiteral("VALUES ( :_DOC_N, :_CAR_ID ) "));
    q.addLine(QStringLiteral("MATCHING ( DOC_N ) ;"));
    q.setInt(QStringLiteral("_DOC_N"), DocN);
    q.setInt(QStringLiteral("_CAR_ID"), CarID);
  });
}

int32_t TDmSalesForce::SelectCarDocID(int32_t DocN) {
  return readValue<int32_t>("SelectCarDocID", QueryLoad10, 0, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM CAR_DOC_ID WHERE DOC_N = :_DOC_N "));
    q.setInt(QStringLiteral("_DOC_N"), DocN);
  }, [](const fb::Query& q) { return q.asInt(QStringLiteral("CAR_ID")); });
}

}  // namespace lmw
