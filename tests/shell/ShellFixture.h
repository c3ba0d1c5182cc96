#pragma once
// A data folder, manual time and a manual scheduler for the shell's tests.
#include <QDateTime>
#include <QDir>

#include "base/messages/MessageBox.h"
#include "platform/sys/Clock.h"
#include "shell/Scheduler.h"
#include "support/StoreFixture.h"

namespace lmw::test {

struct ShellTime {
  explicit ShellTime(QDateTime t = QDateTime(QDate(2026, 5, 12), QTime(10, 0))) : time(t), sched(time.clock) {
    shell::setScheduler(&sched);
  }
  ~ShellTime() { shell::setScheduler(nullptr); }
  sys::ScopedManualTime time;
  shell::ManualScheduler sched;
};

}  // namespace lmw::test
