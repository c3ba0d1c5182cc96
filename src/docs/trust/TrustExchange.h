#pragma once
// The handheld exchange of the powers of attorney: a representative's list
// (with his overdue reconciliation acts) into his package, the list of
// powers of attorney he needs loaded as new ones, and his report of use.
#include <QString>

#include "docs/trust/TrustJournal.h"

namespace lmw {

// "trlist.zz" of DestDir\FDAT from the journal's loaded list: codeDL's
// issued ones ("выд." until their last day, then "просроч.") and selMg's
// reconciliation acts older than 14 days ("(АС)просроч.").
void TrustExportInPPC(const TTrustJournal& journal, int32_t codeDL, const QString& destDir, int32_t selMg);
// Appends the representative's overdue reconciliation acts to the list.
void TrustAddValid(const QString& listFile, int32_t selMg);
// The needed list: each good line (document date; number; sum; buyer code)
// becomes a new power of attorney from the values chosen in the window
// (`proto`); with orgByDoc the organisation of the line's own invoice when
// it is found. The file is deleted afterwards. Returns the number added.
int TrustLoadPPC(TTrustJournal& journal, const QString& file, const TTrustRec& proto, bool orgByDoc);
// The report of use: "возврат" sets status 1 and "исп." status 2 of the
// listed power of attorney of that number and date. Returns the number set.
int TrustLoadRepPPC(TTrustJournal& journal, const QString& file);

}  // namespace lmw
