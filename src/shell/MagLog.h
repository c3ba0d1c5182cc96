#pragma once
// The journals of the shared logs: markup warnings ("fwarn.dat"), window
// openings ("flog.dat") and report runs ("flogrep.dat") of the COMMON folder
// in file mode, their tables in SQL mode; and the purge of the two audit
// logs in file mode.
#include <QString>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "store/records/RecordsLogs.h"

namespace lmw::shell {

// The rows of SQL mode, from the data module (installed by the SQL layer).
struct JournalSql {
  std::function<std::vector<TWarn>(TDateTime b, TDateTime e)> selectWarn;
  std::function<std::vector<TLog>(TDateTime b, TDateTime e)> selectFLog;
  std::function<std::vector<TLogRep>(TDateTime b, TDateTime e)> selectFLogRep;
};
JournalSql& journalSql();

template <class R>
struct JournalRows {
  std::vector<R> rows;  // in display order
  int countRead = 0;    // records of the file (0 in SQL mode)
  bool available = true;  // false: SQL mode without the data module's query
};

// Warnings of operator Oper (0: all) whose DocDate lies in [B, E), ordered by
// date, then number. Read errors end the reading; the rows so far are kept.
JournalRows<TWarn> ReadMagWarn(int oper, TDateTime b, TDateTime e);

// The window filter: empty passes every caption, else the whole caption
// must match.
JournalRows<TLog> ReadMagLog(int oper, const QString& window, TDateTime b, TDateTime e,
                             const std::function<void(qint64, qint64)>& progress = {});
JournalRows<TLogRep> ReadMagLogRep(int oper, const QString& window, TDateTime b, TDateTime e,
                                   const std::function<void(qint64, qint64)>& progress = {});

// "Просмотр" ... "Отправка по почте" for 0..4, else empty.
QString LogRepActionText(int fwork);

// Removes the records before Cut: the log is first copied to its ".old"
// beside it (kept until the next purge), then the kept records are written
// to a new file that replaces the log in one rename. File errors raise.
enum class LogKind { Forms, Reports };
void PurgeLog(LogKind kind, TDateTime cut);

// Asks the service password; true when it was given correctly. Installed by
// the database service; without it the purge is refused.
std::function<bool()>& servicePasswordPrompt();

}  // namespace lmw::shell
