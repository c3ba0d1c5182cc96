#include "shell/GoodsCounter.h"

#include <QFileInfo>

#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"

namespace lmw::shell {

int32_t ReadGoodsCounter() {
  FlatStoreLocker lock(FlatLockWrite);
  TypedFile<StoreInt32> f(fileTable().l_nn);
  f.open();
  return f.read(0).value();
}

void WriteGoodsCounter(int32_t value) {
  FlatStoreLocker lock(FlatLockWrite);
  TypedFile<StoreInt32> f(fileTable().l_nn);
  f.open();
  f.write(0, StoreInt32::of(value));
  f.file().sync();
}

double HighestGoodsNumber() {
  const StoreFile& sf = fileTable().baza;
  if (sf.path.isEmpty() || !QFileInfo::exists(sf.path)) return 0;
  FlatStoreLockerIfFree lock(FlatLockRead);
  TypedFile<Baz> f(sf);
  f.open();
  double best = 0;
  const qint64 n = f.count();
  for (qint64 i = 0; i < n; ++i) best = std::max(best, f.read(i).model());
  return best;
}

}  // namespace lmw::shell
