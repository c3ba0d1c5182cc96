#pragma once
// The event log "FEvents.txt" of the COMMON folder: one line per event, in
// Windows-1251, appended. The one writer of its lines, for the store's
// posting guard and for the document editors alike.
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>

namespace lmw {

// The line of an event: the code "%5d ", the date and time in the
// workstation's short date and long time formats, the operator " %2d", the
// number " %7d" and the text of the code; with extra (codes 101 and above)
// a blank and the two numbers " %7d" each. "*****" for an unknown code.
QString eventLogLine(int32_t code, int32_t number, std::optional<std::pair<int32_t, int32_t>> extra);
// Appends the line (nothing in read-only media mode); a log that cannot be
// opened or written throws std::runtime_error.
void AppendEventLog(int32_t code, int32_t number, std::optional<std::pair<int32_t, int32_t>> extra);

}  // namespace lmw
