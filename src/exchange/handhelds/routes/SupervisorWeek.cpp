/*
 * Keeps the list of supervisors and their planned and finished work by day, and lays it out as a
 * week table. MondayOf, WeekColumnDay and WeekColumnTitle turn a date and a column number into
 * days and headings. DayTasks reads a day's rows; WeekCell joins such rows into one cell, while
 * LoadDayWork sorts them into the four slots of an edit form. SaveDayWork writes that form back,
 * one database row per work code.
 */
#include "exchange/handhelds/routes/SupervisorWeek.h"

#include <QDate>
#include <QLocale>
#include <QStringList>
#include <algorithm>

#include "db/dm/SalesForce.h"
#include "db/QueryWalk.h"
#include "platform/fb/Query.h"

namespace lmw::reps {

QString WorkName(int code) {
  switch (code) {
    case 1: return QStringLiteral("Работа в офисе");
    case 2: return QStringLiteral("Переговоры");
    case 3: return QStringLiteral("Полевое сопровождение");
    case 4: return QStringLiteral("Аудит точек");
    default: return {};
  }
}

// Qt numbers the days from Monday 1 to Sunday 7, so Wednesday goes back 2 days and Sunday 6,
// staying in the week that is ending.
TDateTime MondayOf(TDateTime day) {
  const QDate d = toQDate(day);
  return fromQDate(d.addDays(1 - d.dayOfWeek()));
}

// Two columns share a day, counted from 1: columns 1 and 2 give Monday, 3 and 4 Tuesday, 13 and 14
// Sunday. The integer division does the pairing.
TDateTime WeekColumnDay(TDateTime monday, int col) { return datePart(monday) + ((col + 1) / 2 - 1); }

QString WeekColumnTitle(TDateTime monday, int col) {
  const QDate d = toQDate(WeekColumnDay(monday, col));
  // The locale is fixed, so day names are Russian whatever the system language; odd columns are
  // plan, even ones fact.
  const QLocale ru(QLocale::Russian, QLocale::Russia);
  return d.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" (") + ru.dayName(d.dayOfWeek(), QLocale::ShortFormat) +
         QLatin1Char(')') + (col % 2 == 1 ? QStringLiteral(" план") : QStringLiteral(" факт"));
}

namespace {

TRecListSV svOfRow(const fb::Query& q) {
  TRecListSV r;
  r.ID = q.asInt(QStringLiteral("ID"));
  r.NameSV = q.isNull(QStringLiteral("NAME")) ? QString() : q.asText(QStringLiteral("NAME"));
  r.DirNameSV = q.isNull(QStringLiteral("DIR_NAME")) ? QString() : q.asText(QStringLiteral("DIR_NAME"));
  r.FlagDel = q.isNull(QStringLiteral("FLAG_DEL")) ? 0 : q.asInt(QStringLiteral("FLAG_DEL"));
  return r;
}

}  // namespace

std::vector<TRecListSV> LoadSupervisors(bool activeOnly) {
  std::vector<TRecListSV> out;
  TDmSalesForce& dm = DataModSalesForce();
  dm.ConnectDB();
  try {
    forEachRow(activeOnly ? dm.SelectListWorkSV() : dm.SelectListSV(), nullptr,
               [&](const fb::Query& q) { out.push_back(svOfRow(q)); });
  } catch (const std::exception&) {
    out.clear();
  }
  // Only the full list is sorted here; the active one keeps the order of its query.
  if (!activeOnly)
    std::stable_sort(out.begin(), out.end(), [](const TRecListSV& a, const TRecListSV& b) { return a.NameSV < b.NameSV; });
  return out;
}

// An empty record goes through the same update call as an edited one.
void AddSupervisor() { DataModSalesForce().UpdateListSV(TRecListSV{}); }
void SaveSupervisor(const TRecListSV& r) { DataModSalesForce().UpdateListSV(r); }

QString SupervisorName(const TRecListSV& r) { return (r.FlagDel == 1 ? QStringLiteral("(Удал.) ") : QString()) + r.NameSV; }

std::vector<TRecWorkSV> DayTasks(int32_t id, TDateTime day) {
  std::vector<TRecWorkSV> out;
  TDmSalesForce& dm = DataModSalesForce();
  dm.ConnectDB();
  try {
    forEachRow(dm.SelectDayWorkSV(id, datePart(day)), nullptr, [&](const fb::Query& q) {
      TRecWorkSV t;
      // Supervisor and date are filled from the arguments, not from the row; the date loses its
      // time of day, as in the query.
      t.ID_SV = id;
      t.Dat = datePart(day);
      t.WorkCode = q.asInt(QStringLiteral("WORK_CODE"));
      t.WorkPlan = q.isNull(QStringLiteral("WORK_PLAN")) ? QString() : q.asText(QStringLiteral("WORK_PLAN"));
      t.WorkResult = q.isNull(QStringLiteral("WORK_RESULT")) ? QString() : q.asText(QStringLiteral("WORK_RESULT"));
      out.push_back(t);
    });
  } catch (const std::exception&) {
    out.clear();
  }
  return out;
}

// A plan cell puts the work's name above its text, a result cell has the text alone. An empty
// result still takes its place in the join, so the results keep the order of the tasks.
QString WeekCell(const std::vector<TRecWorkSV>& tasks, bool plan) {
  QStringList parts;
  for (const TRecWorkSV& t : tasks)
    parts << (plan ? WorkName(t.WorkCode) + QStringLiteral("\n\r") + t.WorkPlan : t.WorkResult);
  return parts.join(QStringLiteral("\n\r"));
}

// Work codes 1 to 4 go to slots 0 to 3, and other codes are left out. If a code came twice, the
// later row would win.
DayPlan LoadDayWork(int32_t id, TDateTime day) {
  DayPlan p;
  for (const TRecWorkSV& t : DayTasks(id, day)) {
    if (t.WorkCode < 1 || t.WorkCode > 4) continue;
    const size_t i = size_t(t.WorkCode - 1);
    p.on[i] = true;
    p.plan[i] = t.WorkPlan;
    p.result[i] = t.WorkResult;
  }
  return p;
}

// An unticked slot deletes its row, including any plan and result text stored there. With slots 0
// and 3 on, codes 1 and 4 are written and 2 and 3 deleted. Rows with codes outside 1 to 4 are not
// touched.
void SaveDayWork(int32_t id, TDateTime day, const DayPlan& p) {
  for (int code = 1; code <= 4; ++code) {
    const size_t i = size_t(code - 1);
    if (p.on[i]) {
      TRecWorkSV t;
      t.ID_SV = id;
      t.Dat = datePart(day);
      t.WorkCode = code;
      t.WorkPlan = p.plan[i];
      t.WorkResult = p.result[i];
      DataModSalesForce().UpdateWorkSV(t);
    } else {
      DataModSalesForce().DeleteWorkSV(id, datePart(day), code);
    }
  }
}

}  // namespace lmw::reps
