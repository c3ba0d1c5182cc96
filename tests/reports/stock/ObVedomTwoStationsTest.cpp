// Two workstations on one data folder: while the turnover sheet reads under
// the store's read lock, the other's invoice append waits; the sheet counts
// none of it, and the next sheet counts all of it. The other workstation is
// this test program again, run with the disabled case
// DISABLED_InvoiceAppender.AppendsOneInvoice and the folder in the
// environment.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#include "reports/ReportsFixture.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/ObVedom.h"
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
  "opening": [{"model": 8001, "name": "Соль", "ps": 7, "z_c": 1, "p_c": 2, "kol": {"1": 100}}],
  "invoices": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 5, "m": 3, "g": 24, "lines": [
      {"nn": 8001, "name": "Соль", "kol": 3, "cz": 1, "cen": 2, "czg": 2}]}
  ]
})";

// The sheet with a pause after its receipts, under its read lock.
struct Paused : reports::TObVedom {
  std::function<void()> mid;
  double rk = 0;
  void SetPr() override {
    TObVedom::SetPr();
    if (mid) mid();
  }
  void Clear() override {
    rk = 0;
    for (const auto& r : StGRep)
      if (r->nn == 8001) rk = r->rk;
    TObVedom::Clear();
  }
};

TEST(ObVedomTwoStations, AnAppendWaitsForTheSheetAndIsCountedWhole) {
  test::ReportEnv env;
  globals().KSMax = 5;
  globals().FlagNetWork = true;
  AssignFileNames();
  QTemporaryDir dir;
  test::writeStockStore(dir, "two.json", kStore);
  TParamRec& p = reports::ParamRec();
  p.db = 1, p.mb = 3, p.gb = 24;
  p.de = 1, p.me = 4, p.ge = 24;
  reports::SetRepAccount(p, 1, {});
  FlatStoreFileLock lock;
  setFlatStoreLockBackend(&lock);

  QProcess other;
  QByteArray seen;
  QProcessEnvironment penv = QProcessEnvironment::systemEnvironment();
  penv.insert("LMW_SHEET_FOLDER", globals().DirBase);
  penv.insert("QT_QPA_PLATFORM", "offscreen");
  other.setProcessEnvironment(penv);
  Paused sheet;
  sheet.mid = [&] {
    other.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_InvoiceAppender.*"});
    ASSERT_TRUE(test::waitForOutput(other, seen, "waiting")) << seen.toStdString();
    other.write("retry\n");  // the sheet still reads: the other keeps waiting
    ASSERT_TRUE(test::waitForOutput(other, seen, "waiting", 2)) << seen.toStdString();
    EXPECT_FALSE(seen.contains("appended"));
  };
  sheet.Work();
  EXPECT_EQ(sheet.rk, 3);  // nothing of the waiting invoice
  other.write("retry\n");  // the sheet is done: the append goes through
  EXPECT_TRUE(test::waitForOutput(other, seen, "appended")) << seen.toStdString();
  ASSERT_TRUE(other.waitForFinished(30000));
  EXPECT_EQ(other.exitCode(), 0) << seen.toStdString();

  sheet.mid = nullptr;
  sheet.Work();
  EXPECT_EQ(sheet.rk, 3 + 4 + 5);  // both lines of the appended invoice
  setFlatStoreLockBackend(nullptr);
}

TEST(DISABLED_InvoiceAppender, AppendsOneInvoice) {
  const QString base = qEnvironmentVariable("LMW_SHEET_FOLDER");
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
    TypedFile<Prihod_2> t(fileTable().nt_a.path);
    TypedFile<Naklad_1> z(fileTable().nz_a.path);
    t.open();
    z.open();
    Prihod_2 filler;
    const qint64 bp = t.append(filler);
    for (double kol : {4.0, 5.0}) t.append(test::appendedLine(8001, QStringLiteral("Соль"), kol));
    z.append(test::appendedInvoice(2, bp, 2));
    t.close();
    z.close();
  }
  setFlatStoreLockBackend(nullptr);
  std::printf("appended\n");
  std::fflush(stdout);
}

}  // namespace
}  // namespace lmw
