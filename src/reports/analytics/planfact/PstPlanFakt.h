#pragma once
// What the firm had to pay its suppliers day by day in a month (the cost of
// the complete receipts on deferred payment, by payment date) and what it
// paid them (money operations with the supplier as payee). Read from the
// SQL database only.
#include <QString>
#include <map>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/clients/KlElem.h"
#include "model/reports/sales/RecPlanFakt.h"

namespace lmw::reports {

class TRepPstPlanFakt {
 public:
  TRepPstPlanFakt();
  // Every counterparty of kind 2, and the supplier groups offered: code and
  // name, the default supplier's group noted in DefGr.
  std::vector<TKlElem> ListKl;
  std::vector<std::pair<int32_t, QString>> Groups;
  int32_t DefGr = 101;
  // Sums of one computation, keyed "code=day" (code -1 all suppliers, day 0
  // the month).
  std::map<QString, TRecPrhPF> ListRep;
  TKlElem ItogKl;
  int32_t SelGr = 0;
  int32_t Year = 0, Month = 0;  // the selected month
  TDateTime SelDatIt = 0;

  // The suppliers and their groups (false: refused in this storage mode).
  bool LoadSuppliers();
  // The rows of the selected group (by name, then the totals row) and the
  // sums of the selected month.
  bool RunWork(int32_t year, int32_t month, int32_t group);
  std::vector<const TKlElem*> Rows;

  int DaysInMonth() const;
  double GetSum(int32_t code, int day, bool plan) const;
  double GetDelta(int32_t code, int day) const;
  // 1 paid less than due, 2 paid more, 3 paid exactly, 0 nothing due or paid.
  int GetState(int32_t code, int day) const;
  // A sum in thousands as the grids show it ("" for zero).
  static QString Thousands(double x);

  // The passes of the SQL side.
  void WorkSQL();
  void LoadSuppliersSQL();
  void addPlan(int32_t code, TDateTime d, double sum);
  void addFakt(int32_t code, TDateTime d, double sum);

 private:
  const TRecPrhPF* find(int32_t code, int day) const;
  TRecPrhPF& entry(int32_t code, int day, TDateTime d);
};

}  // namespace lmw::reports
