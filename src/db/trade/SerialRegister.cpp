// The serial-number register: documents, their goods items and the items'
// serial numbers.
#include "base/messages/MessageBox.h"
#include "db/dm/Trade.h"
#include "model/goods/RecGlass.h"

namespace lmw {

namespace {
using SerialRegisterBuild = std::function<void(fb::Query&)>;

// Runs the lookup that find builds and returns the first row's ID, or -1 when there is none. The
// statement must select a column named ID, and the value is taken before the query closes.
int32_t lookUpID(fb::Query& q, const SerialRegisterBuild& find) {
  TDataModCore::resetQuery(q);
  find(q);
  q.open();
  const int32_t id = q.eof() ? -1 : q.asInt(QStringLiteral("ID"));
  q.close(true);
  return id;
}

// The row's ID, inserting the row when it is missing. The table's unique key
// turns away a second copy another workstation stored meanwhile; the row is
// then read back, so both get the one ID.
int32_t findOrInsert(TDmTrade& dm, const char* method, const SerialRegisterBuild& find, const SerialRegisterBuild& insert) {
  // Writing goes through QuerySave and every lookup through QueryLoad10, which therefore loses any
  // rows a caller still had open on it.
  fb::Query& q = dm.QuerySave;
  return dm.guarded<int32_t>(method, -1, [&] {
    dm.ConnectDB();
    // The usual case ends here without a write. Since -1 stands for "no row", any ID from 0 up
    // counts as found.
    if (const int32_t id = lookUpID(dm.QueryLoad10, find); id >= 0) return id;
    try {
      TDataModCore::resetQuery(q);
      insert(q);
      q.execute();
      // The commit has to precede the read-back: Firebird shows an uncommitted row only to the
      // transaction that wrote it.
      q.transaction()->commit();
    } catch (const std::exception&) {
      // The failure may come from the insert or from the commit, so the transaction is rolled back
      // only if it is still open.
      if (q.transaction()->active()) q.transaction()->rollback();
      if (const int32_t id = lookUpID(dm.QueryLoad10, find); id >= 0) return id;
      // No row appeared, so the failure was not a duplicate: the first error goes on to guarded,
      // which was given -1 as its fallback.
      throw;
    }
    // The insert statements name no ID, so the number the database assigned is learnt by running
    // the same lookup again.
    return lookUpID(dm.QueryLoad10, find);
  }, &q);
}

// The table name is pasted into the statement because SQL can not bind names as parameters; the
// callers pass fixed literals.
fb::Query* wholeTable(TDmTrade& dm, const char* method, const char* table) {
  return dm.prepared(method, dm.QueryLoad10,
                     [&](fb::Query& q) { q.addLine(QStringLiteral("SELECT * FROM %1 ").arg(QLatin1String(table))); });
}
}  // namespace

// A document is recognised by number and date alone. DocInfo and DocPrim are stored only when the
// row is new; for a document already present they are ignored and its texts stay as they were.
int32_t TDmTrade::SelectDocID(int32_t DocNom, TDateTime DocDat, const QString& DocInfo, const QString& DocPrim) {
  return findOrInsert(*this, "SelectDocID", [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM DOC WHERE (NOM = :_NOM)AND(DAT = :_DAT)"));
    q.setInt(QStringLiteral("_NOM"), DocNom);
    q.setTimestamp(QStringLiteral("_DAT"), DocDat);
  }, [&](fb::Query& q) {
    q.addLine(QStringLiteral("INSERT INTO DOC ( DAT, NOM, INFO, PRIM ) VALUES ( :_DAT, :_NOM, :_INFO, :_PRIM ) ;"));
    q.setTimestamp(QStringLiteral("_DAT"), DocDat);
    q.setInt(QStringLiteral("_NOM"), DocNom);
    q.setText(QStringLiteral("_INFO"), DocInfo.left(255));
    q.setText(QStringLiteral("_PRIM"), DocPrim.left(255));
  });
}

// DocID is the DOC row's ID, as SelectDocID returns it. Within a document the goods code alone
// identifies the item, so a second call with the same code and another name, GTD or region returns
// the existing ID and changes nothing.
int32_t TDmTrade::SelectItemsID(int32_t DocID, const QString& SKUName, const QString& GTD, const QString& Region,
                                int32_t SKUCode, int32_t Art3) {
  return findOrInsert(*this, "SelectItemsID", [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM ITEMS WHERE (ID_DOC = :_ID_DOC)AND(CODE = :_CODE)"));
    q.setInt(QStringLiteral("_ID_DOC"), DocID);
    q.setInt(QStringLiteral("_CODE"), SKUCode);
  }, [&](fb::Query& q) {
    q.addLine(QStringLiteral("INSERT INTO ITEMS ( ID_DOC, NAME, GTD, REGION, CODE, ART3 ) "));
    q.addLine(QStringLiteral("VALUES ( :_ID_DOC, :_NAME, :_GTD, :_REGION, :_CODE, :_ART3 ) ;"));
    q.setInt(QStringLiteral("_ID_DOC"), DocID);
    q.setText(QStringLiteral("_NAME"), SKUName.left(255));
    q.setText(QStringLiteral("_GTD"), GTD.left(255));
    q.setText(QStringLiteral("_REGION"), Region.left(255));
    q.setInt(QStringLiteral("_CODE"), SKUCode);
    q.setInt(QStringLiteral("_ART3"), Art3);
  });
}

// Lists the serial numbers of one item. The rows sit on QueryLoad10, so read them before calling
// SelectDocID, SelectItemsID or another select of this register.
fb::Query* TDmTrade::SelectSN(int32_t ItemsID) {
  return prepared("SelectSN", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM SRNUM "));
    q.addLine(QStringLiteral("WHERE (ID_SKU = %1)").arg(ItemsID));
  });
}

// Adds one more SRNUM row under the item at each call; UpdateSN then sets its number by the row's
// own ID. A failed write is shown to the user at once, whereas UpdateSN and DeleteSN show nothing
// themselves.
void TDmTrade::InsertSN(int32_t ItemsID) {
  const bool ok = writeCommit("InsertSN", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("INSERT INTO SRNUM ( ID_SKU, SN ) VALUES ( :_ID_SKU, '' ) ;"));
    q.setInt(QStringLiteral("_ID_SKU"), ItemsID);
  });
  if (!ok) {
    MsgRequest box;
    box.caption = QStringLiteral("Сообщение");
    box.text = lastError();
    box.icon = MsgIcon::Information;
    ShowMessage(box);
  }
}

// ID is the key of the SRNUM row, not of the item. The number is bound as a parameter, so quotes
// in it can not break the statement.
void TDmTrade::UpdateSN(int32_t ID, const QString& NewSN) {
  writeCommit("UpdateSN", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE SRNUM SET SN = :_SN WHERE ID = %1").arg(ID));
    q.setText(QStringLiteral("_SN"), NewSN.left(255));
  });
}

void TDmTrade::DeleteSN(int32_t ID) {
  writeCommit("DeleteSN", QuerySave,
              [&](fb::Query& q) { q.addLine(QStringLiteral("DELETE FROM SRNUM WHERE ID = %1").arg(ID)); });
}

// This and the next two selects share QueryLoad10, so only one of the three tables can be read at
// a time. None of them sets an order of rows.
fb::Query* TDmTrade::SelectDocAll() { return wholeTable(*this, "SelectDocAll", "DOC"); }
fb::Query* TDmTrade::SelectItemsAll() { return wholeTable(*this, "SelectItemsAll", "ITEMS"); }
fb::Query* TDmTrade::SelectSrNumAll() { return wholeTable(*this, "SelectSrNumAll", "SRNUM"); }

// Searches the register for StFind anywhere in a serial number and, with FlagUseName, in the goods
// name too. Each hit goes to insert as a new record that the callback then owns.
void TDmTrade::selectInfoInto(const QString& StFind, bool FlagUseName,
                              const std::function<void(std::unique_ptr<TRecSNInfo>)>& insert) {
  readRows("SelectInfo", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT d.DAT, d.NOM, d.INFO, d.PRIM, i.NAME, i.CODE, s.SN, i.ART3, i.GTD, i.REGION "));
    // Inner joins: a document without items, or an item without a serial number row, never shows
    // up, even when its name matches.
    q.addLine(QStringLiteral("FROM DOC d JOIN ITEMS i ON d.ID = i.ID_DOC JOIN SRNUM s ON i.ID = s.ID_SKU "));
    q.addLine(FlagUseName ? QStringLiteral("WHERE ((s.SN LIKE :_FST_1) OR (i.NAME LIKE :_FST_2)) ")
                          : QStringLiteral("WHERE (s.SN LIKE :_FST_1) "));
    q.addLine(QStringLiteral("ORDER BY d.DAT, s.SN"));
    // "12" becomes "%12%" and finds "A123". A % or _ typed by the user keeps its LIKE meaning, and
    // an empty search matches every serial number that is not NULL.
    const QString pattern = QLatin1Char('%') + StFind + QLatin1Char('%');
    q.setText(QStringLiteral("_FST_1"), pattern);
    // Bound only when the statement above contains :_FST_2; the two tests of FlagUseName must stay
    // in step.
    if (FlagUseName) q.setText(QStringLiteral("_FST_2"), pattern);
  }, [&](fb::Query& q) {
    insert(std::make_unique<TRecSNInfo>(TRecSNInfo::CreateNew(
        q.asText(QStringLiteral("SN")), q.asText(QStringLiteral("NAME")), q.asInt(QStringLiteral("NOM")),
        q.asDateTime(QStringLiteral("DAT")), q.asText(QStringLiteral("INFO")), q.asText(QStringLiteral("PRIM")),
        q.asText(QStringLiteral("GTD")), q.asText(QStringLiteral("REGION")),
        static_cast<uint8_t>(q.asInt(QStringLiteral("ART3"))))));
  });
}

}  // namespace lmw
