// The SQL side of what the SalesWorks run reads: the goods batches and the
// receipts through the data module.
#include <stdexcept>

#include "base/Dates.h"
#include "db/QueryWalk.h"
#include "db/dm/Docs.h"
#include "db/dm/Goods.h"
#include "db/dm/Journals.h"
#include "db/dm/Reports.h"
#include "exchange/salesforce/shared/SalesForceStorage.h"
#include "platform/fb/Query.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

namespace lmw::sfa {

namespace {

// Wraps a select call and hands its query on unchanged; a null one becomes an exception, so a
// failed select stops the reading instead of passing for an empty result.
fb::Query* swNeedRows(fb::Query* q) {
  if (!q)
    throw std::runtime_error((QStringLiteral("Ошибка базы данных: ") + DataModReports().lastError()).toStdString());
  return q;
}

}  // namespace

template <>
void SalesForceStorageSide<StoreSide::Sql>::SwGoods(const std::function<void(const Baz&)>& fn) {
  forEachRow(swNeedRows(DataModGoods().SelectBazaFromRep()), nullptr,
             [&](const fb::Query& q) { fn(TDmGoods::FieldsToBaz(q)); });
}

template <>
size_t SalesForceStorageSide<StoreSide::Sql>::SwGoodsCards() {
  // Zero here means that no count is given, not that there are no goods.
  return 0;  // a count would be a query of its own
}

template <>
void SalesForceStorageSide<StoreSide::Sql>::SwReceipts(TDateTime DatB, TDateTime DatE,
                                                       const std::function<void(const SwReceipt&)>& fn) {
  // The headers are read to the end, each with its PZ_ID, before the first query for lines is
  // made.
  std::vector<std::pair<SwReceipt, int32_t>> heads;
  forEachRow(swNeedRows(DataModJournals().SelectRepPrhAllNoBuf(DatB, DatE)), nullptr, [&](const fb::Query& q) {
    const Prihod_1 z = TDmDocs::FieldsToZagPrh(q);
    SwReceipt r;
    r.n = z.n();
    r.date = EncodeDateSafe(z.d(), z.m(), z.g());
    r.done = z.f1() && z.f2();
    heads.emplace_back(std::move(r), q.asInt(QStringLiteral("PZ_ID")));
  });
  TDmReports& dm = DataModReports();
  for (auto& [r, id] : heads) {
    // A receipt that is not done is still given to fn, but with no lines; the file side fills them
    // in that case too.
    if (r.done)
      forEachRow(swNeedRows(dm.SelectRepPrhTl(id, -1)), nullptr, [&](const fb::Query& q) {
        const Prihod_2 t = TDmDocs::FieldsToRecTl(q);
        r.lines.push_back({int32_t(t.nn()), int32_t(t.s()), t.kol(), t.cz(), t.pnds()});
      });
    fn(r);
  }
}

template <>
bool SalesForceStorageSide<StoreSide::Sql>::SwStockOfBlocks(int32_t, const std::vector<int32_t>&,
                                                            const std::function<void(size_t, double)>&) {
  // False with no call of fn tells the caller that no stock was given; the file side returns true
  // even for an sh out of range.
  return false;
}

template <>
void SalesForceStorageSide<StoreSide::Sql>::SwSaleInvoices(
    const std::function<bool(const Naklad_1&)>& take,
    const std::function<void(const Naklad_1&, std::span<const Prihod_2>)>& fn) {
  SaleInvoices([&](const Naklad_1& z, const std::vector<Prihod_2>& lines) {
    // The lines are already read when take is asked, so a refusal saves only the call of fn. Here
    // take and fn alternate by invoice, while the file side asks take for a whole chunk first;
    // callbacks must not rely on either order.
    if (take(z)) fn(z, lines);
  });
}

}  // namespace lmw::sfa
