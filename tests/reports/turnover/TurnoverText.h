#pragma once
// The lines of a report text in the temporary folder: CP1251, CR LF, the
// last line end dropped.
#include <QStringList>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "reports/ReportsFixture.h"

namespace lmw::test {

inline QStringList reportLines(const QString& name) {
  QStringList l = cp::fromCp1251(readFile(globals().DirTemp + QLatin1Char('/') + name)).split(QStringLiteral("\r\n"));
  if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
  return l;
}

}  // namespace lmw::test
