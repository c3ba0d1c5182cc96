// The file side of the workplace exchange: the store's own files.
#include "exchange/files/workplace/Virtual.h"
#include "exchange/files/workplace/WorkplaceStorage.h"

namespace lmw::exchange {

namespace {
class FileWorkplaceStorage final : public WorkplaceStorage {
 public:
  bool FolderExchange() override { return true; }
  void VirtualSend(TVirtualRun& run) override { run.ExportFileSide(); }
  void VirtualBackup(const QString&) override {}
  void VirtualRestore(const QString&) override {}
};
}  // namespace

WorkplaceStorage& fileWorkplaceStorage() {
  static FileWorkplaceStorage one;
  return one;
}

}  // namespace lmw::exchange
