#pragma once
// The sales representative's journal on the data folder: a visit plan per
// client in "\dat\workta.dat" (a mark per day of each month), marked by the
// office, copied a week at a time, sent to a handheld as "plan.zz" and read
// back from the plan the handheld returns. Every write goes under the
// store's write lock and changes only its own mark, read afresh, so two
// workstations marking one plan keep both marks.
#include <QString>
#include <QStringList>
#include <vector>

#include "model/journals/ElemWorkTA.h"

namespace lmw::reps {

// The marks and their letters ("_" in exports for any other value).
QString VisitMarkLetter(int32_t mark);
// The cell colour of a mark on a day (BGR as stored), -1 for the window's.
int VisitMarkColor(int32_t mark, bool weekend);

class TMagTA {
 public:
  std::vector<TElemWorkTA> ListWTA;  // every item of the file, in file order
  int BufKlCode = -1, BufM = 0, BufD = 0;  // the copied week: group, month, day
  bool HasBuf = false;

  // Under the write lock: the plan file read (made when missing) and an item
  // appended for every client of the directory that has none.
  void Load();
  // The items of a client group (-1: all), ordered by name, then code.
  std::vector<int> ItemsOfGroup(int32_t group) const;
  // A double-click: 0 becomes 8 and 8 becomes 0, saved at once; the
  // handheld's marks stay. False when nothing changed.
  bool ToggleMark(int item, int month, int day);
  // Sets one mark, read afresh from the file under the write lock.
  void SetMark(int item, int month, int day, int32_t mark);
  // "Копировать неделю" on a day of a month of `year` (only a valid date).
  bool CopyWeek(int32_t group, int month, int day, int year);
  // "Вставить неделю": the copied week's marks become 8 from the day on.
  bool PasteWeek(int32_t group, int month, int day);
  // The lines of "plan.t" for the items shown: Code;VisitDate;Status;_;NameKl;
  QStringList PlanLines(const std::vector<int>& items, int month, int year) const;
  // "Отправить на КПК": plan.t into the work folder, then plan.zz into the
  // path the handheld dialog gives (empty: none). False when cancelled.
  bool SendPlan(const std::vector<int>& items, int month, int year);
  // A returned plan: its lines with NewStatus 1, 2 or 4 set the marks.
  // Answers how many marks were set. File errors raise.
  int ImportOfPPC(const QString& file);
  // The same from a converted text ("plan.t"/"plan.txt").
  int ImportPlanText(const QString& textFile);

  int FindItem(int32_t codeKl) const;
};

}  // namespace lmw::reps
