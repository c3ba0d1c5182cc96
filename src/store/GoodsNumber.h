#pragma once
// The counter of goods numbers shared by the workstations.

namespace lmw {

// A new goods number: the database generator in SQL mode; in file mode the
// number N of "l_nn.dat" (N + 1 is written back), taken under the store's
// write lock and a lock of the file itself, so two workstations never get
// the same number. Throws std::overflow_error at the largest number and
// FileIoError on input or output errors.
double GetNextLNN();

}  // namespace lmw
