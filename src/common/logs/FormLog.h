#pragma once
// The form-opening log: one 71-byte record per window created after
// start-up, in "flog.dat" of the COMMON folder (table FLOG in SQL mode).
#include <QString>

#include "store/records/RecordsLogs.h"

namespace lmw {

// The record of a window with this caption opened now by the operator
// logged in: event code 1, the caption padded with blanks to 50 characters.
TLog MakeFormLogRecord(const QString& caption);
// Writes the opening record (nothing in read-only mode or during start-up);
// every error is swallowed: logging never stops a window from opening.
void WriteFormLog(const QString& caption);
// The caption without trailing blanks and underscores, as the table keeps it.
QString TrimBlanksUnderscores(const QString& s);

}  // namespace lmw
