#pragma once
// The windows of the discount rules and client lists in the window
// registry, and the sales invoice editors' look-ups connected to them.
namespace lmw::shell {
class WindowRegistry;
}

namespace lmw {

void registerRetailWindows(shell::WindowRegistry& registry);

}  // namespace lmw
