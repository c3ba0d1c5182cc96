/*
 * Picks the file or database storage by FlagSQL on each call; both objects are built at the first.
 */
#include "clients/ClientStorage.h"

#include "base/Globals.h"
#include "clients/ClientStorageImpl.h"

namespace lmw {

ClientStorage& clientStorage() {
  static FileClientStorage fileOne;
  static SqlClientStorage sqlOne;
  return globals().FlagSQL ? static_cast<ClientStorage&>(sqlOne) : fileOne;
}

}  // namespace lmw
