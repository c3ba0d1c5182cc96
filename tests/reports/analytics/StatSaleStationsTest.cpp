// Another workstation reads the sales statistics through the test's own
// Firebird server while this one rebuilds them: every read sees the old
// table or the new one whole, never a part.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <cstdio>
#include <set>

#include "base/Globals.h"
#include "db/DataMod.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"
#include "platform/sys/Clock.h"
#include "reports/analytics/misc/RefStatSale.h"
#include "support/FbServer.h"
#include "support/FbTempDb.h"
#include "support/SqlWorkers.h"

namespace lmw {
namespace {

// "rows/sum of NN/sum of classes" of the table in one read transaction.
QString tableState(fb::Connection& c) {
  fb::Transaction t(c, fb::TransOptions::read());
  fb::Query q(c, &t);
  q.setSql(QStringLiteral("SELECT COUNT(*) AS C, COALESCE(SUM(NN), 0) AS S, COALESCE(SUM(CODE_ABC), 0) AS A "
                          "FROM STAT_SALE"));
  q.open();
  const QString s = QStringLiteral("%1/%2/%3").arg(q.asText(QStringLiteral("C")), q.asText(QStringLiteral("S")),
                                                   q.asText(QStringLiteral("A")));
  q.close(true);
  return s;
}

TEST(StatSaleStations, TheOtherReadsTheOldTableOrTheNew) {
  ASSERT_TRUE(QFile::exists("/usr/sbin/firebird")) << "the Firebird server is not installed";
  ScopedGlobals keep;
  test::LoopbackServer srv;
  ASSERT_TRUE(srv.start()) << srv.error.toStdString();
  const QString file = srv.root.filePath("main.fdb");
  ASSERT_NO_FATAL_FAILURE(test::newServerDatabase(file));
  const fb::ConnectParams p = srv.params(file);
  test::useServer(p);
  sys::ScopedManualTime time(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));

  // 300 goods sold in February to 20 buyers, and an older table of 500 rows.
  {
    QStringList sql;
    for (int i = 1; i <= 300; ++i) {
      sql << QStringLiteral("INSERT INTO NZ (NZ_ID, NZ_N, NZ_DAT, NZ_F1, NZ_KOD) VALUES (%1, %1, '2026-02-%2', 1, %3)")
                 .arg(i)
                 .arg(10 + i % 18)
                 .arg(1001 + i % 20);
      sql << QStringLiteral("INSERT INTO NT (ID, NN, KOL, CZG, CZ) VALUES (%1, %1, %2, %3, 10)").arg(i).arg(1 + i % 5).arg(10 + i);
    }
    for (int i = 1; i <= 500; ++i)
      sql << QStringLiteral("INSERT INTO STAT_SALE (NN, CODE_KL, AVG_KOL, CODE_ABC) VALUES (%1, 0, 0, 1)").arg(90000 + i);
    fb::Connection w;
    w.open(p);
    fb::Transaction t(w, fb::TransOptions::write());
    fb::Query q(w, &t);
    for (const QString& s : sql) {
      q.setSql(s);
      q.execute();
    }
    t.commit();
  }
  fb::Connection c;
  c.open(p);
  const QString before = tableState(c);
  ASSERT_EQ(before, QStringLiteral("500/45125250/500"));

  const QString stop = srv.root.filePath("stop");
  QProcess other;
  QProcessEnvironment env = test::workerEnvironment(p, 1);
  env.insert("LMW_STATSALE_STOP", stop);
  other.setProcessEnvironment(env);
  other.start(QCoreApplication::applicationFilePath(),
              {"--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_StatSaleReader.ReadsUntilTold"});
  QByteArray seen;
  ASSERT_TRUE(test::waitForOutput(other, seen, "seen ", 3)) << seen.toStdString();

  DataMod().DisConnectDB();
  ASSERT_TRUE(reports::RebuildSalesStatistics());
  DataMod().DisConnectDB();
  const QString after = tableState(c);
  EXPECT_NE(after, before);
  // The other reads on until it has seen the new table, then stops.
  test::waitForOutput(other, seen, ("seen " + after + "\n").toUtf8());
  QFile(stop).open(QIODevice::WriteOnly);
  ASSERT_TRUE(other.waitForFinished(60000));
  seen += other.readAll();
  std::set<QString> states;
  for (const auto& m : QRegularExpression(QStringLiteral("seen (\\S+)")).globalMatch(QString::fromUtf8(seen)))
    states.insert(m.captured(1));
  EXPECT_EQ(states, (std::set<QString>{before, after})) << seen.toStdString();
}

// The other workstation: reads the table's state in a transaction of its
// own again and again until the stop file is there. (A disabled suite:
// started only by the test above.)
TEST(DISABLED_StatSaleReader, ReadsUntilTold) {
  const fb::ConnectParams p = test::workerServer();
  ASSERT_FALSE(p.path.isEmpty());
  const QString stop = qEnvironmentVariable("LMW_STATSALE_STOP");
  fb::Connection c;
  c.open(p);
  for (QDeadlineTimer d(120000); !QFile::exists(stop) && !d.hasExpired();) {
    std::printf("seen %s\n", qPrintable(tableState(c)));
    std::fflush(stdout);
  }
}

}  // namespace
}  // namespace lmw
