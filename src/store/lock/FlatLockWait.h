#pragma once
// The retry policy of the lock wait, apart from any window so that it runs
// on the program's clock and tests drive it without waiting: a retry every
// second, after 121 s of waiting every 2 to 3 s (spread at random so that
// many waiting workstations do not hit the lock file at the same moment).
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace lmw {

class FlatStoreFileLock;

class FlatLockWait {
 public:
  FlatLockWait(FlatStoreFileLock& lock, int mode);
  ~FlatLockWait();
  FlatLockWait(const FlatLockWait&) = delete;
  FlatLockWait& operator=(const FlatLockWait&) = delete;

  // A stop of the program (a stop signal): every wait under way gives up at
  // once as the operator's confirmed close does, asking nothing, and so does
  // any begun later. Holds for the rest of the process (tests clear it).
  static void stopWaits(bool stop = true);
  static bool waitsStopped();
  // How many waits are under way now.
  static int waiting();
  // Called by stopWaits() on a wait under way: its window gives up.
  std::function<void()> onStop;

  void start();  // the window is shown: waiting starts now
  // One retry tick: refreshes the status text, adjusts the interval and makes
  // one attempt; true when the lock is now held.
  bool tick();
  int intervalMs() const { return interval_; }
  QString status() const { return status_; }
  QStringList holders() const;
  int mode() const { return mode_; }
  qint64 elapsedSeconds() const;
  bool acquired() const { return acquired_; }

  static constexpr int kRetryMs = 1000, kHoldersMs = 3000, kSlowAfterSeconds = 121;

 private:
  FlatStoreFileLock& lock_;
  int mode_;
  QDateTime shown_;
  int interval_ = kRetryMs;
  bool slowed_ = false;
  bool acquired_ = false;
  QString status_ = QStringLiteral("*****");
};

}  // namespace lmw
