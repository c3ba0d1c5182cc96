#pragma once
// The menu log ("fmenulog.txt" of the COMMON folder, table FMENULOG in SQL
// mode), the information log of unattended jobs ("infolog.txt") and the
// working-hours check of the operator's weekly schedule.
#include <QString>

class QAction;

namespace lmw {

// One menu-log line: name;caption;operator;date time;  — called at the end
// of each menu handler. Errors are swallowed.
void LogMenuClick(const QString& name, const QString& caption);
void LogMenuClick(const QAction* item);
// Appends "yyyy-mm-dd hh:nn:ss<tab>text". Errors are swallowed.
void LogInfoLine(const QString& text);
// In file mode, when the schedule forbids the current hour: the warning,
// then the program is told to end. Returns false when it was.
bool TestWorkTimeAllowed();

}  // namespace lmw
