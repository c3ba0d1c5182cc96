// The client's point kept in its card: the store's "klient.dat" or the
// database's row, whichever the storage mode is.
#include <functional>

#include "db/dm/Clients.h"
#include "logistics/LogisticsStorageImpl.h"
#include "store/FileTable.h"
#include "store/records/RecordsClient.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

bool FileLogisticsStorage::setClientCoords(int32_t kod, double n, double e) {
  FlatStoreLocker lock(FlatLockWrite);
  TypedFile<Pk> f(fileTable().klient);
  f.open();
  const qint64 count = f.count();
  for (qint64 i = kFirstClient; i < count; ++i) {
    Pk k = f.read(i);
    if (k.kod() != kod) continue;
    k.setGN(n);
    k.setGE(e);
    f.write(i, k);
    return true;
  }
  return false;
}

bool SqlLogisticsStorage::setClientCoords(int32_t kod, double n, double e) {
  // Only the two columns change: the row is re-read under a lock, so the
  // rest of the card stays as others stored it.
  return DataModClients().UpdateKlientFields(2, kod, [n, e](Pk& k) {
    k.setGN(n);
    k.setGE(e);
  });
}

}  // namespace lmw
