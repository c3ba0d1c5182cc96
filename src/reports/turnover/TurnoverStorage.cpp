/*
 * Forwards each step that depends on the storage mode to the report's own file or SQL method,
 * through one of two adapters picked by the global mode flag.
 */
#include "reports/turnover/TurnoverStorage.h"

#include <QStringList>

#include "base/Globals.h"
#include "db/dm/Clients.h"
#include "db/dm/Journals.h"
#include "reports/turnover/ObVedomDop.h"
#include "reports/turnover/RepTDis.h"
#include "reports/turnover/SaleVed.h"

namespace lmw::reports {

namespace {

class FileTurnoverStorage final : public TurnoverStorage {
 public:
  void Run(TRepTDisRun& r) override { r.WorkFile(); }
  void OpeningStock(TRepSaleVedRun& r) override { r.SetOstFile(); }
  // File mode loads nothing here, so the run keeps whatever it held.
  void DifOrders(TObVedomDop&) override {}
};

class SqlTurnoverStorage final : public TurnoverStorage {
 public:
  void Run(TRepTDisRun& r) override { r.WorkSQL(); }
  void OpeningStock(TRepSaleVedRun& r) override { r.SetOstSQL(); }
  void DifOrders(TObVedomDop& r) override { r.LoadDifOrders(); }
};

}  // namespace

TurnoverStorage& turnoverStorage() {
  // The adapters carry no state, so one lasting instance of each can serve any number of runs.
  static FileTurnoverStorage fileOne;
  static SqlTurnoverStorage sqlOne;
  return globals().FlagSQL ? static_cast<TurnoverStorage&>(sqlOne) : fileOne;
}

}  // namespace lmw::reports
