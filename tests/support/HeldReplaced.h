#pragma once
// Whether this process still holds a descriptor of the file that was at a
// path before a save replaced it (its link in /proc/self/fd reads
// "<path> (deleted)"): for the tests that a replaced file is let go beside
// the save that replaced it.
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace lmw::test {

inline bool holdsReplaced(const QString& path) {
  const QByteArray gone = QFile::encodeName(QFileInfo(path).canonicalFilePath()) + " (deleted)";
  for (const QString& fd : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System | QDir::Files)) {
    char target[4096];
    const ssize_t n =
        ::readlink(QFile::encodeName(QStringLiteral("/proc/self/fd/") + fd).constData(), target, sizeof target);
    if (n > 0 && QByteArray(target, n) == gone) return true;
  }
  return false;
}

}  // namespace lmw::test
