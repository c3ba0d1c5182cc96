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

// n pairs added in turn to each row: pairs[2k] += adds[2j] and pairs[2k + 1]
// += adds[2j + 1] for j < n, for k < rows. The bits n calls of addToPairs
// make, each row held while it takes the n pairs, not read and written
// back for each.
void addPairsToPairs(double* pairs, size_t rows, const double* adds, size_t n);
void addPairsToPairsWide(double* pairs, size_t rows, const double* adds, size_t n);
void addPairsToPairsNarrow(double* pairs, size_t rows, const double* adds, size_t n);

}  // namespace lmw
