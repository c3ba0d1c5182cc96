/*
 * Runs a real script through the launcher to check the arguments and folder it gets, then checks
 * calls by what a journal recorded of them.
 */
#include "platform/proc/Launcher.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/TestUtil.h"

using namespace lmw;

TEST(Launcher, StartsWithoutAShellInTheGivenFolder) {
  QTemporaryDir tmp;
  const QString script = tmp.path() + "/argv.sh";
  // Each argument gets a line of its own, so splitting "a b" or expanding the * would change
  // out.txt.
  test::writeFile(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" > out.txt\npwd >> out.txt\n");
  QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QDir().mkpath(tmp.path() + "/cwd");
  proc::Launcher l;
  const qint64 pid = l.start(script, {"a b", "$(touch hacked)", "*"}, tmp.path() + "/cwd");
  ASSERT_GT(pid, 0);
  int st = 0;
  // The script runs as a child of the test; out.txt is complete only once it has ended.
  ASSERT_EQ(::waitpid(static_cast<pid_t>(pid), &st, 0), pid);
  EXPECT_EQ(QString::fromUtf8(test::readFile(tmp.path() + "/cwd/out.txt")),
            "a b\n$(touch hacked)\n*\n" + QDir(tmp.path() + "/cwd").canonicalPath() + "\n");
  EXPECT_FALSE(QFile::exists(tmp.path() + "/cwd/hacked"));
  EXPECT_EQ(l.start(tmp.path() + "/missing", {}), -1);
}

TEST(Launcher, TheJournalStandsInForTheRealOne) {
  proc::ScopedJournalLauncher j;
  EXPECT_TRUE(proc::launcher().open("mailto:a@b.example"));
  EXPECT_TRUE(proc::launcher().restart("/opt/lmw/lmw", {}));
  // The calls went through proc::launcher(), not j, so two entries here show that j had taken its
  // place.
  ASSERT_EQ(j.journal.journal.size(), 2);
  EXPECT_EQ(j.journal.journal[0].kind, "open");
  EXPECT_EQ(j.journal.journal[1].kind, "restart");
  EXPECT_EQ(j.journal.journal[1].path, "/opt/lmw/lmw");
}
