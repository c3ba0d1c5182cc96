// Delivery terms of clients, the log of delivery charges worked out for
// invoices, and clients' contracts by goods group.
#include "base/Globals.h"
#include "db/dm/Trade.h"
#include "model/clients/RecGrupDolg.h"
#include "platform/sys/Clock.h"

namespace lmw {

namespace {
// Stores clients' delivery terms, a log of delivery charges by invoice, and contracts by goods
// group. In DELIVERY the row with CODE_GR = -1 holds a client's general terms and the other rows
// hold terms for single groups, so the statements below split on that value. The helpers here
// build the SQL and bind its values, which lets the single saves and the replacing saves write the
// same rows. Single saves commit one statement through QuerySave, while the replacing ones run
// several through QuerySaveMT between one start and one commit of TransWM.
void deliveryStamp(fb::Query& q) {
  q.setInt(QStringLiteral("_OPER_KOD"), globals().CurOperCode);
  q.setTimestamp(QStringLiteral("_DT"), fromQDateTime(sys::clock().now()));
}
// The text passed in has to contain the :_CODE_KL parameter, which is the one value bound here.
void byClient(fb::Query& q, const QString& sql, int32_t CodeKl) {
  q.addLine(sql);
  q.setInt(QStringLiteral("_CODE_KL"), CodeKl);
}
const QString kGeneralRow = QStringLiteral("SELECT * FROM DELIVERY WHERE CODE_KL = :_CODE_KL AND CODE_GR = -1");
// Spares the general row, so the group terms can be rewritten without losing it.
const QString kDeleteGroupRows = QStringLiteral("DELETE FROM DELIVERY WHERE CODE_KL = :_CODE_KL AND CODE_GR <> -1");
const QString kDeleteDogovor = QStringLiteral("DELETE FROM DOGOVOR WHERE CODE_KL = :_CODE_KL ;");
void deliveryUpsert(fb::Query& q, int32_t CodeKl, int32_t CodeD, double Sum, double Proc, int32_t CodeGr) {
  q.addLine(QStringLiteral("UPDATE OR INSERT INTO DELIVERY ( CODE_KL, CODE_D, SUM_D, PROC, CODE_GR, OPER_KOD, DT )"));
  q.addLine(QStringLiteral("VALUES ( :_CODE_KL, :_CODE_D, :_SUM_D, :_PROC, :_CODE_GR, :_OPER_KOD, :_DT ) "));
  // Client and group form the key, so CodeGr -1 updates the general terms and another code updates
  // that group's row.
  q.addLine(QStringLiteral("MATCHING ( CODE_KL, CODE_GR ) ;"));
  q.setInt(QStringLiteral("_CODE_KL"), CodeKl);
  q.setInt(QStringLiteral("_CODE_D"), CodeD);
  q.setDouble(QStringLiteral("_SUM_D"), Sum);
  q.setDouble(QStringLiteral("_PROC"), Proc);
  q.setInt(QStringLiteral("_CODE_GR"), CodeGr);
  deliveryStamp(q);
}
// The client comes from the argument, not from Rec. One contract is kept per client and group, so
// a new number or date overwrites the former one.
void dogovorUpsert(fb::Query& q, const TRecDogovor& Rec, int32_t CodeKl) {
  q.addLine(QStringLiteral("UPDATE OR INSERT INTO DOGOVOR ( CODE_GR, CODE_KL, DOG_N, DOG_DAT )"));
  q.addLine(QStringLiteral("VALUES ( :_CODE_GR, :_CODE_KL, :_DOG_N, :_DOG_DAT ) "));
  q.addLine(QStringLiteral("MATCHING ( CODE_GR, CODE_KL ) ;"));
  q.setInt(QStringLiteral("_CODE_GR"), Rec.CodeGr);
  q.setInt(QStringLiteral("_CODE_KL"), CodeKl);
  q.setText(QStringLiteral("_DOG_N"), Rec.DogN);
  q.setTimestamp(QStringLiteral("_DOG_DAT"), Rec.DogDat);
}
}  // namespace

void TDmTrade::UpdateDeliveryInfo(int32_t CodeKl, int32_t CodeD, double Sum, double Proc, int32_t CodeGr) {
  const bool ok = writeCommit("UpdateDeliveryInfo", QuerySave,
                              [&](fb::Query& q) { deliveryUpsert(q, CodeKl, CodeD, Sum, Proc, CodeGr); });
  if (!ok) ShowLastError();
}

// Removes the group terms; the general row with CODE_GR = -1 remains.
void TDmTrade::DeleteDeliveryInfo(int32_t CodeKl) {
  writeCommit("DeleteDeliveryInfo", QuerySave, [&](fb::Query& q) { byClient(q, kDeleteGroupRows, CodeKl); });
}

fb::Query* TDmTrade::SelectDeliveryInfo(int32_t CodeKl) {
  return prepared("SelectDeliveryInfo", QueryLoad10, [&](fb::Query& q) { byClient(q, kGeneralRow, CodeKl); });
}

// Returns CODE_D of the general row, with its sum and percent in the references. A client without
// that row gets 0 in all three.
int32_t TDmTrade::SelectDeliveryInfo(int32_t CodeKl, double& Sum, double& Proc) {
  // Cleared first because the reader below assigns them from a row; otherwise the caller's old
  // figures would survive when there is none.
  Sum = 0;
  Proc = 0;
  const int32_t kind = readValue("SelectDeliveryInfo", QueryLoad10, int32_t(0),
                                 [&](fb::Query& q) { byClient(q, kGeneralRow, CodeKl); }, [&](fb::Query& q) {
                                   Sum = q.asDouble(QStringLiteral("SUM_D"));
                                   Proc = q.asDouble(QStringLiteral("PROC"));
                                   return q.asInt(QStringLiteral("CODE_D"));
                                 });
  return kind;
}

fb::Query* TDmTrade::SelectDeliveryInfoGr(int32_t CodeKl) {
  return prepared("SelectDeliveryInfoGr", QueryLoad10, [&](fb::Query& q) {
    byClient(q, QStringLiteral("SELECT * FROM DELIVERY WHERE CODE_KL = :_CODE_KL AND CODE_GR <> -1"), CodeKl);
  });
}

void TDmTrade::UpdateDeliveryLog(int32_t DocKl, int32_t DocN, TDateTime DocDat, double DocSum, int32_t CodeD,
                                 double Sum, double Proc) {
  const bool ok = writeCommit("UpdateDeliveryLog", QuerySave, [&](fb::Query& q) {
    q.addLine(QStringLiteral("UPDATE OR INSERT INTO DELIVERY_LOG ( DOC_KL, DOC_DAT, DOC_N, DOC_SUM, CODE_D, SUM_D, PROC, "
                             "OPER_KOD, DT )"));
    q.addLine(QStringLiteral("VALUES ( :_DOC_KL, :_DOC_DAT, :_DOC_N, :_DOC_SUM, :_CODE_D, :_SUM_D, :_PROC, :_OPER_KOD, "
                             ":_DT ) "));
    // Working out the charge again for the same client, date and number replaces the logged row,
    // including its operator and time.
    q.addLine(QStringLiteral("MATCHING ( DOC_KL, DOC_DAT, DOC_N ) ;"));
    q.setInt(QStringLiteral("_DOC_KL"), DocKl);
    q.setTimestamp(QStringLiteral("_DOC_DAT"), DocDat);
    q.setInt(QStringLiteral("_DOC_N"), DocN);
    q.setDouble(QStringLiteral("_DOC_SUM"), DocSum);
    q.setInt(QStringLiteral("_CODE_D"), CodeD);
    q.setDouble(QStringLiteral("_SUM_D"), Sum);
    q.setDouble(QStringLiteral("_PROC"), Proc);
    deliveryStamp(q);
  });
  if (!ok) ShowLastError();
}

fb::Query* TDmTrade::SelectDogovor(int32_t CodeKl) {
  return prepared("SelectDogovor", QueryLoad10, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT l.LIST_KOD, l.LIST_NAME, d.DOG_N, d.DOG_DAT "));
    // The client test belongs in the ON clause. Moved to WHERE it would drop the groups without a
    // contract, which now come back with NULL in DOG_N and DOG_DAT.
    q.addLine(QStringLiteral("FROM LIST l LEFT JOIN DOGOVOR d ON (d.CODE_GR = l.LIST_KOD)AND(d.CODE_KL = :_CODE_KL) "));
    q.addLine(QStringLiteral("WHERE l.LIST_TYPE_ID = 19 "));
    q.addLine(QStringLiteral("ORDER BY l.LIST_NAME "));
    q.setInt(QStringLiteral("_CODE_KL"), CodeKl);
  });
}

TRecDogovor TDmTrade::SelectDogovor(int32_t CodeKl, int32_t CodeGr) {
  // This record is what the caller gets when no contract is found. A found row replaces DogN and
  // DogDat where they are not NULL; CodeGr is not filled in from the row.
  TRecDogovor r = TRecDogovor::Create01();
  readValue("SelectDogovor", QueryLoad10, false, [&](fb::Query& q) {
    q.addLine(QStringLiteral("SELECT * "));
    q.addLine(QStringLiteral("FROM DOGOVOR d "));
    q.addLine(QStringLiteral("WHERE d.CODE_GR = :_CODE_GR AND d.CODE_KL = :_CODE_KL "));
    q.setInt(QStringLiteral("_CODE_GR"), CodeGr);
    q.setInt(QStringLiteral("_CODE_KL"), CodeKl);
  }, [&](fb::Query& q) {
    if (!q.isNull(QStringLiteral("DOG_N"))) r.DogN = q.asText(QStringLiteral("DOG_N"));
    if (!q.isNull(QStringLiteral("DOG_DAT"))) r.DogDat = q.asDateTime(QStringLiteral("DOG_DAT"));
    // The value is not used: the reader's work is done through r.
    return true;
  });
  return r;
}

void TDmTrade::DeleteDogovor(int32_t CodeKl) {
  writeCommit("DeleteDogovor", QuerySave, [&](fb::Query& q) { byClient(q, kDeleteDogovor, CodeKl); });
}

void TDmTrade::UpdateDogovor(const TRecDogovor& Rec, int32_t CodeKl) {
  writeCommit("UpdateDogovor", QuerySave, [&](fb::Query& q) { dogovorUpsert(q, Rec, CodeKl); });
}

// ---- the replacing saves: the delete and the writes in one transaction of
// QuerySaveMT, so a failure keeps the terms stored before ----

bool TDmTrade::replaceInOne(const char* method, const std::function<bool()>& work) {
  if (!guardedVoid(method, [&] {
        ConnectDB();
        // A transaction that is already active is joined, and the commit below then ends it
        // together with its earlier work.
        if (!TransWM.active()) TransWM.start();
      })) {
    ShowLastError();
    return false;
  }
  // Errors are counted as well as returned, so a step that noted an error but still reported
  // success also stops the commit.
  const int before = errorCount();
  // The order of the && chain matters: the commit is reached only after the work returned true and
  // added no errors.
  const bool ok = work() && errorCount() == before && guardedVoid(method, [&] { TransWM.commit(); }, &QuerySaveMT);
  if (!ok) {
    guardedVoid(method, [&] {
      // The failure may have ended the transaction already, hence the check before rolling back.
      if (TransWM.active()) TransWM.rollback();
    });
    ShowLastError();
  }
  return ok;
}

// GroupProc chooses what happens to the group rows: null leaves them as they are, an empty map
// removes them all, and a filled map replaces them. Its keys must not be -1, which would overwrite
// the general row written first.
bool TDmTrade::ReplaceDeliveryInfo(int32_t CodeKl, int32_t CodeD, double Sum, double Proc,
                                   const std::map<int32_t, double>* GroupProc) {
  return replaceInOne("ReplaceDeliveryInfo", [&] {
    if (!writeIn("ReplaceDeliveryInfo", QuerySaveMT,
                 [&](fb::Query& q) { deliveryUpsert(q, CodeKl, CodeD, Sum, Proc, -1); }))
      return false;
    if (!GroupProc) return true;
    if (!writeIn("ReplaceDeliveryInfo", QuerySaveMT, [&](fb::Query& q) { byClient(q, kDeleteGroupRows, CodeKl); }))
      return false;
    // Group rows take CodeD and Sum from the general terms and differ in percent alone. A zero
    // percent gets no row: {3: 5.0, 7: 0} leaves one row, for group 3.
    for (const auto& [gr, p] : *GroupProc)
      if (p != 0 && !writeIn("ReplaceDeliveryInfo", QuerySaveMT,
                             [&](fb::Query& q) { deliveryUpsert(q, CodeKl, CodeD, Sum, p, gr); }))
        return false;
    return true;
  });
}

// Rows becomes the client's full set of contracts, so an empty vector deletes them all. If two
// entries share a CodeGr, the later one wins through the upsert.
bool TDmTrade::ReplaceDogovor(int32_t CodeKl, const std::vector<TRecDogovor>& Rows) {
  return replaceInOne("ReplaceDogovor", [&] {
    if (!writeIn("ReplaceDogovor", QuerySaveMT, [&](fb::Query& q) { byClient(q, kDeleteDogovor, CodeKl); }))
      return false;
    for (const TRecDogovor& d : Rows)
      if (!writeIn("ReplaceDogovor", QuerySaveMT, [&](fb::Query& q) { dogovorUpsert(q, d, CodeKl); })) return false;
    return true;
  });
}

}  // namespace lmw
