#pragma once
// Registration of the logistics windows in the shell's window registry.
namespace lmw {
namespace shell {
class WindowRegistry;
}
void registerLogisticsWindows(shell::WindowRegistry& registry);
}  // namespace lmw
