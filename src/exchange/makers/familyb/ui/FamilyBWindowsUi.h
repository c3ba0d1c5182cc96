#pragma once
// The family B manufacturer report windows registered by class name: each
// row of their table opens the manufacturer reports' one window class; the
// brewery's stock statement opens its own.
namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::maker {

void registerMakerWindowsB(shell::WindowRegistry& r);

}  // namespace lmw::maker
