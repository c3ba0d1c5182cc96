#pragma once
// The windows of the analytic reports, registered in the window registry.
namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::reports {

void registerAnalyticsWindows(shell::WindowRegistry& r);

}  // namespace lmw::reports
