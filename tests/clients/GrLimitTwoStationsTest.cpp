// Two workstations setting the limits of two groups at once: the other one
// has its debt window's limits loaded before this one writes group 101's
// record under the store's write lock; its edits of group 105 wait for the
// lock and then change only that group's record, so both survive. The other
// workstation is this test program again, run with the disabled case
// DISABLED_GrLimitWriter.SetsGroup105 and the folder in the environment.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <cstdio>
#include <iostream>
#include <string>

#include "ClientsFixture.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "clients/MagGrupDolg.h"
#include "store/FileTable.h"
#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatLockWait.h"
#include "store/lock/FlatStoreLock.h"
#include "store/TypedFile.h"
#include "support/OtherStation.h"
#include "support/ScopedKlientDir.h"

using namespace lmw;

using lmw::test::StdinWait;
using lmw::test::waitForOutput;

TEST_F(KlientDirFile, LimitsOfTwoGroupsSetAtOnceBothSurvive) {
  globals().FlagNetWork = true;
  FlatStoreFileLock lock;
  setFlatStoreLockBackend(&lock);
  // The file starts shorter than either group: both writes grow it.
  {
    FlatStoreLocker hold(FlatLockWrite);
    TypedFile<TGrLimitRec> f(fileTable().GrLimit);
    f.rewrite();
    for (int i = 0; i < 50; ++i) f.append(TGrLimitRec{});
  }
  QProcess other;
  QByteArray seen;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("LMW_GRLIMIT_FOLDER", folder.base());
  env.insert("LMW_GRLIMIT_TEMP", globals().DirTemp);
  other.setProcessEnvironment(env);
  other.start(QCoreApplication::applicationFilePath(),
              {"--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_GrLimitWriter.*"});
  ASSERT_TRUE(waitForOutput(other, seen, "loaded")) << seen.toStdString();
  WriteGrLimit(101, [&](TGrLimitRec& r) {
    // This workstation holds the write lock: the other one's write waits.
    EXPECT_TRUE(flatStoreLockHeld());
    other.write("go\n");
    ASSERT_TRUE(waitForOutput(other, seen, "waiting")) << seen.toStdString();
    other.write("retry\n");
    ASSERT_TRUE(waitForOutput(other, seen, "waiting", 2)) << seen.toStdString();
    EXPECT_FALSE(seen.contains("written"));
    r.setLimitProc(12.5);
    r.setStInfo("лимит");
  });
  EXPECT_EQ(flatStoreLockDepth(), 0);
  other.write("retry\n");  // released: the other write goes through
  EXPECT_TRUE(waitForOutput(other, seen, "written")) << seen.toStdString();
  ASSERT_TRUE(other.waitForFinished(30000));
  EXPECT_EQ(other.exitCode(), 0) << seen.toStdString();

  TMagGrupDolg g;
  g.Init();
  g.RecalcDebts(EncodeDateSafe(15, 3, 24));
  EXPECT_EQ(g.DolgIt[101].LimitProc, 12.5);
  EXPECT_EQ(g.DolgIt[101].StInfo, "лимит");
  EXPECT_FALSE(g.DolgIt[101].FlagB);
  EXPECT_TRUE(g.DolgIt[105].FlagB);
  EXPECT_EQ(g.DolgIt[105].LimitFull, 40);
  EXPECT_EQ(g.DolgIt[105].StInfo, "стоп");
  TypedFile<TGrLimitRec> f(fileTable().GrLimit);
  f.open();
  EXPECT_EQ(f.count(), 106);
  setFlatStoreLockBackend(nullptr);
}

TEST(DISABLED_GrLimitWriter, SetsGroup105) {
  const QString base = qEnvironmentVariable("LMW_GRLIMIT_FOLDER");
  ASSERT_FALSE(base.isEmpty());
  Globals& g = globals();
  g.DirBase = base;
  g.DirCommon = base + "/COMMON";
  g.DirTemp = qEnvironmentVariable("LMW_GRLIMIT_TEMP");  // the computation's protocol goes there
  ASSERT_FALSE(g.DirTemp.isEmpty());
  g.FlagNetWork = true;
  AssignFileNames();
  FlatStoreFileLock lock;
  StdinWait wait;
  lock.setWaitUi(&wait);
  setFlatStoreLockBackend(&lock);
  TKlientDir dir;
  dir.Init();
  SetKlientDir(&dir);
  // The debt window's state: the limits as they were before the other write.
  TMagGrupDolg m;
  m.Init();
  m.RecalcDebts(EncodeDateSafe(15, 3, 24));
  m.RepRows.push_back(TRecGrupDolg::Create01(m.DolgIt[105]));
  std::printf("loaded\n");
  std::fflush(stdout);
  std::string line;
  ASSERT_TRUE(std::getline(std::cin, line));
  EXPECT_TRUE(m.SetGroupLimit(0, 6, "40"));
  EXPECT_TRUE(m.ToggleBlock(0));
  EXPECT_TRUE(m.SetGroupLimit(0, 8, "стоп"));
  test::uninstallKlientDir();
  setFlatStoreLockBackend(nullptr);
  std::printf("written\n");
  std::fflush(stdout);
}
