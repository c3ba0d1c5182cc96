#pragma once
#include <QCoreApplication>
#include <QEvent>

#include "clients/KlientDir.h"

namespace lmw::test {

// A directory of a test's own taken out: the windows closed during the test
// go first, while the directory they show is still there, as the event loop
// would delete them; a closed window left in the window registry would be
// found again by a later test and show a directory long gone.
inline void uninstallKlientDir() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  SetKlientDir(nullptr);
}

// The program's directory of counterparties while a test runs: one of the
// test's own, so that what the test loads there (the start's install, a
// client window's) goes with its folder instead of meeting the next test.
// The counterparty source stays as it was.
struct ScopedKlientDir {
  TKlientDir dir;
  ScopedKlientDir() {
    const KlientSource* source = klientSource();
    SetKlientDir(&dir);
    setKlientSource(source);
  }
  // The windows closed during the test go now, while the directory they show
  // is still there, as the event loop would delete them; a closed window left
  // in the window registry would be found again by a later test.
  ~ScopedKlientDir() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const KlientSource* source = klientSource();
    SetKlientDir(nullptr);
    if (source != &dir) setKlientSource(source);
  }
  ScopedKlientDir(const ScopedKlientDir&) = delete;
  ScopedKlientDir& operator=(const ScopedKlientDir&) = delete;
};

}  // namespace lmw::test
