/*
 * Replaces the program's clock and sleeper for one scope, where a sleep moves the time at once,
 * then finds today's date back.
 */
#include <gtest/gtest.h>

#include "platform/sys/Clock.h"

using namespace lmw;

TEST(Clock, ManualTimeIsInstalledAndRemoved) {
  {
    sys::ScopedManualTime t(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    EXPECT_EQ(sys::clock().today(), QDate(2024, 3, 5));
    sys::sleeper().sleepMs(1500);
    EXPECT_EQ(sys::clock().now(), QDateTime(QDate(2024, 3, 5), QTime(10, 0, 1, 500)));
    EXPECT_EQ(t.sleeper.calls(), 1);
  }
  EXPECT_GE(sys::clock().today().year(), 2025);
}
