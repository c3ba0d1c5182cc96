#pragma once
// The windows of the goods-over-a-period reports, registered by class name.
namespace lmw::shell {
class WindowRegistry;
}

namespace lmw::reports {

void registerStockReportWindows(shell::WindowRegistry& r);

}  // namespace lmw::reports
