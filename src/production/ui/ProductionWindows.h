#pragma once
// The production windows in the window registry: the acceptance acts, the
// production norms and the two production reports; the registers open an
// act of kind 8 through the reports' document opener.
namespace lmw::shell {
class WindowRegistry;
}

namespace lmw {

void registerProductionWindows(shell::WindowRegistry& registry);

}  // namespace lmw
