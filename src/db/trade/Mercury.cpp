// The veterinary certification service's working data in SQL mode: links of
// counterparties to the service's enterprises, the stock entries of the
// firm's enterprise with their binding to goods, units, and one document per
// invoice sent for certificates with its lines.
#include "base/dates/DateTime.h"
#include "db/dm/Trade.h"
#include "model/exchange/RecMercuryOst.h"

namespace lmw {

namespace {

// Text is limited to 255 characters on writing, on reading and in search keys alike. That keeps
// keys consistent: a 300-character GUID is stored as its first 255 characters and is still found,
// because the search value is shortened in the same way. A key bound without this would miss such
// a row.
QString cut(const QString& s) { return s.left(255); }

// Whole days, as the selections compare them.
void dayRange(fb::Query& q, TDateTime DatBegin, TDateTime DatEnd) {
  // The selections use these as >= _D1 and < _D2, so the end day itself is outside. From 5 March
  // 10:00 to 7 March 18:00 takes in the whole of 5 and 6 March and nothing of the 7th.
  q.setTimestamp(QStringLiteral("_D1"), datePart(DatBegin));
  q.setTimestamp(QStringLiteral("_D2"), datePart(DatEnd));
}

// The three GUIDs together identify a stock entry. Both updates of MERCURY_TOV match on them and
// the deletion filters by them, so their statements must use exactly these parameter names.
void tovKey(fb::Query& q, const QString& ItemsGUID, const QString& OwnerGUID, const QString& TovGUID) {
  q.setText(QStringLiteral("_ITEMS_GUID"), cut(ItemsGUID));
  q.setText(QStringLiteral("_OWNER_GUID"), cut(OwnerGUID));
  q.setText(QStringLiteral("_TOV_GUID"), cut(TovGUID));
}

// Selects the stored documents of one organisation and LOCAL_SH_CODE, either by their own date or
// by NZ_DATR of the invoice. The second form joins NZ by number, so a document whose invoice is
// not in NZ appears only in the first form.
void docSelection(fb::Query& q, bool byDelivery, TDateTime DatBegin, TDateTime DatEnd, int32_t OrgCode,
                  int32_t ShCode) {
  if (byDelivery) {
    // NZ_DATR is added to the columns only here; FieldsToMercuryDoc tests for it to tell the two
    // forms apart.
    q.addLine(QStringLiteral("SELECT m.*, z.NZ_DATR "));
    q.addLine(QStringLiteral("FROM MERCURY_DOC m, NZ z "));
    q.addLine(QStringLiteral("WHERE (z.NZ_DATR >= :_D1)AND(z.NZ_DATR < :_D2)AND(m.LOCAL_ORG_CODE = :_ORG_CODE)AND"
                             "(m.LOCAL_SH_CODE = :_SH_CODE)AND(z.NZ_N = m.DOC_NOM)"));
  } else {
    q.addLine(QStringLiteral("SELECT m.* "));
    q.addLine(QStringLiteral("FROM MERCURY_DOC m "));
    q.addLine(QStringLiteral("WHERE (m.DOC_DAT >= :_D1)AND(m.DOC_DAT < :_D2)AND(m.LOCAL_ORG_CODE = :_ORG_CODE)AND"
                             "(m.LOCAL_SH_CODE = :_SH_CODE)"));
  }
  dayRange(q, DatBegin, DatEnd);
  q.setInt(QStringLiteral("_ORG_CODE"), OrgCode);
  q.setInt(QStringLiteral("_SH_CODE"), ShCode);
}

}  // namespace

// Saves the enterprise half of a counterparty's link. There is one row per LOCAL_CODE, shared with
// UpdateMercuryOrg; the owner columns are not listed here, so a link saved again keeps its owner.
void TDmTrade::UpdateMercuryKl(const TRecMercuryKl& Rec) {
  writeCommit("UpdateMercuryKl", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO MERCURY_KL ( ITEMS_GUID, ITEMS_NAME, ITEMS_ADRES, LOCAL_CODE )"));
    q.addLine(QStringLiteral("VALUES ( :_ITEMS_GUID, :_ITEMS_NAME, :_ITEMS_ADRES, :_LOCAL_CODE ) "));
    q.addLine(QStringLiteral("MATCHING ( LOCAL_CODE ) ;"));
    q.setText(QStringLiteral("_ITEMS_GUID"), cut(Rec.ItemsGUID));
    q.setText(QStringLiteral("_ITEMS_NAME"), cut(Rec.ItemsName));
    q.setText(QStringLiteral("_ITEMS_ADRES"), cut(Rec.ItemsAdres));
    q.setInt(QStringLiteral("_LOCAL_CODE"), Rec.LocalCode);
  });
}

// Saves the owner half of the same row and leaves the ITEMS columns alone. The owner's GUID and
// address are taken from ItemsGUID and ItemsName of the record; its OwnerGUID and OwnerAdres are
// not read. A record loaded by SelectMercuryKl therefore has to be refilled before it is passed
// here.
void TDmTrade::UpdateMercuryOrg(const TRecMercuryKl& Rec) {
  writeCommit("UpdateMercuryOrg", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO MERCURY_KL ( OWNER_GUID, OWNER_ADRES, LOCAL_CODE )"));
    q.addLine(QStringLiteral("VALUES ( :_OWNER_GUID, :_OWNER_ADRES, :_LOCAL_CODE ) "));
    q.addLine(QStringLiteral("MATCHING ( LOCAL_CODE ) ;"));
    q.setText(QStringLiteral("_OWNER_GUID"), cut(Rec.ItemsGUID));
    q.setText(QStringLiteral("_OWNER_ADRES"), cut(Rec.ItemsName));
    q.setInt(QStringLiteral("_LOCAL_CODE"), Rec.LocalCode);
  });
}

// Removes the whole row, the enterprise and the owner together. The code is an integer, so it can
// be put into the text without quoting.
void TDmTrade::DeleteMercuryKl(int32_t LocalCode) {
  writeCommit("DeleteMercuryKl", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("DELETE FROM MERCURY_KL WHERE (LOCAL_CODE = %1) ;").arg(LocalCode));
  });
}

// Reads both halves of the link, whichever of the two updates wrote them. Create01 supplies the
// record that readValue falls back on.
TRecMercuryKl TDmTrade::SelectMercuryKl(int32_t CodeKl) {
  return readValue("SelectMercuryKl", QueryLoad10, TRecMercuryKl::Create01(), [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM MERCURY_KL "));
    q.addLine(QStringLiteral("WHERE LOCAL_CODE = %1").arg(CodeKl));
  }, [](fb::Query& q) {
    TRecMercuryKl r;
    r.ItemsGUID = cut(q.asText(QStringLiteral("ITEMS_GUID")));
    r.ItemsName = cut(q.asText(QStringLiteral("ITEMS_NAME")));
    r.ItemsAdres = cut(q.asText(QStringLiteral("ITEMS_ADRES")));
    r.OwnerGUID = cut(q.asText(QStringLiteral("OWNER_GUID")));
    r.OwnerAdres = cut(q.asText(QStringLiteral("OWNER_ADRES")));
    r.LocalCode = q.asInt(QStringLiteral("LOCAL_CODE"));
    return r;
  });
}

// Units are kept once per GUID, and saving a known one renames it. SelectMercuryTov joins this
// table, so a stock entry stays out of its result until the entry's unit has been saved here.
void TDmTrade::UpdateMercuryMera(const QString& MeraGUID, const QString& MeraName) {
  writeCommit("UpdateMercuryMera", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO MERCURY_MERA ( MERA_GUID, MERA_NAME )"));
    q.addLine(QStringLiteral("VALUES ( :_MERA_GUID, :_MERA_NAME ) "));
    q.addLine(QStringLiteral("MATCHING ( MERA_GUID ) ;"));
    q.setText(QStringLiteral("_MERA_GUID"), cut(MeraGUID));
    q.setText(QStringLiteral("_MERA_NAME"), cut(MeraName));
  });
}

// Writes the service's side of a stock entry: name, unit, dates, remainder and INFO_GUID. TOV_KF,
// the LOCAL columns and the other INFO columns are left out on purpose of the column list's split
// with UpdateMercuryTovLocal, so refreshing the stock does not undo a binding to goods. A column
// added to this list would be overwritten at each refresh.
void TDmTrade::UpdateMercuryTov(const TRecMercuryOst& Rec, const QString& OwnerGUID, const QString& ItemsGUID) {
  writeCommit("UpdateMercuryTov", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO MERCURY_TOV ( ITEMS_GUID, OWNER_GUID, TOV_GUID, TOV_NAME, "
                             "TOV_MERA_GUID, TOV_PROD_DAT, TOV_EXP_DAT, TOV_OST, INFO_GUID )"));
    q.addLine(QStringLiteral("VALUES ( :_ITEMS_GUID, :_OWNER_GUID, :_TOV_GUID, :_TOV_NAME, :_TOV_MERA_GUID, "
                             ":_TOV_PROD_DAT, :_TOV_EXP_DAT, :_TOV_OST, :_INFO_GUID ) "));
    q.addLine(QStringLiteral("MATCHING ( ITEMS_GUID,OWNER_GUID,TOV_GUID ) ;"));
    tovKey(q, ItemsGUID, OwnerGUID, Rec.TovGUID);
    q.setText(QStringLiteral("_TOV_NAME"), cut(Rec.TovName));
    q.setText(QStringLiteral("_TOV_MERA_GUID"), cut(Rec.TovMeraGUID));
    q.setTimestamp(QStringLiteral("_TOV_PROD_DAT"), Rec.TovProdDat);
    q.setTimestamp(QStringLiteral("_TOV_EXP_DAT"), Rec.TovExpDat);
    // The record's Kol is stored as TOV_OST; FieldsToMercuryOst reads it back the same way round.
    q.setDouble(QStringLiteral("_TOV_OST"), Rec.Kol);
    q.setText(QStringLiteral("_INFO_GUID"), cut(Rec.InfoGUID));
  });
}

// Writes the firm's side of the entry: the goods it is bound to, the factor TOV_KF and the details
// for the certificate. The service's columns are not touched. If the entry is not stored yet, a
// row is inserted with no unit given, and SelectMercuryTov lists only entries whose unit it finds.
void TDmTrade::UpdateMercuryTovLocal(const TRecMercuryOst& Rec, const QString& OwnerGUID, const QString& ItemsGUID) {
  writeCommit("UpdateMercuryTovLocal", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO MERCURY_TOV ( ITEMS_GUID, OWNER_GUID, TOV_GUID, TOV_KF, LOCAL_CODE, "
                             "LOCAL_NAME, LOCAL_DAT_R, INFO_TST, INFO_CE, INFO_MARK, INFO_PACK )"));
    q.addLine(QStringLiteral("VALUES ( :_ITEMS_GUID, :_OWNER_GUID, :_TOV_GUID, :_TOV_KF, :_LOCAL_CODE, :_LOCAL_NAME, "
                             ":_LOCAL_DAT_R, :_INFO_TST, :_INFO_CE, :_INFO_MARK, :_INFO_PACK ) "));
    q.addLine(QStringLiteral("MATCHING ( ITEMS_GUID,OWNER_GUID,TOV_GUID ) ;"));
    tovKey(q, ItemsGUID, OwnerGUID, Rec.TovGUID);
    q.setDouble(QStringLiteral("_TOV_KF"), Rec.TovKf);
    q.setInt(QStringLiteral("_LOCAL_CODE"), Rec.LocalCode);
    q.setText(QStringLiteral("_LOCAL_NAME"), cut(Rec.LocalName));
    q.setTimestamp(QStringLiteral("_LOCAL_DAT_R"), Rec.LocalDatR);
    q.setInt(QStringLiteral("_INFO_TST"), Rec.InfoTST);
    q.setInt(QStringLiteral("_INFO_CE"), Rec.InfoCE);
    q.setText(QStringLiteral("_INFO_MARK"), cut(Rec.InfoMark));
    q.setText(QStringLiteral("_INFO_PACK"), cut(Rec.InfoPack));
  });
}

// Deletes the stock entry as a whole, including the name, dates and remainder that
// UpdateMercuryTov stored, and not just its binding to goods.
void TDmTrade::DeleteMercuryTovLocal(const TRecMercuryOst& Rec, const QString& OwnerGUID, const QString& ItemsGUID) {
  writeCommit("DeleteMercuryTovLocal", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("DELETE FROM MERCURY_TOV "));
    q.addLine(QStringLiteral("WHERE (ITEMS_GUID = :_ITEMS_GUID) AND (OWNER_GUID = :_OWNER_GUID) AND "
                             "(TOV_GUID = :_TOV_GUID) ;"));
    tovKey(q, ItemsGUID, OwnerGUID, Rec.TovGUID);
  });
}

// Lists the stock entries of one enterprise and owner with the unit's name. The join is an inner
// one: an entry whose TOV_MERA_GUID has no row in MERCURY_MERA is missing from the result.
fb::Query* TDmTrade::SelectMercuryTov(const QString& OwnerGUID, const QString& ItemsGUID) {
  return prepared("SelectMercuryTov", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT t.*, m.MERA_NAME AS TOV_MERA_NAME "));
    q.addLine(QStringLiteral("FROM MERCURY_TOV t , MERCURY_MERA m "));
    q.addLine(QStringLiteral("WHERE (t.ITEMS_GUID = :_ITEMS_GUID)AND(t.OWNER_GUID = :_OWNER_GUID)AND"
                             "(t.TOV_MERA_GUID = m.MERA_GUID)"));
    q.setText(QStringLiteral("_ITEMS_GUID"), cut(ItemsGUID));
    q.setText(QStringLiteral("_OWNER_GUID"), cut(OwnerGUID));
  });
}

// Turns the current row of a MERCURY_TOV selection into a record and does not move the query.
// Apart from the unit's name, the columns are read without a test, so the selection has to supply
// them.
TRecMercuryOst TDmTrade::FieldsToMercuryOst(const fb::Query& Q) {
  TRecMercuryOst r = TRecMercuryOst::Create01();
  r.TovGUID = cut(Q.asText(QStringLiteral("TOV_GUID")));
  r.TovName = cut(Q.asText(QStringLiteral("TOV_NAME")));
  r.TovMeraGUID = cut(Q.asText(QStringLiteral("TOV_MERA_GUID")));
  // TOV_MERA_NAME is an alias made by the join in SelectMercuryTov. For a selection without it,
  // the value set by Create01 stays.
  if (Q.hasField(QStringLiteral("TOV_MERA_NAME"))) r.TovMeraName = cut(Q.asText(QStringLiteral("TOV_MERA_NAME")));
  r.TovProdDat = Q.asDateTime(QStringLiteral("TOV_PROD_DAT"));
  r.TovExpDat = Q.asDateTime(QStringLiteral("TOV_EXP_DAT"));
  r.TovKf = Q.asDouble(QStringLiteral("TOV_KF"));
  r.Kol = Q.asDouble(QStringLiteral("TOV_OST"));
  r.LocalCode = Q.asInt(QStringLiteral("LOCAL_CODE"));
  r.LocalName = cut(Q.asText(QStringLiteral("LOCAL_NAME")));
  r.LocalDatR = Q.asDateTime(QStringLiteral("LOCAL_DAT_R"));
  r.InfoTST = Q.asInt(QStringLiteral("INFO_TST"));
  r.InfoCE = Q.asInt(QStringLiteral("INFO_CE"));
  r.InfoMark = cut(Q.asText(QStringLiteral("INFO_MARK")));
  r.InfoPack = cut(Q.asText(QStringLiteral("INFO_PACK")));
  r.InfoGUID = cut(Q.asText(QStringLiteral("INFO_GUID")));
  return r;
}

namespace {

// The invoice lines for the service: linked clients only (their GUIDs
// joined) or every client (GUIDs by subquery, null without a link).
void docsForMercury(fb::Query& q, bool linkedOnly, bool byDelivery, TDateTime DatBegin, TDateTime DatEnd,
                    const QString& OwnerGUID, const QString& ItemsGUID, int32_t SelOrg, int32_t SelSh) {
  q.addLine(QStringLiteral("SELECT n.NZ_N, n.NZ_DAT, n.NZ_KOD, n.NZ_H, n.NZ_ORG_CODE, n.NZ_PROV, t.NN, t.NAME, "
                           "t.NAME6, t.KOL, "));
  // ITEMS_GUID and OWNER_GUID in the result belong to the client, while the parameters of the same
  // names below pick the firm's own stock entries. The two must not be mixed up when the rows are
  // read.
  if (linkedOnly) {
    q.addLine(QStringLiteral("tov.TOV_KF, tov.TOV_PROD_DAT, tov.TOV_EXP_DAT, tov.TOV_GUID, tov.TOV_NAME, "
                             "tov.TOV_MERA_GUID, k.ITEMS_GUID, k.OWNER_GUID, tov.INFO_GUID, tov.INFO_TST, tov.INFO_CE, "
                             "tov.INFO_MARK, tov.INFO_PACK, "));
  } else {
    // This variant returns no INFO columns, so code that reads both selections cannot count on
    // them here.
    q.addLine(QStringLiteral("tov.TOV_KF, tov.TOV_PROD_DAT, tov.TOV_EXP_DAT, tov.TOV_GUID, tov.TOV_NAME, "
                             "tov.TOV_MERA_GUID, "));
    // MAX makes the subquery yield exactly one value: null when the client has no link, and no
    // error if several rows carry the same LOCAL_CODE.
    q.addLine(QStringLiteral("(SELECT MAX(k.ITEMS_GUID) FROM MERCURY_KL k WHERE k.LOCAL_CODE = n.NZ_KOD) AS ITEMS_GUID, "));
    q.addLine(QStringLiteral("(SELECT MAX(k.OWNER_GUID) FROM MERCURY_KL k WHERE k.LOCAL_CODE = n.NZ_KOD) AS OWNER_GUID, "));
  }
  // Tells whether a document is already stored for the invoice. UpdateMercuryDocLocal keeps one
  // row per number, so its rows give 0 for an invoice not yet saved and 1 after that.
  q.addLine(QStringLiteral("(SELECT COUNT(*) FROM MERCURY_DOC doc WHERE doc.DOC_NOM = n.NZ_N) AS DOC_COUNT "));
  q.addLine(linkedOnly ? QStringLiteral("FROM NZ n, MERCURY_KL k, NT t, MERCURY_TOV tov ")
                       : QStringLiteral("FROM NZ n, NT t, MERCURY_TOV tov "));
  q.addLine(QStringLiteral("WHERE (n.NZ_F1 = 1)AND "));
  // Only the date column differs between the two periods; the parameters are the same, so dayRange
  // serves both.
  if (byDelivery)
    q.addLine(QStringLiteral("      (n.NZ_DATR >= :_D1)AND(n.NZ_DATR < :_D2)AND "));
  else
    q.addLine(QStringLiteral("      (n.NZ_DAT >= :_D1)AND(n.NZ_DAT < :_D2)AND "));
  q.addLine(QStringLiteral("      (n.NZ_H = :_SEL_H)AND(NZ_ORG_CODE = :_SEL_ORG_CODE)AND "));
  if (linkedOnly) q.addLine(QStringLiteral("      (k.LOCAL_CODE = n.NZ_KOD)AND "));
  // Invoice lines meet stock entries through the goods code. A line whose goods are bound to two
  // entries comes out twice, and one without a binding not at all: three lines with two, one and
  // no entries give 2 + 1 + 0 = 3 rows.
  q.addLine(QStringLiteral("      (n.NZ_ID = t.ID)AND(t.NN = tov.LOCAL_CODE)AND "));
  q.addLine(QStringLiteral("      (tov.ITEMS_GUID = :_ITEMS_GUID)AND(tov.OWNER_GUID = :_OWNER_GUID) "));
  // Keeps the rows of one invoice next to each other, so a reader can start a new document when
  // NZ_N changes.
  q.addLine(QStringLiteral("ORDER BY n.NZ_N "));
  dayRange(q, DatBegin, DatEnd);
  q.setInt(QStringLiteral("_SEL_H"), SelSh);
  q.setInt(QStringLiteral("_SEL_ORG_CODE"), SelOrg);
  q.setText(QStringLiteral("_ITEMS_GUID"), cut(ItemsGUID));
  q.setText(QStringLiteral("_OWNER_GUID"), cut(OwnerGUID));
}

}  // namespace

// Invoices of linked clients only; a client without a row in MERCURY_KL is dropped by the join.
// FlagUseDD picks the period by NZ_DATR instead of NZ_DAT.
fb::Query* TDmTrade::SelectDocForMercury(TDateTime DatBegin, TDateTime DatEnd, const QString& OwnerGUID,
                                         const QString& ItemsGUID, int32_t SelOrg, int32_t SelSh, bool FlagUseDD) {
  return prepared("SelectDocForMercury", QueryLoad10, [&](fb::Query& q) {
    docsForMercury(q, true, FlagUseDD, DatBegin, DatEnd, OwnerGUID, ItemsGUID, SelOrg, SelSh);
  });
}

// Includes clients without a link, whose GUIDs come back null, and takes the period by NZ_DAT.
// Goods still need a binding to a stock entry to appear.
fb::Query* TDmTrade::SelectAllDocForMercury(TDateTime DatBegin, TDateTime DatEnd, const QString& OwnerGUID,
                                            const QString& ItemsGUID, int32_t SelOrg, int32_t SelSh) {
  return prepared("SelectAllDocForMercury", QueryLoad10, [&](fb::Query& q) {
    docsForMercury(q, false, false, DatBegin, DatEnd, OwnerGUID, ItemsGUID, SelOrg, SelSh);
  });
}

// One document is kept per invoice number. Saving it again replaces the request's ID and status
// with those in the record, so the record must carry the current ones if they are to survive.
void TDmTrade::UpdateMercuryDocLocal(const TRecMercuryDoc& Rec) {
  writeCommit("UpdateMercuryDocLocal", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO MERCURY_DOC ( DOC_DAT, DOC_NOM, LOCAL_KL_CODE, LOCAL_ORG_CODE, "
                             "LOCAL_SH_CODE, KL_GUID, OWNER_GUID, REQ_ID, REQ_STATUS )"));
    q.addLine(QStringLiteral("VALUES ( :_DOC_DAT, :_DOC_NOM, :_LOCAL_KL_CODE, :_LOCAL_ORG_CODE, :_LOCAL_SH_CODE, "
                             ":_KL_GUID, :_OWNER_GUID, :_REQ_ID, :_REQ_STATUS ) "));
    q.addLine(QStringLiteral("MATCHING ( DOC_NOM ) ;"));
    q.setTimestamp(QStringLiteral("_DOC_DAT"), Rec.DocDat);
    q.setInt(QStringLiteral("_DOC_NOM"), Rec.DocNom);
    q.setInt(QStringLiteral("_LOCAL_KL_CODE"), Rec.LocalKlCode);
    q.setInt(QStringLiteral("_LOCAL_ORG_CODE"), Rec.LocalOrgCode);
    q.setInt(QStringLiteral("_LOCAL_SH_CODE"), Rec.LocalShCode);
    q.setText(QStringLiteral("_KL_GUID"), cut(Rec.KlGUID));
    q.setText(QStringLiteral("_OWNER_GUID"), cut(Rec.OwnerGUID));
    q.setText(QStringLiteral("_REQ_ID"), cut(Rec.ReqID));
    q.setText(QStringLiteral("_REQ_STATUS"), cut(Rec.ReqStatus));
  });
}

// Stores only the request's ID and status. It is a plain UPDATE: the document must already have
// been saved by UpdateMercuryDocLocal, and for an unknown number no row is changed or created.
void TDmTrade::UpdateMercuryDocResult(const TRecMercuryDoc& Rec) {
  writeCommit("UpdateMercuryDocResult", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE MERCURY_DOC SET "));
    q.addLine(QStringLiteral("  REQ_ID = :_REQ_ID, "));
    q.addLine(QStringLiteral("  REQ_STATUS = :_REQ_STATUS "));
    q.addLine(QStringLiteral("WHERE DOC_NOM = :_DOC_NOM "));
    q.setText(QStringLiteral("_REQ_ID"), cut(Rec.ReqID));
    q.setText(QStringLiteral("_REQ_STATUS"), cut(Rec.ReqStatus));
    q.setInt(QStringLiteral("_DOC_NOM"), Rec.DocNom);
  });
}

void TDmTrade::DeleteMercuryDoc(int32_t DocNom) {
  // The lines go with their document: left behind, a line the invoice no
  // longer has would ride into the next request for it.
  writeCommit("DeleteMercuryDoc", QuerySave, [&](fb::Query& q) {
    // The block sends both deletions as one statement. The number is written into the text because
    // an EXECUTE BLOCK accepts parameters only if they are declared in its header; being an
    // integer, it needs no quoting.
    q.addLine(QStringLiteral("EXECUTE BLOCK AS BEGIN "));
    q.addLine(QStringLiteral("  DELETE FROM MERCURY_DOC_ITEM WHERE DOC_NOM = %1; ").arg(DocNom));
    q.addLine(QStringLiteral("  DELETE FROM MERCURY_DOC WHERE DOC_NOM = %1; ").arg(DocNom));
    q.addLine(QStringLiteral("END"));
  });
}

// Takes the period by the document's own date. The rows come through QueryLoad10, which
// SelectMercuryDocItem uses as well, so collect the documents first and only then ask for their
// lines.
fb::Query* TDmTrade::SelectMercuryDoc(TDateTime DatBegin, TDateTime DatEnd, int32_t OrgCode, int32_t ShCode) {
  return prepared("SelectMercuryDoc", QueryLoad10,
                  [&](fb::Query& q) { docSelection(q, false, DatBegin, DatEnd, OrgCode, ShCode); });
}

// Takes the period by NZ_DATR of the invoice and returns that date with each document.
fb::Query* TDmTrade::SelectMercuryDocDD(TDateTime DatBegin, TDateTime DatEnd, int32_t OrgCode, int32_t ShCode) {
  return prepared("SelectMercuryDocDD", QueryLoad10,
                  [&](fb::Query& q) { docSelection(q, true, DatBegin, DatEnd, OrgCode, ShCode); });
}

// Reads the current row of either document selection.
TRecMercuryDoc TDmTrade::FieldsToMercuryDoc(const fb::Query& Q) {
  TRecMercuryDoc r;
  r.DocDat = Q.asDateTime(QStringLiteral("DOC_DAT"));
  // Present only in rows from SelectMercuryDocDD; otherwise DocDatR keeps the value the record was
  // created with.
  if (Q.hasField(QStringLiteral("NZ_DATR"))) r.DocDatR = Q.asDateTime(QStringLiteral("NZ_DATR"));
  r.DocNom = Q.asInt(QStringLiteral("DOC_NOM"));
  r.LocalKlCode = Q.asInt(QStringLiteral("LOCAL_KL_CODE"));
  r.LocalOrgCode = Q.asInt(QStringLiteral("LOCAL_ORG_CODE"));
  r.LocalShCode = Q.asInt(QStringLiteral("LOCAL_SH_CODE"));
  r.KlGUID = cut(Q.asText(QStringLiteral("KL_GUID")));
  r.OwnerGUID = cut(Q.asText(QStringLiteral("OWNER_GUID")));
  r.ReqID = cut(Q.asText(QStringLiteral("REQ_ID")));
  r.ReqStatus = cut(Q.asText(QStringLiteral("REQ_STATUS")));
  return r;
}

// A document holds one row per goods code, since the match is on DOC_NOM and LOCAL_CODE.
// Quantities are not added up: saving goods 15 for document 100 with Kol 3 and then with Kol 5
// leaves one row with 5. A repeated save also replaces DOC_GUID with the record's value.
void TDmTrade::UpdateMercuryDocItemLocal(const TRecMercuryDocItem& Rec) {
  writeCommit("UpdateMercuryDocItemLocal", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO MERCURY_DOC_ITEM ( DOC_NOM, TOV_GUID, TOV_NAME, TOV_MERA_GUID, "
                             "TOV_PROD_DAT, TOV_EXP_DAT, TOV_KF, KOL, LOCAL_CODE, LOCAL_NAME, LOCAL_BAR_CODE, "
                             "LOCAL_DAT_R, DOC_GUID, INFO_TST, INFO_CE, INFO_MARK, INFO_PACK, INFO_GUID )"));
    q.addLine(QStringLiteral("VALUES ( :_DOC_NOM, :_TOV_GUID, :_TOV_NAME, :_TOV_MERA_GUID, :_TOV_PROD_DAT, "
                             ":_TOV_EXP_DAT, :_TOV_KF, :_KOL, :_LOCAL_CODE, :_LOCAL_NAME, :_LOCAL_BAR_CODE, "
                             ":_LOCAL_DAT_R, :_DOC_GUID, :_INFO_TST, :_INFO_CE, :_INFO_MARK, :_INFO_PACK, :_INFO_GUID ) "));
    q.addLine(QStringLiteral("MATCHING ( DOC_NOM,LOCAL_CODE ) ;"));
    q.setInt(QStringLiteral("_DOC_NOM"), Rec.DocNom);
    q.setText(QStringLiteral("_TOV_GUID"), cut(Rec.TovGUID));
    q.setText(QStringLiteral("_TOV_NAME"), cut(Rec.TovName));
    q.setText(QStringLiteral("_TOV_MERA_GUID"), cut(Rec.TovMeraGUID));
    q.setTimestamp(QStringLiteral("_TOV_PROD_DAT"), Rec.TovProdDat);
    q.setTimestamp(QStringLiteral("_TOV_EXP_DAT"), Rec.TovExpDat);
    q.setDouble(QStringLiteral("_TOV_KF"), Rec.TovKf);
    q.setDouble(QStringLiteral("_KOL"), Rec.Kol);
    q.setInt(QStringLiteral("_LOCAL_CODE"), Rec.LocalCode);
    q.setText(QStringLiteral("_LOCAL_NAME"), cut(Rec.LocalName));
    q.setText(QStringLiteral("_LOCAL_BAR_CODE"), cut(Rec.LocalBarCode));
    q.setTimestamp(QStringLiteral("_LOCAL_DAT_R"), Rec.LocalDatR);
    q.setText(QStringLiteral("_DOC_GUID"), cut(Rec.DocGUID));
    q.setInt(QStringLiteral("_INFO_TST"), Rec.InfoTST);
    q.setInt(QStringLiteral("_INFO_CE"), Rec.InfoCE);
    q.setText(QStringLiteral("_INFO_MARK"), cut(Rec.InfoMark));
    q.setText(QStringLiteral("_INFO_PACK"), cut(Rec.InfoPack));
    q.setText(QStringLiteral("_INFO_GUID"), cut(Rec.InfoGUID));
  });
}

// Writes the certificate's GUID into the lines found by stock entry and document. The number comes
// from the DocNom argument, and Rec.DocNom is not read. Lines of the document that share a
// TOV_GUID all receive the same DOC_GUID, and a line that was not saved before is not created.
void TDmTrade::UpdateMercuryDocItemResult(int32_t DocNom, const TRecMercuryDocItem& Rec) {
  writeCommit("UpdateMercuryDocItemResult", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE MERCURY_DOC_ITEM SET "));
    q.addLine(QStringLiteral("  DOC_GUID = :_DOC_GUID "));
    q.addLine(QStringLiteral("WHERE (TOV_GUID = :_TOV_GUID)AND(DOC_NOM = :_DOC_NOM) "));
    q.setText(QStringLiteral("_DOC_GUID"), cut(Rec.DocGUID));
    q.setText(QStringLiteral("_TOV_GUID"), cut(Rec.TovGUID));
    q.setInt(QStringLiteral("_DOC_NOM"), DocNom);
  });
}

// The stock entry must match as well as the goods code. If the line has since been saved with
// another TOV_GUID, a record holding the old one deletes nothing. The document's own row stays
// even when its last line goes.
void TDmTrade::DeleteMercuryDocItem(const TRecMercuryDocItem& Rec) {
  writeCommit("DeleteMercuryDocItem", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("DELETE FROM MERCURY_DOC_ITEM "));
    q.addLine(QStringLiteral("WHERE (TOV_GUID = :_TOV_GUID) AND (LOCAL_CODE = :_LOCAL_CODE) AND (DOC_NOM = :_DOC_NOM) "));
    q.setText(QStringLiteral("_TOV_GUID"), cut(Rec.TovGUID));
    q.setInt(QStringLiteral("_LOCAL_CODE"), Rec.LocalCode);
    q.setInt(QStringLiteral("_DOC_NOM"), Rec.DocNom);
  });
}

// The lines come in no set order, as there is no ORDER BY. Running this replaces whatever
// selection QueryLoad10 held before.
fb::Query* TDmTrade::SelectMercuryDocItem(int32_t SelDocNom) {
  return prepared("SelectMercuryDocItem", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM MERCURY_DOC_ITEM "));
    q.addLine(QStringLiteral("WHERE (DOC_NOM = :_DOC_NOM) "));
    q.setInt(QStringLiteral("_DOC_NOM"), SelDocNom);
  });
}

// Reads one line from SelectMercuryDocItem. No column is tested for presence, so a selection that
// lists its columns must include those named here. A field added to the record has to be added
// both here and in UpdateMercuryDocItemLocal, or it is lost between saving and loading.
TRecMercuryDocItem TDmTrade::FieldsToMercuryDocItem(const fb::Query& Q) {
  TRecMercuryDocItem r;
  r.DocNom = Q.asInt(QStringLiteral("DOC_NOM"));
  r.TovGUID = cut(Q.asText(QStringLiteral("TOV_GUID")));
  r.TovName = cut(Q.asText(QStringLiteral("TOV_NAME")));
  r.TovMeraGUID = cut(Q.asText(QStringLiteral("TOV_MERA_GUID")));
  r.TovProdDat = Q.asDateTime(QStringLiteral("TOV_PROD_DAT"));
  r.TovExpDat = Q.asDateTime(QStringLiteral("TOV_EXP_DAT"));
  r.TovKf = Q.asDouble(QStringLiteral("TOV_KF"));
  r.Kol = Q.asDouble(QStringLiteral("KOL"));
  r.LocalCode = Q.asInt(QStringLiteral("LOCAL_CODE"));
  r.LocalName = cut(Q.asText(QStringLiteral("LOCAL_NAME")));
  r.LocalBarCode = cut(Q.asText(QStringLiteral("LOCAL_BAR_CODE")));
  r.LocalDatR = Q.asDateTime(QStringLiteral("LOCAL_DAT_R"));
  r.DocGUID = cut(Q.asText(QStringLiteral("DOC_GUID")));
  r.InfoTST = Q.asInt(QStringLiteral("INFO_TST"));
  r.InfoCE = Q.asInt(QStringLiteral("INFO_CE"));
  r.InfoMark = cut(Q.asText(QStringLiteral("INFO_MARK")));
  r.InfoPack = cut(Q.asText(QStringLiteral("INFO_PACK")));
  r.InfoGUID = cut(Q.asText(QStringLiteral("INFO_GUID")));
  return r;
}

}  // namespace lmw
