#pragma once
// "Статистика по наборщикам": a picker's lines, quantity and weight of a
// month (database only), one column per refresh when columns are added.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "base/dates/DateTime.h"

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

// "Статистика по наборщикам (2)": the weight the ticked pickers picked in
// the month and today, and their pay at the rate per kilogram of their
// department. The ticks are kept in "NabRep.ini", the rates in
// "repNabN.txt" ("department=rate" lines), both in the COMMON folder.
class TRepNab2 {
 public:
  // The part of a picker's name before the first "#", blanks included;
  // empty without "#".
  static QString Department(const QString& name);
  // The rate of a department in "name=value" lines, a point as the decimal
  // separator; 0 when the department has no line or no number.
  static double Rate(const QStringList& rates, const QString& department);
  // The rate lines as stored; none when the file is missing.
  static QStringList LoadRates();
  // False when the file could not be written.
  static bool SaveRates(const QStringList& rates);
  static bool Ticked(int picker);
  static void SaveTicks(const std::vector<std::pair<int, bool>>& ticks);
  // A picker's row: name, weight of the month, of today, pay of the month,
  // of today, all whole.
  static QStringList Row(const QString& name, int picker, const QStringList& rates, TDateTime month, TDateTime today);
};

}  // namespace lmw
