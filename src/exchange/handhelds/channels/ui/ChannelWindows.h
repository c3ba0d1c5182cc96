#pragma once
// The handhelds' side channels' windows in the window registry.
namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::reps {
void registerChannelWindows(shell::WindowRegistry& r);
}
