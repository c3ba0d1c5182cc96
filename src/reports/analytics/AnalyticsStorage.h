#pragma once
// What the analytic reports read differently in the two storage modes.
// analyticsStorage() gives the side of the mode the configuration chose.
// The reports that read only the store's record files refuse on the SQL
// side with message 300 and return false.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "base/dates/DateTime.h"
#include "base/StoreSide.h"

namespace lmw {
class TRecDaysM;
struct Naklad_1;
struct Prihod_2;
}  // namespace lmw

namespace lmw::reports {

class TAnalitOborot;
class TAnalitOst;
class TRepOLAPRun;
class TRepOLAPA;
class TRepSaleOrevand;
class TRepPstPlanFakt;
class TRepSaleUniver;
class TRepGroupPL2;
class TRepPstOst;
class TRepChCen;
class TRepNds;
class TRepDelivery;
class TMeraInflation;

// The plans' passes over the sales and the money operations: the lines of
// the posted, complete sales invoices whose month (its first day) lies in
// [from, to), and the money operations of those months. The file side takes
// the read lock (and, with useCopy, the database copy) for the pass and
// gives both back on every way out.
using PlanSaleFn = std::function<void(const Naklad_1& z, const Prihod_2& t)>;
// The same a document at a time: its lines of the pass at once, where the
// file side finds them, so that a pass summing a few fields of each line
// walks them in a loop of its own instead of a call a line.
using PlanSaleLinesFn = std::function<void(const Naklad_1& z, std::span<const Prihod_2> lines)>;
using PlanPaymentFn = std::function<void(int32_t kodI, double sum)>;
using PlanProgress = std::function<void(int pos, int max)>;
// The parts the file side's sales pass reads the invoices' headers in; 0
// (the default): as many as their count makes worth it and the cores
// allow. fn has the same lines in the same order whatever the parts.
void setPlanSalesParts(int parts);
// Plan-fact plans by key ("planfakt.dat" / "plfaknac.dat", or PLFAK CODE 1 / 2).
using PlanSums = std::vector<std::pair<QString, double>>;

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
  // The lines of the universal sales analysis (none from the data folder).
  virtual bool SaleUniver(TRepSaleUniver& r) = 0;
  // The profit and loss by goods groups, a typed value of INFO_VAL, and the
  // branches (tag 1 of the client groups 101..450 that exist), the
  // database only.
  virtual bool GroupPL2(TRepGroupPL2& r) = 0;
  virtual bool StoreInfoValue(int code, const QString& key, double value) = 0;
  virtual bool GroupTags(int tagCode, QStringList& tags) = 0;
  // The supplier debts and the stock (with the model's supplier when
  // bySuppliers), the database only.
  virtual bool PstOst(TRepPstOst& r, bool bySuppliers) = 0;
  // The sale-term journal (DAYSM), its ids and the notes offered (the
  // second classification code of the client groups), the database only.
  virtual bool LoadDaysM(std::vector<TRecDaysM>& rows) = 0;
  virtual bool UpdateDaysM(const TRecDaysM& r) = 0;
  virtual bool DeleteDaysM(const TRecDaysM& r) = 0;
  virtual bool NextUniverID(int32_t& id) = 0;
  virtual bool GroupNotes(QStringList& notes) = 0;
  // The sales statistics rebuilt (false: refused, or the rebuild failed).
  virtual bool RebuildStatSale() = 0;
  // The revaluation acts of the search (the transfer files under the read
  // lock, or the transfer tables).
  virtual void RevaluationSearch(TRepChCen& r) = 0;
  // The approximate VAT's queries (the database only).
  virtual bool ApproxVat(TRepNds& r) = 0;
  // The stock of goods codes on the accounts (sh -1 all; the marked set
  // when not empty) and the names of the codes.
  virtual bool PriceStock(const std::vector<int32_t>& codes, int32_t sh, const std::array<uint8_t, 13>& h_set,
                          std::map<int32_t, double>& qty, std::map<int32_t, QString>& names) = 0;

  virtual void PlanSaleLines(TDateTime from, TDateTime to, bool useCopy, const PlanProgress& progress,
                             const PlanSaleLinesFn& fn) = 0;
  // PlanSaleLines a line at a time.
  void PlanSales(TDateTime from, TDateTime to, bool useCopy, const PlanProgress& progress, const PlanSaleFn& fn);
  virtual void PlanPayments(TDateTime from, TDateTime to, bool useCopy, const PlanProgress& progress,
                            const PlanPaymentFn& fn) = 0;
  // Each key's sum (0 when none); code 1 sales, 2 gross profit.
  virtual void LoadPlanSums(int code, PlanSums& sums) = 0;
  virtual void SavePlanSum(int code, const QString& key, double sum) = 0;
  // Next month's cluster plans: false where they are not kept.
  virtual bool SaveNextPlans(int code, const PlanSums& sums) = 0;
  // The teams of the client groups and the branches (tag 1 of the groups,
  // tags 500..502 of group 101) the plan-fact offers.
  virtual void PlanFaktChoices(QStringList& teams, QStringList& branches) = 0;
  // Tag 1 of every client group (the database only).
  virtual void GroupBranches(std::map<int32_t, QString>& tag1) = 0;
  // The delivery report and the inflation meter (the data folder only).
  virtual bool Delivery(TRepDelivery& r) = 0;
  virtual bool MeraInflation(TMeraInflation& r) = 0;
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
  bool SaleUniver(TRepSaleUniver& r) override;
  bool GroupPL2(TRepGroupPL2& r) override;
  bool StoreInfoValue(int code, const QString& key, double value) override;
  bool GroupTags(int tagCode, QStringList& tags) override;
  bool PstOst(TRepPstOst& r, bool bySuppliers) override;
  bool LoadDaysM(std::vector<TRecDaysM>& rows) override;
  bool UpdateDaysM(const TRecDaysM& r) override;
  bool DeleteDaysM(const TRecDaysM& r) override;
  bool NextUniverID(int32_t& id) override;
  bool GroupNotes(QStringList& notes) override;
  bool RebuildStatSale() override;
  void RevaluationSearch(TRepChCen& r) override;
  bool ApproxVat(TRepNds& r) override;
  bool PriceStock(const std::vector<int32_t>& codes, int32_t sh, const std::array<uint8_t, 13>& h_set,
                  std::map<int32_t, double>& qty, std::map<int32_t, QString>& names) override;
  void PlanSaleLines(TDateTime from, TDateTime to, bool useCopy, const PlanProgress& progress,
                     const PlanSaleLinesFn& fn) override;
  void PlanPayments(TDateTime from, TDateTime to, bool useCopy, const PlanProgress& progress,
                    const PlanPaymentFn& fn) override;
  void LoadPlanSums(int code, PlanSums& sums) override;
  void SavePlanSum(int code, const QString& key, double sum) override;
  bool SaveNextPlans(int code, const PlanSums& sums) override;
  void PlanFaktChoices(QStringList& teams, QStringList& branches) override;
  void GroupBranches(std::map<int32_t, QString>& tag1) override;
  bool Delivery(TRepDelivery& r) override;
  bool MeraInflation(TMeraInflation& r) override;
};

// The storage of the mode in force (picked at each call: the configuration,
// or a test, sets the mode).
AnalyticsStorage& analyticsStorage();

}  // namespace lmw::reports
