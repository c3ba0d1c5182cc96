#pragma once
// The family B manufacturer report windows registered by class name: each
// row of their table opens the manufacturer reports' one window class.
namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::maker {

void registerMakerWindowsB(shell::WindowRegistry& r);

}  // namespace lmw::maker
