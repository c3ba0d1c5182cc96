#pragma once
// The windows of the shell in the window registry, the placeholder of the
// classes not built yet, and the shell's wait window. The program calls it
// once at start; tests of the windows call it too.
namespace lmw::shell {

class WindowRegistry;
void registerShellWindows(WindowRegistry& registry);

}  // namespace lmw::shell
