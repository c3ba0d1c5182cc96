#include "platform/proc/Archiver.h"

#include <QStandardPaths>

#include "platform/proc/Launcher.h"

namespace lmw::proc {

QString ArchiverPath() {
  const QString found = QStandardPaths::findExecutable(QStringLiteral("7za"));
  return found.isEmpty() ? QStringLiteral("7za") : found;
}

qint64 StartArchiver(const QStringList& args, const QString& cwd) { return launcher().start(ArchiverPath(), args, cwd); }

}  // namespace lmw::proc
