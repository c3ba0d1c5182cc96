#pragma once
// The sales planning journal ("Журнал планирования продаж N 1" / "N 2"): a
// month's plans by manager, goods group or filter, client and network
// against the month's sales, and its two analyses (by manager and goods
// group; the dynamics of plans and sales over 3, 6 or 12 months). QtCore.
#include <unordered_map>

#include "model/reports/sales/ElemSPlan.h"
#include "reports/analytics/AnalyticsStorage.h"
#include "reports/analytics/plans/GrupFilter.h"
#include "reports/analytics/plans/PlanCandidates.h"
#include "reports/analytics/plans/PlanClients.h"
#include "reports/analytics/plans/PlanJournal.h"

namespace lmw::reports {

class TSalePlan : public TPlanJournal<TElemSPlan> {
 public:
  TSalePlan();
  int KlManager = 0;          // "менеджер 1".."менеджер 3" of the client counts
  bool PlanFromZ = true;      // "Планирование от закупочных цен"
  bool SortByNet = false;     // "Сортировка по сетям"
  bool NotPlan = false;       // "учитывать внеплановые продажи"
  bool OldSale = false;       // "продажи за указанный месяц"
  TDateTime OldDat = 0;
  TDateTime LocalSelDat = 0;  // the month whose sales are counted
  TGrupFilters Filters;
  PlanProgress progress;

  // The fact: zero, every sold line of the month matched (both modes).
  void RefreshFakt();
  void RunRepSale();
  void FactLine(int32_t kod, int32_t s, double kol, double cz, double czg);

  // "План (ЗЦ)" 5, "План (ПЦ)" 7, "План (% нац.)" 9 of a grid row typed in;
  // false when nothing changed (not a number, another column).
  bool EditCell(int row, int col, const QString& text);
  static bool CellEditable(int col, bool planFromZ);
  // A grid cell's text (15 columns), the format letter "n" or "f".
  QString CellText(const TElemSPlan& e, int col, int row, const QString& StD = QStringLiteral("n")) const;
  QString GrupName(int32_t code) const { return Filters.GrupName(code); }

  // The report by manager and goods group over the month list.
  int32_t SelMg2 = 1000, SelGr2 = 1000;
  bool NotMg2 = false;
  std::vector<TElemSPlan> RepRows;
  void BuildRep();
  // The dynamics: plans of N months from BDat and their sales at purchase prices.
  int32_t SelMg3 = 1000, SelGr3 = 1000;
  bool NotMg3 = false;
  int MCount = 3;
  TDateTime BDat = 0, EDat = 0;
  std::vector<TRepSPlan> DinamRows;
  void BuildRepDinam(TDateTime begin, int months);
  void RunRepDinam();
  static bool TakeForRep(const TRecSPlan& r, int32_t mg, int32_t gr, bool notMg);
  // Of the last fact without unplanned sales: the lookups of its sums by
  // client (one a document), and the plans whose conditions it tested for
  // the clients met.
  int64_t SumLookups() const { return sumLookups_; }
  int64_t PlanTests() const { return planTests_; }
  // Of the last fact with unplanned sales: the walks of the whole list of
  // plans for a client's (one a client met).
  int64_t PlanWalks() const { return byClient_.walks(); }
  // Of the last dynamics: the walks of its rows (one a client and goods
  // group met in the sales).
  int64_t DinamWalks() const { return dinamWalks_; }

 protected:
  void DivideSums(TRecSPlan& r, int n) const override;
  void SortRows() override;

 private:
  TPlanClients clients_;
  int64_t sumLookups_ = 0, planTests_ = 0, dinamWalks_ = 0;
  PlanCandidates<TElemSPlan> byClient_;
  std::unordered_map<int64_t, std::vector<TElemSPlan*>> byClientGroup_;
  std::unordered_map<int32_t, std::vector<int32_t>> groupsMet_;  // a client: its goods groups in byClientGroup_
  const std::vector<TElemSPlan*>& candidates(int32_t kod);
  bool serves(int32_t kod, int32_t mg, int32_t net, const TRecSPlan& r);
  int32_t managerOf(int32_t kod);
  bool groupMatches(int32_t planGr, int32_t s) const;
};

}  // namespace lmw::reports
