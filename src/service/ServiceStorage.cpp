/*
 * Hands out one of two objects created on first use, chosen by FlagSQL at each call.
 */
#include "service/ServiceStorage.h"

#include "base/Globals.h"
#include "service/ServiceStorageSides.h"

namespace lmw {

ServiceStorage& serviceStorage() {
  static FileServiceStorage fileOne;
  static SqlServiceStorage sqlOne;
  return globals().FlagSQL ? static_cast<ServiceStorage&>(sqlOne) : fileOne;
}

}  // namespace lmw
