/*
 * Walks the stock cards that the line index offers, matches them to the invoice's lines by goods
 * identity, and hands each matching raw material line to the stock mover.
 */
#include "production/recipes/FoodPost.h"

#include "base/Identity.h"
#include "common/StGCollect.h"
#include "docs/DocCardWalk.h"
#include "model/docs/NkElem.h"
#include "production/recipes/FoodLines.h"
#include "store/StockMover.h"

namespace lmw {

void MoveFoodStock(StockMover& m, int account, TStGCollect& body, int kod) {
  // Kod 1 subtracts; any other value adds back.
  const int sign = kod == 1 ? -1 : 1;
  const DocLines lines(body);
  const auto same = [](const GoodsIdentity& a, const GoodsIdentity& b) { return SameBzTl(a, b); };
  lines.index().forEachCard(m.cards(), [&](qint64, const Baz& card, CardLineIndex::Lines) {
    lines.match(card, same, [&](int i) {
      const Prihod_2& t = lines.line(i).tl;
      if (!IsFoodStr(t)) m.applyLine(account, card, t, sign);
    });
  });
}

}  // namespace lmw
