#pragma once
// A time of March 2024, the month the journal's tests work in.
#include <QDateTime>

#include "base/Dates.h"

namespace lmw::test {

inline TDateTime at(int day, int hour, int minute = 0) {
  return fromQDateTime(QDateTime(QDate(2024, 3, day), QTime(hour, minute)));
}

}  // namespace lmw::test
