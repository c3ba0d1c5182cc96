/*
 * Hands out the storage to work with: an installed one goes first, otherwise FlagSQL picks the
 * file or the database side anew at each call.
 */
#include "logistics/LogisticsStorage.h"

#include "base/Globals.h"
#include "logistics/LogisticsStorageImpl.h"

namespace lmw {

namespace {
LogisticsStorage* g_installed = nullptr;
}

void setLogisticsStorage(LogisticsStorage* s) { g_installed = s; }

LogisticsStorage& logisticsStorage() {
  if (g_installed) return *g_installed;
  static FileLogisticsStorage fileOne;
  static SqlLogisticsStorage sqlOne;
  return globals().FlagSQL ? static_cast<LogisticsStorage&>(sqlOne) : fileOne;
}

}  // namespace lmw
