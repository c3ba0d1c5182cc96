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

// The changes of a file that a layer above keeps something of in memory
// (the store's index of the goods cards by code), made by this process
// through any writer of this layer: record files, moves, copies,
// replacements and removals. One is set by the store; tests set none.
class FileWatch {
 public:
  virtual ~FileWatch() = default;
  // Whether changes of the file at path are told: asked when a record file
  // is opened (fd its descriptor) and before a file is created, moved, put
  // in place or removed (fd -1).
  virtual bool watches(const QString& path, int fd) = 0;
  // Before a change of a watched file; `whole` when its bytes are changed
  // wholesale (made anew, replaced, moved, removed, cut). May raise
  // fs::IoError, which refuses the change.
  virtual void changing(const QString& path, bool whole) = 0;
  // After size bytes were written at offset into the watched record file
  // open as fd (whole records of recordSize bytes).
  virtual void wrote(int fd, int recordSize, qint64 offset, const unsigned char* bytes, qint64 size) = 0;
  // Bytes read from a watched record file (opened in either mode).
  virtual void read(qint64 bytes) = 0;
};
void setFileWatch(FileWatch* watch);  // nullptr: none
FileWatch* fileWatch();
// Tells the watch, when the path is watched, of a wholesale change about
// to be made to it.
void changingWhole(const QString& path);

// Changes this process has begun to files through this layer so far (record
// writes and cuts, files made, moved, copied over, replaced or removed): the
// same count again means this process changed no file between, for what a
// layer above read and hands on within one hold of the store's lock.
quint64 changesBegun();

}  // namespace lmw::fs
