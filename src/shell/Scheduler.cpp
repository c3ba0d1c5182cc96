/*
 * Runs delayed callbacks either on real QTimer objects or on a manual clock, behind one
 * replaceable pointer. Both schedulers keep pending callbacks in a map by id and erase the entry
 * before calling it, so a callback may schedule again, and cancelling an id already fired does
 * nothing.
 */
#include "shell/Scheduler.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <limits>

#include "platform/sys/Clock.h"

namespace lmw::shell {

int QtScheduler::singleShot(int ms, std::function<void()> fn) {
  const int id = next_++;
  auto* t = new QTimer;
  t->setSingleShot(true);
  timers_[id] = t;
  QObject::connect(t, &QTimer::timeout, t, [this, id, fn = std::move(fn)] {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;  // cancelled meanwhile
    // The timer is still emitting its signal here, so its deletion is left to the event loop.
    it->second->deleteLater();
    timers_.erase(it);
    fn();
  });
  t->start(ms);
  return id;
}

void QtScheduler::cancel(int id) {
  if (auto it = timers_.find(id); it != timers_.end()) {
    static_cast<QTimer*>(it->second)->stop();
    it->second->deleteLater();
    timers_.erase(it);
  }
}

void QtScheduler::runUntil(const std::function<bool()>& done) {
  // Sleeps until the next event (a timer, a click): no busy loop.
  QEventLoop loop;
  while (!done()) loop.processEvents(QEventLoop::WaitForMoreEvents);
}

int ManualScheduler::singleShot(int ms, std::function<void()> fn) {
  const int id = next_++;
  due_[id] = {elapsed_ + std::max(0, ms), std::move(fn)};
  return id;
}

void ManualScheduler::cancel(int id) { due_.erase(id); }

bool ManualScheduler::fireNext(qint64 limitMs) {
  auto first = due_.end();
  for (auto it = due_.begin(); it != due_.end(); ++it)
    if (first == due_.end() || it->second.at < first->second.at) first = it;
  if (first == due_.end() || first->second.at > limitMs) return false;
  const qint64 step = first->second.at - elapsed_;
  // The clock moves before the callback runs, so the callback sees its own due time as now.
  if (step > 0) {
    clock_.advanceMs(step);
    elapsed_ += step;
  }
  auto fn = std::move(first->second.fn);
  due_.erase(first);
  fn();
  return true;
}

void ManualScheduler::advanceMs(qint64 ms) {
  const qint64 target = elapsed_ + ms;
  // A callback may schedule another within the span: advancing 200 ms with one due at 100 that
  // asks for 50 more also fires at 150, then the clock moves the last 50.
  while (fireNext(target)) {
  }
  clock_.advanceMs(target - elapsed_);
  elapsed_ = target;
}

void ManualScheduler::runUntil(const std::function<bool()>& done) {
  while (!done()) {
    QCoreApplication::processEvents();
    if (done()) return;
    // Nothing due any more would wait for ever: a test fault, not a hang.
    if (!fireNext(std::numeric_limits<qint64>::max())) return;
  }
}

namespace {
QtScheduler g_qt;
Scheduler* g_scheduler = &g_qt;
}  // namespace

Scheduler& scheduler() { return *g_scheduler; }
void setScheduler(Scheduler* s) { g_scheduler = s ? s : &g_qt; }

}  // namespace lmw::shell
