#include "store/lock/FlatLockBackend.h"

#include <unistd.h>

#include <cerrno>

#include <QFile>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/records/RecordBytes.h"
#include "store/FileTable.h"
#include "store/lock/FlatLockWait.h"

namespace lmw {

namespace {

constexpr int kJournalRecord = 256;

// The lock file's contents mean nothing: a folder that lacks it (a new one,
// a copy made without it) gets it at the first lock, in a "dat" folder that
// is there; a missing folder still fails.
constexpr fs::LockFile::Open kLockFileOpen = fs::LockFile::Create;

bool preLockOn() { return globals().FlagUsePreBlock && globals().FlagNetWork && !globals().FlagCD; }

// Without the pre-lock switch a waiting writer still claims the pre-lock
// once it has failed this many times (about two seconds of waiting):
// readers that come back to back would otherwise keep it out for good.
constexpr int kWriterClaimAfterTries = 3;

// The journal is advisory, but appends of several workstations must not
// land on one record: each change is made under a short exclusive lock of
// the journal file itself.
class JournalAccess {
 public:
  JournalAccess() { ok_ = f_.acquireWait(fileTable().binfo.path, fs::LockFile::Exclusive); }
  bool ok() const { return ok_; }
  int fd() const { return f_.fd(); }

 private:
  fs::LockFile f_;
  bool ok_;
};

FlatLockWaitUi*& defaultWaitUi() {
  static FlatLockWaitUi* ui = nullptr;
  return ui;
}

}  // namespace

QString lockJournalText(int mode) {
  const Globals& g = globals();
  QString prefix;
  if (mode == 0) prefix = QStringLiteral("чтение ");
  if (mode == 2) prefix = QStringLiteral("чтение и запись ");
  return prefix + g.CurOperName + QStringLiteral(" (") + g.WinUserName + QStringLiteral(" на ") + g.CompName +
         QLatin1Char(')');
}

bool FlatStoreFileLock::TakePreLock() {
  if (globals().FlagCD) return true;
  if (!pre_.held()) pre_.tryAcquire(fileTable().preblock.path, fs::LockFile::Exclusive, fs::LockFile::CreateTruncate);
  return pre_.held();
}

void FlatStoreFileLock::DropPreLock() {
  if (!globals().FlagCD) pre_.close();
}

bool FlatStoreFileLock::TryReadLock() {
  // A reader passes the pre-lock shared, so readers never keep each other
  // out; only a writer's claim (held exclusively) stops it. Without the
  // switch a pre-lock file that cannot be opened stops nobody.
  if (!globals().FlagCD && globals().FlagNetWork) {
    fs::LockFile pass;
    if (!pass.tryAcquire(fileTable().preblock.path, fs::LockFile::Shared, fs::LockFile::CreateTruncate) &&
        (preLockOn() || pass.error() == EAGAIN))
      return false;
  }
  ++tries_;
  if (!flat_.tryAcquire(fileTable().blockf.path, fs::LockFile::Shared, kLockFileOpen)) {
    error_ = flat_.error();
    return false;
  }
  AddLockJournal(0);
  heldMode_ = 0;
  ++depth_;
  return true;
}

bool FlatStoreFileLock::TryWriteLock() {
  ++tries_;
  if (!flat_.tryAcquire(fileTable().blockf.path, fs::LockFile::Exclusive, kLockFileOpen)) {
    error_ = flat_.error();
    // The first waiting writer keeps it.
    if (preLockOn() || tries_ >= kWriterClaimAfterTries) TakePreLock();
    return false;
  }
  AddLockJournal(2);
  heldMode_ = 2;
  ++depth_;
  return true;
}

void FlatStoreFileLock::AddLockJournal(int mode) {
  JournalAccess j;
  if (!j.ok()) return;
  const off_t end = ::lseek(j.fd(), 0, SEEK_END);
  if (end < 0) return;
  // The first free record is taken again, so the journal never holds more
  // records than there were holders at once.
  journalPos_ = static_cast<int>(end / kJournalRecord);
  for (int i = 0; i < end / kJournalRecord; ++i) {
    unsigned char length = 0;
    if (::pread(j.fd(), &length, 1, static_cast<off_t>(i) * kJournalRecord) == 1 && length == 0) {
      journalPos_ = i;
      break;
    }
  }
  unsigned char record[kJournalRecord] = {};
  rec::setShortStr(record, 0, 255, lockJournalText(mode));
  (void)!::pwrite(j.fd(), record, sizeof record, static_cast<off_t>(journalPos_) * kJournalRecord);
}

void FlatStoreFileLock::ClearLockJournal(int mode) {
  JournalAccess j;
  if (!j.ok()) return;
  if (mode == 2) {
    (void)!::ftruncate(j.fd(), 0);
    return;
  }
  // A writer may have emptied the journal meanwhile: then there is nothing
  // of ours to blank, and writing would only grow the file.
  const off_t end = ::lseek(j.fd(), 0, SEEK_END);
  if (end < static_cast<off_t>(journalPos_ + 1) * kJournalRecord) return;
  const unsigned char empty = 0;
  (void)!::pwrite(j.fd(), &empty, 1, static_cast<off_t>(journalPos_) * kJournalRecord);
}

QStringList FlatStoreFileLock::holders() const {
  QStringList out;
  QFile f(fileTable().binfo.path);
  if (!f.open(QIODevice::ReadOnly)) return out;
  const QByteArray all = f.readAll();
  for (qsizetype off = 0; off + kJournalRecord <= all.size(); off += kJournalRecord) {
    const QString s = rec::getShortStr(reinterpret_cast<const unsigned char*>(all.constData()) + off, 0, 255);
    if (!s.isEmpty()) out << s;
  }
  return out;
}

void FlatStoreFileLock::lock(int mode) {
  tries_ = 0;
  if (attempt(mode)) return;
  FlatLockWait w(*this, mode);
  FlatLockWaitUi* ui = ui_ ? ui_ : defaultWaitUi();
  if (ui && ui->wait(w) && flat_.held()) return;
  // Given up: nothing is held, nothing may go on.
  DropPreLock();
  ShowMessage({QStringLiteral("Ожидание доступа к базе данных"),
               QStringLiteral("Операция отменена: база данных занята другими пользователями."), MsgIcon::Warning,
               MsgButtons::Ok, MsgResult::Ok});
  throw StoreLockCancelled();
}

void FlatStoreFileLock::unlock() {
  // The journal is cleared while the lock is still held: a writer emptying
  // it after its release would wipe the records of readers already in, and
  // their releases would then blank the records of others.
  const bool held = flat_.held();
  if (held) ClearLockJournal(heldMode_);
  flat_.close();
  DropPreLock();  // a claim made while waiting, with or without the switch
  --depth_;
  if (!held) ClearLockJournal(heldMode_);
}

void FlatStoreFileLock::forget() {
  flat_.close();
  pre_.close();
}

void setDefaultFlatLockWaitUi(FlatLockWaitUi* ui) { defaultWaitUi() = ui; }

FlatStoreFileLock& flatStoreFileLock() {
  static FlatStoreFileLock l;
  return l;
}

void installStoreLock() { setFlatStoreLockBackend(&flatStoreFileLock()); }

void forgetFlatLockHandles() {
  // A lock in force stays with the bracket that took it.
  if (!flatStoreLockHeld()) flatStoreFileLock().forget();
}

}  // namespace lmw
