// Two workstations on one Firebird server take invoices for two pickers of
// one stage at the same moment: both read the free invoices, then both
// claim. Every invoice ends with exactly one picker, the one that was told
// it won; the other went on to the next invoice. The workers are this test
// program again (the disabled case below).
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <set>
#include <thread>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "base/Dates.h"
#include "db/DataMod.h"
#include "logistics/PickBoard.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"
#include "support/FbServer.h"
#include "support/SqlFixture.h"
#include "support/SqlWorkers.h"

using namespace lmw;

namespace {

constexpr int kRounds = 6;
constexpr int kFirst = 500;  // invoices kFirst .. kFirst + 2 * kRounds - 1

struct PickRaceBoard {
  int64_t read[kRounds];
};

class PickRaceMap : public test::SharedBoard<PickRaceBoard> {
 public:
  using SharedBoard::SharedBoard;
  std::atomic_ref<int64_t> read(int r) const { return std::atomic_ref<int64_t>(board()->read[r]); }
};

void exec(const fb::ConnectParams& p, const QString& sql) {
  fb::Connection c;
  c.open(p);
  fb::Transaction t(c, fb::TransOptions::write());
  fb::Query q(c, &t);
  q.setSql(sql);
  q.execute();
  t.commit();
}

// The two pickers of zone 2, one per workstation.
PickPicker pickerOf(int worker) {
  return worker == 0 ? PickPicker{2, QStringLiteral("Петров 2#")} : PickPicker{9, QStringLiteral("Смирнов 2#")};
}

TEST(PickRace, TwoWorkstationsNeverTakeOneStage) {
  ASSERT_TRUE(QFile::exists("/usr/sbin/firebird")) << "the Firebird server is not installed";
  ScopedGlobals keep;
  test::LoopbackServer srv;
  ASSERT_TRUE(srv.start()) << srv.error.toStdString();
  const QString file = srv.root.filePath("main.fdb");
  ASSERT_NO_FATAL_FAILURE(test::newServerDatabase(file));
  const fb::ConnectParams p = srv.params(file);
  test::useServer(p);
  exec(p, "UPDATE OR INSERT INTO LIST (LIST_TYPE_ID, LIST_KOD, LIST_NAME) VALUES (19, 2, 'Соки #2') "
          "MATCHING (LIST_TYPE_ID, LIST_KOD)");
  {
    TDataMod dm;
    dm.TestFormatSQL();
    for (int n = kFirst; n < kFirst + 2 * kRounds; ++n) {
      Naklad_1 z;
      z.setN(n);
      z.setKod(2001);
      z.setD(15);
      z.setM(3);
      z.setG(24);
      z.setF2(true);
      Prihod_2 l;
      l.setNn(n);
      l.setS(2);
      l.setName(QStringLiteral("Сок"));
      l.setKol(1);
      ASSERT_GT(dm.SaveNewNkl(z, {l}), 0) << dm.lastError().toStdString();
    }
  }
  exec(p, QStringLiteral("UPDATE NZ SET NZ_F1 = 1, NZ_H = 0, NZ_CAR_CODE = 0, NZ_DATR = '2024-03-16' "
                         "WHERE NZ_N >= %1")
              .arg(kFirst));
  const QString boardFile = srv.root.filePath("board");
  {
    QFile f(boardFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(sizeof(PickRaceBoard), '\0'));
  }
  QProcess workers[2];
  for (int w = 0; w < 2; ++w) {
    QProcessEnvironment env = test::workerEnvironment(p, w);
    env.insert("LMW_WORKER_BOARD", boardFile);
    workers[w].setProcessEnvironment(env);
    workers[w].setProcessChannelMode(QProcess::MergedChannels);
    workers[w].start(QCoreApplication::applicationFilePath(),
                     {"--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_PickRaceWorker.TakesOnePerRound"});
  }
  std::map<int, int> told;  // invoice -> the picker told it won
  for (int w = 0; w < 2; ++w) {
    ASSERT_TRUE(workers[w].waitForFinished(120000));
    const QString out = QString::fromUtf8(workers[w].readAll());
    EXPECT_EQ(workers[w].exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
    auto it = QRegularExpression("took (\\d+)").globalMatch(out);
    while (it.hasNext()) {
      const int n = it.next().captured(1).toInt();
      EXPECT_EQ(told.count(n), 0u) << "invoice " << n << " taken twice";
      told[n] = pickerOf(w).Kod;
    }
  }
  // Each round both took one, none twice: all invoices are taken.
  EXPECT_EQ(told.size(), size_t(2 * kRounds));
  fb::Connection c;
  c.open(p);
  fb::Transaction t(c, fb::TransOptions::read());
  fb::Query q(c, &t);
  q.setSql(QStringLiteral("SELECT DOCNOM, NABCODE, COUNT(*) AS C FROM NABOR WHERE NABNOM = 2 AND NABCODE > 0 "
                          "GROUP BY DOCNOM, NABCODE"));
  std::map<int, int> stored;
  for (q.open(); !q.eof(); q.next()) {
    EXPECT_EQ(q.asInt("C"), 1);
    EXPECT_EQ(stored.count(q.asInt("DOCNOM")), 0u);
    stored[q.asInt("DOCNOM")] = q.asInt("NABCODE");
  }
  q.close(true);
  EXPECT_EQ(stored, told);
}

// One workstation: each round it reads the free invoices, waits until the
// other has read them too, then takes one.
TEST(DISABLED_PickRaceWorker, TakesOnePerRound) {
  ASSERT_FALSE(qEnvironmentVariableIsEmpty("LMW_WORKER_DB"));
  ScopedGlobals keep;
  test::useServer(test::workerServer());
  const PickRaceMap board(qEnvironmentVariable("LMW_WORKER_BOARD"));
  ASSERT_TRUE(board.ok());
  const PickPicker me = pickerOf(test::workerIndex());
  TPickBoard b;
  b.LoadSettings();
  const TDateTime from = fromQDate(QDate(2024, 3, 16)), to = fromQDate(QDate(2024, 3, 17));
  for (int r = 0; r < kRounds; ++r) {
    const std::vector<PickCandidate> rows = b.Candidates(from, to, false);
    board.read(r).fetch_add(1);
    for (QDeadlineTimer d(30000); board.read(r).load() < 2 && !d.hasExpired();) std::this_thread::yield();
    const int32_t n = b.Take(me, rows);
    EXPECT_GT(n, 0) << "round " << r;
    std::printf("took %d\n", n);
    std::fflush(stdout);
  }
}

}  // namespace
