/*
 * Connects the rule that picks a goods card with the windows that show it: one lambda, handed to
 * SetGoodsCardShower, turns a card kind and the quantity flag into a call of the matching Show
 * function and passes its result back. Until registerGoodsCardWindows has run, this lambda is not
 * installed.
 */
#include "goods/ui/card/GoodsCardWindows.h"

#include "goods/GoodsCardChoice.h"
#include "goods/ui/card/FormNewPos.h"
#include "goods/ui/card/FormNewPosSC.h"
#include "goods/ui/card/FormNewPosST.h"
#include "goods/ui/card/FormNewPosVariants.h"

namespace lmw::goods {

void registerGoodsCardWindows() {
  SetGoodsCardShower([](GoodsCardKind kind, bool withKol) -> int {
    // Without a default label, compilers can warn when a new kind has no case here.
    switch (kind) {
      case GoodsCardKind::NewPos: return withKol ? ShowNewPos() : ShowNewPosNoKol();
      case GoodsCardKind::DopNal: return withKol ? ShowNewPosDopNal() : ShowNewPosDopNalNoKol();
      case GoodsCardKind::DopCen: return withKol ? ShowNewPosDopCen() : ShowNewPosDopCenNoKol();
      case GoodsCardKind::FO: return withKol ? ShowNewPosFO() : ShowNewPosFONoKol();
      case GoodsCardKind::SC: return withKol ? ShowNewPosSC() : ShowNewPosSCNoKol();
      case GoodsCardKind::ST01: return withKol ? ShowNewPosST01() : ShowNewPosST01NoKol();
      case GoodsCardKind::ST02: return withKol ? ShowNewPosST02() : ShowNewPosST02NoKol();
      case GoodsCardKind::ST03: return withKol ? ShowNewPosST03() : ShowNewPosST03NoKol();
      case GoodsCardKind::ST05: return withKol ? ShowNewPosST05() : ShowNewPosST05NoKol();
      case GoodsCardKind::ST06: return withKol ? ShowNewPosST06() : ShowNewPosST06NoKol();
      case GoodsCardKind::ST07: return withKol ? ShowNewPosST07() : ShowNewPosST07NoKol();
    }
    // Reached only by a kind outside the listed values. 2 is also the code with which "Не
    // сохранять" closes a card.
    return 2;
  });
}

}  // namespace lmw::goods
