/*
 * Works out from the settings which goods cards to show and runs them one after another through an
 * installed callback, which keeps this code free of the window classes.
 */
#include "goods/GoodsCardChoice.h"

#include <QLatin1String>
#include <QtGlobal>

#include "base/Globals.h"

namespace lmw::goods {

namespace {

// A function-local static is built on first use, so a shower can be installed at any point of
// start-up.
GoodsCardShower& shower() {
  static GoodsCardShower s;
  return s;
}

int showOne(GoodsCardKind kind, bool withKol) {
  if (!shower()) {
    qWarning("goods card not shown: no card windows installed");
    return 2;
  }
  // Any result other than 1 counts as a refusal.
  return shower()(kind, withKol) == 1 ? 1 : 2;
}

}  // namespace

void SetGoodsCardShower(GoodsCardShower s) { shower() = std::move(s); }

std::vector<GoodsCardKind> GoodsCardSequence(GoodsCardCaller caller) {
  const Globals& g = globals();
  std::vector<GoodsCardKind> seq;
  if (g.UseDopNal) seq.push_back(GoodsCardKind::DopNal);
  if (g.UseOptCen) seq.push_back(GoodsCardKind::DopCen);
  if (g.FlagUseFastOpt) seq.push_back(GoodsCardKind::FO);
  if (g.OptDivSC) seq.push_back(GoodsCardKind::SC);
  if (g.FlagUseMaxSale) seq.push_back(GoodsCardKind::ST01);
  if (g.FlagUseVarCen) seq.push_back(GoodsCardKind::ST02);
  if (g.VideoAddCen) seq.push_back(GoodsCardKind::ST03);
  if (g.FlagUseUkrPr) seq.push_back(GoodsCardKind::ST05);
  if (g.OptUseComplect) seq.push_back(GoodsCardKind::ST06);
  if (caller != GoodsCardCaller::Production && g.ConfigCode == QLatin1String("Kolvet"))
    seq.push_back(GoodsCardKind::ST07);
  // Keeps the list from ever being empty, so ShowGoodsCard always shows at least one card.
  if (seq.empty()) seq.push_back(GoodsCardKind::NewPos);
  return seq;
}

int ShowGoodsCard(bool withKol, GoodsCardCaller caller) {
  int result = 2;
  // A refused card does not stop the loop: with results 2 and then 1 the answer is 1.
  for (GoodsCardKind k : GoodsCardSequence(caller)) result = showOne(k, withKol);
  return result;
}

int ShowGoodsCardInPlace() { return showOne(GoodsCardKind::ST02, false); }

}  // namespace lmw::goods
