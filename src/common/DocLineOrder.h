#pragma once
// The order of goods lines in the document editors and in every list that
// shows a document's lines: by the firm's sorting switches, never equal.
#include "model/docs/NkElem.h"

namespace lmw {

// -1 when x comes first, 1 when y does; never 0 (equal keys give -1).
int DocBodyLineOrder(const TNkElem& x, const TNkElem& y);

}  // namespace lmw
