#pragma once
// What the sales control panels read differently in the two storage modes.
// Panel (1) and the showcase loading read the data folder's files only; the
// bonus turnover and the sales bands over the store's invoices read the
// invoices of either mode. dashboardStorage() gives the side of the mode
// the configuration chose.
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "base/dates/DateTime.h"
#include "base/StoreSide.h"

namespace lmw {
struct Naklad_1;
struct Prihod_2;
}  // namespace lmw

namespace lmw::reports {

class TDashBoardVitr;

using DashInvoiceFn = std::function<void(const Naklad_1& h, TDateTime dat, const std::vector<Prihod_2>& lines)>;

class DashboardStorage {
 public:
  virtual ~DashboardStorage() = default;
  virtual StoreSide side() const = 0;
  // Panel (1) reads the current and archived invoice files of the data
  // folder; the SQL side answers false with the reason.
  virtual bool PanelReadsDataFolder(QString& why) const = 0;
  // Panel (3), the price recommendations and the discount offers read the
  // data folder's documents only: the SQL side answers false with message
  // 300.
  virtual bool ReadsStoreFiles(QString& why) const = 0;
  // The showcase loading (goods, then the daily figures) under the store's
  // read lock. The SQL side keeps no daily stock in the data folder and
  // refuses: false with the reason. Errors of the store raise.
  virtual bool LoadVitr(TDashBoardVitr& p, QString& why) = 0;
  // Every posted, completely saved sales invoice with a number dated in
  // [datb, date), with its lines (file side: under the read lock). Errors
  // of the store or the database raise.
  virtual void ForEachInvoice(TDateTime datb, TDateTime date, const DashInvoiceFn& fn) = 0;
  // The sales sum (quantity times document price) of those invoices per
  // client. Errors raise.
  virtual std::map<int32_t, double> ClientTurnover(TDateTime datb, TDateTime date) = 0;
};

template <StoreSide S>
class DashboardStorageSide final : public DashboardStorage {
 public:
  StoreSide side() const override { return S; }
  bool PanelReadsDataFolder(QString& why) const override;
  bool ReadsStoreFiles(QString& why) const override;
  bool LoadVitr(TDashBoardVitr& p, QString& why) override;
  void ForEachInvoice(TDateTime datb, TDateTime date, const DashInvoiceFn& fn) override;
  std::map<int32_t, double> ClientTurnover(TDateTime datb, TDateTime date) override;
};

DashboardStorage& dashboardStorage();

}  // namespace lmw::reports
