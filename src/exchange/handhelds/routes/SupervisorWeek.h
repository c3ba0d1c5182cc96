#pragma once
// The supervisors and their day tasks (1 office work, 2 negotiations,
// 3 field accompaniment, 4 audit of outlets): the list (never removed, a
// deleted one marked), a week of plans and facts, one day's tasks.
#include <QString>
#include <array>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/exchange/RecTorgT.h"

namespace lmw::reps {

QString WorkName(int code);
// The Monday of the day's week.
TDateTime MondayOf(TDateTime day);
// The day of a week grid column 1..14.
TDateTime WeekColumnDay(TDateTime monday, int col);
QString WeekColumnTitle(TDateTime monday, int col);

std::vector<TRecListSV> LoadSupervisors(bool activeOnly);
void AddSupervisor();
void SaveSupervisor(const TRecListSV& r);
// "(Удал.) " before a deleted one's name.
QString SupervisorName(const TRecListSV& r);

std::vector<TRecWorkSV> DayTasks(int32_t id, TDateTime day);
// The week cell: plan columns name + "\n\r" + plan per task, fact columns
// the results; parts separated by "\n\r".
QString WeekCell(const std::vector<TRecWorkSV>& tasks, bool plan);

struct DayPlan {
  std::array<bool, 4> on{};
  std::array<QString, 4> plan, result;
};
DayPlan LoadDayWork(int32_t id, TDateTime day);
// Ticked kinds written, unticked ones deleted, in code order.
void SaveDayWork(int32_t id, TDateTime day, const DayPlan& p);

}  // namespace lmw::reps
