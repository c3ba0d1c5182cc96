#pragma once
// The other workstation of a two-process test: the test program run again
// on one disabled case. The test reads what it prints and drives its store
// lock waits through its standard input, so nothing sleeps.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <cstdio>
#include <iostream>
#include <string>

#include "store/FlatLockWait.h"

namespace lmw::test {

// Waits for the other process's output to hold the text count times.
inline bool waitFor(QProcess& p, QByteArray& seen, const QByteArray& text, int count = 1) {
  for (QDeadlineTimer d(30000); seen.count(text) < count && !d.hasExpired();) {
    if (p.state() == QProcess::NotRunning && !p.bytesAvailable()) break;
    p.waitForReadyRead(200);
    seen += p.readAll();
  }
  return seen.count(text) >= count;
}

// The other process's lock waiter: it prints "waiting" and each retry is
// asked for on standard input, so it waits exactly as long as the test
// keeps it waiting.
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
