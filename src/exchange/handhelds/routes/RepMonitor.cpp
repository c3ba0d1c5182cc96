/*
 * Builds the monitor table of representatives and turns its figures into cell texts and colours.
 * Make creates the rows, and Load and LoadMonth then fill them in place, so Make has to run first.
 * Load sets Day, which Type needs to find the month of a typed plan. LoadMonth keeps its own month
 * in MonthShown and leaves Day alone. Cell and Colour are static and read just the row, so they
 * show whatever the last load or typing left there.
 */
#include "exchange/handhelds/routes/RepMonitor.h"

#include <QDate>

#include "db/dm/SalesForce.h"
#include "db/TableRecords.h"
#include "exchange/handhelds/routes/ClusterPlan.h"

namespace lmw::reps {

// Counts through the month's last day, so it is the full-month divisor for the share Load works
// out.
int WorkDays(TDateTime monthDay) {
  const QDate d = toQDate(monthDay);
  return WorkDaysUpTo(monthDay, fromQDate(QDate(d.year(), d.month(), d.daysInMonth())));
}

// Counting starts on the 1st and stops at `upTo` or the month's end, whichever comes first. In a
// month that begins on a Monday, the 10th gives 8: days 1 to 5 and 8 to 10. An `upTo` before the
// month gives 0. Public holidays on weekdays count as work days.
int WorkDaysUpTo(TDateTime monthDay, TDateTime upTo) {
  const QDate d = toQDate(monthDay), last = toQDate(upTo);
  int n = 0;
  for (QDate x(d.year(), d.month(), 1); x.month() == d.month() && x <= last; x = x.addDays(1))
    if (x.dayOfWeek() <= 5) ++n;
  return n;
}

// Representatives without an exchange code are skipped too, as the code is the key for the queries
// in Load and LoadMonth. The new rows hold no figures until one of those runs.
void RepMonitor::Make(const std::vector<FieldRep>& reps) {
  Rows.clear();
  for (const FieldRep& r : reps) {
    if (r.Code.isEmpty() || r.Name.contains(QLatin1Char('*'))) continue;
    Rows.push_back(TElemMonTP::CreateNew(r.Name, r.Code));
    DataModSalesForce().UpdateOrInsertListDirTP(r.Code, r.Name, 0);
  }
}

void RepMonitor::Load(TDateTime day, TDateTime today) {
  Day = datePart(day);
  const QDate d = toQDate(Day), t = toQDate(today);
  // Both month bounds are firsts, of this month and the next, in the same way as the day figures
  // below use Day and Day + 1.
  const TDateTime datB = fromQDate(QDate(d.year(), d.month(), 1)), datE = fromQDate(QDate(d.year(), d.month(), 1).addMonths(1));
  const int dayWork = WorkDays(Day);
  const bool current = d.year() == t.year() && d.month() == t.month();
  // The share of the month's work days reached by today: 8 of 20 gives 0.4. Any month but the
  // current one, past or future, counts as whole. The test for zero work days guards the division.
  const double kWork = !current ? 1.0 : dayWork == 0 ? 0.0 : double(WorkDaysUpTo(Day, today)) / dayWork;
  const QString mm = MonthKey(Day);
  TDmSalesForce& dm = DataModSalesForce();
  dm.ConnectDB();
  for (TElemMonTP& e : Rows) {
    const QString& c = e.DirTP;
    e.PathCount = dm.SelectPathCount(Day, c);
    e.KlCount = dm.SelectKlCount(Day, c, -1);
    e.ZCount = dm.SelectKlCount(Day, c, 1);
    e.MCount = dm.SelectKlCount(Day, c, 2);
    e.VCount = dm.SelectKlCount(Day, c, 4);
    e.InfoGPS = dm.SelectInfoGPS(Day, c);
    e.CountAKB = dm.SelectCountAKB(datB, datE, c);
    e.DayCountAKB = dm.SelectCountAKB(Day, Day + 1, c);
    // Plans are keyed by month key plus representative code, with 3 for the month plan and 4 for
    // the markup plan. Type writes with the same key and codes; change them together or typed
    // plans will not be found again.
    e.PlanSum = dm.SelectPlanFaktTrans20(mm + c, 3).PlanSum;
    e.PlanDelta = dm.SelectPlanFaktTrans20(mm + c, 4).PlanSum;
    e.FactSum = dm.SelectFactSumTPPlus(datB, datE, c, e.ItGrav, e.FactDelta);
    // The call needs a variable in this place, but its value goes nowhere: the row gets a markup
    // fact for the month only.
    double dayDelta = 0;
    e.DayFactSum = dm.SelectFactSumTPPlus(Day, Day + 1, c, e.DayItGrav, dayDelta);
    e.KWork = kWork;
    e.DayWorkCount = dayWork;
  }
  try {
    // The figures are already in the rows, so an error while closing the read transaction is
    // ignored.
    if (dm.Trans20.active()) dm.Trans20.commit();
  } catch (const std::exception&) {
  }
}

// Returns false, with nothing stored, for a row out of range, a column that is not a plan, or text
// that is not a number.
bool RepMonitor::Type(int row, int col, const QString& text) {
  if (row < 0 || row >= int(Rows.size()) || (col != 10 && col != 14)) return false;
  const std::optional<double> v = TypedNumber(text);
  if (!v) return false;
  TElemMonTP& e = Rows[size_t(row)];
  // Stored first and shown second: if the insert throws, the row keeps its old plan.
  DataModSalesForce().InsertPlanFakt(TRecPF{MonthKey(Day) + e.DirTP, *v}, col == 10 ? 3 : 4);
  (col == 10 ? e.PlanSum : e.PlanDelta) = *v;
  return true;
}

namespace {
// These three leave a cell blank for zero and negative values, so an empty cell can mean either
// nothing or a minus.
QString cnt(int v) { return v >= 1 ? QString::number(v) : QString(); }
QString sum(double v) { return v > 0 ? QString::number(v, 'f', 0) : QString(); }
QString pct(double v) { return v > 0 ? QStringLiteral("%1").arg(v, 2, 'f', 1) : QString(); }
}  // namespace

// Column numbers are shared with Colour and Type, so moving a column means changing all three.
// Column 20 has no text here and comes out blank.
QString RepMonitor::Cell(const TElemMonTP& e, int col) {
  switch (col) {
    case 0: return e.GetTeam();
    case 1: return e.GetName();
    case 2: return cnt(e.PathCount);
    case 3: return pct(e.WorkProc());
    case 4: return cnt(e.ZCount);
    case 5: return cnt(e.MCount);
    case 6: return cnt(e.VCount);
    case 7: return sum(e.DayPlan());
    case 8: return sum(e.DayFactSum);
    case 9: return pct(e.DayPlanProc());
    case 10: return sum(e.PlanSum);
    case 11: return sum(e.FactSum);
    case 12: return pct(e.PlanProc());
    case 13: return pct(e.PredProc());
    case 14: return sum(e.PlanDelta);
    case 15: return sum(e.FactDelta);
    case 16: return pct(e.PlanProcDelta());
    case 17: return pct(e.PredProcDelta());
    case 18: return e.DirTP;
    case 19: return e.InfoGPS;
    case 21: return cnt(e.DayCountAKB);
    case 22: return cnt(e.CountAKB);
    default: return {};
  }
}

Rgb RepMonitor::Colour(const TElemMonTP& e, int col) {
  switch (col) {
    case 2: case 7: case 10: case 14: return {255, 240, 245};
    case 3: return ProcColour(e.WorkProc());
    case 9: return ProcColour(e.DayPlanProc());
    case 13: return ProcColour(e.PredProc());
    case 17: return ProcColour(e.PredProcDelta());
    // Yellow points out a representative with no GPS information for the day; otherwise the
    // invalid colour leaves the window's own background.
    case 19: return e.InfoGPS.isEmpty() ? Rgb{255, 255, 0} : Rgb{};
    default: return {};
  }
}

// Runs two queries per representative and day, so 20 rows in a 30-day month cost 1200. The day
// arrays are indexed from 1 to 31, with the day of the month as the index.
void RepMonitor::LoadMonth(TDateTime anyDay) {
  const QDate d = toQDate(anyDay);
  const QDate first(d.year(), d.month(), 1);
  MonthShown = fromQDate(first);
  TDmSalesForce& dm = DataModSalesForce();
  dm.ConnectDB();
  for (TElemMonTP& e : Rows) {
    for (int day = 1; day <= 31; ++day) {
      // Days after the month's end are cleared, whatever month came before.
      if (day > first.daysInMonth()) {
        e.GpsByDay[day] = 0;
        e.VisitsByDay[day] = 0;
        continue;
      }
      const TDateTime x = fromQDate(first.addDays(day - 1));
      e.GpsByDay[day] = dm.SelectCountGPS(x, e.DirTP);
      e.VisitsByDay[day] = dm.SelectCountWork(x, e.DirTP);
    }
  }
  try {
    if (dm.Trans20.active()) dm.Trans20.commit();
  } catch (const std::exception&) {
  }
}

}  // namespace lmw::reps
