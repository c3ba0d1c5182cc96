#pragma once
// Two workstations on one data folder in a test: the other workstation is
// the test program again, started on a disabled case. It reports on its
// standard output and waits for the store lock by asking on its standard
// input, so it waits exactly as long as the test keeps it waiting.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <cstdio>
#include <iostream>
#include <string>

#include "store/FlatLockBackend.h"
#include "store/FlatLockWait.h"

namespace lmw::test {

// Waits for `count` occurrences of the text in the other process's output.
inline bool waitFor(QProcess& p, QByteArray& seen, const QByteArray& text, int count = 1) {
  for (QDeadlineTimer d(30000); seen.count(text) < count && !d.hasExpired();) {
    if (p.state() == QProcess::NotRunning && !p.bytesAvailable()) break;
    p.waitForReadyRead(200);
    seen += p.readAll();
  }
  return seen.count(text) >= count;
}

// Each retry of the lock is asked for on standard input.
struct StdinWait : FlatLockWaitUi {
  bool wait(FlatLockWait& w) override {
    w.start();
    for (;;) {
      std::printf("waiting\n");
      std::fflush(stdout);
      std::string line;
      if (!std::getline(std::cin, line)) return false;
      if (w.tick()) return true;
    }
  }
};

}  // namespace lmw::test
