#pragma once
// The report run log: who ran which report with which conditions and what
// was done with the result. 176-byte records appended to "flogrep.dat" of
// the current COMMON folder, or rows of FLOGREP in SQL mode.
#include <QString>

#include "shell/ParamRec.h"
#include "store/records/RecordsLogs.h"

namespace lmw::reports {

enum RunLogAction { LogRun = 0, LogPrint = 1, LogEdit = 2, LogSave = 3, LogMail = 4 };

// The record of one action: now, the operator, the workplace, code 1, the
// caption padded with blanks to 50 characters, the action, the first 100
// characters of the information text.
TLogRep MakeRunLogRecord(const QString& caption, const QString& info, int action);

// The information text of the base report window: the period, the client
// and the account with their codes ("Д = … К = …/k/ C = …/h/").
QString BaseInfoLogText(const TParamRec& p);

// Stores the record: nothing in read-only mode; SQL mode inserts the row;
// file mode appends under a short whole-file lock (a torn tail record is
// overwritten), creating the file when missing. Errors lose the record
// silently: the report itself goes on.
void WriteRunLog(const TLogRep& rec);
inline void WriteRunLog(const QString& caption, const QString& info, int action) {
  WriteRunLog(MakeRunLogRecord(caption, info, action));
}

}  // namespace lmw::reports
