#pragma once
// The exchange sort of the debts tables: for each position, every later
// entry whose key comes strictly before it is exchanged into it. Its order
// of equal keys is what the windows show, and it is found here without the
// exchanges, from the keys' ranks (a smaller rank first):
// - restricted to the entries of rank v or less, the exchanges do what the
//   same sort of those entries alone does (each pass's exchanges run down
//   the entries each smaller than all before it, and enter that part at its
//   first entry);
// - among them v is the largest, so an entry of rank v moves only when it
//   is the first: it goes behind the run of rank-v entries next to it, in
//   place of the smaller entry after that run, which the pass takes away.
// So the entries of rank v keep a leading run that turns by one for each
// smaller entry after it and grows by the entries of rank v met on the way:
// their order comes from the counts of smaller entries between them,
// counted in a tree of positions as the ranks go up (or in one pass over the
// positions for a rank of many entries).
#include <cstdint>
#include <vector>

namespace lmw::reports {

// The order the exchange sort gives keys (ascending, a smaller key first):
// the positions of the keys, first to last. Key is an unsigned number
// (uint32_t, uint64_t or unsigned __int128).
template <class Key>
std::vector<int32_t> exchangeOrderOf(const std::vector<Key>& keys);

// Steps of the last such order (its trees' nodes visited, the positions
// passed over and the run's moves), for the tests.
int64_t exchangeOrderSteps();

}  // namespace lmw::reports
