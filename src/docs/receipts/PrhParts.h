#pragma once
// What the receipt editor's files (Prh.cpp and its topics) share: the
// header's clock and year, the operator's additional rights, the shop
// sections without stock control and the warning box. Defined in Prh.cpp.
#include <QString>
#include <cstdint>

#include "base/dates/DateTime.h"

namespace lmw::prh {

TDateTime now();
// Always true without the operators' rights.
bool dopRight(int r);
// The header's one-byte year.
uint8_t shortYear(int y);
// Whether the stock of shop section sek is not controlled.
bool sekWithoutControl(int sek);
void warn(const QString& text);

}  // namespace lmw::prh
