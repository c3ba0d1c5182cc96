#pragma once
// What the libraries below ask of the document windows (the purchase history
// of the goods information window), and what the document windows ask of
// the print forms and the counterparty directory.

namespace lmw {

void installDocsUiHooks();

}  // namespace lmw
