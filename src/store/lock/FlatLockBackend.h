#pragma once
// The store lock between workstations: the lock file dat\blockf.dat held
// shared by readers and exclusively by one writer, the optional pre-lock
// COMMON\preblock.b that lets a waiting writer keep new readers out, and the
// holder journal dat\binfo.dat. All locks are open-file-description locks, so
// a holder that crashes frees them at once. A waiting writer claims the
// pre-lock at its first failure with the switch on, after a few without it,
// so readers coming back to back cannot keep it out for good.
#include <QStringList>

#include "platform/fs/LockFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

class FlatLockWait;

// How a failed first attempt waits: the wait window in the program, a
// scripted waiter in tests. Answers true when the lock was taken, false when
// the operator gave up.
class FlatLockWaitUi {
 public:
  virtual ~FlatLockWaitUi() = default;
  virtual bool wait(FlatLockWait& wait) = 0;
};

// The waiter of a lock that has none of its own (not owned): the window layer
// installs the wait window at start. Without one (a tool without a GUI) a
// failed first attempt gives up at once and the operation is cancelled.
void setDefaultFlatLockWaitUi(FlatLockWaitUi* ui);

class FlatStoreFileLock : public FlatStoreLockBackend {
 public:
  void lock(int mode) override;
  void unlock() override;

  // One attempt each; true when the lock is held afterwards.
  bool TryReadLock();
  bool TryWriteLock();
  bool TakePreLock();
  void DropPreLock();
  void AddLockJournal(int mode);
  void ClearLockJournal(int mode);
  // The journal's non-empty records in order.
  QStringList holders() const;

  bool handleHeld() const { return flat_.held(); }  // FlatLockHandle is not -1
  bool preLockHeld() const { return pre_.held(); }
  int tries() const { return tries_; }
  int error() const { return error_; }
  int depth() const { return depth_; }
  int journalPos() const { return journalPos_; }
  int heldMode() const { return heldMode_; }
  // Drops every handle (a new data folder was assigned).
  void forget();

  void setWaitUi(FlatLockWaitUi* ui) { ui_ = ui; }  // not owned; nullptr: the default waiter

 private:
  bool attempt(int mode) { return mode == FlatLockRead ? TryReadLock() : TryWriteLock(); }
  fs::LockFile flat_, pre_;
  int tries_ = 0, error_ = 0, depth_ = 0, journalPos_ = 0, heldMode_ = 0;
  FlatLockWaitUi* ui_ = nullptr;
  friend class FlatLockWait;
};

// The program's one lock; installStoreLock() makes it the store's backend.
FlatStoreFileLock& flatStoreFileLock();
void installStoreLock();
// Closes the lock handles of an earlier data folder.
void forgetFlatLockHandles();
// "чтение " or "чтение и запись " followed by operator, user and computer.
QString lockJournalText(int mode);

}  // namespace lmw
