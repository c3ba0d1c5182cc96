#pragma once
// The bonus planning journals: "Журнал планирования бонусов" 1 (by sales)
// and 2 (by payments), and 3 with extra conditions (goods-group filters, the
// quarter's sales, the clients marked for bonuses). A month's bonus
// agreements with their planned and paid sums, the month's (and quarter's)
// sales of each and the bonuses earned. QtCore.
#include <unordered_map>

#include "model/reports/sales/ElemSPlan.h"
#include "reports/analytics/AnalyticsStorage.h"
#include "reports/analytics/plans/GrupFilter.h"
#include "reports/analytics/plans/PlanCandidates.h"
#include "reports/analytics/plans/PlanClients.h"
#include "reports/analytics/plans/PlanJournal.h"

namespace lmw::reports {

class TRevPlan : public TPlanJournal<TElemRevPlan> {
 public:
  static constexpr int kColumns = 22;
  int Mag = 1;              // SelectMag: 1, 2 or 3
  bool Dop = false;         // the journal with extra conditions
  bool NotPlan = true;      // "учитывать внеплановые продажи"
  bool Money = false;       // "считать продажи по оплате"
  bool OldSale = false;     // "продажи за указанный месяц"
  TDateTime OldDat = 0;
  TGrupFilters Filters;     // the journal with extra conditions only
  PlanProgress progress;

  // The folder and the caption's suffix of the journal (" (1)" ...).
  QString SelectMag(int code);
  void RunRepSale();
  // Rows then the total row (client code -1000) last.
  void VideoListPlan() override;
  bool IsTotal(size_t row) const { return row + 1 == Rows.size(); }
  double GetSum(int col) const;
  static double Value(const TElemRevPlan& e, int col);
  static bool CellEditable(int col) { return (col >= 5 && col <= 11) || (col >= 16 && col <= 19); }
  bool EditCell(int row, int col, const QString& text);
  QString CellText(int row, int col, const QString& StD = QStringLiteral("n")) const;
  QString GrupName(int32_t code) const;
  // "Загрузить план продаж из журнала планирования продаж".
  void LoadSalesPlan(const QString& path);
  // "Добавить клиентов с бонусами".
  int AddBonusClients();
  // Of the last fact: the walks of the whole list of plans for a client's
  // (one a client met).
  int64_t PlanWalks() const { return byClient_.walks(); }

 protected:
  void DivideSums(TRecRevPlan& r, int n) const override;

 private:
  TPlanClients clients_;
  PlanCandidates<TElemRevPlan> byClient_;
  const std::vector<TElemRevPlan*>& candidates(int32_t kod);
  bool serves(int32_t kod, const PlanClient& c, const TRecRevPlan& r);
  TElemRevPlan& addUnplanned(int32_t kod, int32_t gr);
};

}  // namespace lmw::reports
