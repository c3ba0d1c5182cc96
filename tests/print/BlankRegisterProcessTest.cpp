#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include "base/Globals.h"
#include "print/forms/BlankRegister.h"
#include "store/FileTable.h"
#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatLockWait.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::print {
namespace {

constexpr int kAdds = 200;

// Waits for the lock by retrying at once (the other process holds it only
// for one add).
class RetryingWaiter : public FlatLockWaitUi {
 public:
  bool wait(FlatLockWait& w) override {
    w.start();
    for (int i = 0; i < 1000000; ++i)
      if (w.tick()) return true;
    return false;
  }
};

// One workstation on the shared data folder: the store's file lock on.
void workstation(const QString& base) {
  globals().DirBase = base;
  globals().DirCommon = QDir(base).filePath("COMMON");
  globals().DirFdir = QDir(base).filePath("BLANK");
  globals().BlankComDir = QDir(base).filePath("BLANKCOM");
  globals().FlagNetWork = true;
  AssignFileNames();
  CurBlankKind() = 2;
}

void addMany() {
  for (int i = 0; i < kAdds; ++i) AddBlankEntry(true, i);
}

// The second workstation of the test below, which starts it as a process of
// its own (a disabled suite: a plain run leaves it out).
TEST(DISABLED_BlankRegisterProcessChild, SecondWorkstation) {
  const QString base = qEnvironmentVariable("LMW_REGISTER_BASE");
  ASSERT_FALSE(base.isEmpty()) << "started without the data folder of the first workstation";
  ScopedGlobals saved;
  RetryingWaiter waiter;
  setDefaultFlatLockWaitUi(&waiter);
  workstation(base);
  addMany();
  setDefaultFlatLockWaitUi(nullptr);
}

TEST(BlankRegisterProcess, AddingFromTwoProcessesKeepsEveryEntry) {
  ScopedGlobals saved;
  QTemporaryDir tmp;
  for (const char* d : {"dat", "COMMON", "BLANK", "BLANKCOM"}) QDir().mkpath(tmp.filePath(d));
  QFile lockFile(tmp.filePath("dat/blockf.dat"));  // the store's lock file, made with the data folder
  ASSERT_TRUE(lockFile.open(QIODevice::WriteOnly));
  lockFile.close();
  RetryingWaiter waiter;
  setDefaultFlatLockWaitUi(&waiter);
  workstation(tmp.path());
  QProcess other;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("LMW_REGISTER_BASE", tmp.path());
  other.setProcessEnvironment(env);
  other.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_also_run_disabled_tests"),
               QStringLiteral("--gtest_filter=DISABLED_BlankRegisterProcessChild.SecondWorkstation")});
  ASSERT_TRUE(other.waitForStarted());
  // Both add at the same time: this one starts once the other has written.
  QElapsedTimer started;
  started.start();
  while (QFileInfo(CommonRegisterPath()).size() == 0 && started.elapsed() < 60000 &&
         other.state() != QProcess::NotRunning) {
  }
  addMany();
  ASSERT_TRUE(other.waitForFinished(120000));
  EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardOutput().toStdString();
  setDefaultFlatLockWaitUi(nullptr);
  const std::vector<TBlankRecord> all = ReadRegister(CommonRegisterPath());
  EXPECT_EQ(all.size(), size_t(2 * kAdds));
  QSet<int> numbers;
  for (const TBlankRecord& r : all) numbers.insert(r.NomBlank);
  EXPECT_EQ(numbers.size(), 2 * kAdds);
}

}  // namespace
}  // namespace lmw::print
