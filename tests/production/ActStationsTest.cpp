// Two workstations on one data folder: the other saves an act under the
// number this one is writing, and posts an act while this one holds the
// store's write lock. The other workstation is this test program again, run
// with the disabled case DISABLED_ActStation and the folder in the
// environment.
#include <QJsonArray>

#include "ProductionFixture.h"
#include "common/StGCollect.h"
#include "model/docs/NkElem.h"
#include "model/goods/BzElem.h"
#include "production/acts/Work.h"
#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"
#include "support/OtherStation.h"

namespace lmw::test {

namespace {

// An act of one cake from one flour line (card 1), numbered nom.
void typeAct(TWork& w, int32_t nom, double flour) {
  TypedFile<Baz> baza(fileTable().baza);
  baza.open();
  const Baz b1 = baza.read(1), b2 = baza.read(2);
  baza.close();
  w.RedNew();
  Prihod_2 p = TNkElem::Create04(b2, 1, 0, 0, 0, 0, 1).tl;
  w.SetProduct(p);
  w.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create04(b1, flour, 3, 0, 0, 0, 1)));
  w.EditNumExit(QString::number(nom));
}

}  // namespace

class ActStations : public ProductionFile {
 protected:
  FlatStoreFileLock lock;
  void SetUp() override {
    ProductionFile::SetUp();
    globals().FlagNetWork = true;
    writeStore(QJsonObject{{"stock", QJsonArray{card(0, "", 0, 0, {}), card(1011, "Мука", 2, 3, {{"0", 10}}),
                                                card(1500, "Торт", 2, 50, {})}},
                           {"works", QJsonArray{}}});
    setFlatStoreLockBackend(&lock);
  }
  void TearDown() override {
    setFlatStoreLockBackend(nullptr);
    ProductionFile::TearDown();
  }
};

TEST_F(ActStations, ActsSavedAtOnceGetTheirOwnNumbersAndAPostingWaitsForTheWriteLock) {
  OtherStation other("LMW_WORK_FOLDER", globals().DirBase);
  {
    // While this workstation writes act 1, the other's save of its own act
    // numbered 1 waits; then it goes under the next number.
    FlatStoreLocker hold(FlatLockWrite);
    ASSERT_NO_FATAL_FAILURE(other.startWaiting("DISABLED_ActStation"));
    TWork w(QStringLiteral("FormWork"));
    typeAct(w, 1, 2);
    w.SaveClick();
    ASSERT_TRUE(w.zw.f2());
    EXPECT_EQ(w.zw.n(), 1);
    ASSERT_NO_FATAL_FAILURE(other.keptWaiting("saved"));
  }
  other.write("retry");
  ASSERT_TRUE(other.waitFor("saved")) << other.output();
  QJsonArray acts = oracle()["acts"].toArray();
  ASSERT_EQ(acts.size(), 2);
  EXPECT_EQ(acts[0].toObject()["n"].toInt(), 1);
  EXPECT_EQ(acts[1].toObject()["n"].toInt(), 2);
  for (int i = 0; i < 2; ++i) {
    const QJsonObject a = acts[i].toObject();
    EXPECT_EQ(a["marker"].toObject()["nn"].toDouble(), -1);
    ASSERT_EQ(a["lines"].toArray().size(), 1);
    EXPECT_EQ(a["lines"].toArray()[0].toObject()["kol"].toDouble(), i == 0 ? 2 : 3);
  }
  {
    // Its posting of act 2 waits while this workstation holds the lock.
    FlatStoreLocker hold(FlatLockWrite);
    const int waits = static_cast<int>(other.seen().count("waiting"));
    other.write("post");
    ASSERT_TRUE(other.waitFor("waiting", waits + 1)) << other.output();
    EXPECT_EQ(stockOf(oracle(), 1, 0), 10);
  }
  ASSERT_NO_FATAL_FAILURE(other.finishes("posted"));
  EXPECT_EQ(stockOf(oracle(), 1, 0), 7);
  // The cake at its cost of 3 x 2 is a batch of its own, made by the check.
  EXPECT_EQ(stockOf(oracle(), 3, 1), 1);
  EXPECT_EQ(oracle()["acts"].toArray()[1].toObject()["f1"].toInt(), 1);
}

TEST(DISABLED_ActStation, SavesAndPostsAnAct) {
  OtherStationSide side("LMW_WORK_FOLDER", 10);
  ASSERT_TRUE(side.ok());
  Globals& g = globals();
  g.FlagSQL = false;
  g.FlagVideoS = false;
  g.ControlKol = true;
  g.FlagControl = true;
  g.DefShSkl = 0;
  g.DefShSkl2 = 1;
  ScopedRecordingPresenter boxes;
  TWork w(QStringLiteral("FormWork"));
  typeAct(w, 1, 3);
  w.chooseSave = [](bool) { return 21; };
  w.SaveClick();
  ASSERT_TRUE(w.zw.f2());
  OtherStationSide::say(w.zw.n() == 2 ? "saved" : "wrong number");
  std::string line;
  std::getline(std::cin, line);  // "post"
  w.WorkClick();
  side.done(w.zw.f1() ? "posted" : "not posted");
}

}  // namespace lmw::test
