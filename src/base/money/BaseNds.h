#pragma once
// The basic VAT rate and its two-character text: the reports that split VAT
// set it from the first day of their period and it keeps the last value set.
#include <QString>

namespace lmw {

struct BaseNdsRate {
  double Rate = 20;
  QString Text = QStringLiteral("20");
};
BaseNdsRate& BaseNds();
// 18 and "18" for a period starting before 1 January 2019, else 20 and "20".
void SetBaseNdsOfDate(int year, int month, int day);

}  // namespace lmw
