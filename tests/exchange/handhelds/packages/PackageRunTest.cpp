// The package runs: the archives made by the real 7za (what each package
// carries), the server package sent to a loopback FTP server and what the
// handhelds left there fetched, and the intake of returned archives.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "base/messages/MessageBox.h"
#include "exchange/handhelds/packages/HandheldProfile.h"
#include "exchange/handhelds/packages/PackageRun.h"
#include "exchange/handhelds/packages/RepsEnv.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/SecretBox.h"
#include "support/FtpServer.h"

namespace lmw::test {

using namespace lmw::reps;

namespace {

// The names an archive holds, as unzip lists them.
QStringList zipNames(const QString& zip) {
  QProcess p;
  // With -Z1 unzip prints bare entry names, one a line. If unzip is missing or the archive can't
  // be read, the list comes back empty, so a comparison with expected names fails instead of
  // passing by accident.
  p.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip});
  p.waitForFinished(30000);
  QStringList l = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  // Sorted so that the order in which the archiver added the entries doesn't matter. The sort goes
  // by character code, so expected lists must too: org1_in.zz and org2_in.zz stand before
  // org_in.zz, as digits come before the underscore.
  l.sort();
  return l;
}

void put(const QString& path, const QByteArray& bytes = "x") {
  QDir().mkpath(QFileInfo(path).absolutePath());
  writeFile(path, bytes);
}

// A package folder as the writers leave it, and a file of an earlier run.
void fillFdat(const QString& d, bool withBaza) {
  // Each file holds its own name as its content, so a test can tell which source a copy was made
  // from after it has been renamed.
  for (const char* f : {"price.zz", "dolg.zz", "history1.zz", "history2.zz", "klient.zz", "org.zz", "org1.zz",
                        "org2.zz", "trlist.zz", "s-config.zz", "lastcen.zz", "doc_stat.zz"})
    put(d + "/FDAT/" + f, QByteArray(f));
  // The goods base is optional: with it and without it the run takes baza_in.zz from different
  // sources.
  if (withBaza) put(d + "/FDAT/baza.zz", "baza");
  put(d + "/info.txt", "blocked");
  put(d + "/Прайс_листы/prc_sk_2.zz", "prices");
  // The file of an earlier run already lies in IN. Both kinds of package are expected to pick it
  // up with the freshly made ones.
  put(d + "/IN/old_in.zz", "old");
}

// The environment is declared before the profile run, so it is set up first and torn down last.
struct RunEnv {
  RepsEnv e;
  TProfTP t;
  QString dir;
  RunEnv() {
    dir = globals().DirTemp + QStringLiteral("/pkg");
    // Unattended mode: the tests read what happened from MemoInfo. The server test switches it off
    // where it wants message boxes.
    t.FlagAuto = true;
    t.SelectProfile(HandheldProfile::Defaults(5), QStringLiteral("Петров [north]"));
    // Set after SelectProfile, so the test's own folder holds whatever the profile brings.
    t.DestDir = dir;
  }
};

}  // namespace

TEST(PackageRun, TheFolderAndServerPackagesCarryTheirColumns) {
  RunEnv r;
  fillFdat(r.dir, false);
  ASSERT_TRUE(r.t.PackPaket());
  EXPECT_EQ(zipNames(r.dir + "/paket.zip"),
            QStringList({"baza_in.zz", "doc_stat.zz", "dolg_in.zz", "history1_in.zz", "history2_in.zz", "info.txt",
                         "klient_in.zz", "lastcen_in.zz", "old_in.zz", "org1_in.zz", "org2_in.zz", "org_in.zz", "price.zz",
                         "s-config.zz", "trlist_in.zz"}));
  // The extra price list travels in an archive of its own and is absent from paket.zip.
  EXPECT_EQ(zipNames(r.dir + "/doppaket.zip"), QStringList({"prc_sk_2.zz"}));
  // Without baza.zz the goods base is the price list.
  EXPECT_EQ(readFile(r.dir + "/IN/baza_in.zz"), "price.zz");

  RunEnv s;
  fillFdat(s.dir, true);
  // With both history switches off, neither history file may appear in the server's list. That
  // list also lacks info.txt, s-config.zz, lastcen_in.zz and trlist_in.zz, which the folder
  // package carries.
  s.t.P.Hist = s.t.P.HistDop = false;
  ASSERT_TRUE(s.t.PackPaketFTP());
  const QStringList server = zipNames(s.dir + "/paket.zip");
  EXPECT_EQ(server, QStringList({"baza_in.zz", "doc_stat.zz", "dolg_in.zz", "klient_in.zz", "old_in.zz", "org1_in.zz",
                                 "org2_in.zz", "org_in.zz", "price.zz"}));
  // This time baza.zz exists and wins over price.zz: the copy holds "baza", not "price.zz".
  EXPECT_EQ(readFile(s.dir + "/IN/baza_in.zz"), "baza");
  // prc.zz is not among the files fillFdat lays out; the server run adds it.
  EXPECT_EQ(zipNames(s.dir + "/doppaket.zip"), QStringList({"prc.zz", "prc_sk_2.zz"}));
}

TEST(PackageRun, AnArchiverThatFailsSendsNothing) {
  RunEnv r;
  fillFdat(r.dir, false);
  // No archiver on the search path.
  const QByteArray path = qgetenv("PATH");
  // The archiver is looked up through PATH. The result is kept in a variable and PATH put back
  // before any check, because later tests find unzip the same way.
  qputenv("PATH", "/nonexistent");
  const bool packed = r.t.PackPaket();
  qputenv("PATH", path);
  EXPECT_FALSE(packed);
  EXPECT_FALSE(QFile::exists(r.dir + "/paket.zip"));
  EXPECT_FALSE(r.t.MemoInfo.isEmpty());
}

TEST(PackageRun, TheServerPackageReplacesBothArchivesWithASealedPassword) {
  RunEnv r;
  FtpServer ftp;
  QDir().mkpath(ftp.path("base/north"));
  // An older archive under the same name, so the upload has to overwrite it and not merely create
  // it.
  put(ftp.path("base/north/paket.zip"), "stale");
  // The password is kept sealed in Global.ini and opened by the settings.
  {
    // The block closes this writer before the file is opened again for reading below.
    ini::IniFile g(globals().DirCommon + "/Global.ini");
    g.writeString("FTP", "FTPServer", QStringLiteral("127.0.0.1:%1").arg(ftp.port()));
    g.writeString("FTP", "FTPUser", ftp.user());
    g.writeString("FTP", "FTPPas", sys::SecretBox::forInstallation(globals().DirCommon).seal(ftp.password()));
    g.writeString("FTP", "FTPDir", "base");
    g.writeString("FTP", "FTPPassive", "1");
  }
  // The settings keep it sealed, as read: the login opens it.
  const ini::IniFile g(globals().DirCommon + "/Global.ini");
  globals().FTPServer = g.readString("FTP", "FTPServer", {});
  globals().FTPUser = g.readString("FTP", "FTPUser", {});
  globals().FTPDir = g.readString("FTP", "FTPDir", {});
  globals().FTPPassive = true;
  globals().FTPPas = g.readString("FTP", "FTPPas", {});
  // With a plain password here, the successful login below would prove nothing about opening a
  // sealed one.
  ASSERT_TRUE(sys::SecretBox::isSealed(globals().FTPPas));
  // The remote folder is put together from the common folder and the profile's: "base" and "north"
  // give base/north.
  r.t.P.FTP = QStringLiteral("north");
  EXPECT_TRUE(r.t.SendToFTP()) << r.t.MemoInfo.join('\n').toStdString();
  // The server package is built under DirTemp in a folder named after the profile's remote one,
  // not in DestDir. Comparing the bytes with that copy shows that the stale archive is gone.
  const QString staging = globals().DirTemp + "/north";
  EXPECT_EQ(readFile(ftp.path("base/north/paket.zip")), readFile(staging + "/paket.zip"));
  EXPECT_TRUE(QFile::exists(ftp.path("base/north/doppaket.zip")));
  for (const QString& l : r.t.MemoInfo) EXPECT_FALSE(l.contains(ftp.password()));

  // No server: every box in its order, nothing said with the password.
  ScopedRecordingPresenter boxes;
  r.t.FlagAuto = false;
  globals().FTPServer = QStringLiteral("127.0.0.1:1");
  EXPECT_FALSE(r.t.SendToFTP());
  QStringList texts;
  // (The price writer's own box about the blank no list has chosen first.)
  for (const MsgRequest& m : boxes.rec.journal)
    if (!m.text.startsWith(QStringLiteral("Не удается прочитать бланк"))) texts << m.text;
  // A failed connection does not cut the run short: the folder change and the transfer each report
  // their own error and the closing box still appears. Only the false result tells the caller that
  // it failed.
  EXPECT_EQ(texts, QStringList({"Информация подготовлена к отправке на сервер.", "Ошибка соединения с сервером.",
                                "Ошибка при смене папки.", "Ошибка при передаче файла.",
                                "Передача информации на сервер завершена."}))
      << texts.join('|').toStdString();
  for (const QString& l : r.t.MemoInfo) EXPECT_FALSE(l.contains(ftp.password()));
}

TEST(PackageRun, OnlyDataSetsComeFromTheServerAndOnlyPlainNames) {
  RunEnv r;
  FtpServer::Options o;
  // The server lists this name although it isn't in the folder. Followed literally from north, it
  // would reach the x.zz put in the root below.
  o.extraNames = {QStringLiteral("../x.zz")};
  FtpServer ftp(o);
  QDir().mkpath(ftp.path("north"));
  put(ftp.path("north/a.zz"), "a");
  put(ftp.path("north/B.ZZ"), "b");
  put(ftp.path("north/c.txt"), "c");
  put(ftp.path("x.zz"), "outside");
  globals().FTPServer = QStringLiteral("127.0.0.1:%1").arg(ftp.port());
  globals().FTPUser = ftp.user();
  globals().FTPPas = ftp.password();
  // There is no such folder on the server and the fetch still succeeds: unlike sending, fetching
  // uses the profile's folder alone.
  globals().FTPDir = QStringLiteral("ignored");
  r.t.P.FTP = QStringLiteral("north");
  r.t.P.FTPDir = globals().DirTemp + "/local";
  // Of four listed names two are taken: a.zz and B.ZZ, as the extension is matched in either case.
  // c.txt is no data set and ../x.zz is no plain name.
  EXPECT_EQ(r.t.GetOfFTP(), 2);
  EXPECT_EQ(readFile(r.t.P.FTPDir + "/a.zz"), "a");
  EXPECT_EQ(readFile(r.t.P.FTPDir + "/B.ZZ"), "b");
  // A fetched file is removed from the server; those passed over stay there.
  EXPECT_FALSE(QFile::exists(ftp.path("north/a.zz")));
  EXPECT_FALSE(QFile::exists(ftp.path("north/B.ZZ")));
  EXPECT_TRUE(QFile::exists(ftp.path("north/c.txt")));
  EXPECT_TRUE(QFile::exists(ftp.path("x.zz")));
  // Where ../x.zz would have landed, one step above the local folder.
  EXPECT_FALSE(QFile::exists(globals().DirTemp + "/x.zz"));
  const QString memo = r.t.MemoInfo.join('\n');
  EXPECT_TRUE(memo.contains("Успешное соединение с сервером.")) << memo.toStdString();
  // The count found is taken before the filter, so it is 4 here against the 2 loaded in the last
  // line.
  EXPECT_TRUE(memo.contains("Обнаружено файлов - 4")) << memo.toStdString();
  EXPECT_TRUE(memo.contains("../x.zz")) << memo.toStdString();
  EXPECT_TRUE(memo.contains("\nc.txt\n")) << memo.toStdString();
  EXPECT_TRUE(r.t.MemoInfo.endsWith("Загружено с сервера 2 файлов.")) << memo.toStdString();
}

}  // namespace lmw::test
