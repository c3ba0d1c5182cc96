// Two workstations that post, at the same moment, invoices with a goods item
// whose batch does not exist yet: one batch is made, holding both sales.
// The workers are this test program again (the disabled case below), on a
// Firebird server of the test's own. Each round both start their posting
// transaction before either looks for the batch, so without one key for a
// batch both would make one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <iostream>
#include <map>
#include <string>
#include <thread>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "support/SqlFixture.h"
#include "db/docs/DocPost.h"
#include "platform/fb/Connection.h"
#include "platform/sys/Clock.h"
#include "store/records/RecordsDocs.h"
#include "support/FbServer.h"
#include "support/SchemaTemplate.h"
#include "support/SqlWorkers.h"

using namespace lmw;
using lmw::test::LoopbackServer;
using lmw::test::useServer;

namespace {

constexpr int kRounds = 12;

// Round r sells goods 7000 + r, new in every round.
Prihod_2 newGoods(int round, double kol) {
  Prihod_2 l;
  l.setNn(7000 + round);
  l.setName(QStringLiteral("Новый товар %1").arg(round));
  l.setKol(kol);
  l.setCen(20 + round);
  l.setCz(15 + round);
  l.setPst(1001);
  l.setDt_r(440305);
  l.setDt_pr(440305);
  return l;
}

int invoiceOf(int round, int worker) { return 300 + 2 * round + worker; }
double kolOf(int worker) { return worker == 0 ? 2 : 3; }

Naklad_1 batchRaceHeader(int n) { return test::stationInvoice(n); }

// Shared by both workers through a mapped file: who has reached each round's
// line step, and how many postings each has finished.
struct RaceBoard {
  int64_t arrived[kRounds];
  int64_t posted[2];
};

class RaceBoardMap : public test::SharedBoard<RaceBoard> {
 public:
  using SharedBoard::SharedBoard;
  std::atomic_ref<int64_t> arrived(int r) const { return std::atomic_ref<int64_t>(board()->arrived[r]); }
  std::atomic_ref<int64_t> posted(int w) const { return std::atomic_ref<int64_t>(board()->posted[w]); }
};

// Instead of the program's pause, the loser waits until the other
// workstation has finished its posting of the round: then the batch is there.
class OtherPostedSleeper : public sys::Sleeper {
 public:
  OtherPostedSleeper(const RaceBoardMap& map, int self, const int& round) : map_(map), self_(self), round_(round) {}
  int calls = 0;
  void sleepMs(int) override {
    ++calls;
    for (QDeadlineTimer d(30000); !d.hasExpired();) {
      if (map_.posted(1 - self_).load() > round_) return;
      std::this_thread::yield();
    }
  }

 private:
  const RaceBoardMap& map_;
  int self_;
  const int& round_;
};

TEST(BatchRace, TwoWorkstationsMakeOneBatchForNewGoods) {
  ASSERT_TRUE(QFile::exists("/usr/sbin/firebird")) << "the Firebird server is not installed";
  ScopedGlobals keep;
  LoopbackServer srv;
  ASSERT_TRUE(srv.start()) << srv.error.toStdString();
  const QString file = srv.root.filePath("main.fdb");
  ASSERT_NO_FATAL_FAILURE(test::newServerDatabase(file));
  const fb::ConnectParams p = srv.params(file);
  useServer(p);
  {
    TDataMod dm;
    dm.TestFormatSQL();
    for (int r = 0; r < kRounds; ++r)
      for (int w = 0; w < 2; ++w) {
        Naklad_1 z = batchRaceHeader(invoiceOf(r, w));
        ASSERT_GT(dm.SaveNewNkl(z, {newGoods(r, kolOf(w))}), 0) << dm.lastError().toStdString();
      }
  }
  const QString board = srv.root.filePath("board");
  {
    QFile f(board);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(sizeof(RaceBoard), '\0'));
  }
  QProcess workers[2];
  for (int w = 0; w < 2; ++w) {
    QProcessEnvironment env = test::workerEnvironment(p, w);
    env.insert("LMW_WORKER_BOARD", board);
    workers[w].setProcessEnvironment(env);
    workers[w].setProcessChannelMode(QProcess::MergedChannels);
    workers[w].start(QCoreApplication::applicationFilePath(),
                     {"--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_BatchRaceWorker.PostsNewGoods"});
  }
  int conflicts = 0;
  for (QProcess& w : workers) {
    ASSERT_TRUE(w.waitForFinished(120000));
    const QString out = QString::fromUtf8(w.readAll());
    EXPECT_EQ(w.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
    const auto m = QRegularExpression("conflicts waited out: (\\d+)").match(out);
    conflicts += m.hasMatch() ? m.captured(1).toInt() : 0;
  }
  // Every round met the race: one of the two lost it and posted again.
  EXPECT_EQ(conflicts, kRounds);

  fb::Connection c;
  c.open(p);
  fb::Transaction t(c, fb::TransOptions::read());
  fb::Query q(c, &t);
  q.setSql("SELECT b.BAZA_MODEL, COUNT(DISTINCT b.BAZA_ID) AS N, SUM(k.KCC_KOL) AS KOL FROM BAZA b "
           "LEFT JOIN KCC k ON k.KCC_ID = b.BAZA_ID AND k.KCC_H = 1 WHERE b.BAZA_MODEL >= 7000 "
           "GROUP BY b.BAZA_MODEL");
  std::map<int, std::pair<int, double>> got, expected;
  for (q.open(); !q.eof(); q.next()) got[q.asInt("BAZA_MODEL")] = {q.asInt("N"), q.asDouble("KOL")};
  q.close(false);
  for (int r = 0; r < kRounds; ++r) expected[7000 + r] = {1, -(kolOf(0) + kolOf(1))};
  EXPECT_EQ(got, expected);
  q.setSql("SELECT COUNT(*) AS C FROM NZ WHERE NZ_N >= 300 AND NZ_F1 = 1");
  q.open();
  EXPECT_EQ(q.asInt("C"), 2 * kRounds);
  q.close(true);
}

// One workstation's share: its invoice of every round, posted while the
// other posts its own.
TEST(DISABLED_BatchRaceWorker, PostsNewGoods) {
  ASSERT_FALSE(qEnvironmentVariableIsEmpty("LMW_WORKER_DB"));
  ScopedGlobals keep;
  const fb::ConnectParams p = test::workerServer();
  useServer(p);
  const RaceBoardMap board(qEnvironmentVariable("LMW_WORKER_BOARD"));
  ASSERT_TRUE(board.ok());
  const int self = qEnvironmentVariableIntValue("LMW_WORKER_INDEX");
  int round = 0;
  OtherPostedSleeper sleeper(board, self, round);
  sys::setSleeper(&sleeper);
  TDataMod dm;
  dm.ConnectDB();
  for (; round < kRounds; ++round) {
    Naklad_1 z = batchRaceHeader(invoiceOf(round, self));
    bool first = true;
    const DocPostResult r = PostDocumentSQL(dm, DocPostKind::Nkl, z, true, [&](TDataMod& d, QStringList&) {
      // The first attempt waits until the other's transaction has begun too.
      if (first) {
        first = false;
        board.arrived(round).fetch_add(1);
        for (QDeadlineTimer t(30000); board.arrived(round).load() < 2 && !t.hasExpired();) std::this_thread::yield();
      }
      MoveLineStock(d, newGoods(round, kolOf(self)), 1, -kolOf(self));
    });
    EXPECT_EQ(r.status, DocPostResult::Posted) << round << " " << r.error.toStdString();
    board.posted(self).fetch_add(1);
  }
  sys::setSleeper(nullptr);
  std::printf("conflicts waited out: %d\n", sleeper.calls);
  std::fflush(stdout);
}

}  // namespace
