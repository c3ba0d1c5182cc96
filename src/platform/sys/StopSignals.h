#pragma once
// The system's stop signals (SIGTERM, SIGINT) brought into the event loop:
// the handler only writes the signal's number into a pipe, and the loop
// reads it and calls the program's stop, which closes as its own "Выход"
// does. A library that puts its own handler in place (the embedded database
// engine does when it attaches) has ours put back by ReassertStopSignals.
#include <functional>

namespace lmw::sys {

// Installs the handler once; onStop runs on the thread of the caller's event
// loop, once per signal received. Needs a QCoreApplication.
void InstallStopSignals(std::function<void(int signo)> onStop);
// Puts the handler back where another one replaced it; nothing when none
// was installed.
void ReassertStopSignals();
// Whether ours is the handler of both signals now.
bool StopSignalsInPlace();

}  // namespace lmw::sys
