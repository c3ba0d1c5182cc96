#pragma once
// The goods attribute editors in the window registry.
namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::goods {

void registerGoodsEditorsWindows(shell::WindowRegistry& r);

}  // namespace lmw::goods
