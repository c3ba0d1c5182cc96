/*
 * Reads, rewrites and appends to files that several processes use at once, under a write lock on
 * the whole file. Each operation builds a SharedFileLock, which opens the path, waits for the lock
 * and checks that the path still names the locked file; its destructor closes the descriptor and
 * so drops the lock. A caller that replaces the file keeps its lock across the rename, and that is
 * why the opening loop can go round again.
 */
#include "platform/fs/SharedAppend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/fs/FileOps.h"
#include "platform/fs/IoError.h"

namespace lmw::fs {

namespace {
std::function<void(SharedStep, const QString&)> g_stepHook;

void step(SharedStep s, const QString& path) {
  if (g_stepHook) g_stepHook(s, path);
}

bool lockWhole(int fd) {
  struct flock fl;
  // Zero l_start and l_len with SEEK_SET mean from byte 0 to the end however far the file grows,
  // so bytes appended later are covered too.
  std::memset(&fl, 0, sizeof fl);
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  for (;;) {
    if (fcntl(fd, F_OFD_SETLKW, &fl) == 0) return true;
    if (errno != EINTR) return false;
  }
}
}  // namespace

void setSharedStepHook(std::function<void(SharedStep, const QString& path)> fn) { g_stepHook = std::move(fn); }

SharedFileLock::SharedFileLock(const QString& path, Open open) : path_(path) {
  const QByteArray p = path.toLocal8Bit();
  const int flags = O_RDWR | O_CLOEXEC | (open == Create ? O_CREAT : 0);
  for (;;) {
    fd_ = ::open(p.constData(), flags, 0666);
    if (fd_ < 0) throw IoError(QStringLiteral("Ошибка открытия файла"), path, errno);
    step(SharedStep::Opened, path);
    if (!lockWhole(fd_)) {
      ::close(fd_);
      throw std::runtime_error("Ошибка блокировки файла: " + p.toStdString());
    }
    // A clean-up renames a new file over the path while holding the old
    // one's lock: a call that opened the old file and waited gets its lock
    // only after the rename, and must act on the new file instead.
    struct stat had, now;
    if (::fstat(fd_, &had) != 0) {
      const int code = errno;
      ::close(fd_);
      throw IoError(QStringLiteral("Ошибка чтения файла"), path, code);
    }
    // Device and inode together identify a file. A failed stat (the path is gone) counts as
    // different, so the loop opens again: Create then makes a new file, Existing throws.
    const bool same = ::stat(p.constData(), &now) == 0 && now.st_dev == had.st_dev && now.st_ino == had.st_ino;
    if (same) {
      size_ = had.st_size;
      return;
    }
    ::close(fd_);  // gives the lock back
  }
}

SharedFileLock::~SharedFileLock() { ::close(fd_); }

void replaceShared(const SharedFileLock& held, const QString& newPath, const QString& oldPath) {
  step(SharedStep::Replacing, held.path());
  replaceFile(newPath, held.path(), oldPath);
}

QByteArray readShared(const QString& path, qint64 offset, qint64 size) {
  const SharedFileLock f(path);  // a write lock needs a file open for writing
  QByteArray out(static_cast<qsizetype>(std::max<qint64>(0, size)), Qt::Uninitialized);
  qint64 got = 0;
  while (got < size) {
    const ssize_t n = ::pread(f.fd(), out.data() + got, static_cast<size_t>(size - got), offset + got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw IoError(QStringLiteral("Ошибка чтения файла"), path, errno);
    // End of file: asking for 100 bytes at offset 80 of a 120-byte file returns 40.
    if (n == 0) break;
    got += n;
  }
  out.resize(static_cast<qsizetype>(got));
  return out;
}

bool rewriteShared(const QString& path, qint64 offset, const QByteArray& bytes) {
  const SharedFileLock f(path);
  // The whole range must already exist: 20 bytes at offset 90 of a 100-byte file would end at 110,
  // so nothing is written.
  if (offset < 0 || offset + bytes.size() > f.size()) return false;
  const ssize_t n = ::pwrite(f.fd(), bytes.constData(), static_cast<size_t>(bytes.size()), offset);
  if (n != bytes.size()) throw IoError(QStringLiteral("Ошибка записи файла"), path, errno);
  return true;
}

void appendShared(const QString& path, const QByteArray& bytes, int recordSize) {
  const SharedFileLock f(path, SharedFileLock::Create);
  off_t at = f.size();
  // With recordSize 10 and 25 bytes on disk, at becomes 20, so the 5 stray bytes are overwritten
  // and records stay aligned.
  if (recordSize > 1) at -= at % recordSize;
  const ssize_t n = ::pwrite(f.fd(), bytes.constData(), static_cast<size_t>(bytes.size()), at);
  if (n != bytes.size()) throw std::runtime_error("Ошибка записи файла: " + path.toLocal8Bit().toStdString());
}

}  // namespace lmw::fs
