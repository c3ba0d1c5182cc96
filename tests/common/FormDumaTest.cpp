/*
 * Tests the progress windows: the percent calculation, the caption with elapsed time, and the
 * waiting texts and endless bar. Elapsed time comes from a replaceable millisecond source and
 * pauses go to a fake sleeper, so the tests advance time by hand and do not wait.
 */
#include <gtest/gtest.h>

#include "common/QtPrint.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include "common/ui/windows/FormDuma.h"
#include "platform/sys/Clock.h"

using namespace lmw;

struct PercentCase {
  int pos, maxPos, pos2, maxPos2, expected;
};

class DumaPercentTest : public ::testing::TestWithParam<PercentCase> {};

TEST_P(DumaPercentTest, StagePercentRoundsHalfToEven) {
  const auto& c = GetParam();
  EXPECT_EQ(DumaPercent(c.pos, c.maxPos, c.pos2, c.maxPos2), c.expected);
}

// Finished stages count in full: position 50 of 200 in stage 2 of 4 is (1 + 0.25) / 4 = 31.25, so
// 31. Halves go to the even number: 12.5 gives 12 and 37.5 gives 38. A zero maximum gives 0, a
// zero stage count is ignored, and values above 100 are not capped.
INSTANTIATE_TEST_SUITE_P(Cases, DumaPercentTest,
                         ::testing::Values(PercentCase{50, 200, 1, 1, 25}, PercentCase{50, 200, 2, 4, 31},
                                           PercentCase{1, 2, 2, 4, 38}, PercentCase{1, 8, 1, 1, 12},
                                           PercentCase{5, 0, 1, 1, 0}, PercentCase{1, 2, 1, 0, 50},
                                           PercentCase{3, 8, 1, 1, 38}, PercentCase{300, 200, 1, 1, 150}));

namespace {
struct FakeMonotonic {
  qint64 ms = 1000;
  FakeMonotonic() {
    SetDumaMonotonic([this] { return ms; });
  }
  // The installed function captures this object, so it must be removed before the object dies.
  ~FakeMonotonic() { SetDumaMonotonic({}); }
};
}  // namespace

TEST(FormDuma, CaptionShowsElapsedTimeOnlyWhenThePercentChanges) {
  FakeMonotonic mono;
  TFormDuma d;
  d.show();
  EXPECT_EQ(d.Progress(), 0);
  mono.ms += 85'000;  // 0:01:25 later
  d.SetGProcInt(50, 200, 1, 1);
  EXPECT_EQ(d.GaugeDuma->value(), 25);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Процесс обработки данных - 0:01:25"));
  mono.ms += 5'000;
  // 101 of 400 is 25.25 and rounds to the 25 already shown, so the caption keeps its old time.
  d.SetGProcInt(101, 400, 1, 1);  // still 25: nothing repainted
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Процесс обработки данных - 0:01:25"));
  d.SetGProcInt(300, 200, 1, 1);
  EXPECT_EQ(d.Progress(), 150);
  EXPECT_EQ(d.GaugeDuma->value(), 100);
  d.hide();
  d.show();  // measured again from this showing
  mono.ms += 3'600'000 + 2'000;
  d.SetGProc(10);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Процесс обработки данных - 1:00:02"));
}

TEST(FormDuma, PleaseWaitTextIsRestoredOnShowAndTheEndlessBarTicks) {
  sys::ScopedManualTime time;
  TFormDuma2 d2;
  d2.SetLab(QStringLiteral("Я копирую ! Подождите пожалуйста !"));
  d2.show();
  EXPECT_EQ(d2.Label1->text(), QStringLiteral("Я думаю ! Подождите, пожалуйста !"));
  EXPECT_EQ(time.sleeper.totalMs(), 500);
  d2.SetLab(QStringLiteral("Я копирую ! Подождите пожалуйста !"));
  EXPECT_EQ(d2.Label1->text(), QStringLiteral("Я копирую ! Подождите пожалуйста !"));

  FakeMonotonic mono;
  TFormDuma3 d3;
  EXPECT_FALSE(d3.TimerDuma->isActive());
  d3.show();
  EXPECT_TRUE(d3.TimerDuma->isActive());
  EXPECT_EQ(d3.TimerDuma->interval(), 1000);
  for (int i = 0; i < 101; ++i) d3.TimerDumaTimer();
  EXPECT_EQ(d3.ProgBar->value(), 1);  // wraps at 100
  for (int i = 0; i < 20000; ++i) d3.SetInfo();
  // The first pause comes from showing d2; the 20000 SetInfo calls add just two more.
  EXPECT_EQ(time.sleeper.calls(), 1 + 2);
  d3.hide();
  EXPECT_FALSE(d3.TimerDuma->isActive());
}
