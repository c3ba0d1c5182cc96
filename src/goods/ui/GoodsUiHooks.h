#pragma once
// What the goods windows ask of the libraries above them: the label printing
// and the text editor of the print forms, the counterparty directory's
// choosers.

namespace lmw::goods {

void installGoodsUiHooks();

}  // namespace lmw::goods
