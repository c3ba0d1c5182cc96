#pragma once
// The discount rules and client lists the sales windows ask: the general
// discount ("\dat\fsale.dat"), the scale by document sum ("\dat\fsyssale.dat",
// or SYS_SALE with bonuses in cloud mode), the cumulative scale
// ("\dat\fsyssb.dat") over a buyer's purchases, the per-client discounts,
// markups, deferrals and the black and white lists (51-byte TSale files),
// and the per-goods discounts by line sum ("\dat\ftovsale.dat", sorted by
// goods code, then threshold).
//
// Every look-up creates its missing file empty and then answers no
// discount. Those with a Lock flag take the store's write lock themselves
// when it is true; the others take the read lock only when this program
// holds none (the caller's bracket serves otherwise).
#include <cstdint>

#include "docs/retail/SysSaleStorage.h"

namespace lmw {

// Program-wide values of the discount rules (the rate discount dialog keeps
// its percent in saleVKProc(), docs/SaleDF.h).
struct TSaleState {
  double SetSale = 0;  // the general discount, percent
};
TSaleState& saleState();
void ResetSaleState();

// The general discount: read into saleState().SetSale (0 first, the file
// made with one 0 when missing) and written back, each under the write lock.
// Store errors raise fs::IoError.
void LoadSetSale();
void SaveSetSale();

// The percent of the last threshold strictly below the document sum.
double GetSysSaleProc(double DocSum);
// The cumulative discount of buyer Kod on account KS for a document of
// CurSum: the column and period come from the account card's okkod01
// ("column/months" or "column/date"); always 0 for the retail buyer 1001.
double GetAccumSaleKl(int32_t Kod, int16_t KS, double CurSum);
// The first listed record of the client; 0 when not listed.
double GetSaleKl(int32_t Code, bool Lock);
// The goods discount of a line: the last threshold of the goods below the
// line sum.
double GetTovSale(double LineSum, double Code);
// The goods has rows in the goods discount file (which must be sorted).
bool TestTovSale(double Code);
bool IsKlInBlackList(int32_t Code, bool Lock);
bool IsKlInWhiteList(int32_t Code, bool Lock);
// The client's markup on purchase prices, percent.
double GetNacKl(int32_t Code, bool Lock);
// The client's payment deferral in whole days (truncated).
int32_t GetKredDays(int32_t Code, bool Lock);

// Connects the sales invoice editors' discount look-ups and the settlements'
// black-list test to these.
void InstallSaleLookups();

}  // namespace lmw
