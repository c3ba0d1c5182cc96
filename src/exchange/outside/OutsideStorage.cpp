/*
 * Gives the exchange one interface over two storage modes, picked by a global flag. The file side
 * answers with empty results and does nothing on writes, while the database side passes each call
 * to the data module concerned. Its reading methods share one pattern: get a query, open it if it
 * is not open yet, turn each row into records and close it. They differ on failure: DocumentLines
 * reports it, JournalRows and OwnStock return the rows read so far, and InvoiceLines lets
 * exceptions through.
 */
#include "exchange/outside/OutsideStorage.h"

#include "exchange/outside/ViroCompare.h"

#include <algorithm>
#include <map>

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "common/CodeSets.h"
#include "db/dm/Clients.h"
#include "db/dm/Docs.h"
#include "db/dm/Goods.h"
#include "db/dm/Journals.h"
#include "db/dm/Options.h"
#include "db/dm/Reports.h"
#include "model/clients/KlElem.h"
#include "model/goods/BzElem.h"
#include "platform/fb/Query.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

namespace lmw::outside {

// Both sides are built on the first call and live until the program ends, so the reference may be
// kept. The flag is read on every call. The cast gives both branches of the choice the common base
// type; without it two unrelated classes would meet there.
OutsideStorage& outsideStorage() {
  static OutsideStorageSide<StoreSide::File> fileSide;
  static OutsideStorageSide<StoreSide::Sql> sqlSide;
  return globals().FlagSQL ? static_cast<OutsideStorage&>(sqlSide) : fileSide;
}

// ---- The data folder: the outside warehouse works with the database only ----

template <>
bool OutsideStorageSide<StoreSide::File>::Available() const {
  // Every call shows the message again, so this is not a silent test.
  ShowMessCode(300);
  return false;
}
// From here on the reads of the file side give nothing and its writes have no effect, so a caller
// that did not ask Available first sees an empty exchange.
template <>
std::vector<Baz> OutsideStorageSide<StoreSide::File>::GoodsBatches() {
  return {};
}
template <>
std::vector<Pk> OutsideStorageSide<StoreSide::File>::Clients() {
  return {};
}
template <>
void OutsideStorageSide<StoreSide::File>::InvoiceLines(const TInvoiceLineQuery&,
                                                       const std::function<void(const Naklad_1&, const Prihod_2&)>&) {}
template <>
bool OutsideStorageSide<StoreSide::File>::HandedOver(int32_t) {
  return false;
}
template <>
std::set<int32_t> OutsideStorageSide<StoreSide::File>::HandedOverFrom(int32_t) {
  return {};
}
template <>
void OutsideStorageSide<StoreSide::File>::MarkHandedOver(int32_t) {}
// Unlike the silent writes around it, this one has a result to give, so it refuses with a reason
// the caller can show.
template <>
bool OutsideStorageSide<StoreSide::File>::RewriteInvoice(Naklad_1&, const std::vector<Prihod_2>&, QString& error) {
  error = QStringLiteral("работа только с базой данных");
  return false;
}
template <>
void OutsideStorageSide<StoreSide::File>::LogLineChange(int32_t, int32_t, double, double, const QString&) {}
template <>
void OutsideStorageSide<StoreSide::File>::StampPicked(int32_t, int, TDateTime) {}
template <>
void OutsideStorageSide<StoreSide::File>::MarkAnswered(int32_t) {}
template <>
void OutsideStorageSide<StoreSide::File>::SetBoxCount(int32_t, int32_t) {}
template <>
void OutsideStorageSide<StoreSide::File>::LogExchange(int32_t, int32_t, const QString&, const QString&) {}
template <>
std::vector<TViroJournalRow> OutsideStorageSide<StoreSide::File>::JournalRows(TDateTime, TDateTime) {
  return {};
}
template <>
std::vector<TOwnBatch> OutsideStorageSide<StoreSide::File>::OwnStock(int32_t) {
  return {};
}
// False without a single callback; ExportPurchasesSales turns it into a FileIoError and leaves no
// file.
template <>
bool OutsideStorageSide<StoreSide::File>::DocumentLines(bool, TDateTime, TDateTime, int32_t,
                                                        const std::function<void(const TDocLine&, const Prihod_2&)>&) {
  return false;
}

// ---- The database ----

template <>
bool OutsideStorageSide<StoreSide::Sql>::Available() const {
  return true;
}

template <>
std::vector<Baz> OutsideStorageSide<StoreSide::Sql>::GoodsBatches() {
  std::vector<TBzElem> all;
  DataModGoods().SelectBaza(all);
  std::vector<Baz> out;
  out.reserve(all.size());
  // The data module wraps each batch in a larger element; the batch alone is copied, in the order
  // received.
  for (const TBzElem& e : all) out.push_back(e.b);
  return out;
}

template <>
std::vector<Pk> OutsideStorageSide<StoreSide::Sql>::Clients() {
  TDmClients& dm = DataModClients();
  std::vector<Pk> out;
  std::map<QString, TKlElem> cards;
  dm.SelectListKlient(2, cards);
  for (const auto& [key, k] : cards) out.push_back(k.kl);
  // The map runs in the order of its text keys, where "10" would come before "9", so the cards are
  // sorted again by numeric code. The stable sort leaves equal codes in key order.
  std::stable_sort(out.begin(), out.end(), [](const Pk& a, const Pk& b) { return a.kod() < b.kod(); });
  return out;
}

template <>
void OutsideStorageSide<StoreSide::Sql>::InvoiceLines(const TInvoiceLineQuery& q,
                                                      const std::function<void(const Naklad_1&, const Prihod_2&)>& each) {
  TDataModCore::TGrSet groups{}, none{};
  // Group numbers outside 0 to 207 are dropped before they reach the set: 207 goes in, 208 does
  // not.
  for (int g : q.groups)
    if (g >= 0 && g < 208) includeInSet(groups, g);
  fb::Query* z = DataModReports().SelectRepNklNoBuf(q.datb, q.date, q.type, q.org, -1, -1, QString(), QString(), groups, none,
                                             true, false, nullptr, true, q.useDeliveryDate);
  // Without a query the callback is never called, which looks to the caller like a period with no
  // invoices.
  if (!z) return;
  if (!z->isOpen()) z->open();
  while (!z->eof()) {
    // Header and goods line are read from the same row, so an invoice of five lines brings its
    // header five times. The receiver has to notice where one invoice ends and the next begins.
    each(TDmDocs::FieldsToZagNkl(*z), TDmDocs::FieldsToRecTlDadez(*z));
    z->next();
  }
  z->close();
}

// The hand-over mark lives behind the options module's BlockDoc calls: MarkHandedOver inserts it,
// this method and HandedOverFrom look it up, and MarkAnswered updates it.
template <>
bool OutsideStorageSide<StoreSide::Sql>::HandedOver(int32_t docNom) {
  return DataModOptions().TestBlockDoc(docNom);
}

template <>
std::set<int32_t> OutsideStorageSide<StoreSide::Sql>::HandedOverFrom(int32_t docNom) {
  return DataModOptions().SelectBlockDocFrom(docNom);
}

template <>
void OutsideStorageSide<StoreSide::Sql>::MarkHandedOver(int32_t docNom) {
  DataModOptions().InsertBlockDoc(docNom);
}

template <>
bool OutsideStorageSide<StoreSide::Sql>::DocumentLines(bool sales, TDateTime datb, TDateTime date, int32_t org,
                                                       const std::function<void(const TDocLine&, const Prihod_2&)>& each) {
  TDmReports& dm = DataModReports();
  const TDataModCore::TGrSet none{};
  // The data module counts its errors, and the count may already be above 0 from earlier work.
  // Only a change across the select shows that this query failed, even if a query object came
  // back.
  const int errors = dm.errorCount();
  fb::Query* z = sales ? dm.SelectRepNklNoBuf(datb, date, -1, org, -1, -1, QString(), QString(), none, none, true,
                                              false, nullptr, false, false)
                       : dm.SelectRepPrhNoBuf(datb, date, -1, org, -1, -1, QString(), none, none, true, false, nullptr);
  if (!z || dm.errorCount() != errors) return false;
  // An exception from the query or from the callback itself ends the reading with false. Lines
  // already handed over are not taken back, so on false the caller must discard what it gathered,
  // as the XML export does by throwing before it saves.
  try {
    if (!z->isOpen()) z->open();
    while (!z->eof()) {
      TDocLine l;
      // Sales and receipts have different header records; the counterparty is kod in the first and
      // k_p in the second. The values fill TDocLine by position and its fields are all int32_t, so
      // reordering them there would mix up the values without a compile error.
      if (sales) {
        const Naklad_1 h = TDmDocs::FieldsToZagNkl(*z);
        l = {h.n(), h.d(), h.m(), h.g(), h.h(), h.kod(), h.org_code()};
      } else {
        const Prihod_1 h = TDmDocs::FieldsToZagPrh(*z);
        l = {h.n(), h.d(), h.m(), h.g(), h.h(), h.k_p(), h.org_code()};
      }
      each(l, TDmDocs::FieldsToRecTlDadez(*z));
      z->next();
    }
    z->close();
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

template <>
bool OutsideStorageSide<StoreSide::Sql>::RewriteInvoice(Naklad_1& header, const std::vector<Prihod_2>& lines,
                                                        QString& error) {
  TDmDocs& dm = DataModDocs();
  const int errors = dm.errorCount();
  // Success needs both signs: at least 1 from the replacement and no new error counted. The old
  // count is taken before the call, so earlier errors do not spoil a good write. On success
  // `error` is left untouched.
  if (dm.ReplaceNkl(header.n(), header, lines) >= 1 && dm.errorCount() == errors) return true;
  // The module may have no text for the failure; the fixed one then keeps the reason from being
  // empty.
  error = dm.lastError().isEmpty() ? QStringLiteral("документ не записан") : dm.lastError();
  return false;
}

template <>
void OutsideStorageSide<StoreSide::Sql>::LogLineChange(int32_t docNom, int32_t nn, double oldKol, double newKol,
                                                       const QString& file) {
  DataModOptions().InsertLogDoc(docNom, nn, oldKol, newKol, file);
}

// The code and the time go into two columns of the invoice by two separate updates, the code
// first.
template <>
void OutsideStorageSide<StoreSide::Sql>::StampPicked(int32_t docNom, int code, TDateTime at) {
  TDmDocs& dm = DataModDocs();
  dm.UpdateNklLong(QStringLiteral("st_1"), docNom, code);
  dm.UpdateNklDate(QStringLiteral("tst_1"), docNom, at);
}

template <>
void OutsideStorageSide<StoreSide::Sql>::MarkAnswered(int32_t docNom) {
  DataModOptions().UpdateBlockDoc(docNom);
}

template <>
void OutsideStorageSide<StoreSide::Sql>::SetBoxCount(int32_t docNom, int32_t boxes) {
  DataModDocs().UpdateNklLong(QStringLiteral("box_count"), docNom, boxes);
}

template <>
void OutsideStorageSide<StoreSide::Sql>::LogExchange(int32_t code, int32_t sub, const QString& text,
                                                     const QString& more) {
  DataModOptions().InsertULog(code, sub, text, more);
}

template <>
std::vector<TViroJournalRow> OutsideStorageSide<StoreSide::Sql>::JournalRows(TDateTime datb, TDateTime date) {
  std::vector<TViroJournalRow> out;
  fb::Query* z = DataModJournals().SelectRepNklSumForMagViro(datb, date);
  if (!z) return out;
  // A failure while reading ends the loop, and the rows gathered up to then are returned. An empty
  // result can therefore mean either no invoices or a failure at the start.
  try {
    if (!z->isOpen()) z->open();
    while (!z->eof()) {
      // The row is built by position: header, total, answered flag. Only a FLAG_WORK of exactly 1
      // counts as answered.
      out.push_back({TDmDocs::FieldsToZagNkl(*z), z->asDouble(QStringLiteral("DOCS_CZG")),
                     z->asInt(QStringLiteral("FLAG_WORK")) == 1});
      z->next();
    }
    z->close();
  } catch (const std::exception&) {
  }
  return out;
}

template <>
std::vector<TOwnBatch> OutsideStorageSide<StoreSide::Sql>::OwnStock(int32_t sh) {
  std::vector<TOwnBatch> out;
  fb::Query* z = DataModGoods().SelectBazaFromRepWithCountOneSh(sh, true);
  if (!z) return out;
  // Reading failures are handled as in JournalRows: the batches read before the failure are
  // returned.
  try {
    if (!z->isOpen()) z->open();
    while (!z->eof()) {
      // The quantity comes from the query's own KOL column and is kept beside the batch record.
      out.push_back({TDmGoods::FieldsToBaz(*z), z->asDouble(QStringLiteral("KOL"))});
      z->next();
    }
    z->close();
  } catch (const std::exception&) {
  }
  return out;
}

}  // namespace lmw::outside
