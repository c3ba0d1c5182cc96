#pragma once
// "План/факт продаж по каналам сбыта" and, with Nac, "План/факт валовой
// прибыли по каналам сбыта": a month's plan for a goods cluster, sales
// channel, team and branch spread over the working days, against the day by
// day fact of the posted sales invoices, and plan and fact per goods
// cluster with the forecast and the active clients. QtCore.
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/sales/RecPlanFakt.h"
#include "platform/chart/ChartModel.h"
#include "reports/analytics/AnalyticsStorage.h"

namespace lmw::reports {

class TRepPlanFakt {
 public:
  explicit TRepPlanFakt(bool nac = false);
  const bool Nac;
  int Code() const { return Nac ? 2 : 1; }
  // The section of the saved exceptions: the window's class and "_999".
  QString ExceptionsSection() const;

  int32_t SelCluster = 1000, SelChan = 1000;
  QString SelTeam = QStringLiteral("(все)"), SelBO = QStringLiteral("(все)");
  TDateTime SelDatInfo = 0;
  TDateTime Today = 0;  // the clock's day, set at each refresh
  double PSum = 0;
  int DayCount = 0;
  double DaysProc = 0;
  QString EdCodeF, EdCodeCL;  // the exceptions as typed
  QString StCodeF, StCodeCL;  // framed by ";"
  QString HolidaysFile;
  std::vector<TRecPlanFakt> Days, Clusters;
  // The month's sale value per (cluster, client).
  std::map<std::pair<int32_t, int32_t>, double> ListACB;
  chart::ChartModel Chart1, Chart2;
  PlanProgress progress;
  QStringList Teams, Branches;  // the choices besides "(все)"

  void LoadChoices();
  QString GetCode() const;
  QString ClusterKey(int32_t cluster, TDateTime month) const;
  void LoadCluster();
  void ClearCluster();
  int GetACB(int32_t cluster) const;
  void LoadPlan();
  // False when the text is no number (nothing saved); nothing in "CD" mode.
  bool SavePlan(const QString& text);
  QString PlanText() const;
  void Work();
  // False where next month's plans are not kept (the store's files).
  bool SetNewPlan(bool useFakt, const QString& procText);
  QString Title() const;
  QString DayCell(int row, int col) const;
  QString ClusterCell(int row, int col) const;
  int ClusterColumns() const { return Nac ? 8 : 9; }
  // Column 4 of yesterday's row in the current month: green at 100 % or
  // more, yellow below; false for every other cell.
  bool DayColour(int row, int col, uint32_t& rgb) const;
  void LoadExceptions();
  void SaveExceptions();
  static QStringList ReadHolidays(const QString& path);
  bool IsCurrentMonth() const;
  // The walks over the later days' sums the last run's fact made.
  int64_t DayWalks() const { return dayWalks_; }

 private:
  int64_t dayWalks_ = 0;
  static QString sum(double x);
  static QString pct(double x);
  QString markup(const TRecPlanFakt& r) const;
};

}  // namespace lmw::reports
