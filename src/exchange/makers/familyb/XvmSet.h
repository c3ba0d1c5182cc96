#pragma once
// The Тулмен report: what each buyer bought and returned of each goods
// item over the period, and the returns' share, by quantity or by sum; a
// text print and a grid, read from the store.
#include <vector>

#include "model/reports/sales/RecUnSale.h"

namespace lmw::maker {

struct MakerRun;

// The rows by buyer code, then by name in Windows-1251 byte order; rows of
// equal keys stay apart in the order they were made.
std::vector<TRecXvmSale> ReadXvmRows(MakerRun& run, int selMCode);
void WriteXvmSet(MakerRun& run);

}  // namespace lmw::maker
