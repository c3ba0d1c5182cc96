// The whole program started with "TPAUTOLOADFTP 1" on a data folder it makes
// itself, offscreen, as a scheduler would start it: it sends representative
// 1's package to a loopback FTP server and ends with 0; with the server down
// it ends with 1. The program runs in a second process (this test program
// again, a disabled case), so its start-up and end are its own.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cstdio>

#include "app/Program.h"
#include "base/text/CodePage.h"
#include "base/messages/MessageBox.h"
#include "platform/sys/Clock.h"
#include "platform/sys/SecretBox.h"
#include "shell/Config.h"
#include "shell/Scheduler.h"
#include "shell/ui/main/MainF.h"
#include "support/FtpServer.h"
#include "support/TestUtil.h"

namespace lmw::test {

namespace {

// The program's boxes answered as a user answers the new folder's question.
class YesToNewFolder : public MessagePresenter {
 public:
  MsgResult present(const MsgRequest& r) override {
    std::printf("box %s\n", r.text.toUtf8().constData());
    std::fflush(stdout);
    if (r.text.contains(QStringLiteral("Создать в ней новую базу данных"))) return MsgResult::Yes;
    return r.defaultButton;
  }
};

struct JobRun {
  int exitCode = -1;
  QByteArray out;
};

JobRun runJob(const QString& prog, const QString& number) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LMW_REPS_PROG"), prog);
  env.insert(QStringLiteral("LMW_REPS_JOB"), number);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QCoreApplication::applicationFilePath(),
          {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=DISABLED_RepsJob.*")});
  p.waitForFinished(180000);
  JobRun r;
  r.out = p.readAll();
  const int at = r.out.lastIndexOf("rc=");
  if (at >= 0) r.exitCode = r.out.mid(at + 3, r.out.indexOf('\n', at) - at - 3).trimmed().toInt();
  return r;
}

}  // namespace

TEST(ProgramJob, TheFtpJobFromAFreshStartSendsOneRepresentative) {
  QTemporaryDir tmp;
  const QString data = tmp.filePath("data"), prog = tmp.filePath("prog");
  QDir().mkpath(data + "/COMMON");
  QDir().mkpath(prog + "/TMP");
  writeFile(prog + "/lmw.cnf", cp::toCp1251(QStringLiteral("RDIR=%1#\r\nTDIR=%2/TMP#\r\nFDIR=%1/BLANK#\r\n").arg(data, prog)));
  FtpServer ftp;
  QDir().mkpath(ftp.path("north"));
  const QString sealed = sys::SecretBox::forInstallation(data + "/COMMON").seal(ftp.password());
  writeFile(data + "/COMMON/Global.ini",
            cp::toCp1251(QStringLiteral("[FTP]\r\nFTPServer=127.0.0.1:%1\r\nFTPUser=%2\r\nFTPPas=%3\r\n")
                             .arg(ftp.port())
                             .arg(ftp.user(), sealed)));
  // Representative 1 (the one a new folder's managers list holds) sends
  // into "north".
  writeFile(data + "/COMMON/mob.ini", "[1]\r\nFTP=north\r\n");
  const JobRun ok = runJob(prog, "1");
  EXPECT_EQ(ok.exitCode, 0) << ok.out.toStdString();
  EXPECT_TRUE(QFile::exists(ftp.path("north/paket.zip"))) << ok.out.toStdString();
  EXPECT_TRUE(QFile::exists(ftp.path("north/doppaket.zip")));
  EXPECT_FALSE(ok.out.contains(ftp.password().toUtf8()));
  // The server down: the job fails.
  writeFile(data + "/COMMON/Global.ini",
            cp::toCp1251(QStringLiteral("[FTP]\r\nFTPServer=127.0.0.1:1\r\nFTPUser=%1\r\nFTPPas=%2\r\n")
                             .arg(ftp.user(), sealed)));
  const JobRun down = runJob(prog, "1");
  EXPECT_EQ(down.exitCode, 1) << down.out.toStdString();
  EXPECT_TRUE(cp::fromCp1251(readFile(data + "/COMMON/infolog.txt")).contains(QStringLiteral("TPAUTOLOADFTP: ошибка")));
}

// The program itself, started with the job's keys.
TEST(DISABLED_RepsJob, Runs) {
  YesToNewFolder boxes;
  setMessagePresenter(&boxes);
  SetProgramLocation(qEnvironmentVariable("LMW_REPS_PROG"), QStringLiteral("lmw"));
  app::InstallProgram();
  // The program's own timers (the splash's three seconds first) on a clock
  // that starts now and moves as they fall due: the job waits for no timer.
  sys::ManualClock clock(QDateTime::currentDateTime());
  sys::setClock(&clock);
  shell::ManualScheduler sched(clock);
  shell::setScheduler(&sched);
  // As a scheduler starts it: the key first, the number second.
  const int rc = app::RunLmw({QStringLiteral("TPAUTOLOADFTP"), qEnvironmentVariable("LMW_REPS_JOB")},
                             [&](shell::TMainF* m) {
                               if (!m) return 1;
                               // The main window shown, as the program shows it: the job runs
                               // from its first show and closes it.
                               m->show();
                               QDeadlineTimer limit(120000);
                               while (m->isVisible() && !limit.hasExpired()) {
                                 sched.runUntil([&] { return !m->isVisible(); });
                                 QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
                               }
                               return m->exitCode();
                             });
  shell::setScheduler(nullptr);
  sys::setClock(nullptr);
  std::printf("rc=%d\n", rc);
  std::fflush(stdout);
  setMessagePresenter(nullptr);
}

}  // namespace lmw::test
