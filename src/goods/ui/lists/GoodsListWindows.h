#pragma once
// The windows of the goods lists and containers, registered by class name.
namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::goods {

void registerGoodsListWindows(shell::WindowRegistry& registry);

}  // namespace lmw::goods
