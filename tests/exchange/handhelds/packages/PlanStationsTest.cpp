// Two workstations marking one visit plan: each mark is written over the
// record as it stands in the file, so neither undoes the other's.
#include <gtest/gtest.h>

#include "clients/KlientDir.h"
#include "exchange/handhelds/packages/RepsEnv.h"
#include "exchange/handhelds/packages/VisitPlan.h"
#include "support/OtherStation.h"

namespace lmw::test {

using namespace lmw::reps;

TEST(PlanStations, TwoWorkstationsMarkingOnePlanKeepBothMarks) {
  RepsEnv e;
  TMagTA mine;
  mine.Load();  // read before the other marks
  const int item = mine.FindItem(1001);
  ASSERT_GE(item, 0);
  OtherStation other("LMW_REPS_STATION", globals().DirBase);
  other.start("DISABLED_PlanMarker");
  ASSERT_TRUE(other.waitFor("marked")) << other.output();
  ASSERT_TRUE(other.process().waitForFinished(30000));
  EXPECT_EQ(other.process().exitCode(), 0) << other.output();
  EXPECT_TRUE(mine.ToggleMark(item, 3, 11));
  TMagTA after;
  after.Load();
  const TElemWorkTA& r = after.ListWTA[size_t(after.FindItem(1001))];
  EXPECT_EQ(r.Rec.WorkTA(3, 10), 8);  // the other's
  EXPECT_EQ(r.Rec.WorkTA(3, 11), 8);  // this one's
}

// The other workstation: marks day 10 of March of client 1001.
TEST(DISABLED_PlanMarker, Marks) {
  OtherStationSide side("LMW_REPS_STATION", 5, false);
  ASSERT_TRUE(side.ok());
  InstallKlientDir();
  TMagTA j;
  j.Load();
  j.SetMark(j.FindItem(1001), 3, 10, 8);
  side.done("marked");
}

}  // namespace lmw::test
