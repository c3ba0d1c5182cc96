/*
 * Lets one workstation at a time hold a named window. BlockWindow and UnBlockWindow deal with
 * read-only mode and pass the rest to commonStorage(), whose file and SQL variants do the locking.
 * The file variant keeps each lock object in a map of this process under the handle it returns, so
 * the caller must give that same handle back to UnBlockWindow. The SQL variant releases by name
 * and ignores the handle.
 */
#include "common/WindowLock.h"
#include "common/CommonStorageImpl.h"

#include <QFile>
#include <map>
#include <memory>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "db/SqlServices.h"
#include "platform/fs/LockFile.h"
#include "platform/fs/Path.h"
#include "platform/sys/Clock.h"

namespace lmw {

QString LockHolderDescription() {
  const Globals& g = globals();
  return sys::clock().now().toString(QStringLiteral("dd.MM.yyyy H:mm:ss")) + QStringLiteral("  ") + g.CurOperName +
         QStringLiteral(" (") + g.WinUserName + QStringLiteral(" на ") + g.CompName + QStringLiteral(")");
}

// Compares with ASCII ranges, so Cyrillic letters are refused along with dots, slashes and blanks;
// the length is 1 to 64.
bool IsPlainWindowName(const QString& name) {
  if (name.isEmpty() || name.size() > 64) return false;
  for (QChar c : name) {
    const char16_t u = c.unicode();
    const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-';
    if (!ok) return false;
  }
  return true;
}

namespace {

// Reads at most 4096 bytes and keeps 255 characters. A file that can't be opened gives an empty
// text, and the message then names no holder.
QString firstLine(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QByteArray line = f.readLine(4096);
  while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
  return cp::fromCp1251(line).left(255);
}

// The lock files held by this process, by the handle BlockWindow gave out.
std::map<int, std::unique_ptr<fs::LockFile>>& heldLocks() {
  static std::map<int, std::unique_ptr<fs::LockFile>> locks;
  return locks;
}

void showHolder(const QString& holder) {
  // Line feed before carriage return, as the holder text has always come.
  ShowMessage({QStringLiteral("Блокировка"), QStringLiteral("Работа с этим окном блокирована\n\r") + holder,
               MsgIcon::Information, MsgButtons::Ok, MsgResult::Ok});
}

}  // namespace

// The mode test comes first, so in read-only mode even a bad name gives 0.
int BlockWindow(const QString& name) {
  const Globals& g = globals();
  if (g.FlagCD) return 0;
  if (!IsPlainWindowName(name)) {
    ShowMessage({QStringLiteral("Блокировка"), QStringLiteral("Недопустимое имя окна: ") + name, MsgIcon::Error,
                 MsgButtons::Ok, MsgResult::Ok});
    return -1;
  }
  return commonStorage().blockWindow(name);
}

// Without an SQL service the result is -1, the same as a refusal.
int SqlCommonStorage::blockWindow(const QString& name) {
  SqlServices* s = sqlServices();
  return s ? s->BlockName(name, LockHolderDescription()) : -1;
}

int FileCommonStorage::blockWindow(const QString& name) {
  const Globals& g = globals();
  const QString lockPath = fs::joinPath(g.DirCommon, QStringLiteral("\\") + name + QStringLiteral(".b"));
  const QString infoPath = fs::joinPath(g.DirCommon, QStringLiteral("\\") + name + QStringLiteral(".info"));
  auto lock = std::make_unique<fs::LockFile>();
  // The holder's text is read only after the lock was refused: it is what the workstation now
  // holding it wrote below.
  if (!lock->tryExclusive(lockPath, fs::LockFile::CreateTruncate)) {
    showHolder(firstLine(infoPath));
    return -1;
  }
  // Written only with the lock held, so two workstations don't overwrite each other's description;
  // Truncate clears what an earlier holder left.
  QFile info(infoPath);
  if (!info.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      info.write(cp::toCp1251(LockHolderDescription()) + "\r\n") < 0 || !info.flush()) {
    // The lock is given up before the message, so the window isn't held while the user reads it.
    lock.reset();
    ShowMessage({QStringLiteral("Блокировка"), QStringLiteral("Не удалось записать файл ") + infoPath, MsgIcon::Error,
                 MsgButtons::Ok, MsgResult::Ok});
    return -1;
  }
  // Read before the move, which leaves lock empty. The descriptor stays unique in the map as long
  // as its file is open.
  const int h = lock->fd();
  heldLocks()[h] = std::move(lock);
  return h;
}

void UnBlockWindow(const QString& name, int handle) {
  const Globals& g = globals();
  if (g.FlagCD) return;
  commonStorage().unBlockWindow(name, handle);
}

// Only this window's lock: the others a workstation holds stay held.
void SqlCommonStorage::unBlockWindow(const QString& name, int) {
  if (SqlServices* s = sqlServices()) s->UnBlockName(name);
}

// Erasing destroys the LockFile and so ends the lock; a handle not in the map changes nothing. The
// ".info" file stays for the next holder to overwrite.
void FileCommonStorage::unBlockWindow(const QString&, int handle) { heldLocks().erase(handle); }

}  // namespace lmw
