// The SQL side of the КУБ reads: the data module's invoice, receipt and
// line queries; the lines of each document are read in its header query's
// transaction, so that heads and lines show one state of the database.
#include <stdexcept>

#include "db/HeadsWithLines.h"
#include "db/QueryWalk.h"
#include "db/dm/Docs.h"
#include "db/dm/Journals.h"
#include "db/dm/Reports.h"
#include "exchange/salesforce/shared/SalesForceStorage.h"
#include "exchange/salesforce/shared/SfaSkeleton.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"
#include "store/records/RecordsDocs.h"

namespace lmw::sfa {

namespace {

fb::Query* kub_need(fb::Query* q, const QString& error) {
  if (!q) throw std::runtime_error((QStringLiteral("Ошибка базы данных: ") + error).toStdString());
  return q;
}

}  // namespace

template <>
void SalesForceStorageSide<StoreSide::Sql>::KubInvoices(
    TDateTime DatB, TDateTime DatE, const std::function<void(const Naklad_1&, std::span<const Prihod_2>)>& fn) {
  TDmJournals& j = DataModJournals();
  forEachHeadWithLines<Naklad_1>(kub_need(j.SelectRepNklAll(DatB, DatE), j.lastError()), &TDmDocs::FieldsToZagNkl,
                                 &TDmDocs::SelectNklItemsTrans, fn);
}

template <>
void SalesForceStorageSide<StoreSide::Sql>::KubReceipts(
    TDateTime DatB, TDateTime DatE, const std::function<void(const Prihod_1&, std::span<const Prihod_2>)>& fn) {
  TDmJournals& j = DataModJournals();
  forEachHeadWithLines<Prihod_1>(kub_need(j.SelectRepPrhAll(DatB, DatE), j.lastError()), &TDmDocs::FieldsToZagPrh,
                                 &TDmDocs::SelectPrhItemsTrans, fn);
}

template <>
void SalesForceStorageSide<StoreSide::Sql>::KubInvoiceHeads(const std::function<void(const Naklad_1&)>& fn) {
  TDmJournals& j = DataModJournals();
  forEachRow(kub_need(j.SelectRepNklAll(), j.lastError()), nullptr,
             [&](const fb::Query& q) { fn(TDmDocs::FieldsToZagNkl(q)); });
}

template <>
void SalesForceStorageSide<StoreSide::Sql>::KubDebtInvoices(TDateTime From,
                                                            const std::function<void(const Naklad_1&, double)>& fn) {
  TDmReports& r = DataModReports();
  forEachRow(kub_need(r.SelectRepNklSumForListNoBuf(From, 0, 0, -1, -1, -1, false, false, false), r.lastError()),
             nullptr, [&](const fb::Query& q) {
               // The query compares the day only: the start moment's own
               // day is left out, as in file mode.
               const Naklad_1 z = TDmDocs::FieldsToZagNkl(q);
               if (HeadDate(z) >= From) fn(z, TDmDocs::FieldsToCzg(q));
             });
}

}  // namespace lmw::sfa
