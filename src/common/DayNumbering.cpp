#include "common/DayNumbering.h"
#include "common/CommonStorageImpl.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDate>
#include <QFile>
#include <QStringList>
#include <cerrno>
#include <stdexcept>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/FileCopy.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"
#include "store/lock/FlatStoreLock.h"
#include "store/SqlHooks.h"

namespace lmw {

namespace {

QString lastnPath() { return fs::joinPath(globals().DirCommon, QStringLiteral("lastn.dat")); }
QString daydatPath() { return fs::joinPath(globals().DirCommon, QStringLiteral("daydat.txt")); }

QByteArray allCountersOne() {
  QByteArray b(16, '\0');
  for (int i = 0; i < 4; ++i) b[i * 4] = 1;
  return b;
}

// Writes counters in place from record `index` on (the document editors
// open the file for every number they take, so it keeps its identity); a
// file that cannot be opened is created with 1 in all four records. With
// `whole` the file is cut to what was written.
void writeCounters(int index, const QByteArray& values, bool whole) {
  const QByteArray path = QFile::encodeName(lastnPath());
  const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    WriteFileReplacing(lastnPath(), allCountersOne());
    return;
  }
  const off_t off = off_t(index) * 4;
  bool ok = ::pwrite(fd, values.constData(), size_t(values.size()), off) == values.size();
  if (ok && whole) ok = ::ftruncate(fd, off + values.size()) == 0;
  ok = ok && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok) throw FileIoError(("Ошибка записи файла: " + lastnPath()).toStdString());
}

void setCounterOne(int index) { writeCounters(index, QByteArray("\x01\0\0\0", 4), false); }

// The date of daydat.txt, written in the short date format with "." as
// separator, day, month, year order. An invalid text gives an invalid date.
// (The shared date parser of the common dates procedures takes this over.)
QDate parseResetDate(const QString& line) {
  const QStringList parts = line.trimmed().split(QLatin1Char('.'));
  if (parts.size() != 3) return {};
  bool okD, okM, okY;
  const int d = parts[0].toInt(&okD), m = parts[1].toInt(&okM);
  int y = parts[2].toInt(&okY);
  if (!okD || !okM || !okY) return {};
  if (y >= 91 && y <= 999) y += 1900;
  if (y <= 90) y += 2000;
  return QDate(y, m, d);
}

void writeResetDate(const QDate& d) {
  WriteFileReplacing(daydatPath(), TextFileBytes({d.toString(globals().ShortDateFormat)}));
}

// The stored reset date, or today when it cannot be read as a date.
QDate storedResetDate(const QDate& today) {
  const QDate d = parseResetDate(ReadFirstLine(daydatPath()));
  return d.isValid() ? d : today;
}

}  // namespace

void ResetDayNumNkl() {
  if (ShowMessage(MsgRequest{QStringLiteral("Вопрос"),
                             QStringLiteral("Сбросить дневную нумерацию расходных накладных ?"), MsgIcon::Question,
                             MsgButtons::YesNo, MsgResult::No}) != MsgResult::Yes)
    return;
  commonStorage().resetDayCounterLocked(2);
  ShowMessage(MsgRequest{QStringLiteral("Сообщение !"), QStringLiteral("Дневная нумерация сброшена !"),
                         MsgIcon::Information, MsgButtons::Ok, MsgResult::Ok});
}

void ResetDayNum4() {
  commonStorage().resetDayCounter(3);
}

bool CheckDayNumReset() {
  const QDate today = sys::clock().today();
  if (!QFile::exists(daydatPath())) {
    FlatStoreLocker lock(FlatLockWrite);
    if (!QFile::exists(daydatPath())) writeResetDate(today.addDays(-1));
  }
  QDate stored;
  {
    FlatStoreLocker lock(FlatLockRead);
    stored = storedResetDate(today);
  }
  // Only a later day resets: a workstation whose clock is behind must not
  // set the shared numbering back.
  if (today <= stored) return false;
  FlatStoreLocker lock(FlatLockWrite);
  // Another workstation may have reset while we waited for the lock.
  if (today <= storedResetDate(today)) return false;
  commonStorage().resetDayCounter(-1);
  writeResetDate(today);
  return true;
}

void SqlCommonStorage::resetDayCounter(int index) {
  if (index >= 0) {
    callSqlHook(sqlHooks().SetLastN, "SetLastN", index, 1);
    return;
  }
  for (int i = 0; i < 4; ++i) callSqlHook(sqlHooks().SetLastN, "SetLastN", i, 1);
}

void FileCommonStorage::resetDayCounter(int index) {
  if (index >= 0)
    setCounterOne(index);
  else
    writeCounters(0, allCountersOne(), true);
}

void SqlCommonStorage::resetDayCounterLocked(int index) { resetDayCounter(index); }

void FileCommonStorage::resetDayCounterLocked(int index) {
  FlatStoreLocker lock(FlatLockWrite);
  resetDayCounter(index);
}

}  // namespace lmw
