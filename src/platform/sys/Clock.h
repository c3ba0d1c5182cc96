#pragma once
// The one clock and sleeper of the program. Everything that reads "today" or
// "now", or waits, goes through here so that tests fix the time and never
// sleep.
#include <QDate>
#include <QDateTime>

namespace lmw::sys {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual QDateTime now() const;
  QDate today() const { return now().date(); }
};

// A clock that stands still until a test moves it.
class ManualClock : public Clock {
 public:
  explicit ManualClock(QDateTime t = QDateTime(QDate(2026, 1, 1), QTime(9, 0))) : t_(t) {}
  QDateTime now() const override { return t_; }
  void set(const QDateTime& t) { t_ = t; }
  void advanceMs(qint64 ms) { t_ = t_.addMSecs(ms); }

 private:
  QDateTime t_;
};

class Sleeper {
 public:
  virtual ~Sleeper() = default;
  virtual void sleepMs(int ms);
};

// A sleeper that only moves a manual clock (and counts what it was asked).
class ManualSleeper : public Sleeper {
 public:
  explicit ManualSleeper(ManualClock* clock = nullptr) : clock_(clock) {}
  void sleepMs(int ms) override {
    total_ += ms;
    ++calls_;
    if (clock_) clock_->advanceMs(ms);
  }
  qint64 totalMs() const { return total_; }
  int calls() const { return calls_; }

 private:
  ManualClock* clock_;
  qint64 total_ = 0;
  int calls_ = 0;
};

Clock& clock();
Sleeper& sleeper();
// Installs a clock or sleeper (not owned); nullptr restores the system
// clock and the default sleeper.
void setClock(Clock* c);
void setSleeper(Sleeper* s);
// The sleeper nullptr restores: the system one, unless a test program's
// main counts the pauses instead for all its tests (not owned).
void setDefaultSleeper(Sleeper* s);
// The one that really sleeps: for a test's child that waits on another
// process in real time.
Sleeper& systemSleeper();

// Installs a manual clock and sleeper for the lifetime of the object.
class ScopedManualTime {
 public:
  explicit ScopedManualTime(QDateTime t = QDateTime(QDate(2026, 1, 1), QTime(9, 0)));
  ~ScopedManualTime();
  ManualClock clock;
  ManualSleeper sleeper{&clock};
};

}  // namespace lmw::sys
