#include <gtest/gtest.h>

#include "support/SqlFixture.h"
#include "goods/ui/lists/FormEdList.h"
#include "ScopedLists.h"

using namespace lmw;
using namespace lmw::goods;

namespace {

class ListsSql : public test::SqlFixture {
 protected:
  test::ScopedLists lists;
  void TearDown() override { DataMod().DisConnectDB(); }
  void restart() { lists.restart(); }
};

}  // namespace

// The editors save through the LIST rows and the loaders read them back.
TEST_F(ListsSql, SavedListsReadBackAfterARestart) {
  makeListRows(7);
  makeListRows(19);
  restart();
  EXPECT_EQ(namedLists().ManagerNames[0].Nom(), -1);  // the rows as the transfer made them
  const QString longName = QString(60, QChar(0x0424));
  {
    auto owned = test::openList("TFormEditMg");
    TFormEdList& w = *owned;
    EXPECT_FALSE(w.UseBlock());
    test::typeInto(w, 6, 1, "Сидоров");
    w.StGEdit->setCurrentIndex(w.StGEdit->model()->index(6, 2));
    w.ChAkt();
    ASSERT_TRUE(w.BSaveClick());
  }
  {
    auto owned = test::openList("TFormEdGrT");
    TFormEdList& w = *owned;
    test::typeInto(w, 2, 1, longName);
    w.MenuClusterClick(9);
    ASSERT_TRUE(w.BSaveClick());
  }
  EXPECT_EQ(scalar("SELECT LIST_NAME FROM LIST WHERE LIST_TYPE_ID = 7 AND LIST_KOD = 7"), "Сидоров");
  EXPECT_EQ(scalar("SELECT LIST_FLAGA FROM LIST WHERE LIST_TYPE_ID = 7 AND LIST_KOD = 7"), "1");
  restart();
  EXPECT_EQ(namedLists().ManagerNames[6].Name(), "Сидоров");
  EXPECT_EQ(namedLists().ManagerNames[6].Nom(), 7);
  EXPECT_EQ(namedLists().GrupNamesLong[2].Name(), longName);
  EXPECT_EQ(namedLists().GrupNames[2].Name(), longName.left(40));
  EXPECT_EQ(namedLists().ClusterOfGrup[2], 9);
}

// Under "Varnet" the forwarders carry a priority in the value table: 99 when
// nothing is stored, a text that is no number keeps the old value.
TEST_F(ListsSql, ForwardersPrioritiesUnderVarnet) {
  globals().ConfigCode = "Varnet";
  restart();
  {
    auto owned = test::openList("TFormEditCar");
    TFormEdList& w = *owned;
    ASSERT_EQ(w.StGEdit->ColCount(), 4);
    EXPECT_EQ(w.StGEdit->Cells(3, 0), "Приоритет");
    EXPECT_EQ(w.StGEdit->Cells(3, 4), "99");
    test::typeInto(w, 3, 3, "5");
    test::typeInto(w, 4, 3, "abc");
    ASSERT_TRUE(w.BSaveClick());
  }
  EXPECT_EQ(scalar("SELECT INFO_COUNT FROM INFO_VAL WHERE INFO_KOD = 4001 AND INFO_KEY = '4'"), "5");
  auto owned = test::openList("TFormEditCar");
  TFormEdList& w = *owned;
  EXPECT_EQ(w.Item(3)->OrderKod, 5);
  EXPECT_EQ(w.Item(4)->OrderKod, 99);
  globals().ConfigCode.clear();
  TFormEdList plain(*ListEditorDefOf("TFormEditCar"));
  EXPECT_EQ(plain.StGEdit->ColCount(), 3);
}
