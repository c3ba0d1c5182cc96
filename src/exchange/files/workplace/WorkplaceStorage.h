#pragma once
// Where the workplace exchange runs: the exchange sets, the transfer tables
// and the database number live in the data folder of the file store; the
// SQL side keeps none of them and refuses the folder exchange.
// workplaceStorage() gives the side of the mode the configuration chose.
#include <QString>

namespace lmw::exchange {

struct TVirtualRun;

class WorkplaceStorage {
 public:
  virtual ~WorkplaceStorage() = default;
  // True where the folder exchange runs; else message 300 is shown.
  virtual bool FolderExchange() = 0;
  // The virtual warehouse's send into run.VirtDir under the store's lock:
  // the store's files (file side) or files written from the database.
  virtual void VirtualSend(TVirtualRun& run) = 0;
  // After the lock: the database backed up into, or restored from, the
  // folder's "#DB\virtual.nbk", each followed by the 30-second wait; the
  // file side keeps no database.
  virtual void VirtualBackup(const QString& path) = 0;
  virtual void VirtualRestore(const QString& path) = 0;
};

WorkplaceStorage& workplaceStorage();
WorkplaceStorage& fileWorkplaceStorage();

}  // namespace lmw::exchange
