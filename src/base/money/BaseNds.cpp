/*
 * Keeps one VAT rate and its text for the whole process; an invalid date sorts first and so gives
 * 18.
 */
#include "base/money/BaseNds.h"

#include <QDate>

namespace lmw {

BaseNdsRate& BaseNds() {
  static BaseNdsRate r;
  return r;
}

void SetBaseNdsOfDate(int year, int month, int day) {
  const bool old = QDate(year, month, day) < QDate(2019, 1, 1);
  BaseNds().Rate = old ? 18 : 20;
  BaseNds().Text = old ? QStringLiteral("18") : QStringLiteral("20");
}

}  // namespace lmw
