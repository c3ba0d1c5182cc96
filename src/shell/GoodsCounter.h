#pragma once
// The counter new goods items take their numbers from in file mode
// ("l_nn.dat" of the store: one 32-bit integer).
#include <cstdint>

namespace lmw::shell {

// Both take the store's write lock and release it on every way out; a
// missing or unreadable file raises fs::IoError.
int32_t ReadGoodsCounter();
void WriteGoodsCounter(int32_t value);
// The highest goods number of the goods base (0 when it is empty or missing):
// a counter at or below it would hand out numbers that are taken.
double HighestGoodsNumber();

}  // namespace lmw::shell
