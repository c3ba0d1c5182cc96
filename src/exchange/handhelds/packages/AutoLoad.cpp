#include "exchange/handhelds/packages/AutoLoad.h"

#include <cstdlib>

#include "exchange/handhelds/packages/PackageRun.h"
#include "shell/start/StartJobs.h"

namespace lmw::reps {

namespace {

ProfTPRunner& runner() {
  static ProfTPRunner r;
  return r;
}

// A representative in use selected, the run made on a fresh core.
// An error of the run fails it: the job then ends with a failure.
bool runOne(int code, const std::function<bool(TProfTP&)>& run) {
  try {
    if (runner()) return runner()(code, run);
    if (RepresentativeName(code).isEmpty()) return true;  // not in use: skipped
    TProfTP t;
    t.FlagAuto = true;
    t.SelectProfile(LoadHandheldProfile(code), RepresentativeName(code));
    return run(t);
  } catch (const std::exception&) {
    return false;
  }
}

bool forSet(const std::function<bool(TProfTP&)>& run) {
  const Set200 set = LoadAutoLoad().SetMg[0];
  bool ok = true;
  for (int n = 1; n <= 200; ++n)
    if (inSet(set, n) && !runOne(n, run)) ok = false;
  return ok;
}

bool send(TProfTP& t) { return t.SendToFTP(); }
bool load(TProfTP& t) { return t.LoadInFTP(); }

}  // namespace

void SetProfTPRunner(ProfTPRunner r) { runner() = std::move(r); }

bool AutoSendProfTP() { return forSet(send); }
bool AutoLoadProfTP() { return forSet(load); }

bool AutoSendProfTPOne(int code) {
  if (code < 1 || code > 200) return true;
  return runOne(code, send);
}
bool AutoLoadProfTPOne(int code) {
  if (code < 1 || code > 200) return true;
  return runOne(code, load);
}

void InstallRepsStartRoutines() {
  shell::setStartRoutine(QStringLiteral("TPAUTOLOADFTP"),
                         [](int arg) { return arg < 1 ? AutoSendProfTP() : AutoSendProfTPOne(arg); });
  shell::setStartRoutine(QStringLiteral("TPAUTOLOADLOCAL"),
                         [](int arg) { return arg < 1 ? AutoLoadProfTP() : AutoLoadProfTPOne(arg); });
}

bool ScheduleDue(int slotSeconds, int nowSeconds) { return std::abs(slotSeconds - nowSeconds) < 2; }

void RunLoadSlot(const Set200& set) {
  try {
    for (int n = 1; n <= 200; ++n)
      if (inSet(set, n)) runOne(n, load);
  } catch (...) {
    // The slot's other representatives wait for its next time.
  }
}

}  // namespace lmw::reps
