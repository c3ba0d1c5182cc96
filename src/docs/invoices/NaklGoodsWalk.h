#pragma once
// The walk over the goods cards of baza.dat in file order that meets each
// card with the invoice lines carrying the same goods. The lines are indexed
// by truncated goods number, so a card meets its own lines only instead of
// every line.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "base/Identity.h"
#include "base/RecordBytes.h"
#include "common/StGCollect.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "store/RecordsGoods.h"
#include "store/TypedFile.h"

namespace lmw {

// Calls f(card, line index) for every card from record `from` on and every
// line of the same goods.
template <class F>
void ForCardsAndLines(TypedFile<Baz>& baza, const TStGCollect& body, F f, qint64 from = 0) {
  std::unordered_multimap<int64_t, int> index;
  for (int i = 0; i < body.Count(); ++i)
    index.emplace(static_cast<int64_t>(static_cast<const TNkElem*>(body.At(i))->tl.nn()), i);
  const qint64 count = baza.count();
  constexpr qint64 kBlock = 2048;
  TBzElem card{};
  // Only the goods number of a card is read where it lies; the card itself
  // is copied out for the few that have lines.
  constexpr int kModelOffset = 4;
  Baz b;
  for (qint64 first = from; first < count; first += kBlock) {
    const qint64 n = std::min(kBlock, count - first);
    const unsigned char* block = baza.file().view(first, n);
    for (qint64 k = 0; k < n; ++k) {
      const unsigned char* raw = block + k * Baz::kSize;
      auto [lo, hi] = index.equal_range(static_cast<int64_t>(rec::getReal48(raw, kModelOffset)));
      if (lo == hi) continue;
      std::memcpy(b.data(), raw, Baz::kSize);
      card.b = b;
      const GoodsIdentity id = card.Identity();
      for (auto it = lo; it != hi; ++it)
        if (SameBzTl(id, static_cast<const TNkElem*>(body.At(it->second))->Identity())) f(b, it->second);
    }
  }
}

}  // namespace lmw
