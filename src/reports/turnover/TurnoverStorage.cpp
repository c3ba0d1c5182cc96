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
  void LoadShNames(TRepTDisRun& r) override { r.LoadShNameFile(); }
  void OpeningStock(TRepSaleVedRun& r) override { r.SetOstFile(); }
  void DifOrders(TObVedomDop&) override {}
};

class SqlTurnoverStorage final : public TurnoverStorage {
 public:
  void Run(TRepTDisRun& r) override { r.WorkSQL(); }
  void LoadShNames(TRepTDisRun& r) override {
    const TDmClients::TShName names = DataModClients().LoadShName(false);
    QStringList list;
    for (int i = 0; i <= 100; ++i) {
      r.ShName[size_t(i)] = names[size_t(i)];
      list << names[size_t(i)];
    }
    DataModJournals().UpdateShName(list);
  }
  void OpeningStock(TRepSaleVedRun& r) override { r.SetOstSQL(); }
  void DifOrders(TObVedomDop& r) override { r.LoadDifOrders(); }
};

}  // namespace

TurnoverStorage& turnoverStorage() {
  static FileTurnoverStorage fileOne;
  static SqlTurnoverStorage sqlOne;
  return globals().FlagSQL ? static_cast<TurnoverStorage&>(sqlOne) : fileOne;
}

}  // namespace lmw::reports
