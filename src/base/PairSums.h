#pragma once
// Rows of two figures side by side (a quantity and a value, a day's two
// sums), each row added the same pair: one addition a row and figure, in
// the callers' order of pairs, so the sums are the bits a loop adding row
// by row makes.
#include <cstddef>

namespace lmw {

// pairs[2k] += first and pairs[2k + 1] += second for k < rows.
void addToPairs(double* pairs, size_t rows, double first, double second);

// The same two rows an instruction, where the processor has the wider
// additions (addToPairs takes it then), and one row an instruction.
bool pairsAddWide();
void addToPairsWide(double* pairs, size_t rows, double first, double second);
void addToPairsNarrow(double* pairs, size_t rows, double first, double second);

}  // namespace lmw
