#pragma once
// "Статистика по наборщикам": a picker's lines, quantity and weight of a
// month (database only), one column per refresh when columns are added.
#include <QString>
#include <QStringList>
#include <vector>

#include "base/DateTime.h"

namespace lmw {

class TRepNab {
 public:
  // The month of a day: its first day to the first of the next.
  static void MonthOf(TDateTime day, TDateTime& from, TDateTime& to);
  // Pickers: the forwarders' entries in use whose name is not a car.
  static QStringList PickerNames(std::vector<int>& codes);
  static QString Groups(int picker);
  static void SetGroups(int picker, const QString& groups);
  // The column of a picker: its name, lines, quantity, weight (whole).
  static QStringList Column(const QString& name, int picker, const QString& groups, TDateTime month);
};

}  // namespace lmw
