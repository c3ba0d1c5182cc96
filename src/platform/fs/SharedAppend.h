#pragma once
// Appending to files several workstations write at once (the form-opening,
// menu and information logs, the order journals).
#include <QByteArray>
#include <QString>
#include <functional>

namespace lmw::fs {

// The whole file is locked (F_OFD_SETLKW) for the moment of the write, and
// the bytes go at the end rounded down to a multiple of recordSize (a torn
// last record is overwritten), in one write. Creates the file when missing;
// throws std::runtime_error.
void appendShared(const QString& path, const QByteArray& bytes, int recordSize = 1);

// A record of such a file read or rewritten in place under the same
// whole-file lock, so it never meets an append half-way. readShared gives
// fewer bytes than asked past the end; rewriteShared never writes past the
// end (false then: the record is not there). Both throw on an I/O error.
QByteArray readShared(const QString& path, qint64 offset, qint64 size);
bool rewriteShared(const QString& path, qint64 offset, const QByteArray& bytes);

// The whole-file lock of such a file held for a scope, as the calls above
// hold it for a moment: what a clean-up holds from its read of the records
// to the rename of the new file over the old (replaceShared), so that no
// append goes into the file being replaced. Like the calls above it opens
// the path again when, once locked, the path no longer names the file it
// opened (another renamed a new one over it meanwhile). Throws as they do.
class SharedFileLock {
 public:
  enum Open { Existing, Create };
  explicit SharedFileLock(const QString& path, Open open = Existing);
  ~SharedFileLock();
  SharedFileLock(const SharedFileLock&) = delete;
  SharedFileLock& operator=(const SharedFileLock&) = delete;
  // Opened read-write; its bytes are the path's while the lock is held.
  int fd() const { return fd_; }
  const QString& path() const { return path_; }
  qint64 size() const { return size_; }  // when the lock was taken

 private:
  QString path_;
  int fd_ = -1;
  qint64 size_ = 0;
};

// Puts newPath in place of the locked file, the old one kept as oldPath
// (replaceFile), while the lock is held: a call waiting for the lock then
// finds the new file under the path and acts on it.
void replaceShared(const SharedFileLock& held, const QString& newPath, const QString& oldPath);

// For tests that must meet these calls half-way: fn is told of each step
// with the file's path (Opened: a file opened, its lock not yet asked for;
// Replacing: replaceShared about to rename). Never set in the program.
enum class SharedStep { Opened, Replacing };
void setSharedStepHook(std::function<void(SharedStep, const QString& path)> fn);

}  // namespace lmw::fs
