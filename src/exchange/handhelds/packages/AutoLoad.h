#pragma once
// The unattended package runs: the start-up jobs "TPAUTOLOADFTP" and
// "TPAUTOLOADLOCAL" (the set of schedule 1, or one representative) and the
// schedule's seven daily times.
#include <functional>

#include "exchange/handhelds/packages/HandheldProfile.h"

namespace lmw::reps {

class TProfTP;

// Sends (FTP) or loads (local FTP folder) the package of every
// representative of "SetMg1" in use, by number; true when every run that
// was tried succeeded.
bool AutoSendProfTP();
bool AutoLoadProfTP();
// The same for one number; a number outside 1..200 does nothing (true).
bool AutoSendProfTPOne(int code);
bool AutoLoadProfTPOne(int code);
// The jobs' routines: argument below 1 the set, else that number.
void InstallRepsStartRoutines();

// Whether a schedule's time of day (seconds) is due at `now` (seconds of
// the day): less than 2 seconds apart, without wrapping over midnight.
bool ScheduleDue(int slotSeconds, int nowSeconds);
// The package runs of one schedule's set (LoadInFTP each); errors end the
// run silently.
void RunLoadSlot(const Set200& set);

// The window of the runs: made, flagged and shown by the caller's hook (a
// window in the program, the core alone without one). The run goes through
// the core object.
using ProfTPRunner = std::function<bool(int code, const std::function<bool(TProfTP&)>& run)>;
void SetProfTPRunner(ProfTPRunner r);

}  // namespace lmw::reps
