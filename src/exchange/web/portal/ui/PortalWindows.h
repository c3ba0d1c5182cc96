#pragma once
// The windows of the direct-orders portal and the CRM exchange, opened
// through the shell's window registry; the cash-mode invoice's CRM button.
namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::web {

void registerPortalWindows(shell::WindowRegistry& r);

}  // namespace lmw::web
