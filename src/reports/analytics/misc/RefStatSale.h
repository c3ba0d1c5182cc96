#pragma once
// The stored sales statistics (STAT_SALE): ABC classes of the goods by
// their share of last month's markup and the clients' average quantities,
// rebuilt in one transaction. The database only.
namespace lmw::reports {

// False when refused in this storage mode or when the rebuild failed (the
// table then keeps its old rows).
bool RebuildSalesStatistics();

}  // namespace lmw::reports
