// The SQL side of the workplace exchange: the database keeps no exchange
// sets or transfer tables, so the folder exchange is refused.
#include "base/Globals.h"
#include "base/MessageCatalog.h"
#include "exchange/files/workplace/WorkplaceStorage.h"

namespace lmw::exchange {

namespace {
class SqlWorkplaceStorage final : public WorkplaceStorage {
 public:
  bool FolderExchange() override {
    ShowMessCode(300);
    return false;
  }
};
}  // namespace

WorkplaceStorage& workplaceStorage() {
  static SqlWorkplaceStorage sqlOne;
  return globals().FlagSQL ? static_cast<WorkplaceStorage&>(sqlOne) : fileWorkplaceStorage();
}

}  // namespace lmw::exchange
