#pragma once
// The goods choice, group tree, markups, delivery-service names, normative
// prices, chains' assortment lists, photos and the classification lists' SQL
// editor, in the window registry; also the lookups they give the print forms.
namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::goods {

void registerGoodsChoiceWindows(shell::WindowRegistry& r);

}  // namespace lmw::goods
