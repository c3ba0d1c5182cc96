// Outlets (delivery points) with the counterparties linked to them, the rows
// handed to the map page and the address objects of the state register.
#include "db/dm/SalesForce.h"
#include "model/exchange/RecTorgT.h"

namespace lmw {

namespace {

const char* const kDayColumns[] = {"D0", "D1", "D2", "D3", "D4", "D5", "D6"};

TRecTorgT fieldsToTorgT(const fb::Query& q) {
  TRecTorgT r;
  r.ID = q.asInt(QStringLiteral("ID"));
  r.Name = q.asText(QStringLiteral("NAME"));
  r.Adres = q.asText(QStringLiteral("ADRES"));
  r.Bild = q.asText(QStringLiteral("BILD"));
  r.SubBild = q.asText(QStringLiteral("SUBBILD"));
  r.Apart = q.asText(QStringLiteral("APART"));
  r.Prim = q.asText(QStringLiteral("PRIM"));
  r.Lat = q.asDouble(QStringLiteral("LAT"));
  r.Lon = q.asDouble(QStringLiteral("LON"));
  r.CodeType = q.asInt(QStringLiteral("CODE_TYPE"));
  r.CodeDistrict = q.asInt(QStringLiteral("CODE_DISTRICT"));
  int32_t* days[] = {&r.D0, &r.D1, &r.D2, &r.D3, &r.D4, &r.D5, &r.D6};
  for (int i = 0; i < 7; ++i) *days[i] = q.asInt(QLatin1String(kDayColumns[i]));
  return r;
}

// The filters on type and district: a value below 0 means any.
void typeAndDistrict(fb::Query& q, int32_t SelCodeType, int32_t SelCodeDistrict) {
  q.setInt(QStringLiteral("_CODE_TYPE"), SelCodeType);
  q.setInt(QStringLiteral("_CODE_TYPE_1"), SelCodeType);
  q.setInt(QStringLiteral("_CODE_DISTRICT"), SelCodeDistrict);
  q.setInt(QStringLiteral("_CODE_DISTRICT_1"), SelCodeDistrict);
}

QString linkedKlient(const char* column) {
  return QStringLiteral("(SELECT k.%1 FROM KLIENT k, TT_LIST_LINK link WHERE (k.KLIENT_KOD = link.KLIENT_KOD)AND"
                        "(link.TT_ID = list.ID))")
      .arg(QLatin1String(column));
}

}  // namespace

fb::Query* TDmSalesForce::SelectListTT(int32_t SelCodeType, int32_t SelCodeDistrict, int32_t SelCodeMg,
                                  int32_t SelCodeGrK) {
  return prepared("SelectListTT", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM TT_LIST list "));
    q.addLine(QStringLiteral("WHERE ((list.CODE_TYPE = :_CODE_TYPE)OR(:_CODE_TYPE_1 <0)) AND "));
    q.addLine(QStringLiteral("      ((list.CODE_DISTRICT = :_CODE_DISTRICT)OR(:_CODE_DISTRICT_1 < 0)) AND "));
    q.addLine(QStringLiteral("      ((%1 < 0)OR").arg(SelCodeGrK));
    q.addLine(QStringLiteral("       (%1 IN %2)) AND").arg(SelCodeGrK).arg(linkedKlient("KLIENT_GRKOD")));
    q.addLine(QStringLiteral("      ((%1 < 0)OR").arg(SelCodeMg));
    const char* managers[] = {"KLIENT_MCODE", "KLIENT_MCODE2", "KLIENT_MCODE3", "KLIENT_MCODE4", "KLIENT_MCODE5"};
    for (int i = 0; i < 5; ++i)
      q.addLine(QStringLiteral("       (%1 IN %2)%3")
                    .arg(SelCodeMg)
                    .arg(linkedKlient(managers[i]), i < 4 ? QStringLiteral("OR ") : QStringLiteral(")")));
    typeAndDistrict(q, SelCodeType, SelCodeDistrict);
  });
}

fb::Query* TDmSalesForce::SelectListTTPlus(int32_t SelCodeType, int32_t SelCodeDistrict, int32_t SelDay) {
  return prepared("SelectListTTPlus", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM TT_LIST list "));
    q.addLine(QStringLiteral("WHERE ((list.CODE_TYPE = :_CODE_TYPE)OR(:_CODE_TYPE_1 < 0)) AND "));
    q.addLine(QStringLiteral("      ((list.CODE_DISTRICT = :_CODE_DISTRICT)OR(:_CODE_DISTRICT_1 < 0)) "));
    if (SelDay >= 0 && SelDay <= 6) q.addLine(QStringLiteral("      AND (list.D%1 = 1) ").arg(SelDay));
    typeAndDistrict(q, SelCodeType, SelCodeDistrict);
  });
}

fb::Query* TDmSalesForce::SelectListTTGPS(double Lat, double Lon, int32_t SelCodeType, double Dist) {
  return prepared("SelectListTTGPS", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT *  "));
    q.addLine(QStringLiteral("FROM TT_LIST list "));
    q.addLine(QStringLiteral("WHERE (list.CODE_TYPE = :_CODE_TYPE) AND "));
    q.addLine(QStringLiteral("      (ABS(list.LAT - :_LAT) < :_DIST_1) AND "));
    q.addLine(QStringLiteral("      (ABS(list.LON - :_LON) < :_DIST_2) "));
    q.setInt(QStringLiteral("_CODE_TYPE"), SelCodeType);
    q.setDouble(QStringLiteral("_LAT"), Lat);
    q.setDouble(QStringLiteral("_LON"), Lon);
    // Metres to degrees, the same half-width both ways.
    q.setDouble(QStringLiteral("_DIST_1"), Dist / 100000.0);
    q.setDouble(QStringLiteral("_DIST_2"), Dist / 100000.0);
  });
}

void TDmSalesForce::UpdateListTT(const TRecTorgT& Rec) {
  writeCommit("UpdateListTT", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO TT_LIST"));
    q.addLine(QStringLiteral("( ID, NAME, ADRES, BILD, SUBBILD, APART, PRIM, LAT, LON, CODE_TYPE, CODE_DISTRICT, "
                             "D0, D1, D2, D3, D4, D5, D6 )"));
    q.addLine(QStringLiteral("VALUES ( :_ID, :_NAME, :_ADRES, :_BILD, :_SUBBILD, :_APART, :_PRIM, :_LAT, :_LON, "
                             ":_CODE_TYPE, :_CODE_DISTRICT, :_D0, :_D1, :_D2, :_D3, :_D4, :_D5, :_D6 )"));
    q.addLine(QStringLiteral("MATCHING ( ID ) ;"));
    q.setInt(QStringLiteral("_ID"), Rec.ID);
    q.setText(QStringLiteral("_NAME"), Rec.Name);
    q.setText(QStringLiteral("_ADRES"), Rec.Adres);
    q.setText(QStringLiteral("_BILD"), Rec.Bild);
    q.setText(QStringLiteral("_SUBBILD"), Rec.SubBild);
    q.setText(QStringLiteral("_APART"), Rec.Apart);
    q.setText(QStringLiteral("_PRIM"), Rec.Prim);
    q.setDouble(QStringLiteral("_LAT"), Rec.Lat);
    q.setDouble(QStringLiteral("_LON"), Rec.Lon);
    q.setInt(QStringLiteral("_CODE_TYPE"), Rec.CodeType);
    q.setInt(QStringLiteral("_CODE_DISTRICT"), Rec.CodeDistrict);
    const int32_t days[] = {Rec.D0, Rec.D1, Rec.D2, Rec.D3, Rec.D4, Rec.D5, Rec.D6};
    for (int i = 0; i < 7; ++i) q.setInt(QStringLiteral("_") + QLatin1String(kDayColumns[i]), days[i]);
  });
}

void TDmSalesForce::DeleteListTT(int32_t SelID) {
  // The outlet and its links go together or not at all.
  guardedVoid("DeleteListTT", [&] {
    ConnectDB();
    resetQuery(QuerySave);
    QuerySave.setSql(QStringLiteral("DELETE FROM TT_LIST WHERE ID = :_ID_1 "));
    QuerySave.setInt(QStringLiteral("_ID_1"), SelID);
    QuerySave.execute();
    resetQuery(QuerySave);
    QuerySave.setSql(QStringLiteral("DELETE FROM TT_LIST_LINK WHERE TT_ID = :_ID_2 "));
    QuerySave.setInt(QStringLiteral("_ID_2"), SelID);
    QuerySave.execute();
    QuerySave.transaction()->commit();
  }, &QuerySave);
}

fb::Query* TDmSalesForce::SelectLinkTT(int32_t SelID) {
  return prepared("SelectLinkTT", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT link.*, k.KLIENT_NAME, k.KLIENT_GRKOD  "));
    q.addLine(QStringLiteral("FROM TT_LIST_LINK link, KLIENT k  "));
    q.addLine(QStringLiteral("WHERE (link.TT_ID = :_SELID) AND (link.KLIENT_KOD = k.KLIENT_KOD) AND "
                             "(k.KLIENT_TYPE_ID = 2) "));
    q.setInt(QStringLiteral("_SELID"), SelID);
  });
}

TRecTorgT TDmSalesForce::SelectLinkRecTT(int32_t CodeKl) {
  return readValue<TRecTorgT>("SelectLinkRecTT", QueryLoad10, TRecTorgT::Create01(), [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT list.* "));
    q.addLine(QStringLiteral("FROM TT_LIST list, TT_LIST_LINK link  "));
    q.addLine(QStringLiteral("WHERE (list.ID = link.TT_ID) AND (link.KLIENT_KOD = :_CODE_KL) "));
    q.setInt(QStringLiteral("_CODE_KL"), CodeKl);
  }, fieldsToTorgT);
}

void TDmSalesForce::UpdateLinkTT(int32_t IdTT, int32_t CodeKl) {
  writeCommit("UpdateLinkTT", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO TT_LIST_LINK ( TT_ID, KLIENT_KOD )"));
    q.addLine(QStringLiteral("VALUES ( :_TT_ID, :_KLIENT_KOD ) "));
    q.addLine(QStringLiteral("MATCHING ( TT_ID, KLIENT_KOD ) ;"));
    q.setInt(QStringLiteral("_TT_ID"), IdTT);
    q.setInt(QStringLiteral("_KLIENT_KOD"), CodeKl);
  });
}

void TDmSalesForce::DeleteLinkTT(int32_t SelID, int32_t SelCodeKl) {
  writeCommit("DeleteLinkTT", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("DELETE FROM TT_LIST_LINK WHERE (TT_ID = :_TT_ID) AND (KLIENT_KOD = :_KLIENT_KOD)"));
    q.setInt(QStringLiteral("_TT_ID"), SelID);
    q.setInt(QStringLiteral("_KLIENT_KOD"), SelCodeKl);
  });
}

int32_t TDmSalesForce::SelectCodeForAKB(int32_t SelID) {
  return readValue<int32_t>("SelectCodeForAKB", QueryLoad10, -1, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT link.*, k.KLIENT_NAME, k.KLIENT_GRKOD  "));
    q.addLine(QStringLiteral("FROM TT_LIST_LINK link, KLIENT k  "));
    q.addLine(QStringLiteral("WHERE (link.TT_ID = :_SELID) AND (link.KLIENT_KOD = k.KLIENT_KOD) AND "
                             "(k.KLIENT_GRKOD = 245) "));
    q.setInt(QStringLiteral("_SELID"), SelID);
  }, [](const fb::Query& q) { return q.asInt(QStringLiteral("KLIENT_KOD")); });
}

fb::Query* TDmSalesForce::SelectAnalticTT(int32_t ID) {
  return prepared("SelectAnalticTT", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT list.*, link.KLIENT_KOD, k.KLIENT_NAME, "));
    q.addLine(QStringLiteral("  (SELECT MAX(k2.KLIENT_NAME) FROM KLIENT k2 WHERE k2.KLIENT_KOD = k.KLIENT_GRKOD) "
                             "AS GR_NAME, "));
    q.addLine(QStringLiteral("  (SELECT SUM(z.DOCS_CZG) FROM NZ z WHERE z.NZ_KOD = link.KLIENT_KOD and "
                             "z.NZ_DAT > :_DAT_1) AS SUM_SALE, "));
    q.addLine(QStringLiteral("  (SELECT MAX(tg.TAG) FROM KLIENT_TAG tg WHERE tg.CODE = k.KLIENT_GRKOD and "
                             "tg.CODE_TAG = 2) AS GR_TAG, "));
    q.addLine(QStringLiteral("  (SELECT MAX(path.DAT) FROM WORK_TP path WHERE path.CODE_KL = link.KLIENT_KOD and "
                             "path.DAT > :_DAT_2 and path.DAT <= CURRENT_DATE) AS DAY_LAST, "));
    q.addLine(QStringLiteral("  (SELECT EXTRACT(WEEKDAY FROM MAX(path.DAT)) FROM WORK_TP path WHERE "
                             "path.CODE_KL = link.KLIENT_KOD and path.DAT > :_DAT_3 and path.DAT <= CURRENT_DATE) "
                             "AS WDAY "));
    q.addLine(QStringLiteral("FROM TT_LIST list, TT_LIST_LINK link, KLIENT k "));
    q.addLine(QStringLiteral("WHERE list.CODE_TYPE =1 and list.ID = link.TT_ID and k.KLIENT_KOD = link.KLIENT_KOD "
                             "and k.KLIENT_GRKOD <> 115 and list.ID = :_SEL_ID "));
    q.addLine(QStringLiteral("ORDER BY list.ID "));
    // Sales and route days before this date belong to an earlier client base.
    const TDateTime from = fromQDate(QDate(2018, 10, 1));
    q.setDate(QStringLiteral("_DAT_1"), from);
    q.setDate(QStringLiteral("_DAT_2"), from);
    q.setDate(QStringLiteral("_DAT_3"), from);
    q.setInt(QStringLiteral("_SEL_ID"), ID);
  });
}

void TDmSalesForce::UpdateTempTT(int32_t ID, const QString& TempCode, const QString& Info, const QString& DopCode,
                            int32_t ColorCode) {
  writeCommit("UpdateTempTT", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO TT_TEMP ( ID, TEMP_CODE, DOP_CODE, COLOR_CODE, INFO )"));
    q.addLine(QStringLiteral("VALUES ( :_ID, :_TEMP_CODE, :_DOP_CODE, :_COLOR_CODE, :_INFO ) "));
    q.addLine(QStringLiteral("MATCHING ( ID,TEMP_CODE,DOP_CODE ) ;"));
    q.setInt(QStringLiteral("_ID"), ID);
    q.setText(QStringLiteral("_TEMP_CODE"), TempCode);
    q.setText(QStringLiteral("_DOP_CODE"), DopCode);
    q.setInt(QStringLiteral("_COLOR_CODE"), ColorCode);
    q.setText(QStringLiteral("_INFO"), Info);
  });
}

fb::Query* TDmSalesForce::SelectPrimTT() {
  return prepared("SelectPrimTT", QueryLoad10,
                  [](fb::Query& q) { q.addLine(QStringLiteral("SELECT * FROM INFO_VAL WHERE INFO_KOD = 710 ")); });
}

fb::Query* TDmSalesForce::SelectSaleTT(TDateTime DtB, TDateTime DtE) {
  return prepared("SelectSaleTT", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT z.NZ_KOD, link.TT_ID, k.KLIENT_GRKOD, SUM(z.DOCS_CZG) AS SUM_SALE "));
    q.addLine(QStringLiteral("FROM NZ z "));
    q.addLine(QStringLiteral("LEFT JOIN TT_LIST_LINK link ON (link.KLIENT_KOD = z.NZ_KOD) "));
    q.addLine(QStringLiteral("LEFT JOIN KLIENT k ON (k.KLIENT_KOD = z.NZ_KOD) "));
    // Open at the start, closed at the end: the analysis counts (DtB, DtE].
    q.addLine(QStringLiteral("WHERE (z.NZ_DAT > :_DATB)AND(z.NZ_DAT <= :_DATE) "));
    q.addLine(QStringLiteral("GROUP BY z.NZ_KOD, link.TT_ID, k.KLIENT_GRKOD "));
    q.setDate(QStringLiteral("_DATB"), DtB);
    q.setDate(QStringLiteral("_DATE"), DtE);
  });
}

fb::Query* TDmSalesForce::SelectAdrObj(const QString& StFind) {
  return prepared("SelectAdrObj", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM FIAS_ADDROBJ WHERE (FORMALNAME like :_STFIND) "));
    q.setText(QStringLiteral("_STFIND"), QStringLiteral("%") + StFind + QStringLiteral("%"));
  });
}

TRecAdrObj TDmSalesForce::SelectOneAdrObj(const QString& StGUID) {
  return readValue<TRecAdrObj>("SelectOneAdrObj", QueryLoad2, TRecAdrObj::Create01(), [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM FIAS_ADDROBJ WHERE (AOGUID = :_STGUID) "));
    q.setText(QStringLiteral("_STGUID"), StGUID);
  }, [](const fb::Query& q) {
    TRecAdrObj r;
    r.AOGUID = q.asText(QStringLiteral("AOGUID"));
    r.FORMALNAME = q.asText(QStringLiteral("FORMALNAME"));
    r.OFFNAME = q.asText(QStringLiteral("OFFNAME"));
    r.SHORTNAME = q.asText(QStringLiteral("SHORTNAME"));
    r.AOLEVEL = q.asInt(QStringLiteral("AOLEVEL"));
    r.PARENTGUID = q.asText(QStringLiteral("PARENTGUID"));
    return r;
  });
}

}  // namespace lmw
