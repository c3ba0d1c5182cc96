#pragma once
// The rows a query gives on the database, each its trimmed cells joined by
// blanks, for the outside exchange's tests to compare.
#include <QString>
#include <QStringList>

#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"

namespace lmw::test {

inline QStringList outsideSqlRows(const fb::ConnectParams& params, const QString& sql) {
  QStringList out;
  fb::Connection c;
  c.open(params);
  fb::Transaction t(c, fb::TransOptions::read());
  fb::Query q(c, &t);
  q.setSql(sql);
  for (q.open(); !q.eof(); q.next()) {
    QStringList cells;
    for (int i = 0; i < q.fieldCount(); ++i) cells << q.asText(q.fieldName(i)).trimmed();
    out << cells.join(QLatin1Char(' '));
  }
  q.close();
  return out;
}

}  // namespace lmw::test
