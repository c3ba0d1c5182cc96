// Two workstations at once on the analyses by goods-group lines: plans of
// two lines typed at the same time through one Firebird server of the
// test's own both stay; two processes saving the settings file at the same
// time leave one whole file, and a reader meanwhile never sees half of one.
// The workstations are this test program again, run with the disabled
// cases below.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <iostream>
#include <string>

#include "base/Globals.h"
#include "base/text/CodePage.h"
#include "common/FileCopy.h"
#include "db/DataMod.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"
#include "platform/sys/Clock.h"
#include "reports/sales/structures/SaleOstSum.h"
#include "support/FbServer.h"
#include "support/OtherStation.h"
#include "support/SqlWorkers.h"

namespace lmw::test {

namespace {

constexpr int kKeystrokes = 40;
constexpr int kSaves = 60;

const reports::TSettingLines kTwoLines = {{QStringLiteral("Чайная"), QStringLiteral("1")},
                                 {QStringLiteral("Кофейная"), QStringLiteral("2")}};

// The settings of saver `index`: many lines, so a torn file would show.
reports::TSettingLines saverLines(int index) {
  reports::TSettingLines out;
  for (int i = 0; i < 400; ++i)
    out.push_back({QStringLiteral("Строка %1 станции %2").arg(i).arg(index), QStringLiteral("%1;%2").arg(i).arg(index)});
  return out;
}

void say(const char* word) {
  std::printf("%s\n", word);
  std::fflush(stdout);
}

bool waitGo() {
  std::string line;
  return bool(std::getline(std::cin, line)) && line == "go";
}

}  // namespace

// ---- The workstations ----

TEST(DISABLED_PlanTyper, TypesPlansOfItsLine) {
  const fb::ConnectParams p = workerServer();
  ASSERT_FALSE(p.path.isEmpty());
  ScopedGlobals keep;
  useServer(p);
  globals().FlagVideoS = false;
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
  const int index = workerIndex();
  reports::TRepSaleOstSum r;
  r.Lines = kTwoLines;
  r.BuildSummary(30);
  say("ready");
  ASSERT_TRUE(waitGo());
  int failed = 0;
  QString error;
  for (int k = 1; k <= kKeystrokes; ++k)
    if (!r.SetPlan(index + 1, QString::number(k * 10 + index), error)) ++failed;
  std::printf("TYPED %d failed\n", failed);
  DataMod().DisConnectDB();
}

TEST(DISABLED_SettingsSaver, SavesTheSettingsFile) {
  OtherStationSide side("LMW_SETTINGS_FOLDER", 5);
  ASSERT_TRUE(side.ok());
  const int index = qEnvironmentVariableIntValue("LMW_SAVER_INDEX");
  const reports::TSettingLines lines = saverLines(index);
  say("ready");
  ASSERT_TRUE(waitGo());
  for (int k = 0; k < kSaves; ++k) reports::SaveSettingLines(reports::CommonSettingsPath(QStringLiteral("repSalOst.txt")), lines);
  side.done("SAVED");
}

// ---- The test's side ----

TEST(GroupLinesStations, PlansTypedOnTwoWorkstationsAtOnceBothStay) {
  ASSERT_TRUE(QFile::exists("/usr/sbin/firebird")) << "the Firebird server is not installed";
  ScopedGlobals keep;
  LoopbackServer srv;
  ASSERT_TRUE(srv.start()) << srv.error.toStdString();
  const QString file = srv.root.filePath("main.fdb");
  ASSERT_NO_FATAL_FAILURE(newServerDatabase(file));
  const fb::ConnectParams p = srv.params(file);
  useServer(p);
  TDataMod().TestFormatSQL();  // what the start-up does

  QProcess workers[2];
  for (int w = 0; w < 2; ++w) {
    QProcessEnvironment env = workerEnvironment(p, w);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    workers[w].setProcessEnvironment(env);
    workers[w].setProcessChannelMode(QProcess::ForwardedErrorChannel);
    workers[w].start(QCoreApplication::applicationFilePath(),
                     {"--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_PlanTyper.*"});
  }
  ASSERT_NO_FATAL_FAILURE(startTogether(workers));
  for (QProcess& w : workers) {
    ASSERT_TRUE(w.waitForFinished(120000));
    const QString out = QString::fromUtf8(w.readAll());
    EXPECT_EQ(w.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("TYPED 0 failed")) << out.toStdString();
  }
  // Both lines keep the last keystroke of their own workstation.
  QStringList rows;
  fb::Connection c;
  c.open(p);
  fb::Transaction t(c, fb::TransOptions::read());
  fb::Query q(c, &t);
  q.setSql("SELECT INFO_KEY, INFO_SUM FROM INFO_VAL WHERE INFO_KOD = 2 ORDER BY INFO_KEY");
  for (q.open(); !q.eof(); q.next())
    rows << q.asText("INFO_KEY").trimmed() + QLatin1Char(' ') + QString::number(q.asDouble("INFO_SUM"));
  q.close(true);
  EXPECT_EQ(rows, (QStringList{QStringLiteral("Кофейная 401"), QStringLiteral("Чайная 400")}));
}

TEST(GroupLinesStations, TwoProcessesSavingTheSettingsFileLeaveOneWholeFile) {
  ScopedGlobals keep;
  QTemporaryDir dir;
  QDir().mkpath(dir.filePath("COMMON"));
  QDir().mkpath(dir.filePath("dat"));
  const QString path = dir.filePath("COMMON/repSalOst.txt");
  QByteArray whole[2];
  for (int i = 0; i < 2; ++i) {
    QStringList texts;
    for (const reports::TSettingLine& l : saverLines(i)) texts << l.key + QLatin1Char('=') + l.codes;
    whole[i] = TextFileBytes(texts);
  }
  OtherStation savers[2] = {OtherStation("LMW_SETTINGS_FOLDER", dir.path()), OtherStation("LMW_SETTINGS_FOLDER", dir.path())};
  for (int i = 0; i < 2; ++i) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LMW_SETTINGS_FOLDER", dir.path());
    env.insert("LMW_SAVER_INDEX", QString::number(i));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    savers[i].process().setProcessEnvironment(env);
    savers[i].start("DISABLED_SettingsSaver");
  }
  for (OtherStation& s : savers) ASSERT_TRUE(s.waitFor("ready")) << s.output();
  for (OtherStation& s : savers) s.write("go");
  // Every wait for the other's lock is let go at once; meanwhile the file
  // is read as any workstation reads it, without the lock.
  int reads = 0, torn = 0;
  int answered[2] = {0, 0};
  for (QDeadlineTimer d(120000); !d.hasExpired();) {
    bool running = false;
    for (int i = 0; i < 2; ++i) {
      QProcess& p = savers[i].process();
      p.waitForReadyRead(5);
      savers[i].seen() += p.readAll();
      for (int n = int(savers[i].seen().count("waiting")); answered[i] < n; ++answered[i]) savers[i].write("retry");
      running = running || p.state() != QProcess::NotRunning;
    }
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
      const QByteArray b = f.readAll();
      ++reads;
      if (b != whole[0] && b != whole[1]) ++torn;
    }
    if (!running) break;
  }
  for (OtherStation& s : savers) {
    EXPECT_TRUE(s.said("SAVED")) << s.output();
    EXPECT_EQ(s.process().exitCode(), 0) << s.output();
  }
  EXPECT_GT(reads, 0);
  EXPECT_EQ(torn, 0);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray last = f.readAll();
  EXPECT_TRUE(last == whole[0] || last == whole[1]);
  // No temporary file is left beside it.
  EXPECT_EQ(QDir(dir.filePath("COMMON")).entryList({"*repSalOst*"}, QDir::Files | QDir::Hidden),
            (QStringList{"repSalOst.txt"}));
  std::printf("reads %d, lock waits %d\n", reads, answered[0] + answered[1]);
}

}  // namespace lmw::test
