#pragma once
// The document editor windows, registered by class name.
namespace lmw::shell {
class WindowRegistry;
}

namespace lmw {

void registerDocsWindows(shell::WindowRegistry& registry);

}  // namespace lmw
