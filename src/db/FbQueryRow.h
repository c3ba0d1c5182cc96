#pragma once
// The current row of an open database query as the record classes read it.
// Holds the query by reference: valid while the query stays on that row.
#include "model/QueryRow.h"
#include "platform/fb/Query.h"

namespace lmw {

class FbQueryRow final : public QueryRow {
 public:
  explicit FbQueryRow(const fb::Query& q) : q_(q) {}
  bool isNull(const QString& column) const override { return q_.isNull(column); }
  int32_t asInt(const QString& column) const override { return q_.asInt(column); }
  double asDouble(const QString& column) const override { return q_.asDouble(column); }
  QString asText(const QString& column) const override { return q_.asText(column); }
  TDateTime asDateTime(const QString& column) const override { return q_.asDateTime(column); }

 private:
  const fb::Query& q_;
};

}  // namespace lmw
