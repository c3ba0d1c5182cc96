#include "db/docs/DocLinesAhead.h"

#include <QString>
#include <algorithm>

#include "db/QueryWalk.h"
#include "db/dm/Docs.h"
#include "db/dm/Reports.h"
#include "db/docs/IdRanges.h"
#include "store/records/RecordsDocs.h"

namespace lmw {

namespace {
// A window's documents at most: a few megabytes of lines.
constexpr size_t kWindow = 128;
// Windows held: a document asked out of its neighbours' order (an old number
// among new ones) does not make theirs be read again.
constexpr size_t kHeld = 2;
}  // namespace

// The numbers cut into windows of neighbours (idRanges): a statement never
// reads more than twice the documents it was asked for, however the numbers
// lie.
DocLinesAhead::DocLinesAhead(const std::vector<int32_t>& numbers, const char* numberColumn, RangeQuery range, OneQuery one)
    : column_(numberColumn), range_(std::move(range)), one_(std::move(one)) {
  for (const auto& [lo, hi] : idRanges(numbers, kWindow)) windows_.push_back({lo, hi});
  // Both ascending: each number's window is the first not ending before it.
  size_t w = 0;
  std::vector<int32_t> sorted(numbers);
  std::sort(sorted.begin(), sorted.end());
  for (int32_t n : sorted) {
    while (n > windows_[w].hi) ++w;
    windowOf_.emplace(n, w);
  }
}

DocLinesAhead::~DocLinesAhead() = default;

// A failed read gives no lines, as a document's own read does (the data
// module logged it).
const DocLinesAhead::Held& DocLinesAhead::read(size_t window) {
  Held h{window, {}};
  const QString column = QLatin1String(column_);
  walkRows(range_(windows_[window].lo, windows_[window].hi), true, [&](fb::Query& q) {
    const int32_t n = q.asInt(column);
    const auto it = windowOf_.find(n);
    if (it != windowOf_.end() && it->second == window) h.lines[n].push_back(TDmDocs::FieldsToRecTl(q));
  });
  if (held_.size() == kHeld) held_.pop_back();
  held_.push_front(std::move(h));
  return held_.front();
}

void DocLinesAhead::Lines(int32_t n, std::vector<Prihod_2>& out) {
  out.clear();
  const auto w = windowOf_.find(n);
  if (w == windowOf_.end()) {
    walkRows(one_(n), true, [&](fb::Query& q) { out.push_back(TDmDocs::FieldsToRecTl(q)); });
    return;
  }
  const auto h = std::find_if(held_.begin(), held_.end(), [&](const Held& x) { return x.window == w->second; });
  const Held& held = h != held_.end() ? *h : read(w->second);
  const auto it = held.lines.find(n);
  if (it != held.lines.end()) out = it->second;
}

DocLinesAhead invoiceLinesAhead(const std::vector<int32_t>& ids, fb::Query* (*need)(fb::Query*)) {
  const auto checked = [need](fb::Query* q) { return need ? need(q) : q; };
  return DocLinesAhead(
      ids, "ID",
      [checked](int32_t lo, int32_t hi) {
        return checked(DataModReports().SelectRepNklTlRange(lo, hi, -1, TDataModCore::TGrSet{}));
      },
      [checked](int32_t id) { return checked(DataModReports().SelectRepNklTl(id, -1, TDataModCore::TGrSet{})); });
}

}  // namespace lmw
