#pragma once
#include "clients/KlientDir.h"

namespace lmw::test {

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
  ScopedKlientDir(const ScopedKlientDir&) = delete;
  ScopedKlientDir& operator=(const ScopedKlientDir&) = delete;
};

}  // namespace lmw::test
