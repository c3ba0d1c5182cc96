// The sales-force FTP transfer against a loopback pyftpdlib server: each
// "*.txt" replaced on the server and removed locally; no server: nothing
// sent, every file kept and counted; a wrong server folder touches no
// other folder; a crafted listing name is skipped; Агент+ deletes what it
// fetched. The password never shows in the log.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "exchange/salesforce/shared/SfaFtp.h"
#include "support/FtpServer.h"
#include "support/LoopbackPort.h"
#include "support/TestUtil.h"

namespace lmw {
namespace {

using namespace sfa;

// Makes the parent folders first, so putting "box/x" under the server's root also creates the
// server folder a test then names in its settings. An existing file is truncated, and the bytes
// are flushed when f goes out of scope, before the transfer reads them. The ASSERT leaves only
// this helper: the calling test still runs on after a failed open.
void put(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// An absent file gives "<missing>" and not an empty array, so a comparison tells it apart from a
// file that arrived empty.
QByteArray get(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Address and port travel in one string. An empty dir means the server's root, as the request
// files' test shows by finding its upload there.
FtpSettings settingsOf(const test::FtpServer& srv, const QString& dir) {
  return {QStringLiteral("127.0.0.1:") + QString::number(srv.port()), dir, srv.user(), srv.password()};
}

TEST(SfaFtp, SendReplacesOnTheServerAndRemovesLocally) {
  test::FtpServer srv;
  QTemporaryDir tmp;
  // The name is already taken on the server, so the upload has to replace it; this line also
  // creates box.
  put(srv.path("box/DMT_Set_StoreEx.txt"), "old");
  put(tmp.filePath("DMT_Set_StoreEx.txt"), "new stores");
  put(tmp.filePath("DMT_Set_Prices.txt"), "prices");
  // Outside the "*.txt" mask: two of the three local files count as done, and this one must
  // neither leave the folder nor reach the server.
  put(tmp.filePath("DMT_Get_DocumentsEx.res"), "answer");
  QStringList log;
  const FtpCount c = SendFiles(settingsOf(srv, "box"), tmp.path(), "*.txt", [&](const QString& l) { log << l; });
  EXPECT_EQ(c.done, 2);
  EXPECT_EQ(c.errors, 0);
  EXPECT_EQ(get(srv.path("box/DMT_Set_StoreEx.txt")), QByteArray("new stores"));
  EXPECT_EQ(get(srv.path("box/DMT_Set_Prices.txt")), QByteArray("prices"));
  EXPECT_FALSE(QFileInfo::exists(tmp.filePath("DMT_Set_StoreEx.txt")));
  EXPECT_TRUE(QFileInfo::exists(tmp.filePath("DMT_Get_DocumentsEx.res")));
  EXPECT_FALSE(QFileInfo::exists(srv.path("box/DMT_Get_DocumentsEx.res")));
  EXPECT_EQ(SendReport(c), QStringLiteral("Отправлено на сервер обмена 2 файлов."));
  EXPECT_TRUE(srv.commands().filter("TYPE I").size() > 0);
  EXPECT_FALSE(log.join('\n').contains(srv.password()));
  // An empty log would pass the password check above without proving anything.
  EXPECT_FALSE(log.isEmpty());
}

TEST(SfaFtp, NoServerSendsNothingAndKeepsEveryFile) {
  QTemporaryDir tmp;
  put(tmp.filePath("a.txt"), "a");
  put(tmp.filePath("b.txt"), "b");
  const FtpSettings s{QStringLiteral("127.0.0.1:") + QString::number(test::freePort()), "", "u", "p"};
  const FtpCount c = SendFiles(s, tmp.path(), "*.txt", {});
  EXPECT_EQ(c.done, 0);
  // Errors are counted by file, not by connection: one refused connection with two files waiting
  // gives 2.
  EXPECT_EQ(c.errors, 2);
  EXPECT_TRUE(QFileInfo::exists(tmp.filePath("a.txt")));
  EXPECT_TRUE(QFileInfo::exists(tmp.filePath("b.txt")));
  // The reason follows on its own line: the connection was refused.
  const QString told = SendReport(c);
  EXPECT_TRUE(told.startsWith(QStringLiteral(
      "Отправлено на сервер обмена 0 файлов.\n\rПроизошли ошибки при отправке 2 файлов.\nНет соединения с сервером")))
      << told.toStdString();
  EXPECT_TRUE(told.contains(QStringLiteral("Не удалось соединиться с сервером 127.0.0.1"))) << told.toStdString();
  // A receive that never connected has no listing to count from, so its report goes from 0 files
  // straight to the reason.
  const FtpCount r = ReceiveFiles(s, tmp.path(), "*.res", false, {});
  EXPECT_TRUE(ReceiveReport(r).startsWith(QStringLiteral("Получено с сервера обмена 0 файлов.\nНе удалось соединиться")))
      << ReceiveReport(r).toStdString();
}

TEST(SfaFtp, AProfilePasswordThatDidNotOpenLogsNotInAndSaysSo) {
  test::FtpServer srv;
  QTemporaryDir tmp;
  put(tmp.filePath("a.txt"), "a");
  FtpSettings s = settingsOf(srv, "");
  s.Pass.clear();
  // The flag tells a password that could not be read from one that is simply empty; with Pass
  // alone the two would look the same.
  s.PassUnreadable = true;
  QStringList log;
  const FtpCount c = SendFiles(s, tmp.path(), "*.txt", [&](const QString& l) { log << l; });
  EXPECT_EQ(c.errors, 1);
  // The server is up and would have recorded a login, so the empty list shows that the run stopped
  // before sending a password, even an empty one.
  EXPECT_TRUE(srv.passwordsReceived().isEmpty());
  EXPECT_TRUE(SendReport(c).endsWith(QStringLiteral("Пароль FTP не расшифрован: введите его снова в настройках")))
      << SendReport(c).toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("Пароль FTP не расшифрован: введите его снова в настройках")));
}

TEST(SfaFtp, AWrongServerFolderTouchesNoOther) {
  test::FtpServer srv;
  QTemporaryDir tmp;
  // Both names also exist in the server's root, where the session stands after login. Had the
  // transfer gone on after the refused folder change, it would have overwritten a.txt there, then
  // fetched and deleted orders1.xml.
  put(srv.path("a.txt"), "server's own");
  put(srv.path("orders1.xml"), "order");
  put(tmp.filePath("a.txt"), "local");
  const FtpCount c = SendFiles(settingsOf(srv, "nope"), tmp.path(), "*.txt", {});
  EXPECT_TRUE(c.folderFailed);
  EXPECT_EQ(c.done, 0);
  EXPECT_EQ(c.errors, 1);
  // The box names the folder and gives the server's answer.
  EXPECT_TRUE(SendReport(c).contains(QStringLiteral("\nНет папки nope: 550 "))) << SendReport(c).toStdString();
  EXPECT_EQ(get(srv.path("a.txt")), QByteArray("server's own"));
  EXPECT_EQ(get(tmp.filePath("a.txt")), QByteArray("local"));
  const FtpCount r = ReceiveFiles(settingsOf(srv, "nope"), tmp.path(), "orders*.xml", true, {});
  EXPECT_TRUE(r.folderFailed);
  EXPECT_EQ(r.done, 0);
  EXPECT_TRUE(QFileInfo::exists(srv.path("orders1.xml")));
  EXPECT_FALSE(QFileInfo::exists(tmp.filePath("orders1.xml")));
  // The commands of the send and of the receive are both in this list. Checking them also catches
  // an attempt that the server refused and that left no trace in the files.
  for (const QString& cmd : srv.commands()) {
    EXPECT_FALSE(cmd.startsWith("DELE")) << cmd.toStdString();
    EXPECT_FALSE(cmd.startsWith("STOR")) << cmd.toStdString();
    EXPECT_FALSE(cmd.startsWith("RETR")) << cmd.toStdString();
  }
}

TEST(SfaFtp, ReceiveSkipsCraftedNamesAndAgentPlusDeletesOnTheServer) {
  test::FtpServer::Options o;
  // Both names match "*.res", so the mask does not keep them out; the name itself has to be
  // rejected. With done 2 and errors 0 below, a skipped name counts neither as fetched nor as
  // failed.
  o.extraNames = QStringList{"../evil.res", "a/b.res"};
  test::FtpServer srv(o);
  QTemporaryDir tmp;
  put(srv.path("box/DMT_Get_DocumentsEx.res"), "docs");
  put(srv.path("box/DMT_Get_DocItemsEx.res"), "items");
  put(srv.path("box/note.txt"), "not fetched");
  put(srv.path("box/orders_7.xml"), "<x/>");
  put(tmp.filePath("DMT_Get_DocumentsEx.res"), "stale");
  const FtpCount c = ReceiveFiles(settingsOf(srv, "box"), tmp.path(), "*.res", false, {});
  EXPECT_EQ(c.done, 2);
  EXPECT_EQ(c.errors, 0);
  EXPECT_EQ(get(tmp.filePath("DMT_Get_DocumentsEx.res")), QByteArray("docs"));  // overwritten
  EXPECT_FALSE(QFileInfo::exists(tmp.filePath("note.txt")));
  // The place where "../evil.res" would land if the listed name were joined to the local folder as
  // it stands.
  EXPECT_FALSE(QFileInfo::exists(QDir(tmp.path()).absoluteFilePath("../evil.res")));
  EXPECT_TRUE(QFileInfo::exists(srv.path("box/DMT_Get_DocumentsEx.res")));  // ОПТИМУМ leaves them
  EXPECT_EQ(ReceiveReport(c), QStringLiteral("Получено с сервера обмена 2 файлов."));
  // IN does not exist yet, so the receive has to create it. The true here asks for deletion on the
  // server after the fetch; the false of the call above left the files in place.
  const FtpCount a = ReceiveFiles(settingsOf(srv, "box"), tmp.filePath("IN"), "orders*.xml", true, {});
  EXPECT_EQ(a.done, 1);
  EXPECT_EQ(get(tmp.filePath("IN/orders_7.xml")), QByteArray("<x/>"));
  EXPECT_FALSE(QFileInfo::exists(srv.path("box/orders_7.xml")));
}

TEST(SfaFtp, RequestFilesUploadedAndRemovedLocally) {
  test::FtpServer srv;
  QTemporaryDir tmp;
  put(tmp.filePath("DMT_Get_DocumentsEx.txt"), "-1|0||||||\r\n");
  put(tmp.filePath("DMT_Get_DocItemsEx.txt"), "|||||\r\n");
  // Takes exact names instead of a mask and answers with a bool instead of counts: true here with
  // both files sent, false below when no server answers.
  EXPECT_TRUE(
      SendNamedFiles(settingsOf(srv, ""), tmp.path(), {"DMT_Get_DocumentsEx.txt", "DMT_Get_DocItemsEx.txt"}, {}));
  EXPECT_EQ(get(srv.path("DMT_Get_DocItemsEx.txt")), QByteArray("|||||\r\n"));
  EXPECT_FALSE(QFileInfo::exists(tmp.filePath("DMT_Get_DocumentsEx.txt")));
  // With the server gone the files stay for the next sending.
  put(tmp.filePath("DMT_Get_DocumentsEx.txt"), "-1|0||||||\r\n");
  const FtpSettings down{QStringLiteral("127.0.0.1:") + QString::number(test::freePort()), "", "u", "p"};
  EXPECT_FALSE(SendNamedFiles(down, tmp.path(), {"DMT_Get_DocumentsEx.txt"}, {}));
  EXPECT_TRUE(QFileInfo::exists(tmp.filePath("DMT_Get_DocumentsEx.txt")));
}

}  // namespace
}  // namespace lmw
