#include "db/docs/KeptHeadLines.h"

#include "db/dm/Docs.h"
#include "db/dm/Journals.h"
#include "db/dm/Reports.h"
#include "store/records/RecordsDocs.h"

namespace lmw {

void forEachPostedReceiptLine(const std::function<void(TDateTime, const fb::Query&)>& take) {
  forEachKeptHeadLine<TDateTime>(
      DataModJournals().SelectRepPrhAllNoBuf(), QStringLiteral("PZ_ID"),
      [](const fb::Query& z) -> std::optional<TDateTime> {
        const Prihod_1 h = TDmDocs::FieldsToZagPrh(z);
        if (h.n() < 1 || !h.f1() || !h.f2()) return std::nullopt;
        return EncodeDateSafe(h.d(), h.m(), h.g());
      },
      [](fb::Transaction& T) { return DataModReports().SelectRepPrhTlAllTrans(T); },
      [&](int32_t, const TDateTime& d, const fb::Query& t) { take(d, t); });
}

}  // namespace lmw
