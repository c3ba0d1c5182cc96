#include "platform/proc/Archiver.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "support/TestUtil.h"

using namespace lmw;

namespace {

// The names unzip reads from an archive, one per entry.
QStringList entries(const QString& zip) {
  QProcess unzip;
  unzip.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip});
  if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0) return {QStringLiteral("<unzip failed>")};
  QStringList out = QString::fromUtf8(unzip.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  out.sort();
  return out;
}

// PATH with Dir first for the life of the object, so a test's own "7za"
// stands in for the real one.
struct PathFirst {
  QByteArray old = qgetenv("PATH");
  explicit PathFirst(const QString& dir) { qputenv("PATH", QFile::encodeName(dir) + ':' + old); }
  ~PathFirst() { qputenv("PATH", old); }
};

}  // namespace

TEST(RunArchiver, ZipsEveryFileOfAFolderAndUnpacksThemAgain) {
  QTemporaryDir tmp;
  const QString src = tmp.filePath(QStringLiteral("IN"));
  QDir().mkpath(src + QStringLiteral("/sub"));
  test::writeFile(src + QStringLiteral("/price.zz"), "p");
  test::writeFile(src + QStringLiteral("/noext"), "n");               // "*.*" would miss it
  test::writeFile(src + QStringLiteral("/a b \"c\" $(x).txt"), "q");  // no shell reads the name
  test::writeFile(src + QStringLiteral("/sub/c.dat"), "c");
  const QString zip = tmp.filePath(QStringLiteral("paket.zip"));
  QString err = QStringLiteral("stale");
  ASSERT_TRUE(proc::RunArchiver(proc::ZipFolderArgs(zip, src), zip, &err)) << err.toStdString();
  EXPECT_TRUE(err.isEmpty());
  // Complete as soon as the call returns: names relative to the folder.
  EXPECT_EQ(entries(zip), (QStringList{"a b \"c\" $(x).txt", "noext", "price.zz", "sub/", "sub/c.dat"}));

  const QString out = tmp.filePath(QStringLiteral("out"));
  ASSERT_TRUE(proc::RunArchiver(proc::ExtractArgs(zip, out), zip, &err)) << err.toStdString();
  QStringList got = QDir(out).entryList(QDir::Files);
  got.sort();
  EXPECT_EQ(got, (QStringList{"a b \"c\" $(x).txt", "c.dat", "noext", "price.zz"}));
  EXPECT_EQ(test::readFile(out + QStringLiteral("/c.dat")), "c");
  EXPECT_TRUE(QFile::exists(zip));  // unpacking leaves its archive
}

TEST(RunArchiver, AFailedRunIsAnErrorNamingTheArchiveAndLeavesNoHalfArchive) {
  QTemporaryDir tmp;
  const QString zip = tmp.filePath(QStringLiteral("doppaket.zip"));
  QString err;
  // 7za warns about the missing folder, writes an empty archive and exits 1.
  EXPECT_FALSE(proc::RunArchiver(proc::ZipFolderArgs(zip, tmp.filePath(QStringLiteral("missing"))), zip, &err));
  EXPECT_TRUE(err.contains(QStringLiteral("doppaket.zip"))) << err.toStdString();
  EXPECT_TRUE(err.contains(QStringLiteral("(код 1)"))) << err.toStdString();
  EXPECT_FALSE(QFile::exists(zip));

  // An archive that was there before is the caller's: a failed update keeps it.
  const QString src = tmp.filePath(QStringLiteral("IN"));
  QDir().mkpath(src);
  test::writeFile(src + QStringLiteral("/a.zz"), "a");
  ASSERT_TRUE(proc::RunArchiver(proc::ZipFolderArgs(zip, src), zip, &err));
  EXPECT_FALSE(proc::RunArchiver(proc::ZipFolderArgs(zip, tmp.filePath(QStringLiteral("missing"))), zip, &err));
  EXPECT_EQ(entries(zip), QStringList{"a.zz"});

  // Unpacking an archive that is not one.
  test::writeFile(tmp.filePath(QStringLiteral("bad.zip")), "not a zip");
  EXPECT_FALSE(proc::RunArchiver(proc::ExtractArgs(tmp.filePath(QStringLiteral("bad.zip")), tmp.filePath("o")),
                                 tmp.filePath(QStringLiteral("bad.zip")), &err));
  EXPECT_TRUE(err.contains(QStringLiteral("bad.zip"))) << err.toStdString();
  EXPECT_TRUE(QFile::exists(tmp.filePath(QStringLiteral("bad.zip"))));
}

TEST(RunArchiver, AnArchiverThatHangsIsStoppedAtTheLimitAndOneMissingIsNotStarted) {
  QTemporaryDir tmp;
  const QString bin = tmp.filePath(QStringLiteral("bin"));
  QDir().mkpath(bin);
  // Starts writing the archive, then never ends.
  test::writeFile(bin + QStringLiteral("/7za"), "#!/bin/sh\nprintf PK > \"$3\"\nexec sleep 600\n");
  QFile::setPermissions(bin + QStringLiteral("/7za"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QString zip = tmp.filePath(QStringLiteral("paket.zip"));
  QString err;
  {
    PathFirst path(bin);
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(proc::RunArchiver(proc::ZipFolderArgs(zip, tmp.path()), zip, &err, {}, 300));
    EXPECT_LT(t.elapsed(), 10000);
  }
  EXPECT_TRUE(err.contains(QStringLiteral("paket.zip")) && err.contains(QStringLiteral("остановлен")))
      << err.toStdString();
  EXPECT_FALSE(QFile::exists(zip));

  const QString empty = tmp.filePath(QStringLiteral("empty"));
  QDir().mkpath(empty);
  const QByteArray old = qgetenv("PATH");
  qputenv("PATH", QFile::encodeName(empty));
  const bool ran = proc::RunArchiver(proc::ZipFolderArgs(zip, tmp.path()), zip, &err);
  qputenv("PATH", old);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(err.startsWith(QStringLiteral("Не удалось запустить архиватор 7za")) && err.contains("paket.zip"))
      << err.toStdString();
}
