/*
 * Copies the store's folders to backup places and puts document line records back from a copy.
 * Each public function takes the flat store's write lock before it looks at marks or files and
 * holds it to its end, so what it checks still holds when it copies. The copies differ in how they
 * mark a finished run, by a day folder or a date file, and in how errors leave: as a message, as
 * false or as an exception. The restore reads all files first, asks the operator at most once, and
 * only then writes.
 */
#include "common/BackupCopy.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstring>
#include <memory>
#include <vector>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/DayNumbering.h"
#include "common/FileCopy.h"
#include "common/PleaseWait.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

namespace {

const QString kCopying = QStringLiteral("Я копирую ! Подождите пожалуйста !");

// 5 March 2024 gives "050324". The same form names the day folders, finds the old ones to delete
// and marks the mirror's day, so changing it would orphan existing copies.
QString dayName(const QDate& d) { return d.toString(QStringLiteral("ddMMyy")); }
QString datFolder() { return fs::joinPath(globals().DirBase, QStringLiteral("DAT")); }
QString fastFolder() { return fs::joinPath(globals().DirBase, QStringLiteral("FAST")); }
QString stamp(const QDateTime& t) {
  return t.date().toString(globals().ShortDateFormat) + QLatin1Char(' ') + t.time().toString(globals().LongTimeFormat);
}

bool ensureFolder(const QString& path) { return QDir().mkpath(path) && QDir(path).exists(); }

void ensureFolderOrThrow(const QString& path) {
  if (!ensureFolder(path)) throw FileIoError(("Не удалось создать папку: " + path).toStdString());
}

void copyError() {
  ShowMessage(MsgRequest{QStringLiteral("Сообщение !"), QStringLiteral("Ошибка резервного копирования."),
                         MsgIcon::Error, MsgButtons::Ok, MsgResult::Ok});
}

}  // namespace

bool DailyCopyDat() {
  const Globals& g = globals();
  const QDate today = sys::clock().today();
  if (g.DirCopyEveryDay.trimmed().isEmpty()) return false;
  try {
    FlatStoreLocker lock(FlatLockWrite);
    const QString dayDir = fs::joinPath(g.DirCopyEveryDay, dayName(today));
    // The folder's existence is the only mark that the day's copy is made, which is why a failed
    // copy must not leave it behind.
    if (QDir(dayDir).exists()) return false;  // made at the first start of the day
    if (!QDir(g.DirCopyEveryDay).exists()) ensureFolder(g.DirCopyEveryDay);
    if (!QDir(g.DirCopyEveryDay).exists()) return false;
    bool ok = false;
    // The inner try turns a failure into ok = false while the lock is still held, so the cleanup
    // below runs under it.
    try {
      // Reached only when today has no folder yet, so it runs again if a failed copy is repeated.
      ResetDayNum4();
      const QString dat = fs::joinPath(dayDir, QStringLiteral("_DAT_"));
      const QString common = fs::joinPath(dayDir, QStringLiteral("_COMMON_"));
      if (!ensureFolder(dat) || !ensureFolder(common)) throw FileIoError("Не удалось создать папки копии");
      PleaseWait wait(kCopying);
      ok = SyncFolderFiles(datFolder(), dat);
      // The call stands left of && so that COMMON is copied even when DAT failed.
      ok = SyncFolderFiles(g.DirCommon, common) && ok;
      // With DelCopyInt = 10 the folders 11 to 80 days old go. The wide span catches copies left
      // over from days without a start; anything older stays.
      for (int d = g.DelCopyInt + 1; d <= g.DelCopyInt + 70; ++d) {
        const QString old = fs::joinPath(g.DirCopyEveryDay, dayName(today.addDays(-d)));
        if (QDir(old).exists()) DeleteFolderTree(old);
      }
    } catch (const StoreLockCancelled&) {
      // Without this the catch-all below would report the operator's own cancelling as a copy
      // error.
      throw;
    } catch (...) {
      ok = false;
    }
    if (!ok) {
      // An incomplete copy is no backup: it goes, and the next start makes
      // the day's copy again.
      DeleteFolderTree(dayDir);
      copyError();
    }
    return ok;
  } catch (const StoreLockCancelled&) {
    return false;  // the operator gave up waiting: no copy at this start
  }
}

bool DayCopyToRDir() {
  const Globals& g = globals();
  const QString today = dayName(sys::clock().today());
  if (g.DirRCopy.trimmed().isEmpty()) return false;
  const QString dateFile = fs::joinPath(g.DirRCopy, QStringLiteral("date.txt"));
  FlatStoreLocker lock(FlatLockWrite);
  // Compared under the lock, so the mark cannot be read while another holder is still mirroring.
  if (ReadFirstLine(dateFile) == today) return false;
  bool ok = true;
  {
    PleaseWait wait(kCopying);
    const QString dat = fs::joinPath(g.DirRCopy, QStringLiteral("DAT"));
    const QString common = fs::joinPath(g.DirRCopy, QStringLiteral("COMMON"));
    const QString fast = fs::joinPath(g.DirRCopy, QStringLiteral("FAST"));
    // All three folders are made before the first file is copied, so a folder that cannot be made
    // stops the run early.
    for (const QString& f : {dat, common, fast}) ensureFolderOrThrow(f);
    ok = SyncFolderFiles(datFolder(), dat) && ok;
    ok = SyncFolderFiles(g.DirCommon, common) && ok;
    ok = SyncFolderFiles(fastFolder(), fast) && ok;
  }
  // Only a complete mirror counts as the day's: after a failed copy the next
  // start mirrors again.
  if (ok) WriteFileReplacing(dateFile, TextFileBytes({today}));
  return ok;
}

bool CopyDatWithStamp() {
  const Globals& g = globals();
  if (g.DirDBCopy.trimmed().isEmpty()) return false;
  try {
    FlatStoreLocker lock(FlatLockWrite);
    const QString dateFile = fs::joinPath(g.DirDBCopy, QStringLiteral("date.txt"));
    const QString started = stamp(sys::clock().now());
    // One line in the file means a copy was begun; the second line is added at the end. Two lines
    // show that the run reached its end, while the return value tells whether all files were
    // copied.
    WriteFileReplacing(dateFile, TextFileBytes({started}));
    const QString dat = fs::joinPath(g.DirDBCopy, QStringLiteral("_DAT_"));
    const QString common = fs::joinPath(g.DirDBCopy, QStringLiteral("_COMMON_"));
    ensureFolderOrThrow(dat);
    ensureFolderOrThrow(common);
    bool ok = SyncFolderFiles(datFolder(), dat);
    ok = SyncFolderFiles(g.DirCommon, common) && ok;
    WriteFileReplacing(dateFile, TextFileBytes({started, stamp(sys::clock().now())}));
    return ok;
  } catch (...) {
    return false;
  }
}

namespace {

constexpr int kLineRecord = 1218;  // one document line record

// Both files are held whole in memory. The counting and the writing pass compare the same bytes,
// so the number the operator is asked about matches what is then written or kept.
struct LineFilePair {
  QString current, copy;
  QByteArray cur, saved;
};

QByteArray readWhole(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw FileIoError(("Ошибка чтения файла: " + path).toStdString());
  const QByteArray b = f.readAll();
  if (f.error() != QFileDevice::NoError) throw FileIoError(("Ошибка чтения файла: " + path).toStdString());
  return b;
}

bool allZero(const char* p, int n) {
  for (int i = 0; i < n; ++i)
    if (p[i]) return false;
  return true;
}

// A record of the copy differs from the current one that holds data: the
// current line was written after the copy was made.
bool changedSinceCopy(const LineFilePair& f, qsizetype off) {
  // A record past the end of the current file has nothing to lose and is restored without asking.
  // The caller must keep off within the saved bytes, as both loops do.
  if (off + kLineRecord > f.cur.size()) return false;
  const char* cur = f.cur.constData() + off;
  // An all-zero current record counts as empty, so it too is filled from the copy without a
  // question.
  return !allZero(cur, kLineRecord) && std::memcmp(cur, f.saved.constData() + off, kLineRecord) != 0;
}

}  // namespace

RestoreTlResult RestoreTlFromDatCopy() {
  static const char* const kFiles[] = {"pt_a.dat", "pt_arh.dat", "nt_a.dat", "vt_a.dat", "at_a.dat"};
  FlatStoreLocker lock(FlatLockWrite);
  std::vector<LineFilePair> files;
  int changed = 0;
  for (const char* name : kFiles) {
    LineFilePair f;
    f.current = fs::joinPath(globals().DirBase, QStringLiteral("dat/") + QLatin1String(name));
    f.copy = fs::joinPath(globals().DirBase, QStringLiteral("_dat_/") + QLatin1String(name));
    f.cur = readWhole(f.current);
    f.saved = readWhole(f.copy);
    // Only whole records count: a copy of 3000 bytes has two, and its last 564 bytes are ignored.
    for (qsizetype off = 0; off + kLineRecord <= f.saved.size(); off += kLineRecord)
      if (changedSinceCopy(f, off)) ++changed;
    files.push_back(std::move(f));
  }
  bool overwriteChanged = false;
  if (changed > 0) {
    // Any answer but Yes keeps the current lines.
    overwriteChanged = ShowMessage(MsgRequest{QStringLiteral("Вопрос"),
                                              QStringLiteral("Строк документов, измененных после копии: %1. "
                                                             "Заменить их строками из копии ?")
                                                  .arg(changed),
                                              MsgIcon::Question, MsgButtons::YesNo, MsgResult::No}) == MsgResult::Yes;
  }
  RestoreTlResult result;
  for (const LineFilePair& f : files) {
    // Opened without truncating or creating, so records beyond the end of the copy stay as they
    // are.
    const int fd = ::open(QFile::encodeName(f.current).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) throw FileIoError(("Ошибка записи файла: " + f.current).toStdString());
    bool ok = true;
    for (qsizetype off = 0; ok && off + kLineRecord <= f.saved.size(); off += kLineRecord) {
      const char* rec = f.saved.constData() + off;
      // Equal records are skipped and counted neither as restored nor as kept.
      if (off + kLineRecord <= f.cur.size() && std::memcmp(rec, f.cur.constData() + off, kLineRecord) == 0) continue;
      if (changedSinceCopy(f, off) && !overwriteChanged) {
        ++result.kept;
        continue;
      }
      // A short write counts as a failure and ends the loop for this file.
      ok = ::pwrite(fd, rec, kLineRecord, static_cast<off_t>(off)) == kLineRecord;
      if (ok) ++result.restored;
    }
    // The flush comes first in the expression so that it also runs after a failed write.
    ok = ::fsync(fd) == 0 && ok;
    ::close(fd);
    // Thrown after the close, so the descriptor is not leaked. Files earlier in the list are
    // already restored by then.
    if (!ok) throw FileIoError(("Ошибка записи файла: " + f.current).toStdString());
  }
  return result;
}

}  // namespace lmw
