#pragma once
// Opening balances of settlements: one set per own organisation (index
// code - 101) and one total set (1000). File mode keeps them in
// "\dat\initost.dat" (total) and "\dat\initost" + N + ".dat", SQL mode in
// INIT_DOLG. The lookups below are what the reports, the money journal and
// the debt windows read; the editor's rows are built and saved here too.
#include <QString>
#include <cstdint>
#include <vector>

#include "model/docs/AccElem.h"

namespace lmw {

// The file of organisation Org.
QString InitOstPath(int32_t Org);

// The opening balance of one code: an account (up to 100) its first record,
// a group or client its own record plus those of the clients directly under it.
double GetInitDolgKS(int32_t Kod, int32_t Org, bool Lock);
// The sum over the directory's marked clients.
double GetInitDolgSel(int32_t Org);

// The one list of the list lookups: load, search, change, save, free.
std::vector<TInitOstElem>& LoadInitOstList(bool Lock, int32_t Org);
double FindInitOst(int32_t Code);
void FreeInitOstList();
// Writes the codes above 1000 and 0..100 whose amounts are not exactly zero.
void SaveInitOstList(bool Lock, int32_t Org);
// The loaded list (empty when none is loaded).
std::vector<TInitOstElem>& InitOstList();

// The stored records of Org, in stored order (file mode: under the read lock
// when asked, with the one-time copy of the total file for organisation 0).
std::vector<TInitOst> ReadInitOstRecs(int32_t Org, bool Lock);
// Replaces the stored records of Org as a whole: SQL mode in one transaction,
// file mode through a temporary file renamed into place, so a failure keeps
// the old balances. Raises with the reason on failure.
void WriteInitOstRecs(int32_t Org, const std::vector<TInitOst>& recs, bool Lock);
// Codes that carry an opening balance of their own: clients and accounts.
inline bool InitOstCodeStored(int32_t Kod) { return Kod > 1000 || (Kod >= 0 && Kod <= 100); }

// ---- the editor's rows ----
// Stored rows, the accounts heading, then every client, group and account of
// the directory not stored yet; stored rows get the directory's names.
std::vector<TInitOstElem> ReadInitOst(int32_t Org);
// Grid order: by group, the heading first, then by name.
int CompareInitOst(const TInitOstElem& a, const TInitOstElem& b);
QString InitOstCellText(const TInitOstElem& e, int col);
bool InitOstIsHeading(const TInitOstElem& e);
// Takes a typed amount into column 3 (debt) or 4 (advance); false when the
// text is no number or the column is not an amount (the row is unchanged).
bool InitOstInGrid(TInitOstElem& e, int col, const QString& text);
// The editor's save: rows of stored codes with an amount beyond +-0.005.
void SaveInitOstRows(int32_t Org, const std::vector<const TInitOstElem*>& rows, bool Lock);

}  // namespace lmw
