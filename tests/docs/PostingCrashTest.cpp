// A workstation killed while it posts in file mode: for every kind of
// stock document, posting and cancelling, checked and unattended, the
// posting process is killed before each of its writes in turn. The next
// workstation to take the store's lock must find the old stock or the new
// one, never a part, with the document's mark agreeing; and posting the
// document after that moves each line exactly once. The posting processes
// are this test program again, run with the disabled case
// DISABLED_PostingCrashWorker.Posts and the folder in the environment.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <deque>
#include <memory>

#include "PostingStore.h"
#include "base/messages/MessageBox.h"
#include "platform/fs/WriteSteps.h"
#include "store/lock/FlatStoreLock.h"
#include "support/TestUtil.h"

namespace lmw::test {

using namespace posting;

namespace {

struct Scenario {
  Kind kind;
  int kod;     // 1 posts, 0 cancels a posted document
  bool quiet;  // the unattended posting, without the checks
  std::string name() const {
    return std::string(kindName(kind)) + (kod == 1 ? " post" : " cancel") + (quiet ? " unattended" : "");
  }
};

QProcess* startWorker(const QString& root, const Scenario& s, int killAt) {
  auto* p = new QProcess;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("LMW_POST_ROOT", root);
  env.insert("LMW_POST_KIND", kindName(s.kind));
  env.insert("LMW_POST_KOD", QString::number(s.kod));
  env.insert("LMW_POST_QUIET", s.quiet ? "1" : "0");
  env.insert("LMW_POST_KILL", QString::number(killAt));
  p->setProcessEnvironment(env);
  p->setProcessChannelMode(QProcess::MergedChannels);
  p->start(QCoreApplication::applicationFilePath(),
           {"--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_PostingCrashWorker.Posts"});
  return p;
}

struct KilledRun {
  size_t scenario;
  int killAt;
  QString root;
  std::unique_ptr<QProcess> p;
};

int g_writes = 0, g_killAt = 0;
void countWrite() {
  if (++g_writes == g_killAt) std::raise(SIGKILL);
}

}  // namespace

TEST(PostingCrash, AKilledPostingLeavesTheOldStockOrTheNewAndThePostingAfterMovesEachLineOnce) {
  ScopedGlobals keep;
  ScopedRecordingPresenter boxes;
  QTemporaryDir tmp;
  const std::vector<Scenario> scenarios = {
      {Kind::Invoice, 1, false},  {Kind::Invoice, 0, false},     {Kind::Invoice, 1, true},
      {Kind::Receipt, 1, false},  {Kind::Receipt, 1, true},      {Kind::Receipt, 0, false},
      {Kind::Transfer, 1, false}, {Kind::Transfer, 1, true},     {Kind::Transfer, 0, false},
      {Kind::Revaluation, 1, false}, {Kind::Revaluation, 0, false},
  };
  // One folder per scenario to copy from: the new store, with the document
  // already posted for a cancelling scenario.
  std::vector<QString> templates;
  for (size_t i = 0; i < scenarios.size(); ++i) {
    const QString root = tmp.path() + QStringLiteral("/tpl%1").arg(i);
    makeStore(root);
    if (scenarios[i].kod == 0) {
      post(scenarios[i].kind, 1);
      ASSERT_TRUE(posted(scenarios[i].kind)) << scenarios[i].name();
    }
    templates.push_back(root);
  }
  // How many writes each posting makes, from a run that is not killed.
  std::vector<int> writes(scenarios.size());
  for (size_t i = 0; i < scenarios.size(); ++i) {
    const QString root = tmp.path() + QStringLiteral("/count%1").arg(i);
    copyFolder(templates[i], root);
    std::unique_ptr<QProcess> p(startWorker(root, scenarios[i], 0));
    ASSERT_TRUE(p->waitForFinished(60000));
    const QString out = QString::fromUtf8(p->readAll());
    ASSERT_EQ(p->exitCode(), 0) << out.toStdString();
    const int at = out.indexOf("writes=");
    ASSERT_GE(at, 0) << out.toStdString();
    writes[i] = out.mid(at + 7).section('\n', 0, 0).trimmed().toInt();
    ASSERT_GT(writes[i], 2) << scenarios[i].name();
    pointAt(root);
    ASSERT_NE(posted(scenarios[i].kind), scenarios[i].kod == 0) << scenarios[i].name();
    ASSERT_TRUE(stockAgrees(scenarios[i].name() + " whole"));
  }
  // Killed before each write in turn, a few at a time.
  std::deque<KilledRun> queue;
  for (size_t i = 0; i < scenarios.size(); ++i)
    for (int k = 1; k <= writes[i]; ++k)
      queue.push_back({i, k, tmp.path() + QStringLiteral("/run%1-%2").arg(i).arg(k), nullptr});
  int cut = 0, runs = 0;
  const auto check = [&](KilledRun& r) {
    const Scenario& s = scenarios[r.scenario];
    const std::string at = s.name() + ", killed before write " + std::to_string(r.killAt);
    EXPECT_EQ(r.p->exitStatus(), QProcess::CrashExit) << at << "\n" << r.p->readAll().toStdString();
    ++runs;
    pointAt(r.root);
    // The next workstation takes the lock: a posting cut short is undone.
    { FlatStoreLocker lock(FlatLockWrite); }
    const bool whole = posted(s.kind) == (s.kod == 1);
    cut += whole ? 0 : 1;
    if (stockAgrees(at)) {
      // Posting it now (or again) moves each line once.
      post(s.kind, s.kod, s.quiet);
      EXPECT_EQ(posted(s.kind), s.kod == 1) << at;
      stockAgrees(at + ", posted after");
    }
    QDir(r.root).removeRecursively();
  };
  std::vector<KilledRun> running;
  while (!queue.empty() || !running.empty()) {
    while (running.size() < 6 && !queue.empty()) {
      KilledRun r = std::move(queue.front());
      queue.pop_front();
      copyFolder(templates[r.scenario], r.root);
      r.p.reset(startWorker(r.root, scenarios[r.scenario], r.killAt));
      running.push_back(std::move(r));
    }
    // The oldest first: they were started first.
    KilledRun r = std::move(running.front());
    running.erase(running.begin());
    ASSERT_TRUE(r.p->waitForFinished(60000)) << scenarios[r.scenario].name() << " " << r.killAt;
    check(r);
  }
  // Most cuts leave the document as it was; a cut after the end of the
  // posting's work leaves it whole.
  EXPECT_GT(cut, runs / 2) << runs << " runs";
}

TEST(PostingCrash, AnIntentLogCutWhileItWasWrittenIsDroppedAndTheStockStaysAsItWas) {
  ScopedGlobals keep;
  ScopedRecordingPresenter boxes;
  QTemporaryDir tmp;
  const Scenario s{Kind::Invoice, 1, true};
  makeStore(tmp.path() + "/tpl");
  // The first write at which the guard is found set: the log before it is
  // whole and nothing has moved yet.
  for (int k = 1; k < 20; ++k) {
    const QString root = tmp.path() + QStringLiteral("/k%1").arg(k);
    copyFolder(tmp.path() + "/tpl", root);
    std::unique_ptr<QProcess> p(startWorker(root, s, k));
    ASSERT_TRUE(p->waitForFinished(60000));
    ASSERT_EQ(p->exitStatus(), QProcess::CrashExit) << k;
    pointAt(root);
    if (guardClear()) continue;
    // The log loses its end, as if the process had died while writing it.
    const QByteArray log = readFile(fileTable().trigerjrn.path);
    ASSERT_GT(log.size(), 12);
    writeFile(fileTable().trigerjrn.path, log.left(log.size() - 5));
    { FlatStoreLocker lock(FlatLockWrite); }
    EXPECT_EQ(QFileInfo(fileTable().trigerjrn.path).size(), 0);
    EXPECT_FALSE(posted(s.kind));
    EXPECT_TRUE(stockAgrees("cut log"));
    post(s.kind, 1, true);
    EXPECT_TRUE(posted(s.kind));
    EXPECT_TRUE(stockAgrees("cut log, posted after"));
    return;
  }
  FAIL() << "the guard was never found set";
}

// One posting process: posts the document of LMW_POST_KIND in the folder
// LMW_POST_ROOT, killing itself before write number LMW_POST_KILL (0:
// never), and says how many writes it made.
TEST(DISABLED_PostingCrashWorker, Posts) {
  ScopedRecordingPresenter boxes;
  pointAt(qEnvironmentVariable("LMW_POST_ROOT"));
  g_killAt = qEnvironmentVariableIntValue("LMW_POST_KILL");
  fs::setWriteStepHook(&countWrite);
  post(kindOf(qEnvironmentVariable("LMW_POST_KIND").toStdString()), qEnvironmentVariableIntValue("LMW_POST_KOD"),
       qEnvironmentVariableIntValue("LMW_POST_QUIET") == 1);
  fs::setWriteStepHook(nullptr);
  std::printf("writes=%d\n", g_writes);
  std::fflush(stdout);
}

}  // namespace lmw::test
