#include "logistics/LogisticsStorage.h"

#include "base/Globals.h"
#include "logistics/LogisticsStorageImpl.h"

namespace lmw {

LogisticsStorage& logisticsStorage() {
  static FileLogisticsStorage fileOne;
  static SqlLogisticsStorage sqlOne;
  return globals().FlagSQL ? static_cast<LogisticsStorage&>(sqlOne) : fileOne;
}

}  // namespace lmw
