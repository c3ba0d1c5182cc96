#pragma once
// Statements are written with ":NAME" parameters; the engine takes "?". The
// rewrite leaves quoted literals, quoted names and comments alone, and a name
// may stand in several places.
#include <QSet>
#include <QString>
#include <QStringList>

namespace lmw::fb {

struct RewrittenSql {
  QString sql;          // with "?" in place of each parameter
  QStringList byPlace;  // the name of each "?", in order (upper case)
  QSet<QString> names;  // the distinct names
};

RewrittenSql rewriteNamedParams(const QString& sql);

}  // namespace lmw::fb
