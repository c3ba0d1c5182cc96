// Two workstations on one data folder: while the other holds the store's
// write lock, halfway through appending an invoice, the statement with
// prices by sections waits for its read lock and then counts the whole
// invoice. The other workstation is this test program again, run with the
// disabled case DISABLED_HoldingAppender.AppendsInTwoSteps.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <iostream>
#include <string>

#include "reports/ReportsFixture.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/turnover/ObVedomDC.h"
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
  "opening": [{"model": 9001, "name": "Соль", "ps": 7, "z_c": 1, "p_c": 2, "sek": 1, "kol": {"1": 100}}]
})";

struct Counted : reports::TObVedomDivCenDivSek {
  double rk = -1;
  void Clear() override {
    rk = 0;
    for (int i = 0; i < int(StGRep.size()); ++i)
      if (RowDC(i).nn == 9001) rk += RowDC(i).rk;
    TObVedomDivCenDivSek::Clear();
  }
};

// Our waiter: once the run finds the lock held, the other may finish its
// invoice; every retry waits for the other's output, not for a clock.
struct LetOtherFinish : FlatLockWaitUi {
  QProcess* other = nullptr;
  QByteArray* seen = nullptr;
  int waits = 0;
  bool wait(FlatLockWait& w) override {
    ++waits;
    w.start();
    other->write("go\n");
    for (int i = 0; i < 200; ++i) {
      if (w.tick()) return true;
      other->waitForReadyRead(100);
      *seen += other->readAll();
    }
    return false;
  }
};

TEST(TurnoverDCTwoStations, TheRunWaitsForAnAppendAndCountsItWhole) {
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

  QProcess other;
  QByteArray seen;
  QProcessEnvironment penv = QProcessEnvironment::systemEnvironment();
  penv.insert("LMW_SHEET_FOLDER", globals().DirBase);
  penv.insert("QT_QPA_PLATFORM", "offscreen");
  other.setProcessEnvironment(penv);
  other.start(QCoreApplication::applicationFilePath(),
              {"--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_HoldingAppender.*"});
  ASSERT_TRUE(test::waitForOutput(other, seen, "holding")) << seen.toStdString();

  FlatStoreFileLock lock;
  LetOtherFinish ui;
  ui.other = &other;
  ui.seen = &seen;
  lock.setWaitUi(&ui);
  setFlatStoreLockBackend(&lock);
  Counted v;
  v.Work();
  setFlatStoreLockBackend(nullptr);
  EXPECT_EQ(ui.waits, 1);
  EXPECT_TRUE(test::waitForOutput(other, seen, "appended")) << seen.toStdString();
  EXPECT_EQ(v.rk, 4 + 5);  // both lines of the invoice, never one of them
  ASSERT_TRUE(other.waitForFinished(30000));
  EXPECT_EQ(other.exitCode(), 0) << seen.toStdString();
}

TEST(DISABLED_HoldingAppender, AppendsInTwoSteps) {
  const QString base = qEnvironmentVariable("LMW_SHEET_FOLDER");
  ASSERT_FALSE(base.isEmpty());
  Globals& g = globals();
  g.DirBase = base;
  g.DirCommon = base + "/COMMON";
  g.KSMax = 5;
  g.FlagNetWork = true;
  AssignFileNames();
  FlatStoreFileLock lock;
  setFlatStoreLockBackend(&lock);
  {
    FlatStoreLocker hold(FlatLockWrite);
    TypedFile<Prihod_2> t(fileTable().nt_a.path);
    TypedFile<Naklad_1> z(fileTable().nz_a.path);
    t.open();
    z.open();
    Prihod_2 filler;
    const qint64 bp = t.append(filler);
    auto line = [&](double kol) {
      Prihod_2 l = test::appendedLine(9001, QStringLiteral("Соль"), kol);
      l.setSek(1);
      t.append(l);
    };
    line(4);
    t.close();
    std::printf("holding\n");
    std::fflush(stdout);
    std::string go;
    std::getline(std::cin, go);  // the other workstation now waits for the lock
    t.open();
    line(5);
    z.append(test::appendedInvoice(1, bp, 2));
    t.close();
    z.close();
  }
  setFlatStoreLockBackend(nullptr);
  std::printf("appended\n");
  std::fflush(stdout);
}

}  // namespace
}  // namespace lmw
