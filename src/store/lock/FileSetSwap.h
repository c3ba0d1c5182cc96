#pragma once
// Puts a set of new store files in place of the old ones so that no reader
// ever sees a mixed set: the new files are written beside the store's under
// side names and synced, a journal naming the set is written (atomically),
// the old files take their ".old" names where asked as second names (a
// hard link; a copy where there can be none: no store name is ever
// missing), each new file is renamed into place, and the
// journal is removed. A lock bracket that finds a journal first finishes it
// under the write lock: forward when the journal says every new file is
// complete, else back, dropping the new files. The caller holds
// the write lock.
#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

namespace lmw {

class FileSetSwap {
 public:
  FileSetSwap() = default;
  ~FileSetSwap();  // an uncommitted set drops its new files
  FileSetSwap(const FileSetSwap&) = delete;
  FileSetSwap& operator=(const FileSetSwap&) = delete;

  // Names a store file of the set; returns the side name its new content is
  // written to. oldCopy, when given, names the old file after the commit.
  QString add(const QString& target, const QString& oldCopy = {});
  // Syncs the new files and puts them in place. Raises fs::IoError; before
  // the journal is written a failure leaves the old set and drops the new.
  void commit();
  // Drops the new files.
  void abandon();

  // The steps of a commit, for the tests that stop a process at each one.
  enum Step { Synced = 1, Journalled, OldCopied, Renamed, Done };
  static void setStepHook(std::function<void(int step)> hook);

 private:
  struct Entry {
    QString target, side, oldCopy;
  };
  QByteArray journalText(bool complete) const;
  std::vector<Entry> entries_;
  bool done_ = false;
};

// The journal of the data folder.
QString fileSetJournalPath();
bool fileSetPending();
// Finishes a journalled set (the caller holds the write lock).
void finishFileSet();

}  // namespace lmw
