#pragma once
// The windows of the discount cards and the shop's retail services, put in
// the shell's window registry.
namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::web {
void registerCardWindows(shell::WindowRegistry& r);
}  // namespace lmw::web
