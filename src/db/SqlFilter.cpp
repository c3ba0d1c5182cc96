/*
 * Collects SQL conditions and the values of their named parameters, then hands out the text and
 * binds the values to a query. The chained calls append to one list of conditions in call order,
 * and each call that needs a value stores it under its parameter name. The query's text has to
 * contain the conditions before the values are bound to it.
 */
#include "db/SqlFilter.h"

#include <algorithm>

#include "platform/fb/Query.h"

namespace lmw {

// Both tables share the name as key, and inserting again replaces the entry: two conditions using
// one parameter name end up with the later value.
void SqlFilter::setParam(const QString& name, Kind k, const QVariant& v) {
  params_.insert(name, v);
  kinds_.insert(name, k);
}

SqlFilter& SqlFilter::code(const QString& column, const QString& param, int32_t value) {
  if (value == -1) return *this;
  conds_ << QStringLiteral("%1 = :%2").arg(column, param);
  setParam(param, Kind::Int, value);
  return *this;
}

SqlFilter& SqlFilter::codeInText(const QString& column, int32_t value) {
  if (value == -1) return *this;
  conds_ << QStringLiteral("%1 = %2").arg(column).arg(value);
  return *this;
}

SqlFilter& SqlFilter::org(const QString& column, const QString& param, int32_t value) {
  if (value == 1000) return *this;
  conds_ << QStringLiteral("%1 = :%2").arg(column, param);
  setParam(param, Kind::Int, value);
  return *this;
}

SqlFilter& SqlFilter::dates(const QString& column, TDateTime datB, TDateTime datE, bool zeroIsOpen,
                            const QString& paramB, const QString& paramE) {
  // The range is half open: with bounds 45000 and 45001 every moment of day 45000 passes and
  // midnight of day 45001 does not.
  if (!(zeroIsOpen && datB == 0)) {
    conds_ << QStringLiteral("%1 >= :%2").arg(column, paramB);
    setParam(paramB, Kind::Stamp, datB);
  }
  if (!(zeroIsOpen && datE == 0)) {
    conds_ << QStringLiteral("%1 < :%2").arg(column, paramE);
    setParam(paramE, Kind::Stamp, datE);
  }
  return *this;
}

SqlFilter& SqlFilter::codeSet(const QString& column, const uint8_t* bits, std::size_t bytes, bool notIn) {
  std::vector<int32_t> codes;
  // Bit 2 of byte 1 gives k = 10, so code 10 is listed. Codes start at 0.
  for (std::size_t k = 0; k < bytes * 8; ++k)
    if ((bits[k / 8] >> (k % 8)) & 1) codes.push_back(static_cast<int32_t>(k));
  return codeSet(column, codes, notIn);
}

SqlFilter& SqlFilter::codeSet(const QString& column, const std::vector<int32_t>& codes, bool notIn) {
  const QString list = sqlInList(codes);
  // This holds for NOT IN as well: excluding no codes leaves the rows unrestricted.
  if (list.isEmpty()) return *this;
  conds_ << QStringLiteral("%1 %2 %3").arg(column, notIn ? QStringLiteral("NOT IN") : QStringLiteral("IN"), list);
  return *this;
}

SqlFilter& SqlFilter::codeList(const QString& column, const QString& param, const QString& list) {
  const std::vector<int32_t> codes = parseCodeList(list);
  if (codes.empty()) return *this;
  QStringList parts;
  for (int32_t c : codes) parts << QString::number(c);
  // For the list "5; x;12" the bound text is "5;12", searched as ";5;12;". A column value of 12
  // matches through "%;12;%", while 1 does not, because the separators belong to the pattern.
  conds_ << QStringLiteral("(';' || :%1 || ';') LIKE ('%;' || %2 || ';%')").arg(param, column);
  setParam(param, Kind::Text, parts.join(QLatin1Char(';')));
  return *this;
}

SqlFilter& SqlFilter::name(const QString& column, const QString& param, const QString& text) {
  if (text.isEmpty()) return *this;
  conds_ << QStringLiteral("%1 LIKE :%2").arg(column, param);
  setParam(param, Kind::Text, QStringLiteral("%") + text + QStringLiteral("%"));
  return *this;
}

SqlFilter& SqlFilter::raw(const QString& condition) {
  conds_ << condition;
  return *this;
}

QString SqlFilter::andText() const {
  QString s;
  // The parentheses keep an OR inside a raw condition from reaching over the neighbouring AND.
  for (const QString& c : conds_) s += QStringLiteral(" AND (") + c + QLatin1Char(')');
  return s;
}

QString SqlFilter::whereText() const {
  if (conds_.isEmpty()) return {};
  QStringList parts;
  for (const QString& c : conds_) parts << QLatin1Char('(') + c + QLatin1Char(')');
  return QStringLiteral("WHERE ") + parts.join(QStringLiteral(" AND ")) + QLatin1Char(' ');
}

void SqlFilter::bind(fb::Query& q) const {
  for (auto it = params_.constBegin(); it != params_.constEnd(); ++it) {
    switch (kinds_.value(it.key())) {
      case Kind::Int: q.setInt(it.key(), it.value().toLongLong()); break;
      case Kind::Text: q.setText(it.key(), it.value().toString()); break;
      case Kind::Stamp: q.setTimestamp(it.key(), it.value().toDouble()); break;
    }
  }
}

QString sqlInList(std::vector<int32_t> codes) {
  // The vector is a copy, so sorting it leaves the caller's order alone. Codes 7, 3, 7 give
  // "(3,7)".
  if (codes.empty()) return {};
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  QStringList parts;
  for (int32_t c : codes) parts << QString::number(c);
  return QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
}

std::vector<int32_t> parseCodeList(const QString& list) {
  std::vector<int32_t> out;
  for (const QString& part : list.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    bool ok = false;
    const int v = part.trimmed().toInt(&ok);
    if (ok) out.push_back(v);
  }
  return out;
}

QString firstSkipPage(int32_t page, int32_t pageSize) {
  // A negative page counts as page 0. The product is formed in 64 bits, since page 30000 of 100000
  // rows already skips 3000000000, more than an int32_t holds.
  return QStringLiteral("FIRST %1 SKIP %2 ").arg(pageSize).arg(static_cast<int64_t>(page < 0 ? 0 : page) * pageSize);
}

}  // namespace lmw
