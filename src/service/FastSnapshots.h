#pragma once
// The monthly stock snapshots: the stock of every goods batch on every
// account before the first day of a month, kept as a goods file and a
// per-account file in the folder "FAST" of the data folder, in the formats
// of the opening balances; the cut-off date in "DateFix.dat" marks the
// snapshots a later change of documents made stale.
#include <QString>

#include "base/dates/DateTime.h"

namespace lmw {

// The data folder, "\FAST\", the month of d as "yyyymm", then "_1.dat"
// (kind 1) or "_2.dat".
QString FastFileName(int kind, TDateTime d);
QString FastDateFixName();
// The first day of d's month; during its first seven days the first day of
// the month before.
TDateTime GetFastBaseDate(TDateTime d);
// Deletes the snapshots of months starting after the cut-off date; true
// when it found any. A missing "DateFix.dat" raises an I/O error.
bool PurgeFastSnapshots();
// Builds the snapshot of end date d: from the snapshot one month earlier
// when d is after the base date DatDadezRep, else from the opening balances.
void BuildFastSnapshot(TDateTime d);
// Builds every missing month from the base date up to GetFastBaseDate of
// today (the first month always examined).
void BuildMissingFastSnapshots();
// Purges the stale snapshots and builds the missing ones under the store's
// write lock, which stays held on return when the caller held a lock (its
// own release frees it).
void UpdateFastSnapshots();
// The date from which a report starting on datb reads a snapshot instead of
// the opening balances and the documents before it: with the snapshot
// option on (the snapshots brought up to date first) and datb not before
// the base date, the earlier of the first day of datb's month and the
// newest snapshot's month; else 0.
TDateTime GetDatDadezRep(TDateTime datb);

}  // namespace lmw
