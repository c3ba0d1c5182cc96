#pragma once
// Where the workplace exchange runs: the exchange sets, the transfer tables
// and the database number live in the data folder of the file store; the
// SQL side keeps none of them and refuses the folder exchange.
// workplaceStorage() gives the side of the mode the configuration chose.
namespace lmw::exchange {

class WorkplaceStorage {
 public:
  virtual ~WorkplaceStorage() = default;
  // True where the folder exchange runs; else message 300 is shown.
  virtual bool FolderExchange() = 0;
};

WorkplaceStorage& workplaceStorage();
WorkplaceStorage& fileWorkplaceStorage();

}  // namespace lmw::exchange
