#pragma once
// A representative's client links (debts on day 0, sales on day 1 of the
// route table; codes up to 1000 are client groups) and the month's plan by
// goods cluster: a sales sum and a markup per cluster against the month's
// fact, with the number of clients that bought the cluster for more than 200.
#include <QString>
#include <optional>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/sales/ElemMonTP.h"
#include "model/reports/sales/RecPlanFakt.h"

namespace lmw::reps {

// "#yyyy#mm#" of the day's month.
QString MonthKey(TDateTime day);
// A typed number with a point or a comma; none for anything else.
std::optional<double> TypedNumber(const QString& text);

class LinkBook {
 public:
  QString Dir;
  // Day 0: debts, 1: sales.
  std::vector<TElemWorkTP> Load(const QString& dir, int day);
  bool Add(int32_t code, int day);
  void Delete(const TElemWorkTP& e);
  static bool IsGroup(const TElemWorkTP& e) { return e.Rec.CodeKl <= 1000; }
};

class ClusterPlan {
 public:
  static constexpr int kMaxRows = 70;
  QString Dir;
  TDateTime Month = 0;  // the first day of the month
  std::vector<TRecPlanFakt> Rows;  // by cluster name

  QString Key() const { return MonthKey(Month) + Dir; }
  void Select(const QString& dir, TDateTime anyDayOfMonth);
  void Load();
  // False when refused (no code, no cluster, the row limit).
  bool Add(int cluster);
  void Delete(int row);
  // Column 1 (sales plan) or 4 (markup plan); false keeps the plan.
  bool Type(int row, int col, const QString& text);
  // The previous month's cluster plans into this empty month; the refusal's
  // text otherwise (empty on success or without a code).
  QString CopyPrevious();
  static QString Cell(const TRecPlanFakt& r, int col);
};

}  // namespace lmw::reps
