#pragma once
// What the turnover reports read differently in the two storage modes: the
// discount report's passes and accounts' names, the sales statement's
// opening stock and the network's difference orders. turnoverStorage()
// gives the side of the mode the configuration chose.
namespace lmw::reports {

class TRepTDisRun;
class TRepSaleVedRun;
class TObVedomDop;

class TurnoverStorage {
 public:
  virtual ~TurnoverStorage() = default;

  // The discount report's passes (its WorkFile and WorkSQL twins).
  virtual void Run(TRepTDisRun& r) = 0;
  // The sales statement's opening stock.
  virtual void OpeningStock(TRepSaleVedRun& r) = 0;
  // The orders of the network's differences (a database's table).
  virtual void DifOrders(TObVedomDop& r) = 0;
};

// The storage of the mode in force (picked at each call: the configuration,
// or a test, sets the mode).
TurnoverStorage& turnoverStorage();

}  // namespace lmw::reports
