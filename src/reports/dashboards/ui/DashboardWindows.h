#pragma once
// The windows of the cross-tab sales analyses under their class names.
namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::reports {

void registerDashboardWindows(shell::WindowRegistry& r);

}  // namespace lmw::reports
