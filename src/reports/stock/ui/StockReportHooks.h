#pragma once
// The goods information window opens the goods movement card of its row.

namespace lmw::reports {

void installStockReportHooks();

}  // namespace lmw::reports
