// What the exchanges have received already: marketplace order lines, EDI
// status events of invoices and the GUIDs of a principal's loaded orders.
// Everything here comes from outside files, so every value is bound.
#include "db/dm/Trade.h"
#include "model/exchange/RecWorker.h"
#include "model/docs/TrustElem.h"

namespace lmw {

namespace {
// Binds the two values that identify a marketplace line: the pack and the article in it. The
// statement must name both parameters, either through kLineWhere or in its own value list.
void lineKey(fb::Query& q, const TRecOzon& Rec) {
  q.setText(QStringLiteral("_PACK_NUM"), Rec.PackNum);
  q.setText(QStringLiteral("_ART"), Rec.Art);
}
// Shared by the updates and the delete, so that they all address a line by the same key. It closes
// the statement with a semicolon and therefore has to be the last piece.
const QString kLineWhere = QStringLiteral("WHERE (PACK_NUM = :_PACK_NUM) AND (ART = :_ART) ;");
}  // namespace

// Adds a line, or refreshes it when the same pack and article come again, so a file can be loaded
// twice without doubling rows. INFO and DOCN are not listed, which keeps the marks set by
// UpdateOzon through a repeated load; ZNUM is listed and is replaced by the value in Rec.
void TDmTrade::UpdateOzonNew(const TRecOzon& Rec) {
  writeCommit("UpdateOzonNew", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO OZON ( ID, DAT, SHOP_CODE, SHOP_ID, ZNUM, PACK_NUM, TOV_NAME, ART, "
                             "KOL, CEN, ZSUM )"));
    q.addLine(QStringLiteral("VALUES ( :_ID, :_DAT, :_SHOP_CODE, :_SHOP_ID, :_ZNUM, :_PACK_NUM, :_TOV_NAME, :_ART, "
                             ":_KOL, :_CEN, :_ZSUM ) "));
    q.addLine(QStringLiteral("MATCHING ( PACK_NUM, ART ) ;"));
    q.setInt(QStringLiteral("_ID"), Rec.ID);
    q.setTimestamp(QStringLiteral("_DAT"), Rec.Dat);
    q.setInt(QStringLiteral("_SHOP_CODE"), Rec.ShopCode);
    q.setInt(QStringLiteral("_SHOP_ID"), Rec.ShopID);
    q.setText(QStringLiteral("_ZNUM"), Rec.ZNum);
    q.setText(QStringLiteral("_TOV_NAME"), Rec.TovName);
    q.setDouble(QStringLiteral("_KOL"), Rec.Kol);
    q.setDouble(QStringLiteral("_CEN"), Rec.Cen);
    q.setDouble(QStringLiteral("_ZSUM"), Rec.ZSum);
    lineKey(q, Rec);
  });
}

// Notes the invoice number and a remark on a stored line. Being a plain UPDATE, it creates nothing
// when the line is unknown. SelectOzon by pack number reads DOCN back.
void TDmTrade::UpdateOzon(const TRecOzon& Rec) {
  writeCommit("UpdateOzon", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OZON SET INFO = :_INFO, DOCN = :_DOCN ") + kLineWhere);
    q.setText(QStringLiteral("_INFO"), Rec.Info);
    q.setInt(QStringLiteral("_DOCN"), Rec.DocN);
    lineKey(q, Rec);
  });
}

// Changes ZNUM alone, leaving the invoice mark and the amounts of the line untouched.
void TDmTrade::UpdateOzonStic(const TRecOzon& Rec) {
  writeCommit("UpdateOzonStic", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OZON SET ZNUM = :_ZNUM ") + kLineWhere);
    q.setText(QStringLiteral("_ZNUM"), Rec.ZNum);
    lineKey(q, Rec);
  });
}

// Removes one article of a pack; other articles of the same pack remain.
void TDmTrade::DeleteOzon(const TRecOzon& Rec) {
  writeCommit("DeleteOzon", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("DELETE FROM OZON ") + kLineWhere);
    lineKey(q, Rec);
  });
}

fb::Query* TDmTrade::SelectOzon(TDateTime DatB, TDateTime DatE) {
  return prepared("SelectOzon", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM OZON "));
    // The end is left out, so consecutive periods that share a limit never return a line twice.
    q.addLine(QStringLiteral("WHERE (DAT >= :_DATB ) AND (DAT < :_DATE)"));
    q.setTimestamp(QStringLiteral("_DATB"), DatB);
    q.setTimestamp(QStringLiteral("_DATE"), DatE);
  });
}

// Gives the invoice number noted for a pack. A line with no number yet reads as 0, the same value
// that serves when no row is found, so 0 does not tell whether the pack is known.
int32_t TDmTrade::SelectOzon(const QString& PackNum) {
  return readValue("SelectOzon", QueryLoad10, int32_t(0), [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM OZON "));
    q.addLine(QStringLiteral("WHERE (PACK_NUM = :_PACK_NUM )"));
    q.setText(QStringLiteral("_PACK_NUM"), PackNum);
  }, [](fb::Query& q) { return q.isNull(QStringLiteral("DOCN")) ? 0 : q.asInt(QStringLiteral("DOCN")); });
}

void TDmTrade::UpdateSbisStatus(const TRecSbisStatus& Rec) {
  writeCommit("UpdateSbisStatus", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO SBIS_STATUS ( DOC_N, DOC_DAT, DT_EVENT, NAME_EVENT, CODE_STATUS, "
                             "NAME_STATUS )"));
    q.addLine(QStringLiteral("VALUES ( :_DOC_N, :_DOC_DAT, :_DT_EVENT, :_NAME_EVENT, :_CODE_STATUS, :_NAME_STATUS ) "));
    // The event time is part of the key, so an invoice keeps a history: events at 10:00 and 12:00
    // are two rows, while the 10:00 event read again only refreshes its name and status.
    q.addLine(QStringLiteral("MATCHING ( DOC_N, DOC_DAT, DT_EVENT ) ;"));
    q.setInt(QStringLiteral("_DOC_N"), Rec.DocN);
    q.setTimestamp(QStringLiteral("_DOC_DAT"), Rec.DocDat);
    q.setTimestamp(QStringLiteral("_DT_EVENT"), Rec.DatEvent);
    q.setText(QStringLiteral("_NAME_EVENT"), Rec.NameEvent);
    q.setInt(QStringLiteral("_CODE_STATUS"), Rec.CodeStatus);
    q.setText(QStringLiteral("_NAME_STATUS"), Rec.NameStatus);
  });
}

fb::Query* TDmTrade::SelectSbisStatus(TDateTime DatBegin, TDateTime DatEnd) {
  return prepared("SelectSbisStatus", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * "));
    q.addLine(QStringLiteral("FROM SBIS_STATUS "));
    // The period applies to the invoice date, not to the event, so a late event still comes with
    // its invoice.
    q.addLine(QStringLiteral("WHERE (DOC_DAT >= :_DATB) AND (DOC_DAT < :_DATE) "));
    // Oldest first over all invoices together. A reader that keeps the last row seen for each
    // invoice ends with its newest status.
    q.addLine(QStringLiteral("ORDER BY DT_EVENT ASC "));
    q.setTimestamp(QStringLiteral("_DATB"), DatBegin);
    q.setTimestamp(QStringLiteral("_DATE"), DatEnd);
  });
}

// The GUID is the whole record and its own key, so marking it a second time leaves one row.
void TDmTrade::UpdateTalverGUID(const QString& StGUID) {
  writeCommit("UpdateTalverGUID", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO TALVER_GUID ( QGUID ) VALUES ( :_QGUID ) MATCHING ( QGUID ) ;"));
    q.setText(QStringLiteral("_QGUID"), StGUID);
  });
}

// Tells whether a GUID was marked before. False alone can mean "not there" or "could not be read";
// pass Failed to tell them apart, or an order loaded earlier may be taken for a new one.
bool TDmTrade::TestTalverGUID(const QString& StGUID, bool* Failed) {
  bool found = false;
  const bool ok = guardedVoid("TestTalverGUID", [&] {
    ConnectDB();
    fb::Query& q = QueryLoad10;
    resetQuery(q);
    q.addLine(QStringLiteral("SELECT * FROM TALVER_GUID WHERE QGUID = :_QGUID ;"));
    q.setText(QStringLiteral("_QGUID"), StGUID);
    q.open();
    // One row is enough, so nothing is fetched further: being at the end right after opening means
    // no match.
    found = !q.eof();
    q.close(true);
  }, &QueryLoad10);
  if (Failed) *Failed = !ok;
  // An error raised after found was set, for instance while closing, must still give false, hence
  // both conditions.
  return ok && found;
}

}  // namespace lmw
