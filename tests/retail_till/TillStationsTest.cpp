// Tills as separate processes on one data folder: a till killed at every
// step of a checkout leaves no sale or one whole sale, and a stored sale
// whose payment did not follow is finished once by the next start; two
// tills that proposed the same number store two sales, each paid under its
// own number. The tills are this test program again, run with the disabled
// case DISABLED_TillStation.Sells and the folder in the environment.
#include <QCoreApplication>
#include <QProcess>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <set>
#include <thread>

#include "TillFixture.h"
#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatLockWait.h"
#include "store/lock/FlatStoreLock.h"
#include "support/OtherStation.h"

namespace lmw::test {
namespace {

// Retries the lock without a window until it is free.
struct RetryWait : FlatLockWaitUi {
  bool wait(FlatLockWait& w) override {
    w.start();
    for (;;) {
      if (w.tick()) return true;
      std::this_thread::yield();
    }
  }
};

class TillStations : public TillFile {
 protected:
  QProcess* start(const QString& kill, bool nq, bool waitGo, QObject* parent) {
    auto* p = new QProcess(parent);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LMW_TILL_BASE", globals().DirBase);
    env.insert("LMW_TILL_TEMP", globals().DirTemp);
    env.insert("LMW_TILL_KILL", kill);
    env.insert("LMW_TILL_NQ", nq ? "1" : "0");
    env.insert("LMW_TILL_GO", waitGo ? "1" : "0");
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(QCoreApplication::applicationFilePath(),
             {"--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_TillStation.Sells"});
    return p;
  }
  void reset() {
    writeTill({{4601, QStringLiteral("Хлеб"), QStringLiteral("4600001"), 10, 30},
               {4602, QStringLiteral("Молоко"), QStringLiteral("4600002"), 5, 50}});
    QFile::remove(fileTable().nz_a.path);
    QFile::remove(fileTable().nt_a.path);
    QFile::remove(shopJournalPath());
    QFile::remove(TShopSale::UnfinishedPath());
    TypedFile<TAccountRec> f(fileTable().balans);
    f.rewrite();
    f.append(TAccountRec());
    f.close();
  }
  // What the folder holds once any workstation took the lock.
  void expectWhole(bool sale, const std::string& at) {
    { FlatStoreLocker lock(FlatLockWrite); }
    EXPECT_FALSE(QFile::exists(shopJournalPath())) << at;
    const auto h = headers();
    if (!sale) {
      EXPECT_TRUE(h.empty()) << at;
      EXPECT_DOUBLE_EQ(stock(1), 10) << at;
      EXPECT_DOUBLE_EQ(stock(2), 5) << at;
      EXPECT_TRUE(payments().empty()) << at;
      return;
    }
    ASSERT_EQ(h.size(), 1u) << at;
    EXPECT_TRUE(h[0].f1() && h[0].f2()) << at;
    EXPECT_EQ(lineAt(h[0].bp()).nn(), -1) << at;
    const auto lines = linesOf(h[0]);
    ASSERT_EQ(lines.size(), 2u) << at;
    EXPECT_DOUBLE_EQ(stock(1), 8) << at;
    EXPECT_DOUBLE_EQ(stock(2), 4) << at;
  }
};

TEST_F(TillStations, AKilledTillLeavesNoSaleOrOneWholeSale) {
  // The journal's steps: 1 in place, 2..8 after each of its seven records
  // (placeholder, two lines, header, two stock records, the payment).
  QStringList kills{"c:save"};
  for (int i = 1; i <= 8; ++i) kills << QStringLiteral("j:%1").arg(i);
  kills << "c:stored" << "c:paid" << "none";
  for (const QString& kill : kills) {
    reset();
    std::unique_ptr<QProcess> p(start(kill, true, false, nullptr));
    ASSERT_TRUE(p->waitForFinished(60000));
    const std::string at = kill.toStdString() + " " + p->readAll().toStdString();
    if (kill == "none")
      EXPECT_EQ(p->exitCode(), 0) << at;
    else
      EXPECT_EQ(p->exitStatus(), QProcess::CrashExit) << at;
    expectWhole(kill != "c:save", at);
    const auto pay = payments();
    if (kill == "c:save") continue;
    // Paid once, in full, under the sale's number, whatever the next start does.
    TShopSale next;
    next.Open();
    if (next.Unfinished) next.FiscalDoc();
    const auto after = payments();
    ASSERT_EQ(after.size(), 1u) << at;
    EXPECT_EQ(after[0].DNom(), headers()[0].n()) << at;
    EXPECT_DOUBLE_EQ(after[0].Sum(), 110) << at;
    EXPECT_EQ(headers().size(), 1u) << at;
    EXPECT_FALSE(QFile::exists(TShopSale::UnfinishedPath())) << at;
  }
}

TEST_F(TillStations, AStoredSaleWhosePaymentDialogNeverClosedIsPaidOnceAtTheNextStart) {
  reset();
  std::unique_ptr<QProcess> p(start("c:stored", false, false, nullptr));
  ASSERT_TRUE(p->waitForFinished(60000));
  expectWhole(true, "dialog");
  EXPECT_TRUE(payments().empty());
  globals().SaveMoneyNQ = false;
  int asked = 0;
  platDialHooks().plus = [&](TPlatDialPlusArgs& a) {
    ++asked;
    a.Money = 100;
    return a.SumDoc - a.SumFind;
  };
  TShopSale next;
  next.Open();
  ASSERT_TRUE(next.Unfinished);
  EXPECT_EQ(next.StGBody().Count(), 2);
  EXPECT_TRUE(next.LabItogInfo.contains(QString::number(headers()[0].n())));
  EXPECT_FALSE(next.CodeEnter(QStringLiteral("4600001")));  // the stored sale takes no new lines
  next.FiscalDoc();
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(payments().size(), 1u);
  EXPECT_EQ(payments()[0].DNom(), headers()[0].n());
  EXPECT_EQ(headers().size(), 1u);
  EXPECT_FALSE(next.Unfinished);
  TShopSale again;
  again.Open();
  EXPECT_FALSE(again.Unfinished);
  EXPECT_EQ(headers().size(), 1u);
}

TEST_F(TillStations, TwoTillsWithTheSameProposedNumberStoreTwoSales) {
  reset();
  globals().FlagNetWork = true;
  QObject owner;
  QProcess* a = start("none", true, true, &owner);
  QProcess* b = start("none", true, true, &owner);
  QByteArray sa, sb;
  ASSERT_TRUE(waitForOutput(*a, sa, "proposed 1")) << sa.toStdString();
  ASSERT_TRUE(waitForOutput(*b, sb, "proposed 1")) << sb.toStdString();
  a->write("go\n");
  b->write("go\n");
  ASSERT_TRUE(a->waitForFinished(60000));
  ASSERT_TRUE(b->waitForFinished(60000));
  EXPECT_EQ(a->exitCode(), 0) << (sa + a->readAll()).toStdString();
  EXPECT_EQ(b->exitCode(), 0) << (sb + b->readAll()).toStdString();
  const auto h = headers();
  ASSERT_EQ(h.size(), 2u);
  EXPECT_NE(h[0].n(), h[1].n());
  const auto pay = payments();
  ASSERT_EQ(pay.size(), 2u);
  std::set<int32_t> named{pay[0].DNom(), pay[1].DNom()};
  EXPECT_EQ(named, (std::set<int32_t>{h[0].n(), h[1].n()}));
  EXPECT_DOUBLE_EQ(stock(1), 6);
  EXPECT_DOUBLE_EQ(stock(2), 3);
  globals().FlagNetWork = false;
}

// One till: two breads and a milk paid with 200; killed where LMW_TILL_KILL
// says ("j:N" a step of the sale's journal, "c:..." a step of the checkout).
TEST(DISABLED_TillStation, Sells) {
  const QString base = qEnvironmentVariable("LMW_TILL_BASE");
  ASSERT_FALSE(base.isEmpty());
  Globals& g = globals();
  g.DirBase = base;
  g.DirCommon = base + "/COMMON";
  g.DirTemp = qEnvironmentVariable("LMW_TILL_TEMP");
  g.KSMax = 10;
  g.DefShSkl = 0;
  g.DefShMoney = 100;
  g.SaveMoneyNQ = qEnvironmentVariable("LMW_TILL_NQ") == "1";
  const bool go = qEnvironmentVariable("LMW_TILL_GO") == "1";
  g.FlagNetWork = go;
  AssignFileNames();
  installShopJournalRecovery();
  FlatStoreFileLock lock;
  RetryWait wait;
  lock.setWaitUi(&wait);
  if (go) setFlatStoreLockBackend(&lock);
  const QString kill = qEnvironmentVariable("LMW_TILL_KILL");
  if (kill.startsWith("j:")) {
    const int at = kill.mid(2).toInt();
    ShopJournal::setStepHook([at](int step) {
      if (step == at) std::raise(SIGKILL);
    });
  } else if (kill.startsWith("c:")) {
    static std::string at;
    at = kill.mid(2).toStdString();
    setShopCheckoutHook([](const char* step) {
      if (at == step) std::raise(SIGKILL);
    });
  }
  // The dialog's variant: the kill lands while it is open.
  platDialHooks().plus = [](TPlatDialPlusArgs& a) { return a.SumDoc - a.SumFind; };
  ScopedRecordingPresenter boxes;
  TShopSale s;
  s.Open();
  std::printf("proposed %d\n", s.zn.n());
  std::fflush(stdout);
  if (go) {
    std::string line;
    std::getline(std::cin, line);
  }
  ASSERT_TRUE(s.CodeEnter(QStringLiteral("4600001")));
  ASSERT_TRUE(s.CodeEnter(QStringLiteral("4600001")));
  ASSERT_TRUE(s.CodeEnter(QStringLiteral("4600002")));
  s.MoneyText = QStringLiteral("200");
  s.FiscalDoc();
  EXPECT_GT(s.OldDocNom, 0);
  setFlatStoreLockBackend(nullptr);
}

}  // namespace
}  // namespace lmw::test
