// Two workstations write off invoices by recipe on one raw material: the
// other workstation's invoice was typed against the stock before this one's
// write-off, and its write-off, checked against the stock it finds under
// the write lock, fails short. The other workstation is this test program
// again, run with the disabled case DISABLED_NklFoodStation.
#include <QJsonArray>
#include <iostream>

#include "ProductionFixture.h"
#include "base/messages/MessageCatalog.h"
#include "common/StGCollect.h"
#include "production/recipes/NklFood.h"
#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatStoreLock.h"
#include "support/OtherStation.h"

namespace lmw::test {

namespace {

// Flour 10 on account 0; a cake takes 6 of it.
QJsonObject stationStore() {
  const QJsonObject flour{{"nn", 1011}, {"kol", 6}, {"name", "Мука"}};
  const QJsonObject norm{{"n", 1},        {"d", 1},  {"m", 3}, {"g", 24}, {"f2", 1}, {"marker", true},
                         {"product", QJsonObject{{"nn", 1500}, {"name", "Торт"}}}, {"lines", QJsonArray{flour}}};
  const QJsonArray stock{card(0, "", 0, 0, {}), card(1500, "Торт", 20, 30, {{"0", 5}}),
                         card(1011, "Мука", 2, 3, {{"0", 10}})};
  return QJsonObject{{"stock", stock}, {"norms", QJsonArray{norm}}};
}

// A new invoice of one cake, saved (on the next number when 1 is taken).
bool typeAndSave(TNklFood& d) {
  d.chooseSave = [](bool) { return 21; };
  d.RedNew();
  d.ZagSheetExit();
  if (!d.AddFood(1500, 100, 1)) return false;
  d.SaveClick();
  return d.zn.f2();
}

}  // namespace

class NklFoodStations : public ProductionFile {
 protected:
  FlatStoreFileLock lock;
  void SetUp() override {
    ProductionFile::SetUp();
    globals().FlagNetWork = true;
    writeStore(stationStore());
    setFlatStoreLockBackend(&lock);
  }
  void TearDown() override {
    setFlatStoreLockBackend(nullptr);
    ProductionFile::TearDown();
  }
};

TEST_F(NklFoodStations, TheSecondWriteOffSeesTheFirstAndFailsShort) {
  OtherStation other("LMW_FOOD_FOLDER", globals().DirBase);
  other.start("DISABLED_NklFoodStation");
  ASSERT_TRUE(other.waitFor("typed")) << other.output();
  TNklFood d(QStringLiteral("FormNklFood"));
  ASSERT_TRUE(typeAndSave(d));
  EXPECT_EQ(d.zn.n(), 2);
  d.WorkClick();
  ASSERT_TRUE(d.zn.f1());
  EXPECT_EQ(stockOf(oracle(), 2, 0), 4);
  other.write("post");
  ASSERT_TRUE(other.waitFor("short")) << other.output();
  ASSERT_TRUE(other.process().waitForFinished(30000));
  EXPECT_EQ(other.process().exitCode(), 0) << other.output();
  const QJsonObject o = oracle();
  EXPECT_EQ(stockOf(o, 2, 0), 4);
  const QJsonArray food = o["food"].toArray();
  ASSERT_EQ(food.size(), 2);
  EXPECT_EQ(food[0].toObject()["f1"].toInt(), 0);
  EXPECT_EQ(food[1].toObject()["f1"].toInt(), 1);
}

TEST(DISABLED_NklFoodStation, TypesAnInvoiceAndWritesItOffLater) {
  OtherStationSide side("LMW_FOOD_FOLDER", 10, false);
  ASSERT_TRUE(side.ok());
  Globals& g = globals();
  g.FlagSQL = false;
  g.FlagVideoS = false;
  g.ControlKol = true;
  g.FlagControl = true;
  g.FlagAuto = false;
  g.DefShSkl = 0;
  ScopedRecordingPresenter boxes;
  TNklFood d(QStringLiteral("FormNklFood"));
  ASSERT_TRUE(typeAndSave(d));
  OtherStationSide::say(d.zn.n() == 1 ? "typed" : "wrong number");
  std::string line;
  std::getline(std::cin, line);  // "post"
  QStringList errors;
  d.showErrors = [&](const QStringList& l) { errors << l; };
  d.WorkClick();
  const bool short_ = !d.zn.f1() && errors.contains(QStringLiteral("* Недостаточне количество товара на учетном счете !"));
  side.done(short_ ? "short" : "posted");
}

}  // namespace lmw::test
