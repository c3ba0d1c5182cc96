#include "store/lock/FlatLockWait.h"

#include <QRandomGenerator>
#include <QTime>
#include <vector>

#include "platform/sys/Clock.h"
#include "store/lock/FlatLockBackend.h"

namespace lmw {

namespace {
bool g_waitsStopped = false;
std::vector<FlatLockWait*>& underWay() {
  static std::vector<FlatLockWait*> all;
  return all;
}
}  // namespace

FlatLockWait::FlatLockWait(FlatStoreFileLock& lock, int mode) : lock_(lock), mode_(mode) { underWay().push_back(this); }

FlatLockWait::~FlatLockWait() { std::erase(underWay(), this); }

void FlatLockWait::stopWaits(bool stop) {
  g_waitsStopped = stop;
  if (!stop) return;
  for (FlatLockWait* w : std::vector<FlatLockWait*>(underWay()))
    if (w->onStop) w->onStop();
}

bool FlatLockWait::waitsStopped() { return g_waitsStopped; }

int FlatLockWait::waiting() { return static_cast<int>(underWay().size()); }

void FlatLockWait::start() {
  shown_ = sys::clock().now();
  interval_ = kRetryMs;
  slowed_ = false;
}

qint64 FlatLockWait::elapsedSeconds() const { return shown_.msecsTo(sys::clock().now()) / 1000; }

bool FlatLockWait::tick() {
  const qint64 ms = std::max<qint64>(0, shown_.msecsTo(sys::clock().now()));
  status_ = QTime(0, 0).addMSecs(ms).toString(QStringLiteral("H:mm:ss")) + QStringLiteral("    /") +
            QString::number(lock_.tries()) + QLatin1Char('/') + QString::number(interval_) + QLatin1Char('/') +
            QString::number(lock_.error());
  // Once, when two minutes have passed (a tick that came late still counts).
  if (!slowed_ && ms / 1000 >= kSlowAfterSeconds) {
    interval_ = 2000 + static_cast<int>(QRandomGenerator::global()->bounded(1000));
    slowed_ = true;
  }
  acquired_ = lock_.attempt(mode_);
  return acquired_;
}

QStringList FlatLockWait::holders() const { return lock_.holders(); }

}  // namespace lmw
