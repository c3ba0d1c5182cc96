/*
 * Runs the data module's backup, restore and daily copy against the fixture's own database. The
 * restore tests compare one ordered string of names from before and after, so a lost, added or
 * altered name shows. The daily copy tests point the global base directory at a temporary folder
 * and look at the files left there.
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include "support/SqlFixture.h"
#include "platform/fb/Error.h"
#include "platform/sys/Clock.h"
#include "support/TestUtil.h"

using namespace lmw;

class Backup : public test::SqlFixture {
 protected:
  void fill() {
    exec("INSERT INTO LIST (LIST_TYPE_ID, LIST_KOD, LIST_NOM, LIST_NAME) VALUES (1, 1, 1, 'Опт')");
    // The doubled quotes store apostrophes inside the name, so the round trip covers quoting as
    // well as Cyrillic.
    exec("INSERT INTO LIST (LIST_TYPE_ID, LIST_KOD, LIST_NOM, LIST_NAME) VALUES (1, 2, 2, 'Розница ''Центр''')");
  }
  // The inner ORDER BY fixes the order of the joined names, so two calls can be compared as plain
  // strings.
  QString rows() { return scalar("SELECT LIST(LIST_NAME, ';') FROM (SELECT LIST_NAME FROM LIST ORDER BY LIST_KOD)"); }
};

TEST_F(Backup, RestoredBackupGivesTheSameRows) {
  fill();
  const QString before = rows();
  const QString bak = db.dir.filePath("copy.nbk");
  dm->BackUpDB(bak);
  exec("DELETE FROM LIST");
  EXPECT_GT(dm->GetUniverID(), 0);  // connected while the restore comes
  dm->DeleteAndRestoreDB(bak);
  // Must be checked before other calls on dm, since the next one opens the connection again.
  EXPECT_FALSE(dm->connected());
  EXPECT_EQ(rows(), before);
  EXPECT_FALSE(QFile::exists(db.params.path + ".restoring"));
  EXPECT_GT(dm->GetUniverID(), 0);  // the next method reconnects
}

TEST_F(Backup, BadBackupLeavesTheWorkingDatabaseAlone) {
  fill();
  const QString before = rows();
  // An existing file that is no backup, beside a path with no file: both must throw before any row
  // is lost.
  test::writeFile(db.dir.filePath("bad.nbk"), QByteArray(4096, 'z'));
  EXPECT_THROW(dm->DeleteAndRestoreDB(db.dir.filePath("bad.nbk")), fb::Error);
  EXPECT_THROW(dm->DeleteAndRestoreDB(db.dir.filePath("missing.nbk")), fb::Error);
  EXPECT_EQ(rows(), before);
}

TEST_F(Backup, DailyCopyOncePerDayOneFilePerWeekday) {
  QTemporaryDir data;
  globals().DirBase = data.path();
  sys::ScopedManualTime t(QDateTime(QDate(2024, 3, 6), QTime(9, 0)));  // a Wednesday
  dm->RunSQLCopy();
  const QString wed = data.filePath("BackUpDB/lismar-soft-3.nbk");
  ASSERT_TRUE(QFile::exists(wed));
  // Stamp the copy with the clock's time, as if written then.
  auto stamp = [](const QString& f, const QDateTime& when) {
    // A failed ASSERT leaves only this lambda, not the test.
    QFile file(f);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
  };
  const QDateTime morning(QDate(2024, 3, 6), QTime(9, 0));
  stamp(wed, morning);
  t.clock.set(QDateTime(QDate(2024, 3, 6), QTime(18, 0)));
  dm->RunSQLCopy();
  // An unchanged stamp shows the 18:00 run did not rewrite the 9:00 copy.
  EXPECT_EQ(QFileInfo(wed).lastModified(), morning);
  t.clock.set(QDateTime(QDate(2024, 3, 7), QTime(9, 0)));
  dm->RunSQLCopy();
  EXPECT_TRUE(QFile::exists(data.filePath("BackUpDB/lismar-soft-4.nbk")));
  t.clock.set(QDateTime(QDate(2024, 3, 13), QTime(9, 0)));  // next Wednesday
  dm->RunSQLCopy();
  EXPECT_NE(QFileInfo(wed).lastModified(), morning);
  // Three days copied, two files: 13 March reuses the name ending in 3.
  EXPECT_EQ(QDir(data.filePath("BackUpDB")).entryList(QDir::Files).size(), 2);
}

TEST_F(Backup, NoDailyCopyInCloudMode) {
  QTemporaryDir data;
  globals().DirBase = data.path();
  globals().FlagCloud = true;
  dm->RunSQLCopy();
  EXPECT_FALSE(QDir(data.filePath("BackUpDB")).exists());
}
