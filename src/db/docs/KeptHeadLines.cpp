/*
 * Keeps one set of fetch counters per thread, and walks receipt lines by handing the shared
 * head-and-lines walk its two queries, a filter and the date to carry.
 */
#include "db/docs/KeptHeadLines.h"

#include "db/dm/Docs.h"
#include "db/dm/Journals.h"
#include "db/dm/Reports.h"
#include "store/records/RecordsDocs.h"

namespace lmw {

KeptHeadLinesFetch& keptHeadLinesFetch() {
  static thread_local KeptHeadLinesFetch fetch;
  return fetch;
}

void forEachPostedReceiptLine(const TlColumnSet& cols, const std::function<void(TDateTime, const Prihod_2&)>& take) {
  forEachKeptHeadLine<TDateTime>(
      DataModJournals().SelectRepPrhAllNoBuf(), QStringLiteral("PZ_ID"),
      [](const fb::Query& z) -> std::optional<TDateTime> {
        const Prihod_1 h = TDmDocs::FieldsToZagPrh(z);
        // Without a value the head is not kept, so none of its lines reaches take.
        if (h.n() < 1 || !h.f1() || !h.f2()) return std::nullopt;
        return EncodeDateSafe(h.d(), h.m(), h.g());
      },
      cols, [](fb::Transaction& T, const TlColumnSet& c) { return DataModReports().SelectRepPrhTlAllTrans(T, c); },
      [&](int32_t, const TDateTime& d, const Prihod_2& t) { take(d, t); });
}

}  // namespace lmw
