#pragma once
// The staff's working time: the marks the kiosk writes, the day sheet with
// its norms (a break of an hour, a day of 9 hours, 8 on a Friday), the
// statuses of a day and the report over a period.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

#include "model/exchange/RecWorker.h"

namespace lmw::web {

inline constexpr double kWorkH = 1.0 / 24;  // the break
// The day norm of a date: 8 hours on a Friday, 9 on any other day.
double WorkDayNorm(QDate d);
// A time of day or a duration as "hh:nn".
QString HHMM(double t);
// The employees ordered by full name (Windows-1251 byte order, equal names
// kept in order).
void SortByFullName(std::vector<TRecWorker>& rows);

// Columns 2 to 6 of the day sheet: start (or the status), end, time worked,
// overtime, shortfall.
QStringList DayCells(const TRecWorker& r, double workDay);

// The kiosk's mark: the employee of a pass number gets a mark of now; the
// text for the name label ("Сотрудник не найден !" for an unknown or
// dismissed pass).
QString KioskMark(const QString& code);

// The period report: the days of [begin, end) (in either order), the rows
// of every employee found so far, each day's entries by "ID=yyyy-mm-dd".
class TWorkerReport {
 public:
  using DayLoader = std::function<std::vector<TRecWorker>(TDateTime)>;
  // Reads the period's days; rows already in the report stay.
  void Refresh(QDate begin, QDate end, const DayLoader& load);
  struct Row {
    int32_t ID;
    QString Name;
  };
  const std::vector<Row>& rows() const { return rows_; }
  const std::vector<QDate>& days() const { return days_; }
  int columnCount() const { return int(days_.size()) + 4; }
  QString header(int col) const;  // columns 1 to 3 and the days
  QString cell(size_t row, int col) const;

 private:
  std::vector<Row> rows_;
  std::vector<QDate> days_;
  std::map<QString, TRecWorker> list_;  // ListRep
};

}  // namespace lmw::web
