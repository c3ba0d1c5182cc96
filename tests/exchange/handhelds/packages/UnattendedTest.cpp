// The unattended package runs: the start-up jobs through the batch window
// (one representative, the set of schedule 1, a number out of range, the
// server down), the schedule's timer on the manual clock, and the message
// to a handheld posted to a loopback server.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTimeEdit>

#include "base/text/CodePage.h"
#include "exchange/handhelds/packages/AutoLoad.h"
#include "exchange/handhelds/packages/HandheldProfile.h"
#include "exchange/handhelds/packages/RepsEnv.h"
#include "exchange/handhelds/packages/SendMes.h"
#include "exchange/handhelds/packages/ui/FormLoadOfTime.h"
#include "exchange/handhelds/packages/ui/RepsWindows.h"
#include "platform/HttpLoopback.h"
#include "platform/ini/IniFile.h"
#include "shell/Scheduler.h"
#include "shell/WindowRegistry.h"
#include "shell/start/StartJobs.h"
#include "shell/start/StartKeys.h"
#include "support/FtpServer.h"

namespace lmw::test {

using namespace lmw::reps;

namespace {

// Starts from the defaults, so a test names only the server folder and the local folder. The
// assertion inside ends just this helper; the calling test records the failure and runs on.
void profile(int n, const QString& ftp, const QString& local) {
  HandheldProfile p = HandheldProfile::Defaults(n);
  p.FTP = ftp;
  p.FTPDir = local;
  ASSERT_TRUE(SaveHandheldProfile(p));
}

// Replaces the set of schedule 1, stored at index 0. The schedule is loaded, changed and saved
// whole, so the times and the other sets stay as they were.
void setMg1(std::initializer_list<int> reps) {
  AutoLoadSchedule s = LoadAutoLoad();
  s.SetMg[0] = {};
  for (int r : reps) includeInSet(s.SetMg[0], r);
  ASSERT_TRUE(SaveAutoLoad(s));
}

// Goes the way of a real start, from command-line keys to exit code, with no parent window. The
// keys must name a known job, because the result is read directly.
int job(const QStringList& args) { return shell::RunStartJob(shell::ParseStartKeys(args), nullptr)->exitCode; }

}  // namespace

TEST(Unattended, TheFtpJobSendsOneRepresentativeOrTheSetAndFailsWhenTheServerIsDown) {
  RepsEnv e;
  shell::WindowRegistry reg;
  registerRepsWindows(reg);
  FtpServer ftp;
  // The folders are made on the server beforehand; each package is expected in the folder named by
  // its profile.
  for (const char* d : {"north", "south"}) QDir().mkpath(ftp.path(d));
  Globals& g = globals();
  g.FTPServer = QStringLiteral("127.0.0.1:%1").arg(ftp.port());
  g.FTPUser = ftp.user();
  g.FTPPas = ftp.password();
  profile(5, "north", {});
  profile(7, "south", {});
  // Schedule 1 starts empty, so a package in "south" before it is filled could only come from a
  // wrong choice of representative.
  setMg1({});
  EXPECT_EQ(job({"TPAUTOLOADFTP", "5"}), 0);
  EXPECT_TRUE(QFile::exists(ftp.path("north/paket.zip")));
  EXPECT_FALSE(QFile::exists(ftp.path("south/paket.zip")));
  // A number out of range is not a failure: the run ends with 0 and sends nothing.
  EXPECT_EQ(job({"TPAUTOLOADFTP", "201"}), 0);
  EXPECT_FALSE(QFile::exists(ftp.path("south/paket.zip")));
  // "0" and no number: the set of schedule 1.
  setMg1({7});
  EXPECT_EQ(job({"TPAUTOLOADFTP", "0"}), 0);
  EXPECT_TRUE(QFile::exists(ftp.path("south/paket.zip")));
  // The server down: the run fails.
  g.FTPServer = QStringLiteral("127.0.0.1:1");
  EXPECT_EQ(job({"TPAUTOLOADFTP", "5"}), 1);
}

TEST(Unattended, TheLocalJobBuildsThePackageInTheLocalFolder) {
  RepsEnv e;
  shell::WindowRegistry reg;
  registerRepsWindows(reg);
  const QString local = globals().DirTemp + "/local7";
  QDir().mkpath(local);
  profile(7, "south", local);
  setMg1({5, 7});  // 5 has no local folder: skipped
  // Skipping representative 5 does not spoil the run, so the exit code is still 0.
  EXPECT_EQ(job({"TPAUTOLOADLOCAL"}), 0);
  EXPECT_TRUE(QFile::exists(local + "/paket.zip"));
  // The local folder gets the package's separate files as well as the archive.
  EXPECT_TRUE(QFile::exists(local + "/FDAT/s-config.zz"));
}

TEST(Unattended, SchedulesFireWithinTwoSecondsAndNeverOverMidnight) {
  // The gap counts in both directions and must be under two seconds: 1 is due, 2 is not. It is not
  // wrapped at midnight, so 86399 against 0 is a gap of 86399, not 1.
  EXPECT_TRUE(ScheduleDue(3600, 3601));
  EXPECT_TRUE(ScheduleDue(3601, 3600));
  EXPECT_FALSE(ScheduleDue(3600, 3602));
  EXPECT_FALSE(ScheduleDue(86399, 0));

  RepsEnv e;
  shell::ManualScheduler sched(e.env.time.clock);
  // Installed before the window exists and taken out after the inner block has destroyed it, while
  // sched is still alive.
  shell::setScheduler(&sched);
  {
    TFormLoadOfTime w;
    // The window lives on the stack, so close() must not delete it.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    const QTime at = e.env.time.clock.now().time().addSecs(5);
    // Two schedules share one time, and a third waits just before midnight for the later check.
    w.DTP[0]->setTime(at);
    w.DTP[3]->setTime(at);
    w.DTP[6]->setTime(QTime(23, 59, 59));
    w.CLBoxMg[3]->item(0)->setCheckState(Qt::Checked);
    w.BStart->click();
    EXPECT_EQ(w.BStart->text(), QStringLiteral("Стоп"));
    sched.advanceMs(5000);
    // Both schedules of that time ran within the one tick, and the timer
    // goes on.
    EXPECT_EQ(w.Runs, 2);
    EXPECT_TRUE(w.Running());
    EXPECT_TRUE(inSet(LoadAutoLoad().SetMg[3], w.CLBoxMg[3]->item(0)->data(Qt::UserRole).toInt()));
    // 00:00:00 is 86399 seconds from 23:59:59 (the others stand at noon).
    for (int i : {0, 1, 2, 3, 4, 5}) w.DTP[size_t(i)]->setTime(QTime(12, 0));
    e.env.time.clock.set(QDateTime(QDate(2024, 3, 16), QTime(0, 0, 0)));
    const int before = w.Runs;
    sched.advanceMs(1000);
    EXPECT_EQ(w.Runs, before);
    w.BStart->click();
    EXPECT_FALSE(w.Running());
    // Changed after the timer is stopped, so closing is what has to save it: 7:30 is stored as
    // 27000 seconds from midnight.
    w.DTP[2]->setTime(QTime(7, 30));
    w.close();
  }
  shell::setScheduler(nullptr);
  EXPECT_EQ(LoadAutoLoad().Time[2], 7 * 3600 + 30 * 60);  // saved on closing
}

TEST(Unattended, AMessageIsPostedInThreeFieldsAndLogged) {
  RepsEnv e;
  LoopbackHttp http({{200, "ok"}});
  ini::IniFile(globals().DirCommon + "/Global.ini")
      .writeString("System", "ServerMes", QStringLiteral("http://127.0.0.1:%1/monitor.php").arg(http.port()));
  TSendMesTP m;
  QString title, text;
  TSendMesTP::FillBlank(title, text);
  EXPECT_EQ(title, QStringLiteral("Лисмар"));
  EXPECT_EQ(text, QStringLiteral("Сообщение"));
  // "North" is given with a capital and must be posted as "north".
  m.SaveAndSendMes(QStringLiteral("North"), QStringLiteral("Новый приход товаров"), QStringLiteral("Чай 10 шт"));
  const auto seen = http.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].path, "/monitor.php");
  // The order of the parts is checked too, not just their names.
  EXPECT_EQ(seen[0].names(), (QList<QByteArray>{"dir", "title", "mes"}));
  EXPECT_EQ(seen[0].part("dir")->data, "north");
  EXPECT_EQ(seen[0].part("title")->data, cp::toCp1251(QStringLiteral("Новый приход товаров")));
  EXPECT_TRUE(seen[0].part("title")->contentType.contains("windows-1251"));
  EXPECT_EQ(seen[0].part("mes")->data, cp::toCp1251(QStringLiteral("Чай 10 шт")));
  EXPECT_EQ(m.MemoInfo, QStringList({"Отправка сообщения", "Ответ сервера 200 ok"}));
  // No server: the failure, then the same two lines.
  ini::IniFile(globals().DirCommon + "/Global.ini").writeString("System", "ServerMes", "http://127.0.0.1:1/monitor.php");
  // A new object, so its MemoInfo starts empty and holds the lines of this attempt alone.
  TSendMesTP down;
  down.SaveAndSendMes("north", "a", "b");
  // The first line is the failure text, which is left unchecked. With no answer the code is 0 and
  // the body empty, hence the space at the end of the last line.
  ASSERT_EQ(down.MemoInfo.size(), 3);
  EXPECT_EQ(down.MemoInfo[1], QStringLiteral("Отправка сообщения"));
  EXPECT_EQ(down.MemoInfo[2], QStringLiteral("Ответ сервера 0 "));
}

}  // namespace lmw::test
