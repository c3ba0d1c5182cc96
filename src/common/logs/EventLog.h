#pragma once
// The event log "FEvents.txt" of the COMMON folder, where the document
// editors and the posting guard of the store record failures during posting.
#include <cstdint>

namespace lmw {

// Appends one event line (nothing in read-only media mode); input and
// output errors throw.
void LogFEvent(int32_t code, int32_t number);
// The same, with two more numbers after the text of codes 101 and above.
void LogFEventEx(int32_t code, int32_t number, int32_t a, int32_t b);

}  // namespace lmw
