// Orders that retail chains send by EDI, their lines and their links to the
// sales invoices made from them. Each chain has its own three tables; the
// statements are written once over the family's table names.
#include "db/dm/Trade.h"
#include "model/exchange/RecWorker.h"
#include "platform/sys/Clock.h"

namespace lmw {

namespace {

// The three tables of one chain: order headers, order lines and links to invoices. Each helper
// below takes a family and puts its table names into the statement text with arg(), because a
// table name cannot be a bound parameter, while the text and figures of a record are bound. The
// helpers hold all the SQL; the methods of TDmTrade near the end only choose kMain or kRagul and
// pass the call on.
struct EdiFamily {
  QString orders, items, doc;
};
const EdiFamily kMain{QStringLiteral("ORDERS"), QStringLiteral("ORDERS_ITEMS"), QStringLiteral("ORDERS_DOC")};
const EdiFamily kRagul{QStringLiteral("ORDERS_RAGUL"), QStringLiteral("ORDERS_ITEMS_RAGUL"),
                       QStringLiteral("ORDERS_DOC_RAGUL")};

// Fills q with the header statement but does not run it, so the same text serves updateOrderH,
// which commits on its own, and storeOrder, which works inside Trans12. The ID is the only key:
// saving a known ID again overwrites every listed column, the order status included, so Rec must
// carry the status that is to remain.
void buildOrderH(fb::Query& q, const EdiFamily& f, const TRecOrder& Rec) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO %1 ( ID, ORDER_NUMBER, ORDER_DATE, SELLER_GLN, SELLER_INFO, "
                             "BUYER_GLN, BUYER_INFO, SHIP_TO, SHIP_TO_INFO, ORDER_STATUS, REG_TIME )")
                  .arg(f.orders));
    q.addLine(QStringLiteral("VALUES ( :_ID, :_ORDER_NUMBER, :_ORDER_DATE, :_SELLER_GLN, :_SELLER_INFO, :_BUYER_GLN, "
                             ":_BUYER_INFO, :_SHIP_TO, :_SHIP_TO_INFO, :_ORDER_STATUS, :_REG_TIME ) "));
    q.addLine(QStringLiteral("MATCHING ( ID ) ;"));
    q.setInt(QStringLiteral("_ID"), Rec.ID);
    // Texts are cut to 50 or 255 characters before binding. findOrderID cuts the number and the
    // buyer to the same 50, so an order number of 60 characters is stored as its first 50 and is
    // still found by them. Change the lengths in both places together.
    q.setText(QStringLiteral("_ORDER_NUMBER"), Rec.ORDER_NUMBER.left(50));
    q.setTimestamp(QStringLiteral("_ORDER_DATE"), Rec.ORDER_DATE);
    q.setText(QStringLiteral("_SELLER_GLN"), Rec.SELLER_GLN.left(50));
    q.setText(QStringLiteral("_SELLER_INFO"), Rec.SELLER_INFO.left(255));
    q.setText(QStringLiteral("_BUYER_GLN"), Rec.BUYER_GLN.left(50));
    q.setText(QStringLiteral("_BUYER_INFO"), Rec.BUYER_INFO.left(255));
    q.setText(QStringLiteral("_SHIP_TO"), Rec.SHIP_TO.left(50));
    q.setText(QStringLiteral("_SHIP_TO_INFO"), Rec.SHIP_TO_INFO.left(255));
    q.setInt(QStringLiteral("_ORDER_STATUS"), Rec.ORDER_STATUS);
    // The time comes from the clock and not from Rec, so after a repeated save it is the time of
    // the last save.
    q.setTimestamp(QStringLiteral("_REG_TIME"), fromQDateTime(sys::clock().now()));
}

// Saves a header alone, in its own commit through QuerySave and outside any Trans12 series. It
// returns nothing, so a caller that must know the outcome cannot learn it here.
void updateOrderH(TDmTrade& dm, const EdiFamily& f, const TRecOrder& Rec) {
  dm.writeCommit("UpdateOrderH", dm.QuerySave, [&](fb::Query& q) { buildOrderH(q, f, Rec); });
}

// Writes two columns only, so the other columns of a stored order keep their values. The status
// decides which list shows the order: SelectRepOrderForResp reads status 0, both Desadv lists read
// status 1, so changing 0 to 1 moves the order from the first to the others. Pass the ID of a
// stored order, as an unknown one leads to an insert.
void updateOrderStatus(TDmTrade& dm, const EdiFamily& f, int32_t OrderID, int32_t NewStatus) {
  dm.writeCommit("UpdateOrderStatus", dm.QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO %1 ( ID, ORDER_STATUS )").arg(f.orders));
    q.addLine(QStringLiteral("VALUES ( :_ID, :_ORDER_STATUS ) "));
    q.addLine(QStringLiteral("MATCHING ( ID ) ;"));
    q.setInt(QStringLiteral("_ID"), OrderID);
    q.setInt(QStringLiteral("_ORDER_STATUS"), NewStatus);
  });
}

// Builds the statement for one line without running it, for updateOrderItem and storeOrder alike.
void buildOrderItem(fb::Query& q, const EdiFamily& f, const TRecOrderItem& Rec) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO %1 ( ORDER_ID, GTIN, DESCRIPT, BUYER_CODE, SELLER_CODE, "
                             "ORDER_COUNT, CONFIRM_COUNT, NETPRICE, NETAMOUNT, NETPRICEWITHVAT, AMOUNT, VATRATE, "
                             "VATAMOUNT )")
                  .arg(f.items));
    q.addLine(QStringLiteral("VALUES ( :_ORDER_ID, :_GTIN, :_DESCRIPT, :_BUYER_CODE, :_SELLER_CODE, :_ORDER_COUNT, "
                             ":_CONFIRM_COUNT, :_NETPRICE, :_NETAMOUNT, :_NETPRICEWITHVAT, :_AMOUNT, :_VATRATE, "
                             ":_VATAMOUNT ) "));
    // A line is known by its order, GTIN and buyer code together. Two lines of one order with the
    // same GTIN but different buyer codes stay two rows; if all three agree, the later one
    // overwrites the earlier. The comparison is made on the cut texts, so codes that differ only
    // past the cut count as equal.
    q.addLine(QStringLiteral("MATCHING ( ORDER_ID, GTIN, BUYER_CODE ) ;"));
    q.setInt(QStringLiteral("_ORDER_ID"), Rec.ORDER_ID);
    q.setText(QStringLiteral("_GTIN"), Rec.GTIN.left(50));
    q.setText(QStringLiteral("_DESCRIPT"), Rec.DESCRIPT.left(255));
    q.setText(QStringLiteral("_BUYER_CODE"), Rec.BUYER_CODE.left(255));
    q.setText(QStringLiteral("_SELLER_CODE"), Rec.SELLER_CODE.left(255));
    // Counts, prices and sums are stored as they arrive; nothing is recalculated or checked
    // against the other figures here.
    q.setDouble(QStringLiteral("_ORDER_COUNT"), Rec.ORDER_COUNT);
    q.setDouble(QStringLiteral("_CONFIRM_COUNT"), Rec.CONFIRM_COUNT);
    q.setDouble(QStringLiteral("_NETPRICE"), Rec.NETPRICE);
    q.setDouble(QStringLiteral("_NETAMOUNT"), Rec.NETAMOUNT);
    q.setDouble(QStringLiteral("_NETPRICEWITHVAT"), Rec.NETPRICEWITHVAT);
    q.setDouble(QStringLiteral("_AMOUNT"), Rec.AMOUNT);
    q.setDouble(QStringLiteral("_VATRATE"), Rec.VATRATE);
    q.setDouble(QStringLiteral("_VATAMOUNT"), Rec.VATAMOUNT);
}

// Saves one line in its own commit. To store a whole order use storeOrder, since separate calls
// could leave only part of the lines.
void updateOrderItem(TDmTrade& dm, const EdiFamily& f, const TRecOrderItem& Rec) {
  dm.writeCommit("UpdateOrderItem", dm.QuerySave, [&](fb::Query& q) { buildOrderItem(q, f, Rec); });
}

// The header and every line in one transaction: all stored or none.
bool storeOrder(TDmTrade& dm, const EdiFamily& f, const TRecOrder& head, const std::vector<TRecOrderItem>& items) {
  // The start reports nothing directly, so the next line asks the transaction itself whether it is
  // running before anything is written.
  dm.StartT12();
  if (!dm.Trans12.active()) return false;
  // The header goes first, and its result decides whether any line is tried at all.
  bool ok = dm.writeIn("StoreOrder", dm.Query12, [&](fb::Query& q) { buildOrderH(q, f, head); });
  // The loop stops at the first failure: if the third of five lines fails, the fourth and fifth
  // are not sent. An empty list leaves ok as the header set it, so an order without lines is
  // stored as a header only.
  for (size_t i = 0; ok && i < items.size(); ++i)
    ok = dm.writeIn("StoreOrder", dm.Query12, [&](fb::Query& q) { buildOrderItem(q, f, items[i]); });
  if (ok) {
    dm.CommitT12();
  } else {
    // Takes back the header and the lines written before the failure, and ends the series begun
    // above.
    dm.RollBackT12();
  }
  return ok;
}

// In the caller's Trans12: nothing is committed here, and a failure rolls
// the series back (the module's guard does) and is reported.
bool updateOrderConfirmCount(TDmTrade& dm, const EdiFamily& f, const TRecOrderItem& Rec) {
  // Without a running Trans12 nothing is written and the answer is false. The caller starts the
  // transaction first, makes its series of calls, and commits once at the end; it should stop the
  // series on the first false.
  if (!dm.Trans12.active()) return false;
  return dm.writeIn("UpdateOrderConfirmCount", dm.Query12, [&](fb::Query& q) {
    // Only the confirmed count is listed, so the ordered count, prices and texts of a stored line
    // stay as they were.
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO %1 ( ORDER_ID, GTIN, CONFIRM_COUNT )").arg(f.items));
    q.addLine(QStringLiteral("VALUES ( :_ORDER_ID, :_GTIN, :_CONFIRM_COUNT ) "));
    q.addLine(QStringLiteral("MATCHING ( ORDER_ID, GTIN ) ;"));
    q.setInt(QStringLiteral("_ORDER_ID"), Rec.ORDER_ID);
    // Cut exactly as buildOrderItem cuts it, otherwise a long GTIN would not match its stored
    // line.
    q.setText(QStringLiteral("_GTIN"), Rec.GTIN.left(50));
    q.setDouble(QStringLiteral("_CONFIRM_COUNT"), Rec.CONFIRM_COUNT);
  });
}

// Links an order to an invoice. Both columns form the key, so repeating a link changes nothing:
// order 7 with invoice 120 sent twice is one row, while order 7 with invoice 121 adds a second.
// The link status is not touched here; updateOrderDocStatus sets it.
void updateOrderDoc(TDmTrade& dm, const EdiFamily& f, int32_t OrderID, int32_t DocNom) {
  dm.writeCommit("UpdateOrderDoc", dm.QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO %1 ( ORDER_ID, DOC_NOM )").arg(f.doc));
    q.addLine(QStringLiteral("VALUES ( :_ORDER_ID, :_DOC_NOM ) "));
    q.addLine(QStringLiteral("MATCHING ( ORDER_ID, DOC_NOM ) ;"));
    q.setInt(QStringLiteral("_ORDER_ID"), OrderID);
    q.setInt(QStringLiteral("_DOC_NOM"), DocNom);
  });
}

// Sets the status of one link within the caller's Trans12, under the same terms as
// updateOrderConfirmCount: false when no transaction runs, and no commit here. Status 1 is the one
// that docCounts counts in RSP_DOC_COUNT.
bool updateOrderDocStatus(TDmTrade& dm, const EdiFamily& f, int32_t OrderID, int32_t DocNom, int32_t NewStatus) {
  if (!dm.Trans12.active()) return false;
  return dm.writeIn("UpdateOrderDocStatus", dm.Query12, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO %1 ( ORDER_ID, DOC_NOM, DOC_STATUS )").arg(f.doc));
    q.addLine(QStringLiteral("VALUES ( :_ORDER_ID, :_DOC_NOM, :_DOC_STATUS ) "));
    q.addLine(QStringLiteral("MATCHING ( ORDER_ID, DOC_NOM ) ;"));
    q.setInt(QStringLiteral("_ORDER_ID"), OrderID);
    q.setInt(QStringLiteral("_DOC_NOM"), DocNom);
    q.setInt(QStringLiteral("_DOC_STATUS"), NewStatus);
  });
}

void updateOrderDocNom(TDmTrade& dm, const EdiFamily& f, int32_t OrderID, int32_t DocNom) {
  dm.writeCommit("UpdateOrderDocNom", dm.QuerySave, [&](fb::Query& q) {
    // A plain UPDATE, unlike updateOrderDoc: an order with no link yet gets none, and the
    // statement then changes no row.
    q.addLine(QStringLiteral("UPDATE %1 SET DOC_NOM = :_DOC_NOM WHERE ORDER_ID = :_ORDER_ID ").arg(f.doc));
    q.setInt(QStringLiteral("_ORDER_ID"), OrderID);
    q.setInt(QStringLiteral("_DOC_NOM"), DocNom);
  });
}

// Returns two columns for a select list. The outer query must name the orders table "a", and the
// fragment must stand last before FROM because it ends without a comma. An order with three links,
// two of them at status 1, gives DOC_COUNT 3 and RSP_DOC_COUNT 2; an order without links gives 0
// and 0. The single arg() fills both places of %1.
QString docCounts(const EdiFamily& f) {
  return QStringLiteral("(SELECT COUNT(*) FROM %1 b WHERE (a.ID = b.ORDER_ID)) AS DOC_COUNT, "
                        "(SELECT COUNT(*) FROM %1 b WHERE (a.ID = b.ORDER_ID)AND(b.DOC_STATUS=1)) AS RSP_DOC_COUNT ")
      .arg(f.doc);
}

// Binds the limits for the lists below. They take the start and leave out the end, so all of March
// is asked for as 1 March to 1 April, and an order dated exactly midnight on 1 April falls into
// the next period.
void period(fb::Query& q, TDateTime DatB, TDateTime DatE) {
  q.setTimestamp(QStringLiteral("DATB"), DatB);
  q.setTimestamp(QStringLiteral("DATE"), DatE);
}

// Joins orders to their links, so an order without an invoice is absent and one with two invoices
// comes twice. The list uses QueryLoad10, which the other lists share: finish reading one before
// asking for another.
fb::Query* selectRepOrderMag(TDmTrade& dm, const EdiFamily& f, TDateTime DatB, TDateTime DatE) {
  return dm.prepared("SelectRepOrderMag", dm.QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * FROM %1 a, %2 d  ").arg(f.orders, f.doc));
    q.addLine(QStringLiteral("WHERE (a.ID = d.ORDER_ID) AND (a.ORDER_DATE < :DATE) AND (a.ORDER_DATE >= :DATB) "));
    period(q, DatB, DatE);
  });
}

// One row per order of the state and period, with its link counts.
fb::Query* ordersWithCounts(TDmTrade& dm, const char* method, const EdiFamily& f, int32_t state, TDateTime DatB,
                            TDateTime DatE) {
  // Serves two lists that differ only in state and in the method name handed to the module. The
  // counts come from subqueries and not from a join, so an order without links still appears, with
  // zeros.
  return dm.prepared(method, dm.QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT a.ID, a.ORDER_NUMBER, a.ORDER_DATE, a.SELLER_GLN, a.SELLER_INFO, a.BUYER_GLN, "
                             "a.BUYER_INFO, a.SHIP_TO, a.SHIP_TO_INFO, a.ORDER_STATUS, a.REG_TIME, "));
    q.addLine(docCounts(f));
    q.addLine(QStringLiteral("FROM %1 a ").arg(f.orders));
    // The state goes into the text as a number; the callers pass the constants 0 and 1.
    q.addLine(QStringLiteral("WHERE (a.ORDER_STATUS = %1) AND (a.ORDER_DATE < :DATE) AND (a.ORDER_DATE >= :DATB) ")
                  .arg(state));
    period(q, DatB, DatE);
  });
}

// Gives one row per link, while ordersWithCounts gives one per order. An order at status 1 with
// two invoices yields two rows, each with its own link columns and both with DOC_COUNT 2.
fb::Query* selectRepOrderForDesadv(TDmTrade& dm, const EdiFamily& f, TDateTime DatB, TDateTime DatE) {
  return dm.prepared("SelectRepOrderForDesadv", dm.QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT a.* , d.*, "));
    q.addLine(QStringLiteral("(SELECT COUNT(*) FROM %1 b WHERE (a.ID = b.ORDER_ID)) AS DOC_COUNT ").arg(f.doc));
    q.addLine(QStringLiteral("FROM %1 a, %2 d ").arg(f.orders, f.doc));
    q.addLine(QStringLiteral("WHERE (a.ID = d.ORDER_ID) AND (a.ORDER_STATUS = 1) AND (a.ORDER_DATE < :DATE) AND "
                             "(a.ORDER_DATE >= :DATB) "));
    period(q, DatB, DatE);
  });
}

// Prepares the lines of one order and returns the query unopened, so the caller opens it. On
// failure the guard gives a null pointer, which must be tested first.
fb::Query* selectRepOrderItems(TDmTrade& dm, const EdiFamily& f, int32_t OrderID, fb::Transaction* T) {
  return dm.guarded<fb::Query*>("SelectRepOrderItems", nullptr, [&] {
    // With a transaction the lines are read through QueryLoad100, so they can be fetched while a
    // list of orders is still being walked in QueryLoad10. Without one they take QueryLoad10 and
    // would replace such a list.
    fb::Query& q = T ? dm.QueryLoad100 : dm.QueryLoad10;
    if (T)
      q.setTransaction(T);
    else
      dm.ConnectDB();
    // The query object is reused between calls, so the text left by its last user must go before
    // new lines are added.
    TDataModCore::resetQuery(q);
    q.addLine(QStringLiteral("SELECT * FROM %1 WHERE ORDER_ID = %2").arg(f.items).arg(OrderID));
    return &q;
  });
}

}  // namespace

int32_t TDmTrade::GetOrderID() {
  // GEN_ID moves the generator on by one outside transaction control, so a number taken for an
  // order that is never stored is not given out again and gaps are normal. Both families draw from
  // this one generator. RDB$DATABASE holds a single row, which makes the statement return one
  // value.
  return readValue("GetOrderID", QueryLoad, int32_t(0), [](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT GEN_ID(ORDER_GEN, 1) AS ID FROM RDB$DATABASE ;"));
  }, [](fb::Query& q) { return q.asInt(QStringLiteral("ID")); });
}

namespace {
// Looks for an order already stored, by number, buyer and date, and gives its ID; 0 is the value
// when there is none. If several rows fit, the order by ID makes it the lowest one, so the answer
// is repeatable.
int32_t findOrderID(TDmTrade& dm, const EdiFamily& f, const TRecOrder& Head) {
  return dm.readValue("FindOrderID", dm.QueryLoad, int32_t(0), [&](fb::Query& q) {
    // COALESCE is needed because a NULL buyer never equals a bound value in SQL. The date is
    // compared for equality, time of day included.
    q.addLine(QStringLiteral("SELECT FIRST 1 ID FROM %1 WHERE ORDER_NUMBER = :_NUMBER AND "
                             "COALESCE(BUYER_GLN, '') = :_BUYER AND ORDER_DATE = :_DATE ORDER BY ID").arg(f.orders));
    q.setText(QStringLiteral("_NUMBER"), Head.ORDER_NUMBER.left(50));
    q.setText(QStringLiteral("_BUYER"), Head.BUYER_GLN.left(50));
    q.setTimestamp(QStringLiteral("_DATE"), Head.ORDER_DATE);
  }, [](fb::Query& q) { return q.asInt(QStringLiteral("ID")); });
}
}  // namespace

int32_t TDmTrade::FindOrderID(const TRecOrder& Head) { return findOrderID(*this, kMain, Head); }
int32_t TDmTrade::FindOrderID_Ragul(const TRecOrder& Head) { return findOrderID(*this, kRagul, Head); }

// Writes out the same set of TDmTrade methods for one family, with SUFFIX joined to each name. A
// new chain needs its own EdiFamily, one more use of the macro, its own FindOrderID method and the
// declarations in the class. Keep the backslash last on each line, and put no line comment inside:
// the lines are joined first, so it would swallow the rest. The method names passed as text carry
// no suffix, so they do not tell the families apart.
#define LMW_EDI_FAMILY(SUFFIX, FAMILY)                                                                              \
  void TDmTrade::UpdateOrderH##SUFFIX(const TRecOrder& Rec) { updateOrderH(*this, FAMILY, Rec); }                  \
  void TDmTrade::UpdateOrderStatus##SUFFIX(int32_t OrderID, int32_t NewStatus) {                                   \
    updateOrderStatus(*this, FAMILY, OrderID, NewStatus);                                                          \
  }                                                                                                                \
  void TDmTrade::UpdateOrderItem##SUFFIX(const TRecOrderItem& Rec) { updateOrderItem(*this, FAMILY, Rec); }        \
  bool TDmTrade::StoreOrder##SUFFIX(const TRecOrder& Head, const std::vector<TRecOrderItem>& Items) {               \
    return storeOrder(*this, FAMILY, Head, Items);                                                                 \
  }                                                                                                                \
  bool TDmTrade::UpdateOrderConfirmCount##SUFFIX(const TRecOrderItem& Rec) {                                       \
    return updateOrderConfirmCount(*this, FAMILY, Rec);                                                            \
  }                                                                                                                \
  void TDmTrade::UpdateOrderDoc##SUFFIX(int32_t OrderID, int32_t DocNom) {                                         \
    updateOrderDoc(*this, FAMILY, OrderID, DocNom);                                                                \
  }                                                                                                                \
  bool TDmTrade::UpdateOrderDocStatus##SUFFIX(int32_t OrderID, int32_t DocNom, int32_t NewStatus) {                \
    return updateOrderDocStatus(*this, FAMILY, OrderID, DocNom, NewStatus);                                        \
  }                                                                                                                \
  void TDmTrade::UpdateOrderDocNom##SUFFIX(int32_t OrderID, int32_t DocNom) {                                      \
    updateOrderDocNom(*this, FAMILY, OrderID, DocNom);                                                             \
  }                                                                                                                \
  fb::Query* TDmTrade::SelectRepOrderMag##SUFFIX(TDateTime DatB, TDateTime DatE) {                                 \
    return selectRepOrderMag(*this, FAMILY, DatB, DatE);                                                           \
  }                                                                                                                \
  fb::Query* TDmTrade::SelectRepOrderForResp##SUFFIX(TDateTime DatB, TDateTime DatE) {                             \
    return ordersWithCounts(*this, "SelectRepOrderForResp", FAMILY, 0, DatB, DatE);                                \
  }                                                                                                                \
  fb::Query* TDmTrade::SelectRepOrderForDesadv##SUFFIX(TDateTime DatB, TDateTime DatE) {                           \
    return selectRepOrderForDesadv(*this, FAMILY, DatB, DatE);                                                     \
  }                                                                                                                \
  fb::Query* TDmTrade::SelectRepOrderForDesadvOne##SUFFIX(TDateTime DatB, TDateTime DatE) {                        \
    return ordersWithCounts(*this, "SelectRepOrderForDesadvOne", FAMILY, 1, DatB, DatE);                           \
  }                                                                                                                \
  fb::Query* TDmTrade::SelectRepOrderItems##SUFFIX(int32_t OrderID) {                                              \
    return selectRepOrderItems(*this, FAMILY, OrderID, nullptr);                                                   \
  }                                                                                                                \
  fb::Query* TDmTrade::SelectRepOrderItems##SUFFIX(int32_t OrderID, fb::Transaction& T) {                          \
    return selectRepOrderItems(*this, FAMILY, OrderID, &T);                                                        \
  }

// The empty first argument gives the plain names, such as StoreOrder; the next use gives
// StoreOrder_Ragul and the like.
LMW_EDI_FAMILY(, kMain)
LMW_EDI_FAMILY(_Ragul, kRagul)

#undef LMW_EDI_FAMILY

}  // namespace lmw
