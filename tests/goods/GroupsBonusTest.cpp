#include <gtest/gtest.h>

#include "db/VitrFixture.h"
#include "goods/ui/lists/FormEdList.h"
#include "ScopedLists.h"
#include "support/StoreFixture.h"

using namespace lmw;
using namespace lmw::goods;

namespace {

class GroupsBonus : public test::VitrFixture {
 protected:
  test::StoreFolder folder;
  test::ScopedLists lists;
  void TearDown() override {
    DataModVitr().DisConnectDB();
    test::VitrFixture::TearDown();
  }
};

}  // namespace

// With the showcase database the goods groups show and keep a bonus per
// group; a text that is no number keeps the old value.
TEST_F(GroupsBonus, TheBonusColumnReadsAndStoresTheShowcaseValues) {
  lists.restart();
  dm->UpdateInfoVal(3, "Bonus", 2.5);
  {
    auto owned = test::openList("TFormEdGrT");
    TFormEdList& w = *owned;
    ASSERT_EQ(w.StGEdit->ColCount(), 6);
    EXPECT_EQ(w.StGEdit->Cells(5, 0), "Бонус");
    EXPECT_EQ(w.StGEdit->Cells(5, 3), "    2.5");
    EXPECT_EQ(w.StGEdit->Cells(5, 4), "");
    test::typeInto(w, 3, 5, "4");
    test::typeInto(w, 2, 5, "abc");
    ASSERT_TRUE(w.BSaveClick());
  }
  EXPECT_DOUBLE_EQ(dm->SelectInfoValFloat(4, "Bonus"), 4);
  EXPECT_DOUBLE_EQ(dm->SelectInfoValFloat(3, "Bonus"), 2.5);
  auto owned = test::openList("TFormEdGrT");
  TFormEdList& w = *owned;
  EXPECT_EQ(w.StGEdit->Cells(5, 4), "      4");
}
