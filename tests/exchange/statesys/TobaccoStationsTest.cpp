// Two workstations on the test's own Firebird server scan the same marking
// codes into the same invoice line at the same moment: each code is stored
// once, and neither station is told of an error.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>

#include "base/dates/DateTime.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "db/DataMod.h"
#include "exchange/statesys/StateSysStorage.h"
#include "model/docs/NkElem.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"
#include "support/FbServer.h"
#include "support/SqlWorkers.h"

namespace lmw {
namespace {

constexpr int kCodes = 300;
const TDateTime kDay = 45366;  // 15.03.2024

TNkElem codeRow(int i) {
  TNkElem e = TNkElem::CreateDef();
  e.tl.setNn(501);
  e.tl.setName6(QStringLiteral("4601234567893"));
  e.tl.setName2(QStringLiteral("04601234567893%1ABCD").arg(i, 3, 10, QLatin1Char('0')));
  e.c5 = 1;
  return e;
}

// Every code in turn, as a scanner would send them; prints the boxes shown.
void storeAll() {
  ScopedRecordingPresenter boxes;
  for (int i = 0; i < kCodes; ++i) exchange::stateSysStorage().storeCode(0, kDay, 5, codeRow(i));
  std::printf("boxes %d\n", static_cast<int>(boxes.rec.journal.size()));
  for (const MsgRequest& r : boxes.rec.journal) std::printf("box %s\n", r.text.toUtf8().constData());
  std::fflush(stdout);
}

TEST(TobaccoStations, OneCodeScannedOnTwoStationsIsStoredOnce) {
  ASSERT_TRUE(QFile::exists("/usr/sbin/firebird")) << "the Firebird server is not installed";
  ScopedGlobals keep;
  test::LoopbackServer srv;
  ASSERT_TRUE(srv.start()) << srv.error.toStdString();
  const QString file = srv.root.filePath("main.fdb");
  ASSERT_NO_FATAL_FAILURE(test::newServerDatabase(file));
  const fb::ConnectParams p = srv.params(file);

  QProcess workers[2];
  for (int i = 0; i < 2; ++i) {
    workers[i].setProcessEnvironment(test::workerEnvironment(p, i));
    workers[i].start(QCoreApplication::applicationFilePath(),
                     {"--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_TobaccoStation.ScansWhenTold"});
  }
  ASSERT_NO_FATAL_FAILURE(test::startTogether(workers));
  QByteArray said[2];
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(workers[i].waitForFinished(120000));
    said[i] = workers[i].readAll();
    EXPECT_EQ(workers[i].exitCode(), 0) << said[i].toStdString();
    EXPECT_TRUE(said[i].contains("boxes 0\n")) << said[i].toStdString();
  }

  fb::Connection c;
  c.open(p);
  fb::Transaction t(c, fb::TransOptions::read());
  fb::Query q(c, &t);
  q.setSql(QStringLiteral("SELECT COUNT(*) AS N, COUNT(DISTINCT MARK_CODE) AS D FROM TOBACCO WHERE DOC_NOM = 5"));
  q.open();
  EXPECT_EQ(q.asText(QStringLiteral("N")), QString::number(kCodes));
  EXPECT_EQ(q.asText(QStringLiteral("D")), QString::number(kCodes));
  q.close(true);
}

// A station of the test above: waits for "go", then scans every code.
TEST(DISABLED_TobaccoStation, ScansWhenTold) {
  const fb::ConnectParams p = test::workerServer();
  ASSERT_FALSE(p.path.isEmpty());
  ScopedGlobals keep;
  test::useServer(p);
  std::printf("ready\n");
  std::fflush(stdout);
  char go[8] = {};
  ASSERT_NE(std::fgets(go, sizeof go, stdin), nullptr);
  storeAll();
  DataMod().DisConnectDB();
}

}  // namespace
}  // namespace lmw
