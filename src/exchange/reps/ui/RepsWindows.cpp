/*
 * Installs the start routines at window registration and leaves the registry untouched.
 */
#include "exchange/reps/ui/RepsWindows.h"

#include "exchange/reps/AutoLoad.h"
#include "shell/WindowRegistry.h"

namespace lmw::reps {

void registerRepsWindows(shell::WindowRegistry&) { InstallRepsStartRoutines(); }

}  // namespace lmw::reps
