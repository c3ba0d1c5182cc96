#include "platform/fs/FileOps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "base/UnnamedFile.h"
#include "platform/fs/Fd.h"
#include "platform/fs/IoError.h"
#include "platform/fs/WriteSteps.h"

namespace lmw::fs {

namespace {

void syncFolderOfName(const QByteArray& path) {
  const QByteArray dir = QFile::encodeName(QFileInfo(QFile::decodeName(path)).absolutePath());
  const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// Copies from into a temporary name beside to, syncs, keeps the time stamp
// and renames it into place.
void copyInto(const QString& from, const QString& to) {
  const QByteArray src = QFile::encodeName(from), dst = QFile::encodeName(to);
  const QByteArray tmp = dst + ".part";
  Fd in;
  in.reset(::open(src.constData(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) throw IoError(QStringLiteral("Не найден файл для копирования"), from, errno);
  struct stat st;
  if (::fstat(in.get(), &st) != 0) throw IoError(QStringLiteral("Ошибка чтения файла"), from, errno);
  Fd out;
  out.reset(::open(tmp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & 0777));
  if (out.get() < 0) throw IoError(QStringLiteral("Ошибка создания файла"), to, errno);
  auto failed = [&](const char* what, int code) {
    ::unlink(tmp.constData());
    throw IoError(QString::fromUtf8(what), to, code);
  };
  std::vector<char> buf(32 * 1024);
  for (;;) {
    const ssize_t r = ::read(in.get(), buf.data(), buf.size());
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) failed("Ошибка чтения файла", errno);
    if (r == 0) break;
    if (!writeAllTo(out.get(), buf.data(), static_cast<size_t>(r))) failed("Ошибка копирования файла", errno);
  }
  if (::fsync(out.get()) != 0) failed("Ошибка копирования файла", errno);
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  ::futimens(out.get(), times);
  out.reset();  // closed before the rename
  if (::rename(tmp.constData(), dst.constData()) != 0) failed("Ошибка копирования файла", errno);
  syncFolderOfName(dst);
}

// The bytes written whole and synced to fd; false (errno kept) on failure.
bool writeSynced(int fd, const QByteArray& bytes) {
  return writeAllTo(fd, bytes.constData(), static_cast<size_t>(bytes.size())) && ::fsync(fd) == 0;
}

// Whether link() failed because the file system cannot give a file a
// second name, where a copy must do instead.
bool noHardLinks(int code) { return code == EPERM || code == EOPNOTSUPP || code == EMLINK || code == ENOSYS; }

enum class Placed { Made, There, Unsupported };

// An unnamed file of the folder, linked by name once whole. Unsupported
// where the file system (or a system without /proc) has no unnamed files.
Placed linkUnnamed(const QString& path, const QByteArray& dst, const QByteArray& bytes) {
  const QByteArray dir = QFile::encodeName(QFileInfo(path).absolutePath());
  Fd f;
  f.reset(openUnnamedIn(dir));
  if (f.get() < 0) {
    if (noUnnamedFiles(errno)) return Placed::Unsupported;
    throw IoError(QStringLiteral("Не удалось создать файл"), path, errno);
  }
  if (!writeSynced(f.get(), bytes)) throw IoError(QStringLiteral("Не удалось записать файл"), path, errno);
  const int code = linkUnnamedAs(f.get(), dst);
  if (code == 0) return Placed::Made;
  if (code == EEXIST) return Placed::There;
  if (code == kNoProcLink) return Placed::Unsupported;
  throw IoError(QStringLiteral("Не удалось создать файл"), path, code);
}

// The same through a temporary name of this process beside the file.
Placed linkNamed(const QString& path, const QByteArray& dst, const QByteArray& bytes) {
  const QByteArray side = dst + '.' + QByteArray::number(::getpid()) + ".new";
  {
    Fd f;
    f.reset(::open(side.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (f.get() < 0) throw IoError(QStringLiteral("Не удалось создать файл"), path, errno);
    if (!writeSynced(f.get(), bytes)) {
      const int code = errno;
      ::unlink(side.constData());
      throw IoError(QStringLiteral("Не удалось записать файл"), path, code);
    }
  }
  const bool made = ::link(side.constData(), dst.constData()) == 0;
  const int code = errno;
  ::unlink(side.constData());
  if (!made && code != EEXIST) throw IoError(QStringLiteral("Не удалось создать файл"), path, code);
  return made ? Placed::Made : Placed::There;
}

}  // namespace

bool placeNewFile(const QString& path, const QByteArray& bytes) {
  if (exists(path)) return false;
  changingWhole(path);
  const QByteArray dst = QFile::encodeName(path);
  Placed p = linkUnnamed(path, dst, bytes);
  if (p == Placed::Unsupported) p = linkNamed(path, dst, bytes);
  if (p == Placed::Made) syncFolderOfName(dst);
  return p == Placed::Made;
}

void syncFolderOf(const QString& path) { syncFolderOfName(QFile::encodeName(path)); }

void syncFoldersOf(const std::vector<QString>& paths) {
  std::vector<QString> done;
  for (const QString& p : paths) {
    const QString folder = QFileInfo(p).absolutePath();
    if (std::find(done.begin(), done.end(), folder) != done.end()) continue;
    done.push_back(folder);
    syncFolderOf(p);
  }
}

void moveFile(const QString& from, const QString& to, FolderSync sync) {
  changingWhole(from);
  changingWhole(to);
  const QByteArray src = QFile::encodeName(from), dst = QFile::encodeName(to);
  if (::rename(src.constData(), dst.constData()) == 0) {
    if (sync == FolderSync::Now) syncFolderOfName(dst);
    return;
  }
  const int code = errno;
  if (code != EXDEV) throw IoError(QStringLiteral("Ошибка переноса файла"), from, code);
  moveFileByCopy(from, to);
}

void moveFileByCopy(const QString& from, const QString& to) {
  changingWhole(from);
  changingWhole(to);
  copyInto(from, to);
  if (::unlink(QFile::encodeName(from).constData()) != 0)
    throw IoError(QStringLiteral("Ошибка удаления файла"), from, errno);
}

void copyFileKeepDate(const QString& from, const QString& to) {
  changingWhole(to);
  copyInto(from, to);
}

void keepSecondName(const QString& from, const QString& to, FolderSync sync) {
  changingWhole(to);
  const QByteArray src = QFile::encodeName(from), dst = QFile::encodeName(to);
  const QByteArray tmp = dst + ".part";
  ::unlink(tmp.constData());
  if (::link(src.constData(), tmp.constData()) != 0) {
    const int code = errno;
    // Another file system, or one without hard links: a copy (the callers
    // hold the file's lock, so the copy is whole).
    if (code != EXDEV && !noHardLinks(code)) throw IoError(QStringLiteral("Ошибка переноса файла"), from, code);
    copyInto(from, to);
    return;
  }
  // On disk as a synced copy would be (a file written since its last sync
  // has pages to write; one that has none costs no write).
  {
    Fd f;
    f.reset(::open(src.constData(), O_RDONLY | O_CLOEXEC));
    if (f.get() < 0 || ::fsync(f.get()) != 0) {
      const int code = errno;
      ::unlink(tmp.constData());
      throw IoError(QStringLiteral("Ошибка записи файла"), from, code);
    }
  }
  // Renamed over an earlier file of that name, so that to is never missing.
  if (::rename(tmp.constData(), dst.constData()) != 0) {
    const int code = errno;
    ::unlink(tmp.constData());
    throw IoError(QStringLiteral("Ошибка переноса файла"), to, code);
  }
  if (sync == FolderSync::Now) syncFolderOfName(dst);
}

void replaceFile(const QString& newPath, const QString& target, const QString& oldPath) {
  if (!exists(target)) {
    moveFile(newPath, target);
    return;
  }
  removeIfExists(oldPath);
  // The old file is kept under its second name before the new one takes the
  // target's, and the new one is renamed over it, so that the target names a
  // file at every moment: another workstation opening it in between would
  // make an empty file there, and what it wrote into that one would be lost
  // under the rename.
  const QByteArray t = QFile::encodeName(target), o = QFile::encodeName(oldPath);
  if (::link(t.constData(), o.constData()) != 0) {
    const int code = errno;
    // A file system without hard links keeps a copy instead (the callers
    // hold the file's lock, so the copy is whole).
    if (!noHardLinks(code))
      throw IoError(QStringLiteral("Ошибка переноса файла"), target, code);
    copyFileKeepDate(target, oldPath);
  }
  try {
    moveFile(newPath, target);
  } catch (...) {
    ::unlink(o.constData());
    throw;
  }
}

void removeIfExists(const QString& path) {
  changingWhole(path);
  const QByteArray p = QFile::encodeName(path);
  if (::unlink(p.constData()) != 0 && errno != ENOENT)
    throw IoError(QStringLiteral("Ошибка удаления файла"), path, errno);
}

// One look by the system for a file path: the store's lock asks for two at
// every bracket. A resource path (":/...") is Qt's own to answer.
bool exists(const QString& path) {
  if (path.isEmpty() || path.startsWith(QLatin1Char(':'))) return QFileInfo::exists(path);
  return ::access(QFile::encodeName(path).constData(), F_OK) == 0;
}

void makePath(const QString& folder) {
  if (!QDir().mkpath(folder)) throw IoError(QStringLiteral("Ошибка создания папки"), folder, errno);
}

}  // namespace lmw::fs
