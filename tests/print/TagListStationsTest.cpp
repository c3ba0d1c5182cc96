// Two workstations on one data folder: the other rewrites the tag list under
// the write lock while this one loads it; the list read is the old one or
// the new one, never a mix. The other is this test program again, run with
// the disabled case DISABLED_TagListStation.RewritesTheList.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <iostream>
#include <string>

#include "base/Globals.h"
#include "print/tags/TagList.h"
#include "store/FileTable.h"
#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatLockWait.h"
#include "store/lock/FlatStoreLock.h"
#include "support/StoreFixture.h"
#include "store/TypedFile.h"
#include "support/OtherStation.h"
#include "support/TestUtil.h"

using namespace lmw;
using namespace lmw::print;
using namespace lmw::test;

namespace {

QStringList tagListStationsNames(const std::vector<TListCenElem>& list) {
  QStringList out;
  for (const TListCenElem& e : list) out << e.RecL.Name();
  return out;
}

// This station's waiter: lets the other finish, then takes the lock.
struct LetOtherFinish : FlatLockWaitUi {
  QProcess* other = nullptr;
  QByteArray* seen = nullptr;
  bool waited = false;
  bool wait(FlatLockWait& w) override {
    waited = true;
    w.start();
    other->write("finish\n");
    if (!waitForOutput(*other, *seen, "done")) return false;
    for (int i = 0; i < 10; ++i)
      if (w.tick()) return true;
    return false;
  }
};

}  // namespace

TEST(TagListStations, ALoadDuringARewriteGetsTheWholeNewList) {
  StoreFolder folder;
  QProcess script;
  script.start("python3", {fixturePath("print/fixtures/lcen.py"), fileTable().lcen.path, "Старый 1:1:10", "Старый 2:2:20"});
  ASSERT_TRUE(script.waitForFinished(30000) && script.exitCode() == 0);

  globals().FlagNetWork = true;
  FlatStoreFileLock lock;
  LetOtherFinish ui;
  lock.setWaitUi(&ui);
  setFlatStoreLockBackend(&lock);
  EXPECT_EQ(tagListStationsNames(LoadTagList()), (QStringList{"Старый 1", "Старый 2"}));

  QProcess other;
  QByteArray seen;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("LMW_TAGS_BASE", folder.base());
  other.setProcessEnvironment(env);
  other.start(QCoreApplication::applicationFilePath(),
              {"--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_TagListStation.*"});
  ui.other = &other;
  ui.seen = &seen;
  // The other holds the lock with half of the new list written.
  ASSERT_TRUE(waitForOutput(other, seen, "half")) << seen.toStdString();
  const QStringList got = tagListStationsNames(LoadTagList());
  EXPECT_TRUE(ui.waited);
  EXPECT_EQ(got, (QStringList{"Новый 1", "Новый 2", "Новый 3", "Новый 4"}));
  ASSERT_TRUE(other.waitForFinished(30000));
  EXPECT_EQ(other.exitCode(), 0) << seen.toStdString();
  setFlatStoreLockBackend(nullptr);
}

TEST(DISABLED_TagListStation, RewritesTheList) {
  const QString base = qEnvironmentVariable("LMW_TAGS_BASE");
  ASSERT_FALSE(base.isEmpty());
  ScopedGlobals keep;
  QTemporaryDir temp;
  Globals& g = globals();
  g.DirBase = base;
  g.DirCommon = base + "/COMMON";
  g.DirTemp = temp.path();
  g.FlagNetWork = true;
  AssignFileNames();
  FlatStoreFileLock lock;
  StdinWait wait;
  lock.setWaitUi(&wait);
  setFlatStoreLockBackend(&lock);
  {
    FlatStoreLocker hold(FlatLockWrite);
    TypedFile<TListCen> f(fileTable().lcen);
    f.rewrite();
    auto put = [&](int n) {
      TListCen r;
      r.setName(QStringLiteral("Новый %1").arg(n));
      f.append(r);
    };
    put(1);
    put(2);
    std::printf("half\n");
    std::fflush(stdout);
    std::string line;
    ASSERT_TRUE(std::getline(std::cin, line));
    put(3);
    put(4);
    f.close();
  }
  setFlatStoreLockBackend(nullptr);
  std::printf("done\n");
  std::fflush(stdout);
}
