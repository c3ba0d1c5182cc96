// The accepted document lines with their headers, on both sides of the
// manufacturer reports' storage: the file side walks the store's record
// files (the caller holds the read lock), the SQL side the data module's
// report queries of the period.
#include <stdexcept>

#include "base/Dates.h"
#include "db/QueryWalk.h"
#include "db/dm/Docs.h"
#include "db/dm/Reports.h"
#include "exchange/makers/engine/MakerDocLines.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerRun.h"
#include "store/records/RecordsDocs.h"

namespace lmw::maker {

namespace maker_rep_heads {

// No query after a database error: the run ends with the error kept.
fb::Query* needQuery(fb::Query* q) {
  if (!q)
    throw std::runtime_error((QStringLiteral("Ошибка базы данных: ") + DataModReports().lastError()).toStdString());
  return q;
}

}  // namespace maker_rep_heads

// The file side's accepted lines are the XML sets' (xml/XmlDocsFile.cpp).
template <>
void MakerRepStorageSide<StoreSide::File>::ForEachSaleHeadLine(MakerRun& run, const SaleHeadLineFn& fn) {
  ForEachSaleHead(run, fn);
}

template <>
void MakerRepStorageSide<StoreSide::File>::ForEachReceiptHeadLine(MakerRun& run, const ReceiptHeadLineFn& fn) {
  ForEachReceiptHead(run, fn);
}

// The operator's barred goods groups are left out, as in every report query.
template <>
void MakerRepStorageSide<StoreSide::Sql>::ForEachSaleHeadLine(MakerRun& run, const SaleHeadLineFn& fn) {
  fb::Query* q = maker_rep_heads::needQuery(
      DataModReports().SelectRepNklNoBuf(run.datb, run.date, -1, 1000, -1, -1, QString(), QString(),
                                         GroupBytes(run.GrSet), {}, true, false, nullptr, false, false));
  forEachRow(q, nullptr, [&](const fb::Query& row) {
    const Naklad_1 z = TDmDocs::FieldsToZagNkl(row);
    const TDateTime T = DocDate(z);
    if (!AcceptsHeader(run, T, z.h(), z.n(), true, z.kod())) return;
    fn(T, z, TDmDocs::FieldsToRecTlDadez(row));
  });
}

template <>
void MakerRepStorageSide<StoreSide::Sql>::ForEachReceiptHeadLine(MakerRun& run, const ReceiptHeadLineFn& fn) {
  fb::Query* q = maker_rep_heads::needQuery(DataModReports().SelectRepPrhNoBuf(
      run.datb, run.date, -1, 1000, -1, -1, QString(), GroupBytes(run.GrSet), {}, true, false, nullptr));
  forEachRow(q, nullptr, [&](const fb::Query& row) {
    const Prihod_1 z = TDmDocs::FieldsToZagPrh(row);
    const TDateTime T = DocDate(z);
    if (!AcceptsHeader(run, T, z.h(), z.n(), true, -1)) return;
    fn(T, z, TDmDocs::FieldsToRecTlDadez(row));
  });
}

}  // namespace lmw::maker
