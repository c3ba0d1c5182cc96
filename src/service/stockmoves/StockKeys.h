#pragma once
// The key texts of the positions: what the passes and the slot table ask of
// them besides the key itself.
#include <cstdint>

#include "model/reports/stock/RecTest.h"

namespace lmw {
struct Prihod_2;
}

namespace lmw::stockmoves {

// Whether the key is plain: every real of it whole (see putFixed) and the
// text short of the 255 bytes kept. Two plain keys are then equal only for
// the same batch and account.
bool plainKey(const TRecTest& r);
// A position of the line's batch as GetKey and FindRec01 take it.
TRecTest probeOf(const Prihod_2& tl, uint8_t sek, uint8_t sh, double zc, double uc, double opt, double opt2,
                 double opt3, double opt4);

}  // namespace lmw::stockmoves
