#pragma once
// The windows of the sales-force exchanges, registered with the shell's
// window registry (the main menu opens them by class name).
namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::salesforce {

void registerSalesForceWindows(shell::WindowRegistry& r);

}  // namespace lmw::salesforce
