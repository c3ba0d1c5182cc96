#pragma once
// A whole-file lock over open-file-description locks (F_OFD_SETLK): shared
// for readers, exclusive for a writer. The lock belongs to this open file
// only: other descriptors of the same process neither hold nor drop it, and
// the kernel frees it when the holder closes the file or dies, so no stale
// lock can stay behind.
#include <QString>

namespace lmw::fs {

class LockFile {
 public:
  enum Kind { Shared, Exclusive };
  // MustExist: a missing file fails (ENOENT); Create: a missing file is
  // made empty, an existing one kept as it is; CreateTruncate: made or
  // emptied once the lock is held.
  enum Open { MustExist, Create, CreateTruncate };

  LockFile() = default;
  ~LockFile() { close(); }
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

  // One attempt: opens the file and takes the lock without waiting. False
  // when the file cannot be opened or another holder conflicts; error()
  // then holds the system code (ENOENT for a missing file, EAGAIN when held).
  bool tryAcquire(const QString& path, Kind kind, Open open = MustExist);
  // Waits until the lock is granted (F_OFD_SETLKW).
  bool acquireWait(const QString& path, Kind kind, Open open = MustExist);
  bool tryShared(const QString& path) { return tryAcquire(path, Shared); }
  bool tryExclusive(const QString& path, Open open = MustExist) { return tryAcquire(path, Exclusive, open); }
  void release() { close(); }
  void close();
  bool held() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  int error() const { return error_; }

 private:
  bool acquire(const QString& path, Kind kind, Open open, bool wait);
  int fd_ = -1;
  int error_ = 0;
};

}  // namespace lmw::fs
