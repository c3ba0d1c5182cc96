#pragma once
// A second workstation on one data folder is this test program again, run
// with a disabled case. The test drives it through its standard streams:
// the other prints a line at every lock retry and waits for a line back, so
// it waits exactly as long as the test keeps it waiting.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <cstdio>
#include <iostream>
#include <string>

#include "store/FlatLockWait.h"

namespace lmw::test {

// Reads the other's output until the text stood in it count times.
inline bool waitForOutput(QProcess& p, QByteArray& seen, const QByteArray& text, int count = 1) {
  for (QDeadlineTimer d(30000); seen.count(text) < count && !d.hasExpired();) {
    if (p.state() == QProcess::NotRunning && !p.bytesAvailable()) break;
    p.waitForReadyRead(200);
    seen += p.readAll();
  }
  return seen.count(text) >= count;
}

// The other's lock waiter: "waiting" out, one line in for every retry.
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
