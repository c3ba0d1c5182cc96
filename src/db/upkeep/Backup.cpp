// Backup, restore and the daily copy of the main database.
#include "db/upkeep/SafeRestore.h"

#include <QDir>
#include <QFileInfo>

#include "base/Globals.h"
#include "db/dm/Service.h"
#include "platform/fb/Error.h"
#include "platform/fb/Service.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"

namespace lmw {

namespace {

// Reads every user table of a freshly restored database: it attaches and
// its data pages read back, or this raises.
int checkRestoredDatabase(const fb::ConnectParams& p) {
  fb::Connection c;
  c.open(p);
  // One read transaction covers the table list and all the counts.
  fb::Transaction t(c, fb::TransOptions::read());
  QStringList tables;
  {
    fb::Query q(c, &t);
    // Leaves out system tables by their flag and views by their stored definition. Names are
    // trimmed because Firebird pads them with blanks in this catalogue.
    q.setSql(
        QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) AS NAME FROM RDB$RELATIONS "
                       "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL"));
    q.open();
    for (; !q.eof(); q.next()) tables << q.asText(QStringLiteral("NAME"));
    q.close(false);
  }
  // Counting makes Firebird walk through the table's records. The number itself is not used; what
  // matters is that the query raises no error.
  for (const QString& name : tables) {
    fb::Query q(c, &t);
    // Quoted names keep their case and odd characters; a quote inside a name is doubled, so A"B is
    // written "A""B".
    q.setSql(
        QStringLiteral("SELECT COUNT(*) AS N FROM \"%1\"").arg(QString(name).replace('"', QStringLiteral("\"\""))));
    q.open();
    q.close(false);
  }
  t.commit();
  c.close();
  return static_cast<int>(tables.size());
}

}  // namespace

// The weekday number, 1 for Monday to 7 for Sunday, ends the name, so seven files rotate: a
// Wednesday copy ends in -3 and is replaced a week later.
QString TDmService::dailyCopyName(const QDate& day) {
  return fs::joinPath(globals().DirBase, QStringLiteral("\\BackUpDB\\lismar-soft-%1.nbk").arg(day.dayOfWeek()));
}

void RunDailyCopy(const QString& copyFile, const std::function<void(const QString&)>& backup) {
  const QString folder = QFileInfo(copyFile).absolutePath();
  if (!QDir(folder).exists()) QDir().mkpath(folder);
  const QFileInfo fi(copyFile);
  // A file changed today means the copy is done, however often the program starts. Last week's
  // file of the same name has an older date and is overwritten.
  if (fi.exists() && fi.lastModified().date() == sys::clock().today()) return;
  backup(copyFile);
}

void TDmService::RunSQLCopy() {
  if (globals().FlagCloud) return;
  RunDailyCopy(dailyCopyName(sys::clock().today()), [this](const QString& f) { BackUpDB(f); });
}

void TDmService::BackUpDB(const QString& FName) { fb::Service::backup(connectParams(), FName); }

void TDmService::DeleteAndRestoreDB(const QString& FName) {
  // Our own connection must go first, as a database in use can not be replaced.
  DisConnectDB();
  RestoreDatabaseSafely(connectParams(), FName);
}

// Restores the backup twice: into a file beside the working database as a trial, then over the
// working one.
void RestoreDatabaseSafely(const fb::ConnectParams& work, const QString& FName) {
  fb::ConnectParams beside = work;
  beside.path = work.path + QStringLiteral(".restoring");
  // The working database stays untouched until the copy beside it has been
  // restored and read back.
  fb::Service::restore(beside, FName, true);
  try {
    // A copy with no user tables counts as failed. The error is thrown inside the try on purpose,
    // so it too gains the note that the working database is unchanged.
    if (checkRestoredDatabase(beside) == 0)
      throw fb::Error(QStringLiteral("Восстановленная копия базы данных пуста: %1").arg(FName));
  } catch (const fb::Error& e) {
    throw fb::Error(QStringLiteral("Копия базы данных не прошла проверку, рабочая база не изменена: ") + e.message(),
                    e.gdsCode(), e.sqlCode());
  }
  try {
    fb::Service::restore(work, FName, true);
  } catch (const fb::Error& e) {
    throw fb::Error(QStringLiteral("Не удалось заменить рабочую базу данных; проверенная копия оставлена в %1: %2")
                        .arg(beside.path, e.message()),
                    e.gdsCode(), e.sqlCode());
  }
  // Reached only when both restores succeeded. An error here leaves the extra copy behind, but the
  // working database has already been replaced.
  fb::Connection c;
  c.open(beside);
  c.dropDatabase();
}

}  // namespace lmw
