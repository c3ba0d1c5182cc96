/*
 * Builds small trees in a temporary folder and checks that backslashed or differently cased names
 * resolve to the entries on disk.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "platform/fs/Path.h"
#include "support/TestUtil.h"

using namespace lmw;

TEST(Path, JoinsWindowsNamesWhateverTheCase) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  QDir(tmp.path()).mkpath(QStringLiteral("DAT"));
  test::writeFile(tmp.path() + "/DAT/NZ_A.DAT", "x");
  // The leading backslash does not make the name absolute: it still lands under the base folder.
  EXPECT_EQ(fs::joinPath(tmp.path(), QStringLiteral("\\dat\\nz_a.dat")), tmp.path() + "/DAT/NZ_A.DAT");
  // A missing file keeps the case given, under the folder that exists.
  EXPECT_EQ(fs::joinPath(tmp.path(), QStringLiteral("\\dat\\new.dat")), tmp.path() + "/DAT/new.dat");
  // Neither part exists, so both stay as given, and the base's trailing slash is not doubled.
  EXPECT_EQ(fs::joinPath(tmp.path() + "/", QStringLiteral("a\\b")), tmp.path() + "/a/b");
  EXPECT_EQ(fs::resolveNoCase(tmp.path() + "/dat/nz_a.dat"), tmp.path() + "/DAT/NZ_A.DAT");
}

TEST(Path, ExactNameWinsOverOtherCase) {
  QTemporaryDir tmp;
  test::writeFile(tmp.path() + "/a.txt", "1");
  test::writeFile(tmp.path() + "/A.TXT", "2");
  // Asking for both spellings matters: a lookup taking the first match regardless of case would
  // fail one of them.
  EXPECT_EQ(fs::joinPath(tmp.path(), QStringLiteral("A.TXT")), tmp.path() + "/A.TXT");
  EXPECT_EQ(fs::joinPath(tmp.path(), QStringLiteral("a.txt")), tmp.path() + "/a.txt");
}
