// Two workstations on one data folder: the other records shortages through
// the invoice editor's writer and holds the store's write lock meanwhile;
// the unfulfilled-order report waits for it and then reads every record
// whole. The other workstation is this test program again, run with the
// disabled case DISABLED_ShortageWriter.RecordsUnderTheWriteLock and the
// folder in the environment.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "docs/invoices/Nakl.h"
#include "platform/sys/Clock.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/stock/orders/RepDif.h"
#include "reports/stock/StockTestSupport.h"
#include "store/FileTable.h"
#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatLockWait.h"
#include "store/lock/FlatStoreLock.h"
#include "support/OtherStation.h"

namespace lmw {
namespace {

// The report's lock waiter: lets the other finish, then retries until the
// lock is free.
struct LetTheOtherFinish : FlatLockWaitUi {
  QProcess& other;
  QByteArray& seen;
  int waits = 0;
  LetTheOtherFinish(QProcess& p, QByteArray& s) : other(p), seen(s) {}
  bool wait(FlatLockWait& w) override {
    ++waits;
    w.start();
    other.write("go\n");
    if (!test::waitForOutput(other, seen, "recorded")) return false;
    other.waitForFinished(30000);
    for (int i = 0; i < 50; ++i)
      if (w.tick()) return true;
    return false;
  }
};

void useFolder(const QString& base) {
  Globals& g = globals();
  g.DirBase = base;
  g.DirCommon = base + "/COMMON";
  g.KSMax = 5;
  g.FlagSQL = false;
  g.FlagNetWork = true;
  AssignFileNames();
}

TEST(RepDifTwoStations, TheReportWaitsForTheWriterAndReadsWholeRecords) {
  test::ReportEnv env;
  QTemporaryDir dir;
  globals().KSMax = 5;
  AssignFileNames();
  test::writeStockStore(dir, "dif2.json", R"({"whole": true, "ks": 5})");
  useFolder(globals().DirBase);
  TParamRec& p = reports::ParamRec();
  p.db = 1, p.mb = 3, p.gb = 24, p.de = 31, p.me = 3, p.ge = 24;
  p.k = -1, p.k_set.clear();
  // One shortage of this workstation first.
  TNakl(QStringLiteral("FormNakl")).AddProt(1, QStringLiteral("Бумага"), 7001, 1, 3, 5, 1001, 1);

  FlatStoreFileLock lock;
  QProcess other;
  QByteArray seen;
  LetTheOtherFinish waiter(other, seen);
  lock.setWaitUi(&waiter);
  setFlatStoreLockBackend(&lock);
  QProcessEnvironment penv = QProcessEnvironment::systemEnvironment();
  penv.insert("LMW_SHORTAGE_FOLDER", globals().DirBase);
  penv.insert("QT_QPA_PLATFORM", "offscreen");
  other.setProcessEnvironment(penv);
  other.start(QCoreApplication::applicationFilePath(),
              {"--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_ShortageWriter.*"});
  ASSERT_TRUE(test::waitForOutput(other, seen, "holding")) << seen.toStdString();

  reports::TRepDif r(3);
  r.Work();
  EXPECT_EQ(waiter.waits, 1);  // the read waited for the writer
  ASSERT_TRUE(other.state() == QProcess::NotRunning || other.waitForFinished(30000));
  EXPECT_EQ(other.exitCode(), 0) << seen.toStdString();
  // Every record, the last one written after the report asked to read.
  ASSERT_EQ(r.Rows3.size(), 2u);
  QStringList got;
  for (const auto& x : r.Rows3)
    got << QStringLiteral("%1 %2 %3/%4 %5").arg(x.Rec.NN()).arg(x.Rec.Kol()).arg(x.Rec.CodeKl()).arg(x.Rec.CodeSh())
               .arg(x.Rec.RCen());
  EXPECT_EQ(got.join(", "), QStringLiteral("7001 6 1001/1 5, 7002 4 1002/2 7"));
  EXPECT_EQ(QFileInfo(fileTable().fprdifcp.path).size(), 4 * 197);
  EXPECT_EQ(QFileInfo(fileTable().fprdifc.path).size(), 4 * 189);
  reports::TRepDif two(2);
  two.Work();
  ASSERT_EQ(two.Rows2.size(), 2u);
  EXPECT_EQ(two.Rows2[0].Rec.Kol() + two.Rows2[1].Rec.Kol(), 10);
  setFlatStoreLockBackend(nullptr);
}

TEST(DISABLED_ShortageWriter, RecordsUnderTheWriteLock) {
  const QString base = qEnvironmentVariable("LMW_SHORTAGE_FOLDER");
  ASSERT_FALSE(base.isEmpty());
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(11, 0))};
  useFolder(base);
  FlatStoreFileLock lock;
  setFlatStoreLockBackend(&lock);
  {
    FlatStoreLocker hold(FlatLockWrite);
    const TNakl doc(QStringLiteral("FormNakl"));
    doc.AddProt(1, QStringLiteral("Бумага"), 7001, 2, 3, 5, 1001, 1);
    doc.AddProt(1, QStringLiteral("Клей"), 7002, 4, 1, 7, 1002, 2);
    std::printf("holding\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    doc.AddProt(1, QStringLiteral("Бумага"), 7001, 3, 3, 5, 1001, 1);
  }
  std::printf("recorded\n");
  std::fflush(stdout);
  setFlatStoreLockBackend(nullptr);
}

}  // namespace
}  // namespace lmw
