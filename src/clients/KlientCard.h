#pragma once
// The conversions of the card pages between a card's numbers and the texts
// the operator edits.
#include <QString>

#include "base/dates/DateTime.h"

namespace lmw {

struct Pk;

// A number as typed: "," or "." as the decimal separator, blanks ignored;
// the old value when the text is no number.
double ReadCardNumber(const QString& text, double old);
int ReadCardInt(const QString& text, int old);
// No decimals for a whole number, else the given number of decimals.
QString FormatCardNumber(double v, int decimals);
// The defaults the pages put into a card without contract dates: the end
// ten years ahead on 1 January with the current time, the start 01.01.2000.
void CardDateDefaults(Pk& card);

}  // namespace lmw
