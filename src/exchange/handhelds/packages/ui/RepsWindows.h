#pragma once
// The windows of the representatives' handheld packages in the window
// registry, and the unattended runs' routines.
namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::reps {

void registerRepsWindows(shell::WindowRegistry& r);

}  // namespace lmw::reps
