#pragma once
// One row of an open query as the record classes read it: values by column
// name. The data module implements it over its database rows, so the record
// classes need no database library. Each getter gives its neutral value for
// a NULL column: 0, the empty text or the empty date (01.01.2000).
#include <QString>
#include <cstdint>

#include "base/dates/DateTime.h"

namespace lmw {

class QueryRow {
 public:
  virtual ~QueryRow() = default;
  virtual bool isNull(const QString& column) const = 0;
  virtual int32_t asInt(const QString& column) const = 0;
  virtual double asDouble(const QString& column) const = 0;
  virtual QString asText(const QString& column) const = 0;
  virtual TDateTime asDateTime(const QString& column) const = 0;

  // The value, or the neutral one for NULL.
  int32_t intOr0(const QString& column) const { return isNull(column) ? 0 : asInt(column); }
  double doubleOr0(const QString& column) const { return isNull(column) ? 0.0 : asDouble(column); }
  QString textOrEmpty(const QString& column) const { return isNull(column) ? QString() : asText(column); }
  TDateTime dateOrEmpty(const QString& column) const;
};

}  // namespace lmw
