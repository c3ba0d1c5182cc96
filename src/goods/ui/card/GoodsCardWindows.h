#pragma once
// Installs the goods card windows as the cards the choice rule shows
// (goods/GoodsCardChoice.h). The cards open from the goods lists of the
// document editors, never from the main menu.
namespace lmw::goods {

void registerGoodsCardWindows();

}  // namespace lmw::goods
