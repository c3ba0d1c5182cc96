#pragma once
// Where a test of the kept mappings makes its files. The program maps a
// file only on a local disk or in memory, and a test machine's temporary
// folder may lie elsewhere (a share, a 9p folder of a virtual machine): the
// test then works in /dev/shm, or skips saying why.
#include <sys/vfs.h>

#include <cstdlib>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include "platform/fs/MappedFile.h"

namespace lmw::test {

// Whether the program keeps mappings of the files of this folder.
inline bool mapsFilesIn(const QString& folder, unsigned long* type = nullptr) {
  struct statfs where;
  if (::statfs(QFile::encodeName(folder).constData(), &where) != 0) return false;
  if (type) *type = static_cast<unsigned long>(where.f_type);
  return fs::localFileSystem(static_cast<unsigned long>(where.f_type));
}

// The folder under which such a test makes its own: the temporary folder
// where it maps, else /dev/shm where that does; empty, with the reason in
// why, where neither does.
inline QString mappingRoot(QString* why) {
  unsigned long type = 0;
  if (mapsFilesIn(QDir::tempPath(), &type)) return QDir::tempPath();
  const QFileInfo shm(QStringLiteral("/dev/shm"));
  if (shm.isDir() && shm.isWritable() && mapsFilesIn(shm.filePath())) return shm.filePath();
  *why = QStringLiteral("the temporary folder %1 lies on a file system of type %2, where files are read, not mapped, "
                        "and there is no /dev/shm to work in")
             .arg(QDir::tempPath())
             .arg(type, 0, 16);
  return {};
}

// A QTemporaryDir template under the mapping root (the temporary folder's
// own where neither maps): for a fixture that keeps its folder as a member.
inline QString mappingFolderTemplate() {
  QString why;
  const QString root = mappingRoot(&why);
  return (root.isEmpty() ? QDir::tempPath() : root) + QStringLiteral("/lmw-mapped-XXXXXX");
}

// While it lives, the temporary folder (TMPDIR) is `folder`: for a test
// whose fixture makes its folders with QTemporaryDir.
struct TempFolderIn {
  explicit TempFolderIn(const QString& folder) : had_(std::getenv("TMPDIR") != nullptr), old_(qgetenv("TMPDIR")) {
    qputenv("TMPDIR", QFile::encodeName(folder));
  }
  ~TempFolderIn() {
    if (had_)
      qputenv("TMPDIR", old_);
    else
      qunsetenv("TMPDIR");
  }
  TempFolderIn(const TempFolderIn&) = delete;
  TempFolderIn& operator=(const TempFolderIn&) = delete;

 private:
  bool had_;
  QByteArray old_;
};

}  // namespace lmw::test
