#pragma once
// The alarms: the regular buyers of a client group who are due to buy
// again ("alarmkl-"), and the rises of a supplier's purchase prices
// ("alarmpst-", with a table). Both read the store's files. QtCore.
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "reports/framework/RepGrid.h"

namespace lmw::reports {

class TRepAlarmKl {
 public:
  struct Entry {
    QString key;  // the first 10 characters of the name
    int32_t code = 0;
    int interval = -1;          // days; -1 when the card holds no number
    TDateTime last = 0;         // the latest invoice, 01.01.2000 when none
  };
  QString ComponentName = QStringLiteral("FormRepAlarmKl");
  std::function<void(int, int)> progress;
  std::vector<Entry> Table;  // clients 1001..3000, sorted by key after a run
  TDateTime Dat = 0;         // the report date
  QString PrintFN;

  void Work();
  // Due: an interval above 0 and last + interval on or before the date.
  bool Due(const Entry& e) const;
};

class TRepAlarmPst {
 public:
  struct Rise {
    QString name;
    double oldCen = 0, newCen = 0;
    int32_t oldDate = 0, newDate = 0;  // packed
    int32_t pst = 0;
  };
  QString ComponentName = QStringLiteral("FormRepAlarmPst");
  std::function<void(int, int)> progress;
  std::vector<Rise> Rises;
  RepGrid StGrid;
  QString PrintFN;

  void Work();
};

}  // namespace lmw::reports
