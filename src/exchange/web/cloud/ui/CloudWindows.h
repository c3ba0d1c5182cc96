#pragma once
// The cloud and publishing windows, opened through the shell's window
// registry; the cloud login installed as the start-up's hook.
namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::web {

void registerCloudWindows(shell::WindowRegistry& r);

}  // namespace lmw::web
