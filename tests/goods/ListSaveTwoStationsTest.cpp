// Two workstations save one list on one data folder: while this one holds
// the store's write lock and saves its names, the other's save waits, then
// writes its whole list; the file holds all 200 entries of that last save.
// The other workstation is this test program again, run with the disabled
// case ListSaveWriter.SavesItsNames and the folder in the environment.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <cstdio>

#include "base/Globals.h"
#include "ScopedLists.h"
#include "store/FileTable.h"
#include "store/FlatLockBackend.h"
#include "store/FlatLockWait.h"
#include "support/OtherStation.h"
#include "store/StoreFixture.h"

using namespace lmw;
using namespace lmw::goods;

namespace {

// Names every entry of the trade networks' list with the prefix and saves.
bool saveAllNamed(const QString& prefix) {
  auto w = test::openList("TFormEditNetName");
  for (int i = 0; i < 200; ++i) test::typeInto(*w, i, 1, prefix + QString::number(i + 1));
  return w->BSaveClick();
}

}  // namespace

TEST(ListSaveTwoStations, TheFileHoldsTheWholeLastSave) {
  test::StoreFolder folder;
  test::ScopedLists lists;
  globals().FlagNetWork = true;
  lists.restart();
  FlatStoreFileLock lock;
  setFlatStoreLockBackend(&lock);

  QProcess other;
  QByteArray seen;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("LMW_LIST_FOLDER", folder.base());
  env.insert("QT_QPA_PLATFORM", "offscreen");
  other.setProcessEnvironment(env);
  {
    FlatStoreLocker hold(FlatLockWrite);
    other.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_ListSaveWriter.*"});
    ASSERT_TRUE(test::waitForOutput(other, seen, "waiting")) << seen.toStdString();
    ASSERT_TRUE(saveAllNamed(QStringLiteral("Первая ")));
    other.write("retry\n");  // still held: the other keeps waiting
    ASSERT_TRUE(test::waitForOutput(other, seen, "waiting", 2)) << seen.toStdString();
    EXPECT_FALSE(seen.contains("saved"));
  }
  other.write("retry\n");  // released: the other's save goes through
  EXPECT_TRUE(test::waitForOutput(other, seen, "saved")) << seen.toStdString();
  ASSERT_TRUE(other.waitForFinished(30000));
  EXPECT_EQ(other.exitCode(), 0) << seen.toStdString();
  setFlatStoreLockBackend(nullptr);

  const QFileInfo file(fileTable().netname.path);
  EXPECT_EQ(file.size(), 9246);
  lists.restart();
  for (int i = 0; i < 200; ++i)
    EXPECT_EQ(namedLists().NetNames[i].Name(), QStringLiteral("Вторая ") + QString::number(i + 1)) << i;
}

TEST(DISABLED_ListSaveWriter, SavesItsNames) {
  const QString base = qEnvironmentVariable("LMW_LIST_FOLDER");
  ASSERT_FALSE(base.isEmpty());
  test::ScopedLists lists;
  Globals& g = globals();
  g.DirBase = base;
  g.DirCommon = base + "/COMMON";
  g.KSMax = 100;
  g.FlagNetWork = true;
  AssignFileNames();
  FlatStoreFileLock lock;
  test::StdinWait wait;
  lock.setWaitUi(&wait);
  setFlatStoreLockBackend(&lock);
  lists.restart();  // waits for the other's write lock like the save would
  ASSERT_TRUE(saveAllNamed(QStringLiteral("Вторая ")));
  setFlatStoreLockBackend(nullptr);
  std::printf("saved\n");
  std::fflush(stdout);
}
