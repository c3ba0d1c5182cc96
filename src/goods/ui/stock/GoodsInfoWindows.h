#pragma once
// The goods information windows, the goods list editor and the price lists,
// registered by class name.
namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::goods {

void registerGoodsInfoWindows(shell::WindowRegistry& registry);

}  // namespace lmw::goods
