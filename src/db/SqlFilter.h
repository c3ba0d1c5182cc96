#pragma once
// The conditions of the data module's queries, built one way for every
// method: only integers (and lists made of parsed integers) enter the SQL
// text; every other value is a named parameter, bound once however often
// the text names it. A switched-off filter adds nothing: code -1, the
// organisation 1000, an empty code set, an empty name or list.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/dates/DateTime.h"

namespace lmw {

namespace fb {
class Query;
}

class SqlFilter {
 public:
  // A code compared as a parameter (":NAME"); -1 means any code.
  SqlFilter& code(const QString& column, const QString& param, int32_t value);
  // An integer written into the text; -1 means any.
  SqlFilter& codeInText(const QString& column, int32_t value);
  // The own organisation; 1000 means all of them.
  SqlFilter& org(const QString& column, const QString& param, int32_t value);
  // column >= :DATB and column < :DATE, both always (a lower bound of 0 lets
  // every earlier date through). With zeroIsOpen a bound of 0 is left out.
  SqlFilter& dates(const QString& column, TDateTime datB, TDateTime datE, bool zeroIsOpen = false,
                   const QString& paramB = QStringLiteral("DATB"), const QString& paramE = QStringLiteral("DATE"));
  // Codes present in a bit set (code k is bit k % 8 of byte k / 8) as an IN
  // list in increasing order; an empty set adds nothing.
  SqlFilter& codeSet(const QString& column, const uint8_t* bits, std::size_t bytes, bool notIn = false);
  SqlFilter& codeSet(const QString& column, const std::vector<int32_t>& codes, bool notIn = false);
  // A ";"-separated list of codes: the column's value wrapped in ";" sought
  // in the list wrapped in ";" (a bound parameter). An empty list adds
  // nothing; what is not a code is dropped.
  SqlFilter& codeList(const QString& column, const QString& param, const QString& list);
  // column LIKE "%" + text + "%"; an empty text adds nothing.
  SqlFilter& name(const QString& column, const QString& param, const QString& text);
  // A fixed condition of the method's own (no outside values).
  SqlFilter& raw(const QString& condition);

  bool empty() const { return conds_.isEmpty(); }
  // " AND (a) AND (b)", for appending after a WHERE that has a condition.
  QString andText() const;
  // "WHERE (a) AND (b) ", or nothing.
  QString whereText() const;
  // Binds every parameter the conditions named.
  void bind(fb::Query& q) const;
  // The parameters (for tests).
  const QHash<QString, QVariant>& params() const { return params_; }

 private:
  enum class Kind { Int, Text, Stamp };
  void setParam(const QString& name, Kind k, const QVariant& v);
  QStringList conds_;
  QHash<QString, QVariant> params_;
  QHash<QString, Kind> kinds_;
};

// The text of an IN list "(1,5,9)" of codes in increasing order, without
// repeats; empty for no codes.
QString sqlInList(std::vector<int32_t> codes);
// Codes of a ";"-list that parse as integers.
std::vector<int32_t> parseCodeList(const QString& list);
// "FIRST 100000 SKIP page*100000 " of the paged buffered reports.
QString firstSkipPage(int32_t page, int32_t pageSize = 100000);

}  // namespace lmw
