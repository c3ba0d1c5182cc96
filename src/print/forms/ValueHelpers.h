#pragma once
// What the document values of print forms share: the context, its kind and
// the program's today and date-time text.
#include <QDate>
#include <initializer_list>

#include "base/dates/DateTime.h"
#include "base/Globals.h"
#include "platform/sys/Clock.h"
#include "print/forms/BlankContext.h"

namespace lmw::blank {

// The context lives as long as the process; its place is asked once (the
// values ask it several times each).
inline TBlankContext& C() {
  static TBlankContext& c = BlankContext();
  return c;
}
inline int kind() { return C().BlankDocKind; }
// Inline at each test, where its kinds are constants.
[[gnu::always_inline]] inline bool kindIn(std::initializer_list<int> kinds) {
  const int k = kind();
  for (int x : kinds)
    if (x == k) return true;
  return false;
}

// The working date set at start; the clock's where none is set (tests).
inline QDate today() {
  const Globals& g = globals();
  if (g.WorkYear > 0) return QDate(g.WorkYear, g.WorkMonth, g.WorkDay);
  return sys::clock().today();
}

inline QString dateTimeText(TDateTime t) {
  const Globals& g = globals();
  return toQDateTime(t).toString(g.ShortDateFormat + QLatin1Char(' ') + g.LongTimeFormat);
}

}  // namespace lmw::blank
