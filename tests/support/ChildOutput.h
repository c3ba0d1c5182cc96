#pragma once
// Waiting on a process the test started for what it writes.
#include <QByteArray>
#include <QProcess>

namespace lmw::test {

// Reads the other's output until the text stood in it count times or the
// other ended. No deadline: a loaded machine may take long to start the
// other, and a wait that gives up early fails a sound test; a hang is the
// test runner's timeout to catch.
inline bool waitForOutput(QProcess& p, QByteArray& seen, const QByteArray& text, int count = 1) {
  while (seen.count(text) < count) {
    if (!p.bytesAvailable() && (p.state() == QProcess::NotRunning || !p.waitForReadyRead(-1))) {
      seen += p.readAll();
      break;
    }
    seen += p.readAll();
  }
  return seen.count(text) >= count;
}

}  // namespace lmw::test
