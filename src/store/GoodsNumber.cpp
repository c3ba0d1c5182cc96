/*
 * Gives out goods numbers from the database's hook or from a counter file, as globals().FlagSQL
 * says at the time of each call. In file mode the store lock is taken first and the file's own
 * lock second, and both are held until the new value has been written and synced.
 */
#include "store/GoodsNumber.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <climits>
#include <cstring>
#include <stdexcept>

#include "base/Globals.h"
#include "base/records/RecordBytes.h"
#include "platform/fs/Fd.h"
#include "platform/fs/IoError.h"
#include "platform/fs/Path.h"
#include "store/lock/FlatStoreLock.h"
#include "store/SqlHooks.h"

namespace lmw {

namespace {

using fs::Fd;

[[noreturn]] void ioError(const char* what, const QString& path) {
  throw FileIoError((QString::fromUtf8(what) + QStringLiteral(": ") + path + QStringLiteral(" (") + fs::SystemErrorText(errno) + QStringLiteral(")")).toStdString());
}

}  // namespace

GoodsNumberStorage& goodsNumberStorage() {
  static GoodsNumberStorageSide<StoreSide::File> fileOne;
  static GoodsNumberStorageSide<StoreSide::Sql> sqlOne;
  // The two sides share only their base class, so the cast gives the conditional a common type.
  return globals().FlagSQL ? static_cast<GoodsNumberStorage&>(sqlOne) : fileOne;
}

double GetNextLNN() { return goodsNumberStorage().NextNumber(); }

template <>
double GoodsNumberStorageSide<StoreSide::Sql>::NextNumber() {
  return callSqlHook(sqlHooks().Get_l_nn, "Get_l_nn", 1);
}

template <>
double GoodsNumberStorageSide<StoreSide::File>::NextNumber() {
  FlatStoreLocker storeLock(FlatLockWrite);
  const QString path = fs::joinPath(globals().DirCommon, QStringLiteral("l_nn.dat"));
  Fd fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC));
  if (fd.get() < 0) ioError("Ошибка открытия файла", path);
  // The file's own lock covers the read and the write back even where the
  // store's lock is not taken (read-only media mode, a tool of its own);
  // closing the file releases it.
  struct flock fl {};
  // Start and length stay zero from the initialiser, which means the whole file.
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  int rc;
  // Waits for the lock; a signal that interrupts the wait only starts it again.
  while ((rc = ::fcntl(fd.get(), F_OFD_SETLKW, &fl)) != 0 && errno == EINTR) {
  }
  if (rc != 0) ioError("Ошибка блокировки файла", path);
  unsigned char b[4];
  if (::pread(fd.get(), b, 4, 0) != 4) ioError("Ошибка чтения файла", path);
  const int32_t n = rec::getI32(b, 0);
  // Checked before adding, as n + 1 would overflow; the file stays unchanged.
  if (n == INT32_MAX) throw std::overflow_error("goods numbers are exhausted");
  rec::setI32(b, 0, n + 1);
  // Synced before the number is returned: with 41 stored, 42 is on its way to disk before the
  // caller gets 41.
  if (::pwrite(fd.get(), b, 4, 0) != 4 || ::fsync(fd.get()) != 0) ioError("Ошибка записи файла", path);
  return n;
}

}  // namespace lmw
