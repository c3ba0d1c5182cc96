// A test that starts this program again for one disabled case (another
// workstation, a racing process) gets that case run once, whatever repeats
// or shards the run it started from was given in the environment.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>

namespace {

// Runs this program on the disabled cases `filter`; its output.
QByteArray runSelf(const QString& filter, const QProcessEnvironment& env) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.start(QCoreApplication::applicationFilePath(),
          {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + filter});
  if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit) return "(did not end)";
  return p.readAllStandardOutput() + "exit " + QByteArray::number(p.exitCode()) + '\n';
}

// A case of the outer run: starts the inner case and passes on what it said.
void runInner() {
  const QByteArray out = runSelf(QStringLiteral("DISABLED_InnerRun.*"), QProcessEnvironment::systemEnvironment());
  std::printf("outer ran\n%s", out.constData());
  std::fflush(stdout);
  EXPECT_TRUE(out.endsWith("exit 0\n")) << out.constData();
}

}  // namespace

// The two runs below are started only by the test at the end, as the
// program's other stations are (a disabled case run on its own): the outer
// stands for a run given repeats or shards, the inner for the station it
// starts. What they print is what the test counts; run in the suite itself
// they would only count themselves.
TEST(DISABLED_OuterRun, First) { runInner(); }
TEST(DISABLED_OuterRun, Second) { runInner(); }

TEST(DISABLED_InnerRun, Says) {
  std::printf("inner ran\n");
  std::fflush(stdout);
}

TEST(OtherProcessRun, TheCaseRunsOnceWhateverTheRunWasGiven) {
  const struct {
    const char* name;
    QStringList env;
    int outerRuns;
  } cases[] = {
      // Both outer cases twice, each starting the inner case once.
      {"repeated", {"GTEST_REPEAT=2"}, 4},
      {"shuffled and repeated", {"GTEST_SHUFFLE=1", "GTEST_RANDOM_SEED=7", "GTEST_REPEAT=2"}, 4},
      // The second shard of two holds the second outer case; the inner case
      // is the first of its own run and would be in the first shard.
      {"the second shard", {"GTEST_TOTAL_SHARDS=2", "GTEST_SHARD_INDEX=1"}, 1},
  };
  for (const auto& c : cases) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& e : c.env) env.insert(e.section('=', 0, 0), e.section('=', 1));
    const QByteArray out = runSelf(QStringLiteral("DISABLED_OuterRun.*"), env);
    EXPECT_EQ(out.count("outer ran\n"), c.outerRuns) << c.name << "\n" << out.constData();
    EXPECT_EQ(out.count("inner ran\n"), c.outerRuns) << c.name << "\n" << out.constData();
    EXPECT_EQ(out.count("exit 0\n"), c.outerRuns + 1) << c.name << "\n" << out.constData();
  }
}
