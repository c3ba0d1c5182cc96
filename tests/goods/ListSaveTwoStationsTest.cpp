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
#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatLockWait.h"
#include "support/OtherStation.h"
#include "support/StoreFixture.h"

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

  test::OtherStation other("LMW_LIST_FOLDER", folder.base());
  {
    FlatStoreLocker hold(FlatLockWrite);
    ASSERT_NO_FATAL_FAILURE(other.startWaiting("DISABLED_ListSaveWriter"));
    ASSERT_TRUE(saveAllNamed(QStringLiteral("Первая ")));
    ASSERT_NO_FATAL_FAILURE(other.keptWaiting("saved"));  // still held
  }
  ASSERT_NO_FATAL_FAILURE(other.finishes("saved"));  // released: the other's save goes through
  setFlatStoreLockBackend(nullptr);

  const QFileInfo file(fileTable().netname.path);
  EXPECT_EQ(file.size(), 9246);
  lists.restart();
  for (int i = 0; i < 200; ++i)
    EXPECT_EQ(namedLists().NetNames[i].Name(), QStringLiteral("Вторая ") + QString::number(i + 1)) << i;
}

TEST(DISABLED_ListSaveWriter, SavesItsNames) {
  test::ScopedLists lists;
  test::OtherStationSide side("LMW_LIST_FOLDER", 100);
  ASSERT_TRUE(side.ok());
  lists.restart();  // waits for the other's write lock like the save would
  ASSERT_TRUE(saveAllNamed(QStringLiteral("Вторая ")));
  side.done("saved");
}
