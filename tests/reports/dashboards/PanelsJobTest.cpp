// The start keys "DASHBOARD3" and "DASHBOARD4": the pages mailed in one
// message to the window's recipients and one message per cluster with its
// own ("Mail" + the cluster), in this program and in the program itself
// started as a child (STARTTLS with a throwaway certificate); the server
// down or SQL storage: a log line and a non-zero exit, no box; a child run
// waiting for this workstation's append under the write lock counts it
// whole.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <optional>

#include <unistd.h>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "platform/SmtpLoopback.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "platform/sys/SecretBox.h"
#include "reports/dashboards/DashBoard3.h"
#include "reports/dashboards/PanelsFixture.h"
#include "reports/dashboards/ui/DashboardWindows.h"
#include "shell/Config.h"
#include "shell/WindowRegistry.h"
#include "shell/start/StartJobs.h"
#include "shell/start/StartKeys.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"
#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {
namespace panels_job_test {

using namespace reports;

QString infolog(const QString& common) {
  const QString path = common + QStringLiteral("/infolog.txt");
  return QFileInfo::exists(path) ? cp::fromCp1251(test::readFile(path)) : QString();
}

QStringList attachmentNames(const QJsonObject& m) {
  QStringList names;
  for (const auto& a : m["attachments"].toArray()) names << a.toObject()["name"].toString();
  return names;
}

QByteArray attachment(const QJsonObject& m, const QString& name) {
  for (const auto& a : m["attachments"].toArray())
    if (a.toObject()["name"].toString() == name) return QByteArray::fromBase64(a.toObject()["b64"].toString().toLatin1());
  return {};
}

void mailAccount(int port) { test::useMailAccount(port); }

struct JobEnv {
  test::PanelsEnv e;
  sys::ScopedManualTime day{QDateTime(QDate(2024, 5, 15), QTime(7, 30, 5))};
  JobEnv() {
    GlobalIni().writeStrings({{QStringLiteral("DashBoard3"), QStringLiteral("Mail"), QStringLiteral(" boss@firm.ru ")},
                              {QStringLiteral("DashBoard3"), QStringLiteral("Mail2"), QStringLiteral("two@firm.ru")},
                              {QStringLiteral("DashBoard3"), QStringLiteral("Mail10"), QStringLiteral("ten@firm.ru")},
                              {QStringLiteral("DashBoard4"), QStringLiteral("Mail"), QStringLiteral("prices@firm.ru")}});
    registerDashboardWindows(shell::windowRegistry());
  }
  ~JobEnv() {
    for (const char* k : {"Mail", "Mail2", "Mail10"}) GlobalIni().writeString(QStringLiteral("DashBoard3"), QString::fromLatin1(k), QString());
    GlobalIni().writeString(QStringLiteral("DashBoard4"), QStringLiteral("Mail"), QString());
    globals().FlagSQL = false;
  }
  std::optional<shell::JobOutcome> run(const char* key) {
    QWidget owner;
    return shell::RunStartJob(shell::ParseStartKeys({QString::fromLatin1(key)}), &owner);
  }
};

TEST(PanelsJob, Dashboard3MailsEveryPageThenEachClusterWithItsRecipients) {
  JobEnv j;
  test::LoopbackSmtp server(QStringLiteral("shop"), QStringLiteral("s3cret"));
  mailAccount(server.port());
  const auto out = j.run("DASHBOARD3");
  ASSERT_TRUE(out);
  EXPECT_EQ(out->exitCode, 0) << infolog(globals().DirCommon).toStdString();
  const auto m = server.messages();
  ASSERT_EQ(m.size(), 3);
  const QJsonObject want = test::panelsOracle("dash3", test::panelDay(15, 5, 2024));
  QStringList pages;
  for (const auto& n : want["clusters"].toArray()) pages << QStringLiteral("info.%1.html").arg(n.toString());
  EXPECT_EQ(attachmentNames(m[0]), pages);  // the text order of the list
  EXPECT_EQ(m[0]["rcpt"].toArray(), QJsonArray{QStringLiteral("boss@firm.ru")});
  EXPECT_EQ(m[0]["subject"].toString(), QStringLiteral("Панель управления продажами - 3 15.05.2024 07:30:05"));
  EXPECT_EQ(m[0]["body"].toString().trimmed().split(QRegularExpression(QStringLiteral("\r?\n"))),
            (QStringList{QStringLiteral("Панель управления продажами  - 3"),
                         QStringLiteral("Дата и время : 15.05.2024 07:30:05")}));
  EXPECT_EQ(m[0]["charset"].toString(), QStringLiteral("windows-1251"));
  for (const QString& p : pages)
    EXPECT_EQ(attachment(m[0], p).toStdString(),
              want["pages"].toObject()[p.section('.', 1, 1)].toString().toLatin1().toStdString());
  // Then one per cluster with recipients, in the list's order: 10 before 2.
  EXPECT_EQ(m[1]["rcpt"].toArray(), QJsonArray{QStringLiteral("ten@firm.ru")});
  EXPECT_EQ(attachmentNames(m[1]), QStringList{QStringLiteral("info.10.html")});
  EXPECT_EQ(m[2]["rcpt"].toArray(), QJsonArray{QStringLiteral("two@firm.ru")});
  EXPECT_EQ(attachmentNames(m[2]), QStringList{QStringLiteral("info.2.html")});
  EXPECT_TRUE(m[2]["subject"].toString().startsWith(QStringLiteral("Панель управления продажами - 3 ")));
  EXPECT_FALSE(infolog(globals().DirCommon).contains(QStringLiteral("s3cret")));
  EXPECT_TRUE(j.e.env.boxes.rec.journal.isEmpty());
  // The run writes the recipients back without their blanks.
  EXPECT_EQ(GlobalIni().readString(QStringLiteral("DashBoard3"), QStringLiteral("Mail"), QString()),
            QStringLiteral("boss@firm.ru"));
}

TEST(PanelsJob, Dashboard4MailsItsPages) {
  JobEnv j;
  test::LoopbackSmtp server(QStringLiteral("shop"), QStringLiteral("s3cret"));
  mailAccount(server.port());
  const auto out = j.run("DASHBOARD4");
  ASSERT_TRUE(out);
  EXPECT_EQ(out->exitCode, 0) << infolog(globals().DirCommon).toStdString();
  const auto m = server.messages();
  ASSERT_EQ(m.size(), 1);
  EXPECT_EQ(m[0]["subject"].toString(), QStringLiteral("Рекомендации по изменению цен 15.05.2024 07:30:05"));
  const QJsonObject want = test::panelsOracle("dash4", test::panelDay(15, 5, 2024));
  EXPECT_EQ(attachment(m[0], QStringLiteral("info.30.html")).toStdString(),
            want["pages"].toObject()["30"].toString().toLatin1().toStdString());
}

// The server gone, or SQL storage: a log line, a non-zero exit, no box.
TEST(PanelsJob, FailuresAreLoggedAndExitNonZero) {
  JobEnv j;
  int port = 0;
  {
    test::LoopbackSmtp server;
    port = server.port();
  }
  mailAccount(port);
  auto out = j.run("DASHBOARD3");
  ASSERT_TRUE(out);
  EXPECT_NE(out->exitCode, 0);
  EXPECT_TRUE(infolog(globals().DirCommon).contains(QStringLiteral("DASHBOARD3: почта не отправлена")))
      << infolog(globals().DirCommon).toStdString();
  globals().FlagSQL = true;
  out = j.run("DASHBOARD4");
  ASSERT_TRUE(out);
  EXPECT_NE(out->exitCode, 0);
  EXPECT_TRUE(infolog(globals().DirCommon).contains(
      QStringLiteral("DASHBOARD4: В данной версии программы операция не поддерживается !")));
  EXPECT_TRUE(j.e.env.boxes.rec.journal.isEmpty());
}

// ---- The program itself as a child process ----

// A program folder (a hard link of the built program and its path file)
// on a data folder of the fixture moved to the real day, so that the child
// reads the same weeks on the real clock.
struct Child {
  QTemporaryDir dir;
  QString exe, base, common, desc;
  int days = 0;
  explicit Child(const QString& data = QString()) {
    const QString built = qEnvironmentVariable("LMW_BUILD_DIR") + QStringLiteral("/bin/lmw");
    QDir(dir.path()).mkpath(QStringLiteral("EXE"));
    QDir(dir.path()).mkpath(QStringLiteral("TMP"));
    exe = dir.filePath(QStringLiteral("EXE/lmw"));
    if (::link(QFile::encodeName(built).constData(), QFile::encodeName(exe).constData()) != 0) {
      EXPECT_TRUE(QFile::copy(built, exe));
    }
    base = data.isEmpty() ? dir.filePath(QStringLiteral("BASE")) : data;
    common = base + QStringLiteral("/COMMON");
    days = int(QDate(2024, 5, 15).daysTo(QDate::currentDate()));
    desc = dir.filePath(QStringLiteral("moved.json"));
    test::writeFile(desc, test::runFixture({test::reportFixture(QStringLiteral("reference.py")), QStringLiteral("shift"),
                                            test::panelsDesc(), QStringLiteral("{\"days\": %1, \"ks\": 10}").arg(days)}));
    test::runFixture({test::reportFixture(QStringLiteral("store.py")), base, desc});
    test::writeFile(base + QStringLiteral("/dat/version.dat"), "20150506\r\n");
    test::writeFile(base + QStringLiteral("/dat/bform.dat"), "10\r\n");  // ten accounts, as written
    test::writeFile(base + QStringLiteral("/dat/blockf.dat"), QByteArray());
    test::writeFile(dir.filePath(QStringLiteral("EXE/lmw.cnf")),
                    QStringLiteral("RDIR=%1#\r\nTDIR=%2#\r\n").arg(base, dir.filePath(QStringLiteral("TMP"))).toLatin1());
  }
  void settings(int port, const QString& cert) {
    const QString pas = sys::SecretBox::forInstallation(common).seal(QStringLiteral("s3cret"));
    test::writeFile(common + QStringLiteral("/Global.ini"),
                    cp::toCp1251(QStringLiteral("[Mail]\r\nMailSMTP=127.0.0.1\r\nMailPort=%1\r\nMailUser=shop\r\n"
                                                "MailPas=%2\r\nMailAdres=shop@firm.ru\r\n[DashBoard3]\r\n"
                                                "Mail=boss@firm.ru\r\nMail2=two@firm.ru\r\nMail10=ten@firm.ru\r\n"
                                                "[DashBoard4]\r\nMail=prices@firm.ru\r\n"
                                                // several workstations: the store lock is taken
                                                "[System]\r\nNetWork=1\r\n")
                                     .arg(port)
                                     .arg(pas)));
    cert_ = cert;
  }
  QProcess* start(const char* key) {
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("SSL_CERT_FILE"), cert_);
    env.insert(QStringLiteral("HOME"), dir.path());
    proc.setProcessEnvironment(env);
    proc.start(exe, {QStringLiteral("not_tit"), QString::fromLatin1(key)});
    return &proc;
  }
  int run(const char* key) {
    start(key);
    EXPECT_TRUE(proc.waitForFinished(120000));
    return proc.exitCode();
  }
  QDate day() const { return QDate(2024, 5, 15).addDays(days); }
  QProcess proc;
  QString cert_;
};


TEST(PanelsChild, TheProgramMailsThePagesOverStartTls) {
  Child c;
  QString key;
  const QString cert = test::throwawayCert(c.dir.path(), key);
  {
    test::LoopbackSmtp server(QStringLiteral("shop"), QStringLiteral("s3cret"), cert, key);
    c.settings(server.port(), cert);
    EXPECT_EQ(c.run("DASHBOARD3"), 0) << infolog(c.common).toStdString() << c.proc.readAllStandardError().toStdString();
    const auto m = server.messages();
    ASSERT_EQ(m.size(), 3) << infolog(c.common).toStdString();
    for (const auto& x : m) {
      EXPECT_TRUE(x["tls"].toBool());
      EXPECT_TRUE(x["subject"].toString().startsWith(QStringLiteral("Панель управления продажами - 3 ") +
                                                     c.day().toString(QStringLiteral("dd.MM.yyyy"))));
    }
    EXPECT_EQ(m[1]["rcpt"].toArray(), QJsonArray{QStringLiteral("ten@firm.ru")});
    EXPECT_EQ(m[2]["rcpt"].toArray(), QJsonArray{QStringLiteral("two@firm.ru")});
    // The pages are those the fixture reads for the day.
    const QJsonObject want = QJsonDocument::fromJson(
                                 test::runFixture({test::reportFixture(QStringLiteral("reference.py")),
                                                   QStringLiteral("dash3"), c.desc,
                                                   QString::fromUtf8(QJsonDocument(test::panelDay(c.day().day(),
                                                                                                  c.day().month(),
                                                                                                  c.day().year()))
                                                                         .toJson(QJsonDocument::Compact))}))
                                 .object();
    EXPECT_EQ(attachmentNames(m[0]).size(), want["clusters"].toArray().size());
    EXPECT_EQ(attachment(m[0], QStringLiteral("info.10.html")).toStdString(),
              want["pages"].toObject()["10"].toString().toLatin1().toStdString());
  }
  EXPECT_FALSE(infolog(c.common).contains(QStringLiteral("s3cret")));
  // The server down: a log line and a non-zero exit.
  EXPECT_NE(c.run("DASHBOARD3"), 0);
  EXPECT_TRUE(infolog(c.common).contains(QStringLiteral("DASHBOARD3: почта не отправлена"))) << infolog(c.common).toStdString();
}

// The child's run waits for this workstation's append under the write lock
// and counts the whole invoice: both of its lines.
TEST(PanelsChild, Dashboard4WaitsForAnAppendAndCountsItWhole) {
  test::ReportEnv env;
  Child c(globals().DirBase);
  // Without the archive the first period of 601 is its 1000 wherever the
  // real day stands in its quarter.
  QDir(c.base + QStringLiteral("/ArhNkl")).removeRecursively();
  globals().KSMax = 10;
  AssignFileNames();
  test::LoopbackSmtp server(QStringLiteral("shop"), QStringLiteral("s3cret"));
  c.settings(server.port(), QString());
  FlatStoreFileLock lock;
  setFlatStoreLockBackend(&lock);
  // This workstation is one of several, as the child's settings say: its
  // bracket takes the lock file's lock (without it the child ran on at once,
  // and the test passed only where its look caught the child with the lock
  // file open).
  const bool network = globals().FlagNetWork;
  globals().FlagNetWork = true;
  struct Reset {
    bool network;
    ~Reset() {
      setFlatStoreLockBackend(nullptr);
      globals().FlagNetWork = network;
    }
  } reset{network};
  const QDate d = c.day().addDays(-1);  // period 2 of the day
  {
    FlatStoreLocker hold(FlatLockWrite);
    QProcess* p = c.start("DASHBOARD4");
    ASSERT_TRUE(p->waitForStarted());
    // The child is up and waits for the lock: it has the lock file open, or
    // holds the pre-lock a waiting writer claims while it tries the lock.
    const QString fdDir = QStringLiteral("/proc/%1/fd").arg(p->processId());
    bool waiting = false;
    for (int i = 0; i < 600 && !waiting && p->state() == QProcess::Running; ++i) {
      for (const QFileInfo& f : QDir(fdDir).entryInfoList(QDir::Files | QDir::System))
        if (f.symLinkTarget().endsWith(QStringLiteral("blockf.dat")) ||
            f.symLinkTarget().endsWith(QStringLiteral("preblock.b")))
          waiting = true;
      if (!waiting) p->waitForFinished(50);
    }
    ASSERT_TRUE(waiting) << "state " << int(p->state()) << " exit " << p->exitCode() << "\n"
                         << infolog(c.common).toStdString() << p->readAllStandardError().toStdString();
    TypedFile<Prihod_2> t(fileTable().nt_a.path);
    TypedFile<Naklad_1> z(fileTable().nz_a.path);
    t.open();
    z.open();
    const qint64 bp = t.append(Prihod_2());
    for (double kol : {40.0, 70.0}) {
      Prihod_2 l;
      l.setNn(601), l.setName(QStringLiteral("Рост 10")), l.setS(6), l.setKol(kol), l.setCen(50), l.setCzg(55);
      t.append(l);
    }
    EXPECT_EQ(p->state(), QProcess::Running);
    Naklad_1 h;
    h.setN(9999), h.setF1(true), h.setF2(true), h.setKod(1005);
    h.setD(uint8_t(d.day())), h.setM(uint8_t(d.month())), h.setG(uint8_t(d.year() - 2000));
    h.setBp(int32_t(bp)), h.setEp(int32_t(bp + 2));
    z.append(h);
    t.close();
    z.close();
  }
  ASSERT_TRUE(c.proc.waitForFinished(120000));
  EXPECT_EQ(c.proc.exitCode(), 0) << infolog(c.common).toStdString();
  const auto m = server.messages();
  ASSERT_EQ(m.size(), 1);
  // 601: 1100 + 40 + 70 sold in period 2 against 1000: 21.0 %, out of the
  // selection (it was 10.0 % without the append, 14.0 % with half of it).
  const QString page = cp::fromCp1251(attachment(m[0], QStringLiteral("info.30.html")));
  EXPECT_FALSE(page.contains(QStringLiteral(">Рост 10<"))) << page.toStdString();
  EXPECT_TRUE(page.contains(QStringLiteral(">Спад 10<")));
}

}  // namespace panels_job_test
}  // namespace lmw
