#pragma once
// Timers of the shell's windows apart from QTimer, so that tests run them on
// the manual clock: a window asks the scheduler for a tick after some
// milliseconds; the program's scheduler is QTimer, the tests' one fires what
// is due when the manual clock moves.
#include <QtGlobal>
class QObject;
#include <functional>
#include <map>

namespace lmw::sys {
class ManualClock;
}

namespace lmw::shell {

class Scheduler {
 public:
  virtual ~Scheduler() = default;
  // Calls Fn once after Ms milliseconds (on the main thread); the id cancels it.
  virtual int singleShot(int ms, std::function<void()> fn) = 0;
  virtual void cancel(int id) = 0;
  // Runs the program (events, due timers) until Done answers true.
  virtual void runUntil(const std::function<bool()>& done) = 0;
};

class QtScheduler : public Scheduler {
 public:
  int singleShot(int ms, std::function<void()> fn) override;
  void cancel(int id) override;
  void runUntil(const std::function<bool()>& done) override;

 private:
  int next_ = 1;
  std::map<int, QObject*> timers_;
};

// Fires callbacks as a manual clock passes their time. runUntil moves the
// clock from one due callback to the next, so a wait of 3000 ms takes no time.
class ManualScheduler : public Scheduler {
 public:
  explicit ManualScheduler(sys::ManualClock& clock) : clock_(clock) {}
  int singleShot(int ms, std::function<void()> fn) override;
  void cancel(int id) override;
  void runUntil(const std::function<bool()>& done) override;
  // Moves the clock by Ms, firing what falls due on the way.
  void advanceMs(qint64 ms);
  int pending() const { return static_cast<int>(due_.size()); }
  qint64 elapsedMs() const { return elapsed_; }

 private:
  bool fireNext(qint64 limitMs);
  sys::ManualClock& clock_;
  struct Due {
    qint64 at;
    std::function<void()> fn;
  };
  std::map<int, Due> due_;
  int next_ = 1;
  qint64 elapsed_ = 0;
};

Scheduler& scheduler();
void setScheduler(Scheduler* s);  // not owned; nullptr restores QTimer

}  // namespace lmw::shell
