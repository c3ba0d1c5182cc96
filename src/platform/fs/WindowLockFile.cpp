/*
 * Takes whole-file write locks tied to an open descriptor, and appends to shared files under the
 * same kind of lock. The handle from tryLockFile is that descriptor: the lock lasts until
 * unlockFile closes it. appendShared waits for its lock instead and drops it on return or throw.
 */
#include "platform/fs/WindowLockFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace lmw::fs {

namespace {
bool ofdLock(int fd, bool wait) {
  struct flock fl;
  std::memset(&fl, 0, sizeof fl);
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  for (;;) {
    if (fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0) return true;
    if (errno != EINTR) return false;
  }
}
}  // namespace

int tryLockFile(const QString& path, QString* errorText) {
  const QByteArray p = path.toLocal8Bit();
  const int fd = ::open(p.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errorText) *errorText = QString::fromLocal8Bit(std::strerror(errno));
    return -1;
  }
  if (!ofdLock(fd, false)) {
    // The message is made before close, which may change errno.
    if (errorText) *errorText = QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    return -1;
  }
  // Emptied only once the lock is held, so a failed try leaves the holder's file as it was.
  if (::ftruncate(fd, 0) != 0) {
    // the lock holds all the same; the file only marks the holder
  }
  return fd;
}

void unlockFile(int handle) {
  if (handle >= 0) ::close(handle);
}

void appendShared(const QString& path, const QByteArray& bytes, int recordSize) {
  const QByteArray p = path.toLocal8Bit();
  const int fd = ::open(p.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) throw std::runtime_error("cannot open " + p.toStdString() + ": " + std::strerror(errno));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  if (!ofdLock(fd, true)) throw std::runtime_error("cannot lock " + p.toStdString());
  struct stat st;
  // The size is read after the lock is granted; read earlier, two appenders could pick the same
  // end.
  if (::fstat(fd, &st) != 0) throw std::runtime_error("cannot stat " + p.toStdString());
  off_t at = st.st_size;
  if (recordSize > 1) at -= at % recordSize;
  const ssize_t n = ::pwrite(fd, bytes.constData(), static_cast<size_t>(bytes.size()), at);
  if (n != bytes.size()) throw std::runtime_error("cannot write " + p.toStdString());
}

}  // namespace lmw::fs
