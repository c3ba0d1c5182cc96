#pragma once
// The first two shared document-number counters as the extra numbers dialog
// shows and sets them: counter 0, the tax invoice number, and counter 1, the
// cash receipt order number. SQL mode: the database's counters; file mode:
// records 0 and 1 of "lastn.dat" in the COMMON folder (four 32-bit records,
// made with 1 in each when the file cannot be opened).
#include <QString>
#include <cstdint>
#include <utility>

namespace lmw::shell {

// Raises fs::IoError on a file error; the store lock is released on every way out.
std::pair<int32_t, int32_t> ReadDopNumbers();
// Both texts must be whole numbers, or neither is stored (false).
bool SaveDopNumbers(const QString& first, const QString& second);

}  // namespace lmw::shell
