#pragma once
// The windows of the chain's web exchanges, opened through the shell's
// window registry.
namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::web {

void registerWebWindows(shell::WindowRegistry& r);

}  // namespace lmw::web
