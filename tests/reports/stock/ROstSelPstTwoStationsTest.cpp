// Two workstations on one data folder: while the supplier stock reads under
// the store's read lock, the other's receipt append waits; the next run
// shows the receipt among the last three. The other workstation is this
// test program again, run with the disabled case
// DISABLED_ReceiptAppender.AppendsOneReceipt and the folder in the
// environment.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include "base/Dates.h"
#include "reports/ReportsFixture.h"
#include "reports/stock/ROstSelPst.h"
#include "reports/stock/StockTestSupport.h"
#include "store/FileTable.h"
#include "store/FlatLockBackend.h"
#include "store/FlatLockWait.h"
#include "store/FlatStoreLock.h"
#include "store/RecordsDocs.h"
#include "store/TypedFile.h"
#include "support/OtherStation.h"

namespace lmw {
namespace {

const char* const kStore = R"({
  "whole": true, "ks": 5,
  "stock": [{"model": 8001, "name": "Соль", "ps": 7, "z_c": 1, "kol": {"1": 10}}],
  "receipts": [
    {"n": 1, "f1": 1, "f2": 1, "k_p": 7, "d": 1, "m": 2, "g": 24, "lines": [{"nn": 8001, "kol": 3}]}
  ]
})";

TEST(ROstSelPstTwoStations, AReceiptAppendWaitsAndShowsInTheNextRun) {
  test::ReportEnv env;
  globals().KSMax = 5;
  globals().FlagNetWork = true;
  AssignFileNames();
  QTemporaryDir dir;
  test::writeStockStore(dir, "two.json", kStore);
  FlatStoreFileLock lock;
  setFlatStoreLockBackend(&lock);

  QProcess other;
  QByteArray seen;
  QProcessEnvironment penv = QProcessEnvironment::systemEnvironment();
  penv.insert("LMW_SUPPLIER_FOLDER", globals().DirBase);
  penv.insert("QT_QPA_PLATFORM", "offscreen");
  other.setProcessEnvironment(penv);
  reports::TRepROstSelPst r;
  r.Sh = 1, r.Kl = 7;
  r.progress = [&](int stage, int) {
    if (stage != 2) return;
    other.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_ReceiptAppender.*"});
    ASSERT_TRUE(test::waitForOutput(other, seen, "waiting")) << seen.toStdString();
    other.write("retry\n");  // still reading: the other keeps waiting
    ASSERT_TRUE(test::waitForOutput(other, seen, "waiting", 2)) << seen.toStdString();
    EXPECT_FALSE(seen.contains("appended"));
  };
  r.Work();
  ASSERT_EQ(r.StGrid.rows, 2);
  EXPECT_EQ(r.StGrid.cell(7, 1).trimmed(), QStringLiteral("3"));
  EXPECT_EQ(r.StGrid.cell(9, 1), QStringLiteral("- "));
  other.write("retry\n");
  EXPECT_TRUE(test::waitForOutput(other, seen, "appended")) << seen.toStdString();
  ASSERT_TRUE(other.waitForFinished(30000));
  EXPECT_EQ(other.exitCode(), 0) << seen.toStdString();

  r.progress = nullptr;
  r.Work();
  EXPECT_EQ(r.StGrid.cell(7, 1).trimmed(), QStringLiteral("40"));
  EXPECT_EQ(r.StGrid.cell(8, 1), QStringLiteral("10.03.24"));
  EXPECT_EQ(r.StGrid.cell(9, 1).trimmed(), QStringLiteral("3"));
  setFlatStoreLockBackend(nullptr);
}

TEST(DISABLED_ReceiptAppender, AppendsOneReceipt) {
  const QString base = qEnvironmentVariable("LMW_SUPPLIER_FOLDER");
  ASSERT_FALSE(base.isEmpty());
  Globals& g = globals();
  g.DirBase = base;
  g.DirCommon = base + "/COMMON";
  g.KSMax = 5;
  g.FlagNetWork = true;
  AssignFileNames();
  FlatStoreFileLock lock;
  test::StdinWait wait;
  lock.setWaitUi(&wait);
  setFlatStoreLockBackend(&lock);
  {
    FlatStoreLocker hold(FlatLockWrite);
    TypedFile<Prihod_2> t(fileTable().pt_a.path);
    TypedFile<Prihod_1> z(fileTable().pz_a.path);
    t.open();
    z.open();
    Prihod_2 filler;
    const qint64 bp = t.append(filler);
    Prihod_2 l;
    l.setNn(8001);
    l.setKol(40);
    t.append(l);
    Prihod_1 h;
    h.setN(2);
    h.setF1(true), h.setF2(true);
    h.setD(10), h.setM(3), h.setG(24);
    h.setK_p(7);
    h.setBp(int32_t(bp)), h.setEp(int32_t(bp + 1));
    z.append(h);
    t.close();
    z.close();
  }
  std::printf("appended\n");
  std::fflush(stdout);
  setFlatStoreLockBackend(nullptr);
}

}  // namespace
}  // namespace lmw
