#pragma once
// Watching the writes of record files, for tests that cut an operation short
// at each of its writes. None is set in the program: each write pays a null
// check only.
#include <QtGlobal>

class QString;

namespace lmw::fs {

// A count of the writes: the hook runs before each write or truncation of
// any record file of this process, for the tests that kill a process there.
using WriteStepHook = void (*)();
void setWriteStepHook(WriteStepHook hook);  // nullptr: none

// Everything that changes a record file on disk, and every sync, in the
// order they happen, for the tests that play a power cut back: what a disk
// keeps of it depends on what was synced (see each call). Paths are as the
// files were opened. Each call comes after its operation succeeded.
class WriteRecorder {
 public:
  virtual ~WriteRecorder() = default;
  // A new folder entry: the file did not exist. Kept through a power cut
  // only once its folder is synced.
  virtual void created(const QString& path) = 0;
  // size bytes written at offset; a write past the end extends the file.
  virtual void wrote(const QString& path, qint64 offset, const char* bytes, qint64 size) = 0;
  // The file cut (or extended with zeros) to length bytes.
  virtual void resized(const QString& path, qint64 length) = 0;
  // The file's contents and length, as every write and resize of it before
  // made them, are on disk; nothing of other files nor its folder entry.
  virtual void synced(const QString& path) = 0;
  // The entries of the folder (files created in it) are on disk.
  virtual void syncedFolder(const QString& folder) = 0;
};
void setWriteRecorder(WriteRecorder* recorder);  // nullptr: none

}  // namespace lmw::fs
