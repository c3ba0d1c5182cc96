#pragma once
// The pickers of a document written as one change: the rows of the document
// kind deleted and the new positions inserted in one transaction, so a
// failure keeps the old assignment instead of leaving it half deleted.
#include <cstdint>
#include <vector>

namespace lmw {

class TDataMod;

// Position k + 1 gets Codes[k]; false (the old rows kept, the error kept in
// the module's lastError) on a database error.
bool ReplaceNabor(TDataMod& dm, int32_t DocNom, int32_t DocCode, const std::vector<int32_t>& Codes);

}  // namespace lmw
