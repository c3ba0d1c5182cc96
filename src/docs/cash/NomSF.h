#pragma once
// The invoice-factura counters of the own organisations: "lastnorg.dat" of
// the shared folder in file mode (record N the number organisation N's next
// invoice-factura gets), the sequences "LASTNORG_<N>_GEN" in SQL mode.
#include <cstdint>

namespace lmw {

// The own organisations the file holds a counter for (at least one).
int32_t NomSFOrgCount();
// The counter of organisation N (0 when it has none).
int32_t GetLastNomSF(int32_t N);
// Sets the counter of organisation N.
void SetLastNomSF(int32_t N, int32_t value);
// Takes the next number of organisation N and advances the counter (kept
// below 2000000000); the file is read, advanced and written under one lock,
// so two workstations never take one number.
int32_t TakeNomSF(int32_t N);

}  // namespace lmw
