/*
 * Reads the whole file at once, splits it at LF and decodes each piece from Windows-1251; a failed
 * open leaves the list empty.
 */
#include "base/text/TextLines.h"

#include <QFile>

#include "base/text/CodePage.h"

namespace lmw {

bool ReadTextLines(const QString& path, QStringList& lines) {
  lines.clear();
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  for (QByteArray line : f.readAll().split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    lines << cp::fromCp1251(line);
  }
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return true;
}

}  // namespace lmw
