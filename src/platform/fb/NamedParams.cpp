/*
 * Scans the statement once from left to right, copying quoted text and comments through unchanged
 * and turning each :NAME outside them into a question mark whose upper-case name is recorded in
 * order.
 */
#include "platform/fb/NamedParams.h"

namespace lmw::fb {

namespace {
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }
}  // namespace

RewrittenSql rewriteNamedParams(const QString& sql) {
  RewrittenSql r;
  r.sql.reserve(sql.size());
  const qsizetype n = sql.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = sql[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      // A literal or a quoted name runs to the next lone quote of its kind;
      // a doubled quote stands for itself.
      qsizetype j = i + 1;
      while (j < n) {
        if (sql[j] == c) {
          if (j + 1 < n && sql[j + 1] == c) {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      // An unclosed quote leaves j at n, so the rest of the text is copied as it stands and the
      // scan ends.
      const qsizetype end = j < n ? j + 1 : n;
      r.sql += QStringView(sql).mid(i, end - i);
      i = end;
    } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
      qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
      if (j < 0) j = n;
      r.sql += QStringView(sql).mid(i, j - i);
      i = j;
    } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
      qsizetype j = sql.indexOf(QLatin1String("*/"), i + 2);
      j = j < 0 ? n : j + 2;
      r.sql += QStringView(sql).mid(i, j - i);
      i = j;
    } else if (c == QLatin1Char(':') && i + 1 < n && isNameChar(sql[i + 1])) {
      qsizetype j = i + 1;
      while (j < n && isNameChar(sql[j])) ++j;
      // Each occurrence adds its own entry while names holds it once: "A = :id OR B = :ID" gives
      // byPlace ID, ID and one name, ID.
      r.byPlace << sql.mid(i + 1, j - i - 1).toUpper();
      r.names.insert(r.byPlace.last());
      r.sql += QLatin1Char('?');
      i = j;
    } else {
      r.sql += c;
      ++i;
    }
  }
  return r;
}

}  // namespace lmw::fb
