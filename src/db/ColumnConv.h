#pragma once
// How one record field goes into its column's parameter and back, for the
// column tables of the documents and of the goods batches. Nothing here
// catches: a goods code outside 32 bits or a stored value outside its field
// raises, and the calling method swallows it.
#include <QString>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "base/Dates.h"
#include "base/StrUtils.h"
#include "db/DocMappers.h"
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
void takeColumn(const DocColumn<Rec>& c, Rec& r, const fb::Query& q, const QString& column) {
  switch (c.conv) {
    case DocConv::Int:
    case DocConv::GoodsCode: c.setNum(r, q.asInt(column)); break;
    case DocConv::Byte: {
      const int64_t v = q.asInt64(column);
      if (v < 0 || v > 255) rangeError(column, v);
      c.setNum(r, static_cast<double>(v));
      break;
    }
    case DocConv::Short: {
      const int64_t v = q.asInt64(column);
      if (v < INT16_MIN || v > INT16_MAX) rangeError(column, v);
      c.setNum(r, static_cast<double>(v));
      break;
    }
    case DocConv::Flag: c.setNum(r, q.asInt64(column) == 1 ? 1 : 0); break;
    case DocConv::Real: c.setNum(r, q.asDouble(column)); break;
    case DocConv::Stamp: c.setNum(r, q.asDateTime(column)); break;
    case DocConv::Date:
    case DocConv::Dmy:
      // A date column without a date reads as the program's empty date, not
      // as day 0 (30.12.1899, which the year byte would make 1999).
      c.setNum(r, q.isNull(column) ? EmptyDate : q.asDateTime(column));
      break;
    case DocConv::Packed:
      c.setNum(r, q.isNull(column) ? EmptyPackDate : DateToPackDateNull(q.asDateTime(column)));
      break;
    case DocConv::Text: c.setText(r, q.asText(column).left(c.len)); break;
  }
}

}  // namespace lmw
