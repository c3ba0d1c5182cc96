#pragma once
// The format version of the data folder (dat\version.dat) and the upgrade
// of a store written by an older program: one step per older version, each
// after a question, the version written after each step. The program calls
// UpgradeFlatStore whenever it attaches to a data folder, right after
// ReadBaseFormat, in both storage modes.
#include <QString>
#include <cstdint>

#include "store/FileTable.h"

namespace lmw {

inline constexpr int32_t CurrentFormatVersion = 20150506;

// The first line of the version file as the last attach read it (shown in
// the about window, compared with the version of an archive).
QString& FormatVersionText();

// Thrown when the operator declines a conversion: the program cannot work
// on files of the older layout and ends.
class StoreUpgradeDeclined : public StoreFatalError {
 public:
  using StoreFatalError::StoreFatalError;
};

// Brings the store to the current format. Raises StoreFatalError (after
// telling the operator) when the program must end: the store is unreachable,
// of a format too old to convert, or a conversion was declined; fs::IoError
// when a file cannot be read or written (the step's files then stay in their
// old layout and the version names the step's source).
void UpgradeFlatStore();

// Writes the current format into the version file of a data folder the
// program is making, whole and only where no version file is yet (another
// workstation starting on the same new folder may have written it first,
// and its readers hold no lock). Returns whether this call wrote it.
bool WriteCurrentFormatVersion();

// The version file's first number (0 for an empty file); raises fs::IoError
// when the file cannot be read or does not begin with a number.
int32_t ReadFormatVersion();

}  // namespace lmw
