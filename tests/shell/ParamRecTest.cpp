/*
 * Pins the clock to a chosen day, lets InitDefaultPeriod fill the default record, and checks that
 * the period runs from the first of that month to the first of the next.
 */
#include <gtest/gtest.h>

#include "base/Globals.h"
#include "platform/sys/Clock.h"
#include "shell/ParamRec.h"

using namespace lmw;

TEST(InitDefaultPeriod, CoversTheCurrentMonth) {
  ScopedGlobals keep;
  struct Case {
    QDate today;
    int mb, gb, me, ge;
  };
  // The year fields hold two digits: December 2099 ends in month 1 of year 0, since 2100 leaves 0.
  for (const Case& c : {Case{QDate(2026, 3, 17), 3, 26, 4, 26}, Case{QDate(2026, 12, 31), 12, 26, 1, 27},
                        Case{QDate(2099, 12, 1), 12, 99, 1, 0}, Case{QDate(1999, 5, 2), 5, 99, 6, 99}}) {
    sys::ManualClock clock(QDateTime(c.today, QTime(10, 0)));
    sys::setClock(&clock);
    // Any value but -1 will do here; it shows below that the current record is overwritten.
    CurParamRec().h = 5;
    InitDefaultPeriod();
    sys::setClock(nullptr);
    const TParamRec& r = DefaultParamRec();
    EXPECT_EQ(r.db, 1);
    EXPECT_EQ(r.mb, c.mb) << c.today.toString().toStdString();
    EXPECT_EQ(r.gb, c.gb);
    EXPECT_EQ(r.de, 1);
    EXPECT_EQ(r.me, c.me);
    EXPECT_EQ(r.ge, c.ge);
    EXPECT_EQ(r.h, -1);
    EXPECT_EQ(r.k, -1);
    EXPECT_EQ(CurParamRec().h, -1);  // the current instance is a copy
    EXPECT_EQ(globals().WorkYear, c.today.year());
    EXPECT_EQ(globals().WorkDay, c.today.day());
  }
}
