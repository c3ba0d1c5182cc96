/*
 * Reads the warning journal and the two audit logs for display, and purges the audit logs. Each
 * ReadMag function asks shellStorage() for raw rows, then filters and sorts them itself. The SQL
 * side gets its rows from the functions held in journalSql(); the file side reads the whole file
 * under the common lock. The JournalRows object travels along by reference, so that the storage
 * side can fill in the record count or mark the rows unavailable. PurgeLog works on the files
 * directly.
 */
#include "shell/MagLog.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "base/Globals.h"
#include "base/records/RecordBytes.h"
#include "common/FileCopy.h"
#include "db/dm/Options.h"
#include "platform/fs/IoError.h"
#include "platform/fs/RecordFile.h"
#include "shell/CommonBlock.h"
#include "shell/ShellStorageSides.h"
#include "store/FileTable.h"

namespace lmw::shell {

// Empty until something installs a prompt. Calling an empty std::function throws, so test it
// first.
std::function<bool()>& servicePasswordPrompt() {
  static std::function<bool()> f;
  return f;
}

namespace {
// The rows of a log query of the data module, read to the end and closed;
// none when the query could not be built (the module has logged why).
template <class R>
std::vector<R> sqlRows(fb::Query* q, R (*fields)(const fb::Query&)) {
  // All or nothing: an error during reading drops the rows already taken. The second close has a
  // try of its own, so that its failure does not escape either.
  std::vector<R> out;
  if (!q) return out;
  try {
    for (q->open(); !q->eof(); q->next()) out.push_back(fields(*q));
    q->close(true);
  } catch (const std::exception&) {
    try {
      q->close(false);
    } catch (const std::exception&) {
    }
    out.clear();
  }
  return out;
}

JournalSql dataModuleJournals() {
  JournalSql s;
  s.selectWarn = [](TDateTime b, TDateTime e) { return sqlRows(DataModOptions().SelectWarn(b, e), &TDmOptions::FieldsToWarn); };
  s.selectFLog = [](TDateTime b, TDateTime e) { return sqlRows(DataModOptions().SelectFLog(b, e), &TDmOptions::FieldsToFLog); };
  s.selectFLogRep = [](TDateTime b, TDateTime e) {
    return sqlRows(DataModOptions().SelectFLogRep(b, e), &TDmOptions::FieldsToFLogRep);
  };
  return s;
}
}  // namespace

JournalSql& journalSql() {
  // Filled with the data module's queries on the first call. The reference lets other code replace
  // a member, and an emptied member makes sqlLogRows mark the rows unavailable.
  static JournalSql s = dataModuleJournals();
  return s;
}

namespace {

// TLog keeps its bytes in the member b. A plain function wins over the template below when both
// match exactly, so readAll can call bytesOf for each record type.
unsigned char* bytesOf(TLog& r) { return r.b.data(); }
template <class R>
unsigned char* bytesOf(R& r) {
  return r.data();
}

template <class R>
std::vector<R> readAll(const QString& path, int& count, const std::function<void(qint64, qint64)>& progress,
                       bool swallow) {
  std::vector<R> out;
  count = 0;
  if (!QFileInfo::exists(path)) return out;  // nothing logged yet
  fs::RecordFile f(path, R::kSize);
  f.open(fs::RecordFile::ReadOnly);
  // Set before the loop, so it tells how many records the file holds even when reading stops
  // early. Opening lies outside the try and raises even with swallow set.
  count = static_cast<int>(f.count());
  try {
    for (qint64 i = 0; i < count; ++i) {
      if (progress) progress(i, count);
      R r;
      f.read(i, bytesOf(r));
      out.push_back(r);
    }
  } catch (...) {
    if (!swallow) throw;
  }
  return out;
}

template <class R>
void sortByDtOper(std::vector<R>& v) {
  std::stable_sort(v.begin(), v.end(), [](const R& x, const R& y) {
    if (x.DT() != y.DT()) return x.DT() < y.DT();
    return x.OperCode() < y.OperCode();
  });
}

// The rows of a log query hook of the data module; none, and the rows marked
// unavailable, when the hook is not set.
template <class R>
std::vector<R> sqlLogRows(const std::function<std::vector<R>(TDateTime, TDateTime)>& sql, TDateTime b, TDateTime e,
                          JournalRows<R>& res) {
  if (!sql) {
    res.available = false;
    return {};
  }
  return sql(b, e);
}

// File storage ignores the period and returns the whole log, so the bounds are tested here for
// both modes. res arrives with countRead and available already set and carries them on to the
// result.
template <class R>
JournalRows<R> readLog(int oper, const QString& window, TDateTime b, TDateTime e, JournalRows<R> res,
                       const std::vector<R>& all) {
  for (const R& r : all) {
    if (r.DT() < b || r.DT() >= e) continue;
    if (oper != 0 && r.OperCode() != oper) continue;
    if (!window.isEmpty() && r.Prim() != window) continue;
    res.rows.push_back(r);
  }
  sortByDtOper(res.rows);
  return res;
}

}  // namespace

std::vector<TWarn> SqlShellStorage::WarnRows(TDateTime b, TDateTime e, JournalRows<TWarn>& res) {
  return sqlLogRows(journalSql().selectWarn, b, e, res);
}

std::vector<TWarn> FileShellStorage::WarnRows(TDateTime, TDateTime, JournalRows<TWarn>& res) {
  std::vector<TWarn> all;
  CommonBlockLock lock;
  const QString path = fileTable().fwarn.path;
  if (!globals().FlagCD && !QFileInfo::exists(path)) {
    QFile f(path);
    (void)f.open(QIODevice::WriteOnly);
  }
  // Catches what readAll still raises, such as a failed open: the warnings then come back empty,
  // where the two audit logs raise.
  try {
    all = readAll<TWarn>(path, res.countRead, {}, true);
  } catch (...) {
  }
  return all;
}

std::vector<TLog> SqlShellStorage::LogRows(TDateTime b, TDateTime e, const std::function<void(qint64, qint64)>&,
                                           JournalRows<TLog>& res) {
  return sqlLogRows(journalSql().selectFLog, b, e, res);
}

std::vector<TLog> FileShellStorage::LogRows(TDateTime, TDateTime, const std::function<void(qint64, qint64)>& progress,
                                            JournalRows<TLog>& res) {
  CommonBlockLock lock;
  return readAll<TLog>(fileTable().flog.path, res.countRead, progress, false);
}

std::vector<TLogRep> SqlShellStorage::LogRepRows(TDateTime b, TDateTime e,
                                                 const std::function<void(qint64, qint64)>&,
                                                 JournalRows<TLogRep>& res) {
  return sqlLogRows(journalSql().selectFLogRep, b, e, res);
}

std::vector<TLogRep> FileShellStorage::LogRepRows(TDateTime, TDateTime,
                                                  const std::function<void(qint64, qint64)>& progress,
                                                  JournalRows<TLogRep>& res) {
  CommonBlockLock lock;
  return readAll<TLogRep>(fileTable().flogrep.path, res.countRead, progress, false);
}

// The SQL logs come back whole from one query; the purge rewrites the
// store's log files.
bool SqlShellStorage::LogReadsRecordByRecord() const { return false; }
bool FileShellStorage::LogReadsRecordByRecord() const { return true; }
bool SqlShellStorage::PurgesLogs() const { return false; }
bool FileShellStorage::PurgesLogs() const { return true; }

// Warnings are filtered and sorted by DocDate and DocNom, not by DT and OperCode as the audit logs
// are. Equal keys keep the order in which they were read.
JournalRows<TWarn> ReadMagWarn(int oper, TDateTime b, TDateTime e) {
  JournalRows<TWarn> res;
  const std::vector<TWarn> all = shellStorage().WarnRows(b, e, res);
  for (const TWarn& w : all)
    if ((oper == 0 || w.OperCode() == oper) && w.DocDate() >= b && w.DocDate() < e) res.rows.push_back(w);
  std::stable_sort(res.rows.begin(), res.rows.end(), [](const TWarn& x, const TWarn& y) {
    if (x.DocDate() != y.DocDate()) return x.DocDate() < y.DocDate();
    return x.DocNom() < y.DocNom();
  });
  return res;
}

JournalRows<TLog> ReadMagLog(int oper, const QString& window, TDateTime b, TDateTime e,
                             const std::function<void(qint64, qint64)>& progress) {
  JournalRows<TLog> res;
  const std::vector<TLog> all = shellStorage().LogRows(b, e, progress, res);
  return readLog<TLog>(oper, window, b, e, std::move(res), all);
}

JournalRows<TLogRep> ReadMagLogRep(int oper, const QString& window, TDateTime b, TDateTime e,
                                   const std::function<void(qint64, qint64)>& progress) {
  JournalRows<TLogRep> res;
  const std::vector<TLogRep> all = shellStorage().LogRepRows(b, e, progress, res);
  return readLog<TLogRep>(oper, window, b, e, std::move(res), all);
}

QString LogRepActionText(int fwork) {
  switch (fwork) {
    case 0: return QStringLiteral("Просмотр");
    case 1: return QStringLiteral("Печать");
    case 2: return QStringLiteral("Редактирование");
    case 3: return QStringLiteral("Сохранение");
    case 4: return QStringLiteral("Отправка по почте");
  }
  return {};
}

void PurgeLog(LogKind kind, TDateTime cut) {
  const StoreFile& sf = kind == LogKind::Forms ? fileTable().flog : fileTable().flogrep;
  const int size = sf.size;
  CommonBlockLock lock;
  // "flog.dat" becomes "flog.old" in the same folder.
  const QString old = sf.path.left(sf.path.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".old");
  // The copy comes before any change, so a failure here leaves the log as it was. The records are
  // then read from the copy.
  if (!CopyFileKeepDate(sf.path, old)) throw fs::IoError(QStringLiteral("Не удалось скопировать файл"), old, 0);
  QFile in(old);
  if (!in.open(QIODevice::ReadOnly)) throw fs::IoError(QStringLiteral("Ошибка открытия файла"), old, 0);
  const QByteArray all = in.readAll();
  QByteArray kept;
  // DT, the first field of both records, is an 8-byte day count.
  for (qsizetype off = 0; off + size <= all.size(); off += size) {
    // Only whole records get here: with size 100 and 250 bytes the offsets are 0 and 100, and the
    // last 50 bytes are not carried over.
    const double dt = rec::getF64(reinterpret_cast<const unsigned char*>(all.constData()) + off, 0);
    // A record dated exactly at the cut is kept.
    if (!(dt < cut)) kept.append(all.constData() + off, size);
  }
  WriteFileReplacing(sf.path, kept);
}

}  // namespace lmw::shell
