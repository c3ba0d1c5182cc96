// Several workstations for real: a Firebird server of its own on a free
// loopback port (configuration, lock and security folders in a temporary
// folder), and two processes of this program posting 100 invoices each
// whose lines share goods batches. Every stock change must be there at the
// end. The workers are this test program again, run with the case
// MultiStationWorker.PostsInvoices and their task in the environment.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <iostream>
#include <string>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QUuid>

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

constexpr int kInvoices = 200;
constexpr int kLines = 8;
constexpr int kModels = 30;

Prihod_2 multiStationLineOf(int model, double kol) {
  Prihod_2 l;
  l.setNn(5000 + model);
  l.setName(QStringLiteral("Товар %1").arg(model));
  l.setKol(kol);
  l.setCen(10 + model);
  l.setCz(7 + model);
  l.setPst(1001);
  l.setDt_r(440305);
  l.setDt_pr(440305);
  return l;
}

std::vector<Prihod_2> linesOf(int invoice) {
  std::vector<Prihod_2> v;
  for (int k = 0; k < kLines; ++k) v.push_back(multiStationLineOf((invoice * 3 + k * 5) % kModels, 1 + (invoice + k) % 4));
  return v;
}

DocLineRoutine multiStationSale(const std::vector<Prihod_2>& lines) {
  return [lines](TDataMod& d, QStringList&) {
    for (const Prihod_2& l : lines) MoveLineStock(d, l, 1, -l.kol());
  };
}

Naklad_1 multiStationHeader(int n) { return test::stationInvoice(n); }

// What each worker has done so far (postings finished, retries begun), in a
// small file both map. A worker that meets a conflict waits, instead of the
// program's pause, until the other has finished a posting or rolled back
// one of its own: then the row it met is free again. No test sleeps, and
// the retries are spaced by what the other workstation really does.
struct WorkerEvents {
  int64_t events[2];
  int64_t done[2];
};

class WorkerEventsMap : public test::SharedBoard<WorkerEvents> {
 public:
  using SharedBoard::SharedBoard;
  std::atomic_ref<int64_t> events(int w) const { return std::atomic_ref<int64_t>(board()->events[w]); }
  std::atomic_ref<int64_t> done(int w) const { return std::atomic_ref<int64_t>(board()->done[w]); }
};

class OtherWorkerSleeper : public sys::Sleeper {
 public:
  OtherWorkerSleeper(const WorkerEventsMap& map, int self) : map_(map), self_(self) {}
  int calls = 0;
  void sleepMs(int) override {
    ++calls;
    const int other = 1 - self_;
    const int64_t seen = map_.events(other).load();
    map_.events(self_).fetch_add(1);  // this one has rolled back
    for (QDeadlineTimer d(60000); !d.hasExpired();) {
      if (map_.events(other).load() != seen || map_.done(other).load() != 0) return;
      std::this_thread::yield();
    }
  }

 private:
  const WorkerEventsMap& map_;
  int self_;
};

TEST(MultiStation, TwoProcessesPostInvoicesSharingBatchesThroughAServer) {
  // scripts/install-deps installs the server: its absence is a failure.
  ASSERT_TRUE(QFile::exists("/usr/sbin/firebird")) << "the Firebird server is not installed";
  ScopedGlobals keep;
  LoopbackServer srv;
  ASSERT_TRUE(srv.start()) << srv.error.toStdString();
  const QString file = srv.root.filePath("main.fdb");
  ASSERT_NO_FATAL_FAILURE(test::newServerDatabase(file));
  const fb::ConnectParams p = srv.params(file);
  useServer(p);

  // The batches exist before the workers start (one invoice with every
  // model), then the 200 invoices are saved unposted.
  std::map<int, double> expected;
  {
    TDataMod dm;
    dm.TestFormatSQL();
    std::vector<Prihod_2> seed;
    for (int m = 0; m < kModels; ++m) seed.push_back(multiStationLineOf(m, 1));
    Naklad_1 z = multiStationHeader(1);
    ASSERT_GT(dm.SaveNewNkl(z, seed), 0) << dm.lastError().toStdString();
    ASSERT_EQ(PostDocumentSQL(dm, DocPostKind::Nkl, z, true, multiStationSale(seed)).status, DocPostResult::Posted);
    for (int m = 0; m < kModels; ++m) expected[5000 + m] = -1;
    for (int i = 0; i < kInvoices; ++i) {
      Naklad_1 h = multiStationHeader(100 + i);
      ASSERT_GT(dm.SaveNewNkl(h, linesOf(i)), 0) << dm.lastError().toStdString();
      for (const Prihod_2& l : linesOf(i)) expected[static_cast<int>(l.nn())] -= l.kol();
    }
  }

  {
    QFile events(srv.root.filePath("events"));
    ASSERT_TRUE(events.open(QIODevice::WriteOnly));
    events.write(QByteArray(sizeof(WorkerEvents), '\0'));
  }
  QProcess workers[2];
  for (int w = 0; w < 2; ++w) {
    QProcessEnvironment env = test::workerEnvironment(p, w);
    env.insert("LMW_WORKER_FIRST", QString::number(w * kInvoices / 2));
    env.insert("LMW_WORKER_COUNT", QString::number(kInvoices / 2));
    env.insert("LMW_WORKER_EVENTS", srv.root.filePath("events"));
    workers[w].setProcessEnvironment(env);
    workers[w].setProcessChannelMode(QProcess::MergedChannels);
    workers[w].start(QCoreApplication::applicationFilePath(), {"--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_MultiStationWorker.PostsInvoices"});
  }
  // Both start posting at the same moment: each says it is ready and
  // waits for the word.
  ASSERT_NO_FATAL_FAILURE(test::startTogether(workers));
  int conflicts = 0;
  for (QProcess& w : workers) {
    ASSERT_TRUE(w.waitForFinished(300000));
    const QString out = QString::fromUtf8(w.readAll());
    EXPECT_EQ(w.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
    const auto m = QRegularExpression("conflicts waited out: (\\d+)").match(out);
    conflicts += m.hasMatch() ? m.captured(1).toInt() : 0;
  }
  std::printf("conflicts waited out by both: %d\n", conflicts);


  fb::Connection c;
  c.open(p);
  fb::Transaction t(c, fb::TransOptions::read());
  fb::Query q(c, &t);
  q.setSql("SELECT b.BAZA_MODEL, SUM(k.KCC_KOL) AS KOL FROM BAZA b, KCC k WHERE k.KCC_ID = b.BAZA_ID AND "
           "k.KCC_H = 1 GROUP BY b.BAZA_MODEL");
  std::map<int, double> got;
  for (q.open(); !q.eof(); q.next()) got[q.asInt("BAZA_MODEL")] = q.asDouble("KOL");
  q.close(false);
  EXPECT_EQ(got, expected);
  q.setSql("SELECT COUNT(*) AS C FROM NZ WHERE NZ_N >= 100 AND NZ_F1 = 1 AND NZ_LASTWORK = 1");
  q.open();
  EXPECT_EQ(q.asInt("C"), kInvoices);
  q.close(false);
  q.setSql("SELECT COUNT(*) AS C FROM BAZA");
  q.open();
  EXPECT_EQ(q.asInt("C"), kModels);
  q.close(true);
}

// One workstation's share: posts its invoices, each until it is in.
// (A disabled suite: started only by the test above.)
TEST(DISABLED_MultiStationWorker, PostsInvoices) {
  ASSERT_FALSE(qEnvironmentVariableIsEmpty("LMW_WORKER_DB"));
  ScopedGlobals keep;
  const fb::ConnectParams p = test::workerServer();
  useServer(p);
  const WorkerEventsMap events(qEnvironmentVariable("LMW_WORKER_EVENTS"));
  ASSERT_TRUE(events.ok());
  const int self = qEnvironmentVariableIntValue("LMW_WORKER_INDEX");
  OtherWorkerSleeper sleeper(events, self);
  sys::setSleeper(&sleeper);
  const int first = qEnvironmentVariableIntValue("LMW_WORKER_FIRST");
  const int count = qEnvironmentVariableIntValue("LMW_WORKER_COUNT");
  TDataMod dm;
  dm.ConnectDB();
  std::printf("ready\n");
  std::fflush(stdout);
  std::string word;
  std::getline(std::cin, word);
  int posted = 0;
  for (int i = first; i < first + count; ++i) {
    Naklad_1 z = multiStationHeader(100 + i);
    const DocPostResult r = PostDocumentSQL(dm, DocPostKind::Nkl, z, true, multiStationSale(linesOf(i)));
    EXPECT_EQ(r.status, DocPostResult::Posted) << i << " " << r.error.toStdString();
    posted += r.status == DocPostResult::Posted;
    events.events(self).fetch_add(1);  // a posting finished: its rows are free
  }
  events.done(self).store(1);
  sys::setSleeper(nullptr);
  EXPECT_EQ(posted, count);
  std::printf("conflicts waited out: %d\n", sleeper.calls);
  std::fflush(stdout);
}

}  // namespace
