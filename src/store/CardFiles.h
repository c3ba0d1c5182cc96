#pragma once
// The card files klient.dat (common folder) and dat\bz_pk.dat: a card lives
// in the slot equal to its code. Each access takes the store lock unless the
// caller holds it already.
#include "store/FileTable.h"
#include "store/records/RecordsClient.h"

namespace lmw {

// The card of a slot, with hh set to the slot it was read from.
Pk ReadCard(const StoreFile& file, int slot);
// Writes a card back at its slot hh (hh equal to the record count appends).
void WriteCard(const StoreFile& file, const Pk& card);
// Appends a card: its code is the record count before the append; kod and
// hh are set to it. Returns the code.
int AppendCard(const StoreFile& file, Pk& card);
// Frees a group slot: kod and hh become -1, the rest of the card stays.
void FreeCardSlot(const StoreFile& file, int slot);

}  // namespace lmw
