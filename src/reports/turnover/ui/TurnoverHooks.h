#pragma once
// The turnover statement with extra selection chooses the clients it leaves out
// in the counterparty directory.

namespace lmw::reports {

void installTurnoverHooks();

}  // namespace lmw::reports
