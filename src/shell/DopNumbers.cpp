#include "shell/DopNumbers.h"

#include "base/Globals.h"
#include "db/dm/Docs.h"
#include "db/dm/Options.h"
#include "platform/fs/Path.h"
#include "shell/ShellStorageSides.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordFields.h"
#include "store/TypedFile.h"

namespace lmw::shell {

namespace {

QString lastnPath() { return fs::joinPath(globals().DirCommon, QStringLiteral("lastn.dat")); }

// Opens the counters file, making it with the four counters at 1 when it
// cannot be opened (the layout every reader of the file expects).
void openCounters(TypedFile<StoreInt32>& f) {
  if (f.tryOpen()) return;
  f.rewrite();
  for (int i = 0; i < 4; ++i) f.append(StoreInt32::of(1));
}

bool wholeNumber(const QString& s, int32_t& v) {
  bool ok = false;
  v = s.trimmed().toInt(&ok);
  return ok;
}

}  // namespace

std::pair<int32_t, int32_t> ReadDopNumbers() { return shellStorage().ReadDopNumbers(); }

std::pair<int32_t, int32_t> SqlShellStorage::ReadDopNumbers() {
  return {DataModDocs().GetLastN(0, 0), DataModDocs().GetLastN(1, 0)};
}

std::pair<int32_t, int32_t> FileShellStorage::ReadDopNumbers() {
  FlatStoreLocker lock(FlatLockWrite);
  TypedFile<StoreInt32> f(lastnPath());
  openCounters(f);
  const int32_t a = f.count() > 0 ? f.read(0).value() : 1;
  const int32_t b = f.count() > 1 ? f.read(1).value() : 1;
  f.close();
  return {a, b};
}

bool SaveDopNumbers(const QString& first, const QString& second) {
  int32_t a = 0, b = 0;
  if (!wholeNumber(first, a) || !wholeNumber(second, b)) return false;
  shellStorage().SaveDopNumbers(a, b);
  return true;
}

void SqlShellStorage::SaveDopNumbers(int32_t a, int32_t b) {
  DataModOptions().SetLastN(0, a);
  DataModOptions().SetLastN(1, b);
}

void FileShellStorage::SaveDopNumbers(int32_t a, int32_t b) {
  FlatStoreLocker lock(FlatLockWrite);
  TypedFile<StoreInt32> f(lastnPath());
  openCounters(f);
  f.write(0, StoreInt32::of(a));
  f.write(1, StoreInt32::of(b));
  f.file().sync();
  f.close();
}

}  // namespace lmw::shell
