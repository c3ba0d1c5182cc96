#pragma once
// The operator is told that a new document was not stored, and why: the
// catalogue's message of the document kind, and the database's reason when
// it gave one.
#include <cstdint>

namespace lmw {

void ShowDocNotStored(int32_t code);

// The operator is told that a new document went under another number than
// the one it was given (another workstation stored that one meanwhile).
void ShowDocWrittenAs(int32_t nom);

}  // namespace lmw
