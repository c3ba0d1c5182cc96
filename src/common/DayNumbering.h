#pragma once
// The four shared document-number counters ("lastn.dat" of the COMMON folder
// in file mode, database counters in SQL mode; counter 3, index 2, is the
// daily number of sales invoices) and their reset once a day, recorded in
// "daydat.txt".
namespace lmw {

// Operator action: asks, then resets the daily number of sales invoices.
void ResetDayNumNkl();
// Sets counter 4 to 1; the caller (the daily backup) holds the store's write
// lock.
void ResetDayNum4();
// Start-up check: on a new day all four counters go back to 1. A clock that
// is behind the date of the last reset resets nothing. True when reset.
bool CheckDayNumReset();

}  // namespace lmw
