#include "exchange/statesys/StateSysStorage.h"

#include "base/Globals.h"
#include "db/dm/Trade.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::exchange {

// The contracts by goods group are a table of the database only.
template <>
TRecDogovor StateSysStorageSide<StoreSide::File>::groupContract(int32_t, int32_t) {
  return {};
}
template <>
TRecDogovor StateSysStorageSide<StoreSide::Sql>::groupContract(int32_t klGroup, int32_t goodsGroup) {
  return DataModTrade().SelectDogovor(klGroup, goodsGroup);
}

// The shared folder's files are written under the store's write lock in
// either mode: the workstations share COMMON whatever keeps the documents.
template <>
void StateSysStorageSide<StoreSide::File>::writeShared(const std::function<void()>& write) {
  FlatStoreLockerIfFree lock(FlatLockWrite);
  write();
}
template <>
void StateSysStorageSide<StoreSide::Sql>::writeShared(const std::function<void()>& write) {
  FlatStoreLockerIfFree lock(FlatLockWrite);
  write();
}

StateSysStorage& stateSysStorage() {
  static StateSysStorageSide<StoreSide::File> file;
  static StateSysStorageSide<StoreSide::Sql> sql;
  return globals().FlagSQL ? static_cast<StateSysStorage&>(sql) : file;
}

}  // namespace lmw::exchange
