#pragma once
// The reports of the planned journal: the money-flow calendar with its item
// grids (plan, fact, fact minus plan, old debts), the proposed income of a
// day, the planned-versus-actual expense table of a client group, and the
// print of the planned journal.
#include <QString>
#include <vector>

#include "docs/money/MoneyJournal.h"
#include "model/reports/sales/ElemSPlan.h"

namespace lmw::money {

struct PlanCalendar {
  std::vector<TRepFut> rows;          // one per day of [B, E)
  std::vector<TRepFutItems> items;    // every item of the period
  int GetRepIndex(TDateTime d) const;  // 0 when none
  double RPlanIt(TDateTime d) const;   // expense running totals
  double RFaktIt(TDateTime d) const;
};
PlanCalendar RunRep(const TAccList& list, TDateTime B, TDateTime E, int32_t ShPlan, int32_t ShFakt);

struct PlanItemGrids {
  std::vector<TRepFutItems> plan, fakt, delta, oldDebt;
};
// The four grids for day D by the column of the calendar (2, 3 incomes,
// 4, 5 expenses; others empty).
PlanItemGrids RunRepItems(const PlanCalendar& cal, const TAccList& list, TDateTime D, int col,
                          int32_t ShPlan, int32_t ShFakt);

// The proposed planned income of a day: posted invoices due that day less
// the money already paid on them (file mode).
double GetSumPlus(TDateTime X);

// The expense table of one client group and month.
struct ExpenseTable {
  const TAccList* list = nullptr;
  int32_t ShP = 0, ShF = 0, Group = 101;
  int Year = 2000, Month = 1;
  int Days() const;
  TDateTime DayDate(int day) const;  // the empty date beyond the month
  double RSum(int32_t code, int day, bool plan) const;
  double ItDeltaSum(int32_t code, int day) const;
  int RCode(int32_t code, int day) const;
};

// The print of the planned journal: the file written ("accountf-"+name+".txt").
QString WorkPrnPlan(const TAccList& list, const QString& name, TDateTime datB, TDateTime datE,
                    bool acType, int acTypeCode);

}  // namespace lmw::money
