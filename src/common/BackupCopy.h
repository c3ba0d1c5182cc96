#pragma once
// Backup copies of the file-mode store: a dated daily copy kept for
// DelCopyInt days, a once-a-day mirror into DirRCopy, the copy of the
// command-line key "DBCOPY", and the restore of the document line files from
// a copy. All mirror with SyncFolderFiles (only new or changed files) under
// the store's write lock, which every way out releases.
namespace lmw {

// Makes today's copy DirCopyEveryDay\ddmmyy (with "_DAT_" and "_COMMON_")
// at the first start of the day and deletes the copies DelCopyInt + 1 to
// DelCopyInt + 70 days old. A failed copy is reported and removed, so the
// next start makes it again. True when a copy was made.
bool DailyCopyDat();
// Mirrors DAT, COMMON and FAST into DirRCopy once a day ("date.txt" holds
// the day of the last complete mirror). Copy errors reach the caller.
bool DayCopyToRDir();
// Copies DAT and COMMON into DirDBCopy with "date.txt" holding the start
// and end times; errors are swallowed (false).
bool CopyDatWithStamp();

struct RestoreTlResult {
  int restored = 0;  // records written back from the copy
  int kept = 0;      // changed records the operator chose to keep
};
// Writes the records of the document line files in DirBase\_dat_ back into
// DirBase\dat at the same positions. Records changed since the copy are
// overwritten only when the operator agrees. A missing file throws before
// anything is written.
RestoreTlResult RestoreTlFromDatCopy();

}  // namespace lmw
