/*
 * Drives FtpSession against a loopback FTP server that serves a real folder and records the
 * commands it receives. Each test looks at the outcome from several sides: the files at both ends,
 * the server's command list, and the status and traffic lines the session reports. Failing steps
 * are mixed with good ones to show that one login carries on after an error. The last test joins
 * the archiver to the upload and has unzip judge the result.
 */
#include "platform/net/FtpSession.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/proc/Archiver.h"
#include "support/FtpServer.h"
#include "support/LoopbackPort.h"
#include "support/TestUtil.h"

using namespace lmw;

namespace {

// Bytes a text transfer would change: line ends of both kinds, a NUL, high bytes.
const QByteArray kBinary("PK\x03\x04\r\n\n\r\x00\xff\xfe end", 16);

// Bundles a session set up for the test server with the lines it reports. The callbacks hold this
// object's address, so it must stay where it was built and not be copied or moved.
struct Session {
  net::FtpSession s;
  QStringList statuses, traffic;
  // An empty password means the server's own; a test passes another one to have its login refused.
  // Nothing connects here, so a test can still change settings before calling connect.
  explicit Session(const test::FtpServer& server, const QString& password = {}) {
    s.setHost(QStringLiteral("127.0.0.1"), server.port());
    s.setUser(server.user());
    s.setPassword(password.isEmpty() ? server.password() : password);
    s.setPassive(true);
    s.setTimeoutsMs(20000, 20000);
    s.onStatus = [this](const QString& l) { statuses << l; };
    s.onTraffic = [this](const QString& l) { traffic << l; };
  }
};

// Counts entries equal to the whole item, unlike filter(), used elsewhere in these tests, which
// also matches parts of a line.
int count(const QStringList& l, const QString& item) { return static_cast<int>(l.count(item)); }

}  // namespace

TEST(FtpSession, ANameFromAListingIsTakenOnlyWhenItIsAPlainFileName) {
  // Dots are refused only when they are the whole name: "a..b.zz" and ".hidden" pass, "." and ".."
  // do not. Either kind of slash, any of the control characters tried here and an empty name are
  // refused too.
  const struct {
    const char* name;
    bool plain;
  } cases[] = {
      {"paket.zip", true}, {"Прайс лист.zz", true}, {"a..b.zz", true},      {".hidden", true},    {"../x", false},
      {"a/b", false},      {"/etc/passwd", false},  {"..", false},          {".", false},         {"", false},
      {"a\\b", false},     {"..\\x", false},        {"x\r\nDELE y", false}, {"tab\tname", false},
  };
  for (const auto& c : cases) EXPECT_EQ(net::IsPlainRemoteName(QString::fromUtf8(c.name)), c.plain) << c.name;
}

TEST(FtpSession, OneLoginServesEveryStepAndFilesTravelByteForByte) {
  test::FtpServer server;
  QDir().mkpath(server.path(QStringLiteral("base/tp7")));
  test::writeFile(server.path(QStringLiteral("base/tp7/dolg.zz")), kBinary);
  test::writeFile(server.path(QStringLiteral("base/tp7/PLAN.ZZ")), "plan");
  test::writeFile(server.path(QStringLiteral("base/tp7/read.me")), "x");
  QTemporaryDir local;
  Session c(server);
  ASSERT_TRUE(c.s.connect()) << c.s.lastError().toStdString();
  EXPECT_EQ(c.s.currentFolder(), "/");
  ASSERT_TRUE(c.s.cd(QStringLiteral("base")));
  ASSERT_TRUE(c.s.cd(QStringLiteral("tp7")));
  EXPECT_EQ(c.s.currentFolder(), "/base/tp7");
  QStringList names;
  ASSERT_TRUE(c.s.list(&names)) << c.s.lastError().toStdString();
  EXPECT_EQ(names, (QStringList{"PLAN.ZZ", "dolg.zz", "read.me"}));
  // The same list is passed again without clearing: list replaces its contents and does not add to
  // them.
  ASSERT_TRUE(c.s.list(&names, QStringLiteral("*.zz")));
  EXPECT_EQ(names, (QStringList{"PLAN.ZZ", "dolg.zz"}));  // the mask ignores case
  ASSERT_TRUE(c.s.get(QStringLiteral("dolg.zz"), local.filePath(QStringLiteral("dolg.zz")), true));
  EXPECT_EQ(test::readFile(local.filePath(QStringLiteral("dolg.zz"))), kBinary);
  test::writeFile(local.filePath(QStringLiteral("up.zip")), kBinary);
  ASSERT_TRUE(c.s.put(local.filePath(QStringLiteral("up.zip")), QStringLiteral("up.zip")));
  // Read straight from the server's folder, not downloaded again, so an error made in both
  // directions could not cancel itself out.
  EXPECT_EQ(test::readFile(server.path(QStringLiteral("base/tp7/up.zip"))), kBinary);
  // An absolute folder, and back up.
  ASSERT_TRUE(c.s.cd(QStringLiteral("/base")));
  ASSERT_TRUE(c.s.list(&names));
  EXPECT_EQ(names, QStringList{"tp7"});
  ASSERT_TRUE(c.s.cd(QStringLiteral("..")));
  EXPECT_EQ(c.s.currentFolder(), "/");
  c.s.disconnect();
  EXPECT_FALSE(c.s.connected());

  // Taken after disconnect so that QUIT is in the list as well.
  const QStringList cmds = server.commands();
  EXPECT_EQ(count(cmds, "USER lmw"), 1) << cmds.join(" | ").toStdString();
  // Files in image type (listings are text, as the protocol has them).
  QString type;
  // Counted so that the loop cannot pass merely by meeting no transfer; one get and one put make
  // two.
  int transfers = 0;
  for (const QString& cmd : cmds) {
    // TYPE holds until the next TYPE, so the last one seen is the one in force for the transfer
    // that follows.
    if (cmd.startsWith("TYPE ")) type = cmd;
    if (cmd.startsWith("RETR ") || cmd.startsWith("STOR ")) {
      ++transfers;
      EXPECT_EQ(type, "TYPE I") << cmd.toStdString();
    }
  }
  EXPECT_EQ(transfers, 2);
  EXPECT_TRUE(cmds.contains("QUIT"));
  // The sum is zero only when neither active-mode command was sent.
  EXPECT_FALSE(cmds.filter("PORT").size() + cmds.filter("EPRT").size());  // passive
  // Status lines and the protocol dump as the exchange logs show them.
  for (const QString& l : c.statuses) EXPECT_TRUE(l.startsWith("--> ")) << l.toStdString();
  EXPECT_TRUE(c.statuses.contains("--> Соединение установлено."));
  EXPECT_EQ(count(c.traffic, ">>> Connect"), 1);
  EXPECT_EQ(c.traffic.last(), ">>> Disconnect");
  EXPECT_TRUE(c.traffic.contains("--- Sent") && c.traffic.contains("--- Received"));
  EXPECT_TRUE(c.traffic.contains("USER lmw"));
  EXPECT_TRUE(c.traffic.contains("PASS ***"));
  // The mask on the PASS line is not enough: no line of the dump may hold the password anywhere.
  EXPECT_TRUE(c.traffic.filter(server.password()).isEmpty());
}

TEST(FtpSession, ADownloadReplacesALocalFileOnlyWhenAskedAndNeverLeavesAHalfFile) {
  test::FtpServer server;
  test::writeFile(server.path(QStringLiteral("plan.zz")), "new");
  QTemporaryDir local;
  const QString target = local.filePath(QStringLiteral("plan.zz"));
  test::writeFile(target, "old");
  Session c(server);
  ASSERT_TRUE(c.s.connect());

  // The last argument allows replacing an existing file. Without it the call fails, names the
  // local path in the error and leaves the old bytes alone.
  EXPECT_FALSE(c.s.get(QStringLiteral("plan.zz"), target, false));
  EXPECT_TRUE(c.s.lastError().contains(target)) << c.s.lastError().toStdString();
  EXPECT_EQ(test::readFile(target), "old");
  // A missing remote file: the old local one stays whole, nothing else appears.
  EXPECT_FALSE(c.s.get(QStringLiteral("none.zz"), target, true));
  EXPECT_TRUE(c.s.lastError().contains("none.zz")) << c.s.lastError().toStdString();
  EXPECT_EQ(test::readFile(target), "old");
  EXPECT_FALSE(c.s.get(QStringLiteral("none.zz"), local.filePath(QStringLiteral("none.zz")), true));
  // Hidden files are listed too, so a partly written file left under a temporary name would be
  // seen here.
  EXPECT_EQ(QDir(local.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"plan.zz"});
  // The session goes on after the failures.
  EXPECT_TRUE(c.s.get(QStringLiteral("plan.zz"), target, true)) << c.s.lastError().toStdString();
  EXPECT_EQ(test::readFile(target), "new");
  // Without leave to replace, a download still succeeds when the target does not exist yet.
  EXPECT_TRUE(c.s.get(QStringLiteral("plan.zz"), local.filePath(QStringLiteral("fresh.zz")), false));
  // Still one login: neither the refused replacement nor the missing files made the session
  // connect again.
  EXPECT_EQ(count(server.commands(), "USER lmw"), 1);
}

TEST(FtpSession, DeletingAMissingFileFailsAndTheSessionGoesOn) {
  test::FtpServer server;
  QDir().mkpath(server.path(QStringLiteral("tp")));
  test::writeFile(server.path(QStringLiteral("tp/paket.zip")), "old");
  QTemporaryDir local;
  test::writeFile(local.filePath(QStringLiteral("paket.zip")), kBinary);
  test::writeFile(local.filePath(QStringLiteral("doppaket.zip")), "dop");
  Session c(server);
  ASSERT_TRUE(c.s.connect());
  // A folder that is not there: the session stays in the one it was in.
  EXPECT_FALSE(c.s.cd(QStringLiteral("nowhere")));
  EXPECT_FALSE(c.s.lastError().isEmpty());
  // The folder the session reports must follow the server's: after a refused cd both are still at
  // the root, and the relative cd below depends on it.
  EXPECT_EQ(c.s.currentFolder(), "/");
  ASSERT_TRUE(c.s.cd(QStringLiteral("tp")));
  EXPECT_TRUE(c.s.remove(QStringLiteral("paket.zip"))) << c.s.lastError().toStdString();
  EXPECT_FALSE(QFile::exists(server.path(QStringLiteral("tp/paket.zip"))));
  // This file was never on the server. The failure must not stop the uploads that follow, which is
  // how a package is replaced when no earlier one exists.
  EXPECT_FALSE(c.s.remove(QStringLiteral("doppaket.zip")));
  EXPECT_TRUE(c.s.lastError().contains("doppaket.zip")) << c.s.lastError().toStdString();
  EXPECT_TRUE(c.s.put(local.filePath(QStringLiteral("paket.zip")), QStringLiteral("paket.zip")))
      << c.s.lastError().toStdString();
  EXPECT_TRUE(c.s.put(local.filePath(QStringLiteral("doppaket.zip")), QStringLiteral("doppaket.zip")));
  EXPECT_EQ(test::readFile(server.path(QStringLiteral("tp/paket.zip"))), kBinary);
  EXPECT_EQ(test::readFile(server.path(QStringLiteral("tp/doppaket.zip"))), "dop");
  // A missing local file is not sent; a name with a line end is no command.
  EXPECT_FALSE(c.s.put(local.filePath(QStringLiteral("gone.zip")), QStringLiteral("gone.zip")));
  // Sent as it is, the line end would make this two commands, the second deleting the package just
  // uploaded. The checks below show that neither the file nor the command count changed.
  EXPECT_FALSE(c.s.remove(QStringLiteral("x\r\nDELE paket.zip")));
  EXPECT_TRUE(QFile::exists(server.path(QStringLiteral("tp/paket.zip"))));
  const QStringList cmds = server.commands();
  EXPECT_EQ(count(cmds, "USER lmw"), 1) << cmds.join(" | ").toStdString();
  // The one DELE is the successful remove above.
  EXPECT_EQ(count(cmds, "DELE paket.zip"), 1);
  // The missing local file is noticed before the server is asked to store anything, so no empty
  // file appears there.
  EXPECT_FALSE(cmds.contains("STOR gone.zip"));
}

TEST(FtpSession, ARefusedLoginOrAnAbsentServerLeavesEveryStepFailingAtOnce) {
  test::FtpServer server;
  QTemporaryDir local;
  test::writeFile(local.filePath(QStringLiteral("paket.zip")), "p");
  Session c(server, QStringLiteral("wrong"));
  EXPECT_FALSE(c.s.connect());
  EXPECT_FALSE(c.s.connected());
  EXPECT_TRUE(c.s.lastError().contains("530")) << c.s.lastError().toStdString();
  // Kept aside because each later failure overwrites lastError; the next check needs the login's
  // answer word for word.
  const QString refused = c.s.lastError();
  EXPECT_FALSE(c.s.cd(QStringLiteral("tp")));
  // Every later step keeps the server's answer to the login.
  EXPECT_EQ(c.s.lastError(), QStringLiteral("Нет соединения с сервером: ") + refused);
  EXPECT_FALSE(c.s.put(local.filePath(QStringLiteral("paket.zip")), QStringLiteral("paket.zip")));
  EXPECT_TRUE(c.s.lastError().contains("530")) << c.s.lastError().toStdString();
  // Filled beforehand to show that a failed list empties the output, so a caller cannot take old
  // names for new ones.
  QStringList names{"stale"};
  EXPECT_FALSE(c.s.list(&names));
  EXPECT_TRUE(names.isEmpty());
  c.s.disconnect();
  // The later steps did not try to log in again.
  EXPECT_EQ(count(server.commands(), "USER lmw"), 1);
  EXPECT_TRUE(server.commands().filter("STOR").isEmpty());
  EXPECT_FALSE(QFile::exists(server.path(QStringLiteral("paket.zip"))));

  net::FtpSession none;
  none.setHost(QStringLiteral("127.0.0.1"), test::freePort());
  none.setTimeoutsMs(5000, 5000);
  EXPECT_FALSE(none.connect());
  EXPECT_TRUE(none.lastError().startsWith("Не удалось соединиться с сервером 127.0.0.1"))
      << none.lastError().toStdString();
  // A server that never greets costs the time-out, not forever.
  int port = 0;
  const int fd = test::silentListener(&port);
  net::FtpSession mute;
  mute.setHost(QStringLiteral("127.0.0.1"), port);
  mute.setTimeoutsMs(1000, 1000);
  QElapsedTimer t;
  t.start();
  EXPECT_FALSE(mute.connect());
  // Far above the one-second time-out, so a slow machine does not fail the test, yet low enough to
  // catch a wait without end.
  EXPECT_LT(t.elapsed(), 10000);
  EXPECT_TRUE(mute.lastError().startsWith("Истекло время ожидания")) << mute.lastError().toStdString();
  ::close(fd);

  net::FtpSession odd;
  // Inside a URL the slash and the at sign would be read as separators, not as part of the host.
  // Such a host is refused, and the count below shows that the server saw no new login.
  odd.setHost(QStringLiteral("127.0.0.1/x@evil"), server.port());
  EXPECT_FALSE(odd.connect());
  EXPECT_EQ(count(server.commands(), "USER lmw"), 1);
}

TEST(FtpSession, AListingThatNamesOtherFoldersIsRefusedNameByName) {
  test::FtpServer::Options o;
  // Four of these are not plain names and one is.
  o.extraNames = QStringList{"../x.zz", "a/b.zz", "..", "\\etc\\y.zz", "extra.zz"};
  test::FtpServer server(o);
  test::writeFile(server.path(QStringLiteral("own.zz")), "o");
  Session c(server);
  ASSERT_TRUE(c.s.connect());
  QStringList names;
  ASSERT_TRUE(c.s.list(&names, QStringLiteral("*.zz")));
  // own.zz stands before extra.zz, so the result is not sorted by name.
  EXPECT_EQ(names, (QStringList{"own.zz", "extra.zz"}));
  // One status line for each refused name. ".." is among the four although it does not match *.zz,
  // so names are checked before the mask is applied.
  EXPECT_EQ(c.statuses.filter("пропущено").size(), 4) << c.statuses.join('\n').toStdString();
  EXPECT_TRUE(c.statuses.filter("«../x.zz»").size() == 1);
}

TEST(FtpSession, ActiveModeHasTheServerConnectBack) {
  test::FtpServer server;
  test::writeFile(server.path(QStringLiteral("a.zz")), kBinary);
  QTemporaryDir local;
  Session c(server);
  // Replaces the passive mode set by the helper, and must come before connect.
  c.s.setPassive(false);
  ASSERT_TRUE(c.s.connect());
  QStringList names;
  ASSERT_TRUE(c.s.list(&names)) << c.s.lastError().toStdString();
  EXPECT_EQ(names, QStringList{"a.zz"});
  ASSERT_TRUE(c.s.get(QStringLiteral("a.zz"), local.filePath(QStringLiteral("a.zz")), true));
  EXPECT_EQ(test::readFile(local.filePath(QStringLiteral("a.zz"))), kBinary);
  const QStringList cmds = server.commands();
  // Either active command will do, so the check fails only when both are absent.
  EXPECT_FALSE(cmds.filter("EPRT").isEmpty() && cmds.filter("PORT").isEmpty()) << cmds.join(" | ").toStdString();
  EXPECT_TRUE(cmds.filter("PASV").isEmpty() && cmds.filter("EPSV").isEmpty());
}

TEST(FtpSession, APackageSentRightAfterTheArchiverReturnsIsWholeOnTheServer) {
  // The handheld package's road: zip the folder, wait, send, and the
  // server's copy lists every file.
  QTemporaryDir local;
  const QString in = local.filePath(QStringLiteral("IN"));
  QDir().mkpath(in);
  for (int i = 0; i < 40; ++i)
    test::writeFile(in + QStringLiteral("/f%1.zz").arg(i), QByteArray(20000, char('a' + i % 26)));
  const QString zip = local.filePath(QStringLiteral("paket.zip"));
  QString err;
  ASSERT_TRUE(proc::RunArchiver(proc::ZipFolderArgs(zip, in), zip, &err)) << err.toStdString();
  test::FtpServer server;
  Session c(server);
  ASSERT_TRUE(c.s.connect());
  ASSERT_TRUE(c.s.put(zip, QStringLiteral("paket.zip")));
  QProcess unzip;
  // unzip -t unpacks in memory and compares checksums, so a cut or altered upload gives a non-zero
  // exit code.
  unzip.start(QStringLiteral("unzip"), {QStringLiteral("-tq"), server.path(QStringLiteral("paket.zip"))});
  ASSERT_TRUE(unzip.waitForFinished(30000));
  EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardOutput().toStdString();
  unzip.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), server.path(QStringLiteral("paket.zip"))});
  ASSERT_TRUE(unzip.waitForFinished(30000));
  // -Z1 prints one name a line, so 40 lines mean the 40 files and no separate entry for the
  // folder.
  EXPECT_EQ(QString::fromUtf8(unzip.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).size(), 40);
}
