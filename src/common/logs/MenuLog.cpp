/*
 * Records menu clicks and information lines, and checks whether the operator may work at this
 * hour. Clicks go through commonStorage() to a text file or the database, while LogInfoLine writes
 * to its file in both modes. Errors in logging are swallowed by the public functions, so the
 * helpers below them may throw.
 */
#include "common/logs/MenuLog.h"
#include "common/CommonStorageImpl.h"

#include <QAction>
#include <QCoreApplication>
#include <QTimer>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/AccessChecks.h"
#include "db/SqlServices.h"
#include "platform/fs/Path.h"
#include "platform/fs/SharedAppend.h"
#include "platform/sys/Clock.h"

namespace lmw {

namespace {
void appendLine(const QString& file, const QString& line) {
  fs::appendShared(fs::joinPath(globals().DirCommon, file), cp::toCp1251(line) + "\r\n");
}
}  // namespace

void LogMenuClick(const QString& name, const QString& caption) {
  const Globals& g = globals();
  if (g.FlagCD) return;
  try {
    commonStorage().appendMenuLog(name, caption);
  } catch (...) {
  }
}

// An item that is null is passed over without a record.
void LogMenuClick(const QAction* item) {
  if (item) LogMenuClick(item->objectName(), item->text());
}

void LogInfoLine(const QString& text) {
  if (globals().FlagCD) return;
  try {
    appendLine(QStringLiteral("\\infolog.txt"),
               sys::clock().now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('\t') + text);
  } catch (...) {
  }
}

// The schedule is asked only when the storage checks hours and FlagVideoS is set; otherwise work
// is allowed. On a refusal the quit is merely queued, so the caller still runs on and must heed
// the false.
bool TestWorkTimeAllowed() {
  const Globals& g = globals();
  if (!commonStorage().checksWorkTime() || !g.FlagVideoS || IsAccessTimeNow()) return true;
  ShowMessage({QStringLiteral("Сообщение"), QStringLiteral("В данное время работа в программе Вам запрещена !"),
               MsgIcon::Warning, MsgButtons::Ok, MsgResult::Ok});
  // Ends after the current event, as the operator's schedule demands.
  QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  return false;
}

void SqlCommonStorage::appendMenuLog(const QString& name, const QString& caption) {
  // Both texts are cut to 255 characters here; the file variant writes them whole.
  if (SqlServices* s = sqlServices()) s->InsertFMenuLog(name.left(255), caption.left(255));
}

void FileCommonStorage::appendMenuLog(const QString& name, const QString& caption) {
  const QString stamp = sys::clock().now().toString(QStringLiteral("dd.MM.yyyy H:mm:ss"));
  // Each field ends with a semicolon, the last one too: name;caption;7;stamp; for operator 7.
  // Semicolons within a caption are not escaped.
  appendLine(QStringLiteral("\\fmenulog.txt"), name + QLatin1Char(';') + caption + QLatin1Char(';') +
                                                   QString::number(globals().CurOperCode) + QLatin1Char(';') + stamp +
                                                   QLatin1Char(';'));
}

// The database keeps no working hours of the operators.
bool FileCommonStorage::checksWorkTime() const { return true; }
// False makes TestWorkTimeAllowed return true before it looks at the schedule.
bool SqlCommonStorage::checksWorkTime() const { return false; }

}  // namespace lmw
