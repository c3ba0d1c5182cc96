/*
 * Opens a file and locks it whole, keeping the descriptor in fd_ only when every step succeeded. A
 * new attempt first drops the lock held before, so after a failure nothing is held and error_
 * tells why.
 */
#include "platform/fs/LockFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

namespace lmw::fs {

bool LockFile::tryAcquire(const QString& path, Kind kind, Open open) { return acquire(path, kind, open, false); }
bool LockFile::acquireWait(const QString& path, Kind kind, Open open) { return acquire(path, kind, open, true); }

bool LockFile::acquire(const QString& path, Kind kind, Open open, bool wait) {
  close();
  const QByteArray p = QFile::encodeName(path);
  int flags = (kind == Exclusive ? O_RDWR : O_RDONLY) | O_CLOEXEC;
  if (open == Create) flags |= O_CREAT;
  // Writable even for a shared lock, since ftruncate below needs a descriptor open for writing.
  if (open == CreateTruncate) flags = O_RDWR | O_CREAT | O_CLOEXEC;
  const int fd = ::open(p.constData(), flags, 0666);
  if (fd < 0) {
    error_ = errno;
    return false;
  }
  // Zeroed because open-file-description locks require l_pid to be 0.
  struct flock fl {};
  fl.l_type = kind == Exclusive ? F_WRLCK : F_RDLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 0;  // the whole file
  int r;
  do r = ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl);
  while (r != 0 && errno == EINTR);
  if (r != 0) {
    // fcntl may report a conflicting lock by either code; callers see just EAGAIN.
    error_ = errno == EACCES ? EAGAIN : errno;
    ::close(fd);
    return false;
  }
  // Truncate only once the file is ours, never under another holder.
  if (open == CreateTruncate && ::ftruncate(fd, 0) != 0) {
    error_ = errno;
    ::close(fd);
    return false;
  }
  fd_ = fd;
  error_ = 0;
  return true;
}

void LockFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace lmw::fs
