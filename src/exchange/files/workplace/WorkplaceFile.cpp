// The file side of the workplace exchange: the store's own files.
#include "exchange/files/workplace/WorkplaceStorage.h"

namespace lmw::exchange {

namespace {
class FileWorkplaceStorage final : public WorkplaceStorage {
 public:
  bool FolderExchange() override { return true; }
};
}  // namespace

WorkplaceStorage& fileWorkplaceStorage() {
  static FileWorkplaceStorage one;
  return one;
}

}  // namespace lmw::exchange
