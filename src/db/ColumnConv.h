#pragma once
// How one record field goes into its column's parameter and back, for the
// column tables of the documents and of the goods batches. Nothing here
// catches: a goods code outside 32 bits or a stored value outside its field
// raises, and the calling method swallows it.
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "base/Dates.h"
#include "base/text/StrUtils.h"
#include "db/DocColumn.h"
#include "platform/fb/Error.h"
#include "platform/fb/Query.h"

namespace lmw {

// One column: a numeric field (the value passes as a double, wide enough for
// every integer and real field of the records) or a text field.
#define LMW_NUM(col, conv, get, set)                                       \
  DocColumn<R> {                                                           \
    col, conv, 0, [](const R& r) { return static_cast<double>(r.get()); }, \
        [](R& r, double v) {                                               \
          using T = decltype(std::declval<const R&>().get());              \
          r.set(static_cast<T>(v));                                        \
        },                                                                 \
        nullptr, nullptr                                                   \
  }
#define LMW_TXT(col, len, get, set)                                                \
  DocColumn<R> {                                                                   \
    col, DocConv::Text, len, nullptr, nullptr, [](const R& r) { return r.get(); }, \
        [](R& r, const QString& v) { r.set(v); }                                   \
  }
#define LMW_ARR(col, get, set, i)                                                                                     \
  DocColumn<R> {                                                                                                      \
    col, DocConv::Real, 0, [](const R& r) { return r.get(i); }, [](R& r, double v) { r.set(i, v); }, nullptr, nullptr \
  }

// The day, month and two-digit year bytes of a record as one date.
#define LMW_DMY(col)                                                                      \
  DocColumn<R> {                                                                          \
    col, DocConv::Dmy, 0, [](const R& r) { return EncodeDateSafe(r.d(), r.m(), r.g()); }, \
        [](R& r, double v) {                                                              \
          const QDate q = toQDate(v);                                                     \
          r.setD(static_cast<uint8_t>(q.day()));                                          \
          r.setM(static_cast<uint8_t>(q.month()));                                        \
          r.setG(static_cast<uint8_t>(q.year() % 100));                                   \
        },                                                                                \
        nullptr, nullptr                                                                  \
  }

[[noreturn]] inline void rangeError(const QString& column, int64_t v) {
  throw fb::Error(QStringLiteral("Значение %1 столбца \"%2\" вне допустимого диапазона").arg(v).arg(column));
}

template <class Rec>
void putColumn(const DocColumn<Rec>& c, const Rec& r, fb::Query& q, const QString& param) {
  switch (c.conv) {
    case DocConv::Int:
    case DocConv::Byte:
    case DocConv::Short: q.setInt(param, static_cast<int64_t>(c.num(r))); break;
    case DocConv::Flag: q.setInt(param, BoolToInt(c.num(r) != 0)); break;
    case DocConv::Real: q.setDouble(param, c.num(r)); break;
    case DocConv::Stamp: q.setTimestamp(param, c.num(r)); break;
    case DocConv::Date:
    case DocConv::Dmy: q.setDate(param, c.num(r)); break;
    case DocConv::Packed: q.setDate(param, PackDateToDate(static_cast<int32_t>(c.num(r)))); break;
    case DocConv::GoodsCode: {
      const double v = std::trunc(c.num(r));
      if (!(v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()))
        throw fb::Error(QStringLiteral("Код товара %1 вне допустимого диапазона").arg(c.num(r), 0, 'f', 0));
      q.setInt(param, static_cast<int64_t>(v));
      break;
    }
    case DocConv::Text: q.setText(param, c.text(r)); break;
  }
}

template <class Rec>
void takeColumnAt(const DocColumn<Rec>& c, Rec& r, const fb::Query& q, int i, const QString& column) {
  switch (c.conv) {
    case DocConv::Int:
    case DocConv::GoodsCode: {
      const int64_t v = q.asInt64At(i);
      if (v < INT32_MIN || v > INT32_MAX) (void)q.asInt(column);  // raises the range error by its name
      c.setNum(r, static_cast<double>(static_cast<int32_t>(v)));
      break;
    }
    case DocConv::Byte: {
      const int64_t v = q.asInt64At(i);
      if (v < 0 || v > 255) rangeError(column, v);
      c.setNum(r, static_cast<double>(v));
      break;
    }
    case DocConv::Short: {
      const int64_t v = q.asInt64At(i);
      if (v < INT16_MIN || v > INT16_MAX) rangeError(column, v);
      c.setNum(r, static_cast<double>(v));
      break;
    }
    case DocConv::Flag: c.setNum(r, q.asInt64At(i) == 1 ? 1 : 0); break;
    case DocConv::Real: c.setNum(r, q.asDoubleAt(i)); break;
    case DocConv::Stamp: c.setNum(r, q.asDateTimeAt(i)); break;
    case DocConv::Date:
    case DocConv::Dmy:
      // A date column without a date reads as the program's empty date, not
      // as day 0 (30.12.1899, which the year byte would make 1999).
      c.setNum(r, q.isNullAt(i) ? EmptyDate : q.asDateTimeAt(i));
      break;
    case DocConv::Packed:
      c.setNum(r, q.isNullAt(i) ? EmptyPackDate : DateToPackDateNull(q.asDateTimeAt(i)));
      break;
    case DocConv::Text: c.setText(r, q.asTextAt(i).left(c.len)); break;
  }
}

template <class Rec>
void takeColumn(const DocColumn<Rec>& c, Rec& r, const fb::Query& q, const QString& column) {
  const int i = q.columnIndex(column);
  if (i < 0) (void)q.isNull(column);  // raises "not found" by the name asked
  takeColumnAt(c, r, q, i, column);
}

// Some columns of a column table read from every row of a statement. The
// names are made once and their indexes looked up once per prepared shape
// of the statement, not per row. A required column the statement lacks
// raises "not found" as a lookup by name does; an optional one is skipped.
// Each reader keeps its plan in a thread_local: the index cache is not
// shared between threads.
template <class Rec>
class FieldPlan {
 public:
  struct Pick {
    const DocColumn<Rec>* col;
    QString name;
    bool required;
  };
  explicit FieldPlan(std::vector<Pick> picks) : picks_(std::move(picks)) {}

  void read(Rec& r, const fb::Query& q) {
    const std::vector<int>& idx = indexes(q);
    for (size_t k = 0; k < picks_.size(); ++k) {
      const Pick& p = picks_[k];
      if (idx[k] < 0) {
        if (p.required) (void)q.isNull(p.name);
        continue;
      }
      takeColumnAt(*p.col, r, q, idx[k], p.name);
    }
  }

 private:
  struct Slot {
    uint64_t shape = 0;
    std::vector<int> idx;
  };
  const std::vector<int>& indexes(const fb::Query& q) {
    const uint64_t shape = q.shape();
    for (Slot& s : slots_)
      if (s.shape == shape && shape != 0) return s.idx;
    Slot& s = slots_[next_++ % slots_.size()];
    s.shape = shape;
    s.idx.resize(picks_.size());
    for (size_t k = 0; k < picks_.size(); ++k) s.idx[k] = q.columnIndex(picks_[k].name);
    return s.idx;
  }
  std::vector<Pick> picks_;
  std::array<Slot, 4> slots_;
  size_t next_ = 0;
};

// The plan of the columns of a table (those named in only, when given), each
// named prefix + its name and required; one per table, prefix and list for
// the thread. The lists passed are the readers' own static ones.
template <class Rec>
FieldPlan<Rec>& fieldPlan(const std::vector<DocColumn<Rec>>& cols, const QString& prefix,
                          const QStringList* only = nullptr) {
  struct Entry {
    const void* cols;
    QString prefix;
    const QStringList* only;
    std::unique_ptr<FieldPlan<Rec>> plan;
  };
  static thread_local std::vector<Entry> plans;
  for (Entry& e : plans)
    if (e.cols == &cols && e.only == only && e.prefix == prefix) return *e.plan;
  std::vector<typename FieldPlan<Rec>::Pick> picks;
  for (const auto& c : cols) {
    const QString bare = QLatin1String(c.name);
    if (only && !only->contains(bare)) continue;
    picks.push_back({&c, prefix + bare, true});
  }
  plans.push_back({&cols, prefix, only, std::make_unique<FieldPlan<Rec>>(std::move(picks))});
  return *plans.back().plan;
}

}  // namespace lmw
