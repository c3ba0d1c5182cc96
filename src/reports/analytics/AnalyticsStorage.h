#pragma once
// What the analytic reports read differently in the two storage modes.
// analyticsStorage() gives the side of the mode the configuration chose.
// The reports that read only the store's record files refuse on the SQL
// side with message 300 and return false.
#include "base/StoreSide.h"

namespace lmw::reports {

class TAnalitOborot;
class TAnalitOst;
class TRepOLAPRun;
class TRepOLAPA;
class TRepSaleOrevand;
class TRepPstPlanFakt;

class AnalyticsStorage {
 public:
  virtual ~AnalyticsStorage() = default;
  // The four passes of the turnover analysis (its WorkAdd.. and
  // WorkAdd..SQL twins; the SQL ones only under "Режим SQL").
  virtual void Turnover(TAnalitOborot& r) = 0;
  // The balances of the stock analysis.
  virtual bool Stock(TAnalitOst& r) = 0;
  // The six passes and the month files of the profitability calculation.
  virtual bool Profitability(TRepOLAPRun& r) = 0;
  // A month file of the profitability analysis.
  virtual bool LoadMonth(TRepOLAPA& r) = 0;
  // The sales of the manufacturer's report.
  virtual bool CollectSales(TRepSaleOrevand& r) = 0;
  // The suppliers and the payment plan-fact (the database only).
  virtual bool Suppliers(TRepPstPlanFakt& r) = 0;
  virtual bool SupplierPayments(TRepPstPlanFakt& r) = 0;
};

template <StoreSide S>
class AnalyticsStorageSide final : public AnalyticsStorage {
 public:
  void Turnover(TAnalitOborot& r) override;
  bool Stock(TAnalitOst& r) override;
  bool Profitability(TRepOLAPRun& r) override;
  bool LoadMonth(TRepOLAPA& r) override;
  bool CollectSales(TRepSaleOrevand& r) override;
  bool Suppliers(TRepPstPlanFakt& r) override;
  bool SupplierPayments(TRepPstPlanFakt& r) override;
};

// The storage of the mode in force (picked at each call: the configuration,
// or a test, sets the mode).
AnalyticsStorage& analyticsStorage();

}  // namespace lmw::reports
