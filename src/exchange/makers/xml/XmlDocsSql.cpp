// The XML sets' document lines from the database's report queries.
#include <stdexcept>

#include "base/Dates.h"
#include "db/QueryWalk.h"
#include "db/dm/Docs.h"
#include "db/dm/Reports.h"
#include "exchange/makers/engine/MakerDocLines.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "store/records/RecordsDocs.h"

namespace lmw::maker {

namespace xml_docs {

// Turns a null query into an exception carrying the data module's last error, so the walks below
// can use the result without testing it.
fb::Query* need(fb::Query* q) {
  if (!q)
    throw std::runtime_error(
        (QStringLiteral("Ошибка базы данных: ") + DataModReports().lastError()).toStdString());
  return q;
}

}  // namespace xml_docs

using xml_docs::need;

// Each row holds both a header and one line, so the header is rebuilt and tested for every line,
// not once per document as on the file side. The period and groups go into the query, so run must
// have them set beforehand.
template <>
void MakerRepStorageSide<StoreSide::Sql>::ForEachSaleHead(MakerRun& run, const SaleHeadFn& fn) {
  fb::Query* q = need(DataModReports().SelectRepNklNoBuf(run.datb, run.date, -1, 1000, -1, -1, QString(), QString(),
                                                         GroupBytes(run.GrSet), {}, true, false, nullptr, false, false));
  forEachRow(q, nullptr, [&](const fb::Query& row) {
    const Naklad_1 z = TDmDocs::FieldsToZagNkl(row);
    const TDateTime T = DocDate(z);
    // The flag argument is fixed at true here, where the file side works it out from f1 and f2.
    if (!AcceptsHeader(run, T, z.h(), z.n(), true, z.kod())) return;
    // z and the line are built for this row alone, so fn must not keep references to them after it
    // returns.
    fn(T, z, TDmDocs::FieldsToRecTlDadez(row));
  });
}

template <>
void MakerRepStorageSide<StoreSide::Sql>::ForEachReceiptHead(MakerRun& run, const ReceiptHeadFn& fn) {
  fb::Query* q = need(DataModReports().SelectRepPrhNoBuf(run.datb, run.date, -1, 1000, -1, -1, QString(),
                                                         GroupBytes(run.GrSet), {}, true, false, nullptr));
  forEachRow(q, nullptr, [&](const fb::Query& row) {
    const Prihod_1 z = TDmDocs::FieldsToZagPrh(row);
    const TDateTime T = DocDate(z);
    // As on the file side, -1 is passed for the client.
    if (!AcceptsHeader(run, T, z.h(), z.n(), true, -1)) return;
    fn(T, z, TDmDocs::FieldsToRecTlDadez(row));
  });
}

}  // namespace lmw::maker
