#pragma once
// One line of a document met with one card of its goods by a walk of the
// cards (docs/DocCardWalk.h): what the checks and the posting after them
// need of the card, so that they go over these instead of reading and
// comparing the cards again. Light, for the editors' headers.
#include <QtGlobal>
#include <cstdint>
#include <vector>

namespace lmw {

struct CardMatch {
  qint64 at;      // the card's record number
  int32_t uk;     // its stock block
  int line;
  uint8_t sides;  // the kind's own word on the pair (a transfer: which side the card stands for)
};
// In the order a walk of the cards meets them: file order, and line order
// within a card.
using CardMatches = std::vector<CardMatch>;

}  // namespace lmw
