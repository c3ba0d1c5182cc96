// Two workstations on one data folder, the second being this test program
// run again with a disabled case: the second opener of the 9x7 watcher is
// read-only and makes nothing, journal records appended by both at once all
// stay whole, and the watcher's saving and posting waits while the other
// saves an invoice.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <set>

#include "base/Globals.h"
#include "common/WindowLock.h"
#include "docs/DocsFixture.h"
#include "docs/MenuOpen.h"
#include "exchange/orders/OrderLogStorage.h"
#include "exchange/orders/OrderWatch.h"
#include "exchange/orders/ui/FormAuto9x7.h"
#include "shell/Scheduler.h"
#include "store/records/RecordsLogs.h"
#include "store/TypedFile.h"
#include "support/OtherStation.h"
#include "support/StoreFixture.h"
#include "OrderTestSupport.h"
#include "docs/cash/NaklNal.h"
#include "common/StGCollect.h"
#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatLockWait.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

namespace lmw::test {

namespace {

constexpr int kEach = 300;

TLogPPC record(int station, int i) {
  TLogPPC r;
  r.setDT(45000 + i);
  r.setDocNom(station * 1000 + i);
  r.setKlCode(1001);
  r.setKlName(QStringLiteral("Станция %1 запись %2").arg(station).arg(i));
  r.setPrim(QString(200, QLatin1Char('x')));
  return r;
}

QProcess* startOther(const QString& test, const QString& monitor = QStringLiteral("99")) {
  auto* p = new QProcess;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LMW_ORDERS_BASE"), globals().DirBase);
  env.insert(QStringLiteral("LMW_ORDERS_MONITOR"), monitor);
  p->setProcessEnvironment(env);
  p->start(QCoreApplication::applicationFilePath(),
           {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=DISABLED_OrderStation.") + test});
  return p;
}

// The other station's folder is the one of the test that started it.
void joinFolder() {
  Globals& g = globals();
  g.DirBase = qEnvironmentVariable("LMW_ORDERS_BASE");
  ASSERT_FALSE(g.DirBase.isEmpty());
  g.DirCommon = g.DirBase + QStringLiteral("/COMMON");
  g.FlagSQL = false;
  AssignFileNames();
}

}  // namespace

class OrderStations : public DocsFile {
 protected:
  shell::ManualScheduler sched{time.clock};
  void SetUp() override {
    DocsFile::SetUp();
    globals().FlagSQL = false;
    shell::setScheduler(&sched);
  }
  void TearDown() override {
    shell::setScheduler(nullptr);
    DocsFile::TearDown();
  }
};

TEST_F(OrderStations, JournalAppendsFromBothStayWhole) {
  std::unique_ptr<QProcess> other(startOther(QStringLiteral("Appends")));
  QByteArray seen;
  ASSERT_TRUE(waitForOutput(*other, seen, "appending")) << seen.toStdString();
  for (int i = 0; i < kEach; ++i) orders::orderLogStorage().Append(QStringLiteral("99"), record(1, i));
  ASSERT_TRUE(other->waitForFinished(60000));
  EXPECT_EQ(other->exitCode(), 0) << seen.toStdString() << other->readAll().toStdString();
  TypedFile<TLogPPC> f(orders::OrderLogFile(QStringLiteral("99")));
  f.open();
  ASSERT_EQ(f.count(), 2 * kEach);
  std::set<int> docs;
  for (const TLogPPC& r : f.readMany(0, f.count())) {
    const int st = r.DocNom() / 1000, i = r.DocNom() % 1000;
    EXPECT_EQ(r.KlName(), QStringLiteral("Станция %1 запись %2").arg(st).arg(i));
    EXPECT_EQ(r.Prim().size(), 200);
    docs.insert(r.DocNom());
  }
  f.close();
  EXPECT_EQ(docs.size(), size_t(2 * kEach));
}

TEST_F(OrderStations, TheSecondOpenerIsReadOnlyAndMakesNothing) {
  const QString watched = folder.tmp.path() + QStringLiteral("/orders");
  QDir().mkpath(watched);
  orders::SaveFolderList(QStringLiteral("99"), {watched});
  writeFile(watched + QStringLiteral("/o.xlsx"), "not read in read-only mode");
  std::unique_ptr<QProcess> other(startOther(QStringLiteral("HoldsTheWatcher")));
  QByteArray seen;
  ASSERT_TRUE(waitForOutput(*other, seen, "held")) << seen.toStdString();
  shell::WindowRegistry reg;
  orders::registerOrderWindows(reg);
  QWidget mainWin;
  std::vector<QPointer<QObject>> shown;
  auto* w = OpenFromMenu<orders::TFormAuto9x7>(reg, mainWin, shown, QStringLiteral("MenuAuto9x7"),
                                               QStringLiteral("Автоматическое оформление заказов 9x7"));
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->core().FlagViewOnly);
  EXPECT_FALSE(w->ButTest->isEnabled());
  w->core().TIntTimer();
  sched.advanceMs(16 * 60000);
  EXPECT_TRUE(QFile::exists(watched + QStringLiteral("/o.xlsx")));
  EXPECT_FALSE(QFile::exists(orders::OrderLogFile(QStringLiteral("99"))) &&
               QFileInfo(orders::OrderLogFile(QStringLiteral("99"))).size() > 0);
  other->write("done\n");
  ASSERT_TRUE(other->waitForFinished(30000));
  for (auto& x : shown) delete x.data();
}

// The same for an XML member: the ХопТорг watcher opened on a second
// workstation reads nothing while the first holds it.
TEST_F(OrderStations, TheSecondOpenerOfAnXmlWatcherIsReadOnlyToo) {
  const QString watched = folder.tmp.path() + QStringLiteral("/beer");
  QDir().mkpath(watched);
  orders::SaveFolderList(QStringLiteral("96"), {watched});
  writeFile(watched + QStringLiteral("/o.xml"),
            "<Docs><Doc><PointCode>P</PointCode><UID>U</UID><Products/></Doc></Docs>");
  std::unique_ptr<QProcess> other(startOther(QStringLiteral("HoldsTheWatcher"), QStringLiteral("96")));
  QByteArray seen;
  ASSERT_TRUE(waitForOutput(*other, seen, "held")) << seen.toStdString();
  shell::WindowRegistry reg;
  orders::registerOrderWindows(reg);
  QWidget mainWin;
  std::vector<QPointer<QObject>> shown;
  auto* w = OpenFromMenu<orders::TFormAuto9x7>(reg, mainWin, shown, QStringLiteral("MenuAutoBeerXML"),
                                               QStringLiteral("Автоматическое оформление заказов ХопТорг (XML)"));
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->core().FlagViewOnly);
  EXPECT_FALSE(w->ButTest->isEnabled());
  w->core().TIntTimer();
  sched.advanceMs(16 * 60000);
  EXPECT_TRUE(QFile::exists(watched + QStringLiteral("/o.xml")));
  EXPECT_FALSE(QFileInfo(orders::OrderLogFile(QStringLiteral("96"))).size() > 0);
  other->write("done\n");
  ASSERT_TRUE(other->waitForFinished(30000));
  for (auto& x : shown) delete x.data();
}

// The other workstation saves an invoice just as the watcher comes to its
// save: the watcher's save and posting wait for the store's lock, then take
// the next number; both invoices are whole and only the watcher's moved stock.
TEST_F(OrderStations, OnesPostingWaitsWhileTheOtherSaves) {
  Globals& g = globals();
  g.FlagAuto = false;
  g.AutoBl = g.AutoBQ = g.AutoBlAsFlag = false;
  g.ControlKol = true;
  g.DefKodPl = 1001;
  writeGoods({{10001, QStringLiteral("Батон"), 50, 30, 0, 0, 1}});
  writeFile(fileTable().nz_a.path, QByteArray());
  writeFile(fileTable().nt_a.path, QByteArray());
  {
    TypedFile<Baz> f(fileTable().baza);
    f.open();
    Baz b = f.read(1);
    b.setName6(QStringLiteral("4600001"));
    f.write(1, b);
    f.close();
  }
  const QString watched = folder.tmp.path() + QStringLiteral("/orders");
  QDir().mkpath(watched);
  orders::SaveFolderList(QStringLiteral("99"), {watched});
  writeWorkbook(watched + QStringLiteral("/w.xlsx"), QStringLiteral("SHOP"), {{"1", "Батон", "4", "30", "4600001"}});

  // The watcher's lock: at its first write lock (its save) the other is told
  // to start saving; the lock is then held, and the watcher waits.
  struct OtherSavesFirst : FlatStoreLockBackend, FlatLockWaitUi {
    FlatStoreFileLock real;
    OtherStation* other = nullptr;
    bool told = false;
    int waits = 0;
    qint64 headersWhileWaiting = -1;
    void lock(int mode) override {
      if (mode == FlatLockWrite && !told) {
        told = true;
        other->write("save");
        EXPECT_TRUE(other->waitFor("holding")) << other->output();
      }
      real.lock(mode);
    }
    void unlock() override { real.unlock(); }
    bool wait(FlatLockWait& w) override {
      ++waits;
      w.start();
      TypedFile<Naklad_1> hz(fileTable().nz_a);
      headersWhileWaiting = 0;
      if (hz.tryOpen()) {
        headersWhileWaiting = hz.count();
        hz.close();
      }
      other->write("go");
      if (!other->waitFor("saved")) return false;
      for (int i = 0; i < 100; ++i)
        if (w.tick()) return true;
      return false;
    }
  } locks;
  OtherStation other("LMW_ORDERS_BASE", g.DirBase);
  locks.other = &other;
  locks.real.setWaitUi(&locks);
  g.FlagNetWork = true;
  setFlatStoreLockBackend(&locks);
  other.start("DISABLED_OrderSaver");
  ASSERT_TRUE(other.waitFor("ready")) << other.output();
  {
    orders::OrderWatch w(*orders::FindWatcherMember(99), false);
    w.ButTestClick();
    EXPECT_TRUE(w.LastError.isEmpty()) << w.LastError.toStdString();
  }
  setFlatStoreLockBackend(nullptr);
  g.FlagNetWork = false;
  ASSERT_TRUE(other.process().state() == QProcess::NotRunning || other.process().waitForFinished(30000));
  EXPECT_EQ(other.process().exitCode(), 0) << other.output();
  EXPECT_EQ(locks.waits, 1);
  EXPECT_EQ(locks.headersWhileWaiting, 0);  // nothing of the watcher's invoice before the other let go

  TypedFile<Naklad_1> hz(fileTable().nz_a);
  hz.open();
  const std::vector<Naklad_1> hs = hz.readMany(0, hz.count());
  hz.close();
  ASSERT_EQ(hs.size(), 2u);
  EXPECT_EQ(hs[0].n(), 1);  // the other's
  EXPECT_EQ(hs[0].kod(), 1002);
  EXPECT_EQ(hs[1].kod(), 1001);  // the watcher's, under the next number
  EXPECT_EQ(hs[1].n(), 2);
  EXPECT_TRUE(hs[1].f1());
  const auto theirs = invoiceLines(1), ours = invoiceLines(2);
  ASSERT_EQ(theirs.size(), 2u);
  EXPECT_DOUBLE_EQ(theirs[0].kol() + theirs[1].kol(), 3);
  ASSERT_EQ(ours.size(), 1u);
  EXPECT_DOUBLE_EQ(ours[0].kol(), 4);
  TypedFile<Kcc> kcc(fileTable().b_kcc);
  kcc.open();
  EXPECT_DOUBLE_EQ(kcc.read(11).kol(), 46);  // card 1, account 0: only the watcher's posting
  kcc.close();
}

TEST(DISABLED_OrderStation, Appends) {
  StoreFolder own{10};
  joinFolder();
  std::printf("appending\n");
  std::fflush(stdout);
  for (int i = 0; i < kEach; ++i) orders::orderLogStorage().Append(QStringLiteral("99"), record(2, i));
}

TEST(DISABLED_OrderStation, HoldsTheWatcher) {
  StoreFolder own{10};
  joinFolder();
  const QString lock = QStringLiteral("monitor") + qEnvironmentVariable("LMW_ORDERS_MONITOR", QStringLiteral("99"));
  const int h = BlockWindow(lock);
  ASSERT_GE(h, 0);
  std::printf("held\n");
  std::fflush(stdout);
  char line[16];
  (void)std::fgets(line, sizeof line, stdin);
  UnBlockWindow(lock, h);
}

// The other workstation: when told, it saves an unposted invoice of two
// lines under the store's write lock, pausing after the first line.
TEST(DISABLED_OrderSaver, SavesAnInvoice) {
  OtherStationSide side("LMW_ORDERS_BASE", 10, false);
  ASSERT_TRUE(side.ok());
  globals().FlagSQL = false;
  OtherStationSide::say("ready");
  std::string line;
  std::getline(std::cin, line);
  auto row = [](double kol) {
    Prihod_2 t;
    t.setNn(10001);
    t.setName(QStringLiteral("Батон"));
    t.setName6(QStringLiteral("4600001"));
    t.setKol(kol);
    t.setCzg(30);
    t.setCen(30);
    return t;
  };
  {
    // As the store keeps an invoice: the placeholder line, the lines, then
    // the header over them, all under the write lock.
    FlatStoreLocker hold(FlatLockWrite);
    TypedFile<Prihod_2> tl(fileTable().nt_a);
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    tl.open();
    hz.open();
    Prihod_2 filler;
    filler.setNn(-1);
    const qint64 bp = tl.append(filler);
    tl.append(row(1));
    tl.close();
    OtherStationSide::say("holding");
    std::string go;
    std::getline(std::cin, go);
    tl.open();
    tl.append(row(2));
    Naklad_1 h;
    h.setN(1);
    h.setF2(true);
    h.setKod(1002);
    h.setD(15), h.setM(3), h.setG(24);
    h.setBp(int32_t(bp));
    h.setEp(int32_t(bp + 2));
    hz.append(h);
    tl.close();
    hz.close();
  }
  side.done("saved");
}

}  // namespace lmw::test
