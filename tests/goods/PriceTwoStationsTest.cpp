// Two workstations on one data folder: while one builds its stock list
// under the store's read lock, the other's goods-card write waits; the list
// holds the cards as they were, and the next build the new card whole. The
// other workstation is this test program again, run with the disabled case
// PriceCardWriter.WritesACard and the folder in the environment.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <cstdio>

#include "PriceFixture.h"
#include "store/FlatLockBackend.h"
#include "store/FlatLockWait.h"
#include "support/OtherStation.h"

using namespace lmw;
using namespace lmw::goods;

TEST(PriceTwoStations, CardWriteWaitsForTheBuild) {
  test::PriceFolder folder;
  globals().FlagNetWork = true;
  test::writeCatalogue({{1001, "Яблоко", 1, 10, {{0, 5}}}, {1002, "Груша", 1, 12, {{0, 3}}}});
  FlatStoreFileLock lock;
  setFlatStoreLockBackend(&lock);

  QProcess other;
  QByteArray seen;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("LMW_PRICE_FOLDER", folder.base());
  other.setProcessEnvironment(env);
  TPriceBuild p;
  p.zm.NulKol = 1;
  bool started = false;
  p.progress = [&](int) {
    if (started) return;
    started = true;
    EXPECT_TRUE(flatStoreLockHeld());
    other.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_PriceCardWriter.*"});
    ASSERT_TRUE(test::waitForOutput(other, seen, "waiting"));
    other.write("retry\n");  // still held by this build
    ASSERT_TRUE(test::waitForOutput(other, seen, "waiting", 2));
    EXPECT_FALSE(seen.contains("written"));
  };
  ASSERT_TRUE(p.BuildList());
  EXPECT_EQ(p.ReadList().size(), 2u);
  EXPECT_EQ(flatStoreLockDepth(), 0);
  other.write("retry\n");  // the build is over: the write goes through
  EXPECT_TRUE(test::waitForOutput(other, seen, "written")) << seen.toStdString();
  ASSERT_TRUE(other.waitForFinished(30000));
  EXPECT_EQ(other.exitCode(), 0) << seen.toStdString();

  p.progress = nullptr;
  ASSERT_TRUE(p.BuildList());
  const auto rows = p.ReadList();
  ASSERT_EQ(rows.size(), 3u);
  bool found = false;
  for (const auto& r : rows)
    if (r.model() == 1003) {
      found = true;
      EXPECT_EQ(r.name(), "Новый" + QString(115, '_'));
      EXPECT_EQ(r.kol(), 8);
    }
  EXPECT_TRUE(found);
  setFlatStoreLockBackend(nullptr);
}

TEST(DISABLED_PriceCardWriter, WritesACard) {
  const QString base = qEnvironmentVariable("LMW_PRICE_FOLDER");
  ASSERT_FALSE(base.isEmpty());
  Globals& g = globals();
  g.DirBase = base;
  g.DirCommon = base + "/COMMON";
  g.KSMax = 10;
  g.FlagNetWork = true;
  AssignFileNames();
  FlatStoreFileLock lock;
  test::StdinWait wait;
  lock.setWaitUi(&wait);
  setFlatStoreLockBackend(&lock);
  {
    FlatStoreLocker hold(FlatLockWrite);
    TypedFile<Baz> baza(fileTable().baza);
    TypedFile<Kcc> kcc(fileTable().b_kcc);
    baza.open();
    kcc.open();
    Baz b = test::cardOf({1003, "Новый", 1, 7, {}});
    AppendGoodsCard(baza, kcc, b);
    Kcc k;
    k.setKol(8);
    kcc.write(b.uk(), k);
    baza.close();
    kcc.close();
  }
  setFlatStoreLockBackend(nullptr);
  std::printf("written\n");
  std::fflush(stdout);
}
