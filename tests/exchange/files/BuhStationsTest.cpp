// Two workstations on one data folder: a single document added to the
// accounting export's batch waits while the other holds the store's lock.
#include "exchange/files/BuhFixture.h"

#include "store/lock/FlatLockBackend.h"
#include "support/OtherStation.h"
#include "support/ScopedKlientDir.h"

namespace lmw::test {

class BuhStations : public BuhEnv {};

INSTANTIATE_TEST_SUITE_P(File, BuhStations, ::testing::Values(false), modeName);

TEST_P(BuhStations, SingleDocumentWaitsForTheLock) {
  Naklad_1 h;
  dated(h, 41, 5);
  h.setKod(1001);
  nkl(h, {{7, QStringLiteral("Хлеб"), 2, 30, 10}});
  exchange::TExpBuh7 e;
  e.InitExportTemp();
  const QString batch = globals().DirTemp + QStringLiteral("/1sb2007.txt");
  globals().FlagNetWork = true;
  FlatStoreFileLock lock;
  setFlatStoreLockBackend(&lock);
  OtherStation other("LMW_BUH_FOLDER", globals().DirBase);
  {
    QProcessEnvironment env = other.process().processEnvironment();
    env.insert(QStringLiteral("LMW_BUH_TEMP"), globals().DirTemp);
    other.process().setProcessEnvironment(env);
  }
  {
    FlatStoreLocker hold(FlatLockWrite);
    other.startWaiting("DISABLED_BuhStation");
    other.keptWaiting("added");
    EXPECT_EQ(readFile(batch), QByteArray());
  }
  other.finishes("added");
  setFlatStoreLockBackend(nullptr);
  EXPECT_EQ(lines(QStringLiteral("1sb2007.txt"), globals().DirTemp),
            (QStringList{QStringLiteral("РТ;05.03.24;3-41;1001;ООО Ромашка;0;"),
                         QStringLiteral("Т;7;Хлеб;шт;2.00;30.00;10;5.45;;")}));
}

// The other workstation: the invoice added to the batch of the shared folder.
TEST(DISABLED_BuhStation, Adds) {
  ScopedGlobals keep;
  OtherStationSide side("LMW_BUH_FOLDER", 100);
  ASSERT_TRUE(side.ok());
  globals().DirTemp = qEnvironmentVariable("LMW_BUH_TEMP");
  globals().FlagSQL = false;
  globals().FlagVideoS = false;
  AssignFileNames();
  TKlientDir dir;
  dir.Init();
  SetKlientDir(&dir);
  exchange::TExpBuh7 e;
  const bool added = e.MoveNklTemp(41, 0);
  test::uninstallKlientDir();
  EXPECT_TRUE(added);
  side.done("added");
}

}  // namespace lmw::test
