#pragma once
// A walk over documents whose lines are read in one statement for all of
// them rather than one a document: the heads of one query that the caller
// keeps, each with a value of its own (its date, its accounts), then every
// line of a lines statement in the head query's transaction, handed with
// its head's id and value; the lines of a head not kept are passed over.
// Heads and lines show one state of the database. The transaction ends
// committed, also after an error, which raises.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <unordered_map>

#include "base/Dates.h"
#include "db/QueryWalk.h"
#include "db/dm/Docs.h"
#include "db/docs/DocMappers.h"
#include "platform/fb/Query.h"

namespace lmw {

// What the walks of this thread fetched, for checks that a walk reads no
// more columns than its caller uses: the walks that read lines, and the
// most columns one of their lines statements gave.
struct KeptHeadLinesFetch {
  int walks = 0;
  int widestLines = 0;
};
KeptHeadLinesFetch& keptHeadLinesFetch();

// The lines statement is given the caller's columns, and each line is read
// from those alone.
template <class V>
void forEachKeptHeadLine(fb::Query* heads, const QString& idColumn,
                         const std::function<std::optional<V>(const fb::Query&)>& keep, const TlColumnSet& cols,
                         const std::function<fb::Query*(fb::Transaction&, const TlColumnSet&)>& lines,
                         const std::function<void(int32_t, const V&, const Prihod_2&)>& take) {
  if (!heads || !heads->transaction()) return;
  std::unordered_map<int32_t, V> kept;
  try {
    walkRows(heads, false, [&](const fb::Query& q) {
      if (std::optional<V> v = keep(q)) kept.emplace(q.asInt(idColumn), std::move(*v));
    });
    if (!kept.empty()) {
      // One document's lines come together: its head is looked up once.
      std::optional<int32_t> id;
      const V* head = nullptr;
      KeptHeadLinesFetch& fetch = keptHeadLinesFetch();
      ++fetch.walks;
      walkRows(lines(*heads->transaction(), cols), false, [&](const fb::Query& t) {
        if (!id) fetch.widestLines = std::max(fetch.widestLines, t.fieldCount());
        const int32_t lineId = t.asInt(QStringLiteral("ID"));
        if (id != lineId) {
          id = lineId;
          const auto it = kept.find(lineId);
          head = it == kept.end() ? nullptr : &it->second;
        }
        if (head) take(lineId, *head, TDmDocs::FieldsToRecTl(t, cols));
      });
    }
  } catch (const std::exception&) {
    finishRead(*heads);
    throw;
  }
  finishRead(*heads);
}

// Every line of every receipt that counts in the stock's history (numbered,
// posted and complete) with the receipt's date, in two statements: the
// receipts, then all their lines. Lines come receipt by receipt in the
// receipts' table order, each one's in stored order.
void forEachPostedReceiptLine(const TlColumnSet& cols, const std::function<void(TDateTime, const Prihod_2&)>& take);

}  // namespace lmw
