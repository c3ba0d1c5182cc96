/*
 * Checks copying, moving, mirroring and cleaning of real files inside a temporary folder. Each
 * test builds a small tree, runs one or more operations and compares contents, time stamps and the
 * full directory listing, which would also reveal leftover temporary files. Message boxes are
 * recorded instead of shown, and the clock is fixed so that file ages are exact. Failures take two
 * forms here: a message with a false result, or a FileIoError.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "FileTimes.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/FileCopy.h"
#include "platform/sys/Clock.h"
#include "support/TestUtil.h"

using namespace lmw;
using lmw::test::setMTime;

namespace {

// Builds a new QFileInfo on each call, so a time stamp cached before a copy cannot be returned
// after it.
QDateTime mtime(const QString& path) { return QFileInfo(path).lastModified(); }

class FileCopyTest : public ::testing::Test {
 protected:
  QString p(const QString& rel) const { return dir.filePath(rel); }
  // The time is set after the content because writing the file would renew it. Without a valid
  // time the file keeps the moment of writing.
  void file(const QString& rel, const QByteArray& data, const QDateTime& t = {}) {
    test::writeFile(p(rel), data);
    if (t.isValid()) setMTime(p(rel), t);
  }
  // Hidden and system entries are listed too, so a leftover temporary file or a dangling link
  // cannot go unnoticed. Sorting is case-sensitive, with capitals first, and the expected lists
  // depend on that.
  QStringList entries(const QString& rel) const {
    return QDir(p(rel)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  }
  ScopedGlobals g;
  ScopedRecordingPresenter box;
  sys::ScopedManualTime time{QDateTime(QDate(2026, 3, 15), QTime(12, 0))};
  QTemporaryDir dir;
  // A whole second, because setMTime drops fractions and the tests compare time stamps for
  // equality.
  const QDateTime t0{QDate(2026, 3, 1), QTime(10, 0)};
};

}  // namespace

TEST_F(FileCopyTest, CopyReplacesLongerTargetAndKeepsTheTimeStamp) {
  file("a.dat", QByteArray(70000, 'a'), t0);
  // The target is 20000 bytes longer than the source, so overwriting it in place without
  // truncation would leave a tail of b's.
  file("b.dat", QByteArray(90000, 'b'));
  ASSERT_TRUE(CopyFileKeepDate(p("a.dat"), p("b.dat")));
  EXPECT_EQ(test::readFile(p("b.dat")), QByteArray(70000, 'a'));
  EXPECT_EQ(mtime(p("b.dat")), t0);
  EXPECT_EQ(entries(""), (QStringList{"a.dat", "b.dat"}));  // no temporary file left
  EXPECT_TRUE(box.rec.journal.isEmpty());
}

TEST_F(FileCopyTest, MissingSourceIsShownAndNothingHappens) {
  file("b.dat", "keep");
  EXPECT_FALSE(CopyFileKeepDate(p("none.dat"), p("b.dat")));
  EXPECT_FALSE(MoveFileKeepDate(p("none.dat"), p("b.dat")));
  ASSERT_EQ(box.rec.journal.size(), 2);
  EXPECT_EQ(box.rec.journal[0].text, QStringLiteral("Не найден файл для копирования. ") + p("none.dat"));
  EXPECT_EQ(box.rec.journal[0].caption, QStringLiteral("Ошибка !"));
  EXPECT_EQ(box.rec.journal[0].icon, MsgIcon::Error);
  EXPECT_EQ(box.rec.journal[1].text, QStringLiteral("Не найден файл для перемещения.") + p("none.dat"));
  EXPECT_EQ(test::readFile(p("b.dat")), QByteArray("keep"));
}

// Unlike a missing source, which gives a message and false, a missing target folder raises an
// exception.
TEST_F(FileCopyTest, MissingTargetFolderIsRaised) {
  file("a.dat", "x");
  EXPECT_THROW(CopyFileKeepDate(p("a.dat"), p("no/such/b.dat")), FileIoError);
}

TEST_F(FileCopyTest, ShortCopyLeavesTheGoodTargetInPlace) {
  file("big.dat", QByteArray(200000, 'n'));
  file("good.dat", QByteArray(10, 'g'));
  file("src.dat", QByteArray(10, 's'));
  // A child whose files may not grow past 64 KiB: the write of the copy fails.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  // The size limit is set in a child process so that it does not hamper the rest of the test
  // program. The child reports through its exit code, since checks failing there would not reach
  // the parent.
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // The source of 200000 bytes exceeds this limit of 65536. With SIGXFSZ ignored, the write
    // returns an error instead of killing the process.
    struct rlimit rl {
      65536, 65536
    };
    ::setrlimit(RLIMIT_FSIZE, &rl);
    ScopedRecordingPresenter childBox;
    const bool copied = CopyFileKeepDate(p("big.dat"), p("good.dat"));
    const bool moved = MoveFileKeepDate(p("big.dat"), p("src.dat"));
    const bool shown = childBox.rec.journal.size() == 2 &&
                       childBox.rec.journal[0].text == QStringLiteral("Ошибка копирования файла.") &&
                       childBox.rec.journal[1].text == QStringLiteral("Ошибка перемещения файла.");
    ::_exit(!copied && !moved && shown ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Both targets still hold their 10 old bytes, so the new content must not be written straight
  // over them.
  EXPECT_EQ(test::readFile(p("good.dat")), QByteArray(10, 'g'));
  EXPECT_EQ(test::readFile(p("src.dat")), QByteArray(10, 's'));
  EXPECT_TRUE(QFile::exists(p("big.dat")));  // a failed move keeps its source
  EXPECT_EQ(entries(""), (QStringList{"big.dat", "good.dat", "src.dat"}));
}

TEST_F(FileCopyTest, MoveDeletesTheSourceAfterACompleteCopy) {
  file("a.dat", "move me", t0);
  ASSERT_TRUE(MoveFileKeepDate(p("a.dat"), p("b.dat")));
  EXPECT_FALSE(QFile::exists(p("a.dat")));
  EXPECT_EQ(test::readFile(p("b.dat")), QByteArray("move me"));
  EXPECT_EQ(mtime(p("b.dat")), t0);
  // The capitals still refer to the existing b.dat. Copying and then deleting the source would
  // destroy the file here, so the move has to recognise that both paths are the same.
  ASSERT_TRUE(MoveFileKeepDate(p("b.dat"), p("B.DAT")));  // onto itself: nothing lost
  EXPECT_EQ(test::readFile(p("b.dat")), QByteArray("move me"));
}

TEST_F(FileCopyTest, MirrorCopiesOnlyNewOrChangedFilesAndNeverTheLockFile) {
  QDir().mkpath(p("dst"));
  file("src/one.dat", "1111", t0);
  file("src/two.dat", "2222", t0);
  // The mirror does not carry over this file's content: the target gets a fresh lock file of two
  // zero bytes.
  file("src/BlockF.dat", "held open by the copying process");
  ASSERT_TRUE(SyncFolderFiles(p("src"), p("dst")));
  EXPECT_EQ(entries("dst"), (QStringList{"BlockF.dat", "one.dat", "two.dat"}));
  EXPECT_EQ(test::readFile(p("dst/BlockF.dat")), QByteArray(2, '\0'));
  EXPECT_EQ(test::readFile(p("dst/one.dat")), QByteArray("1111"));

  // Same size and time stamp count as up to date: a target changed behind
  // the mirror's back in place shows that nothing was copied again.
  file("dst/one.dat", "xxxx", t0);
  file("dst/two.dat", "yyyy", t0);
  ASSERT_TRUE(SyncFolderFiles(p("src"), p("dst")));
  EXPECT_EQ(test::readFile(p("dst/one.dat")), QByteArray("xxxx"));

  // The size is unchanged and the time alone differs by 60 seconds, which is enough for a new
  // copy. The target then takes over the new time.
  setMTime(p("src/two.dat"), t0.addSecs(60));  // touched
  file("src/three.dat", "3", t0);              // new
  ASSERT_TRUE(SyncFolderFiles(p("src"), p("dst")));
  EXPECT_EQ(test::readFile(p("dst/one.dat")), QByteArray("xxxx"));
  EXPECT_EQ(test::readFile(p("dst/two.dat")), QByteArray("2222"));
  EXPECT_EQ(mtime(p("dst/two.dat")), t0.addSecs(60));
  EXPECT_EQ(test::readFile(p("dst/three.dat")), QByteArray("3"));
}

TEST_F(FileCopyTest, FolderCopyCopiesEverythingPlain) {
  QDir().mkpath(p("dst"));
  // The subfolder must not appear in the target: only files directly in the source folder are
  // copied.
  QDir().mkpath(p("src/sub"));
  file("src/one.dat", "1", t0);
  file("dst/one.dat", "old", t0);
  ASSERT_TRUE(CopyFolderFiles(p("src"), p("dst")));
  EXPECT_EQ(entries("dst"), (QStringList{"one.dat"}));
  EXPECT_EQ(test::readFile(p("dst/one.dat")), QByteArray("1"));
}

TEST_F(FileCopyTest, OldTempFoldersByAgeAndExactName) {
  const QDateTime now = time.clock.now();
  for (const char* d : {"w/temp_51", "w/temp_52", "w/Temp_51", "w/archive"}) QDir().mkpath(p(d));
  file("w/temp_51/x.txt", "x");
  file("w/old.txt", "o", now.addDays(-9));
  // Folder times are set after the folders are filled, because adding an entry renews the folder's
  // own time. With a limit of 2 days, temp_51 at 3 days goes with its content and temp_52 at 1 day
  // stays. Temp_51 and archive are old enough but do not match the name, and old.txt is not a
  // folder.
  setMTime(p("w/temp_51"), now.addDays(-3));
  setMTime(p("w/temp_52"), now.addDays(-1));
  setMTime(p("w/Temp_51"), now.addDays(-9));
  setMTime(p("w/archive"), now.addDays(-9));
  EXPECT_TRUE(DelOldTempDirs(p("w"), 2));
  EXPECT_EQ(entries("w"), (QStringList{"Temp_51", "archive", "old.txt", "temp_52"}));
}

TEST_F(FileCopyTest, OldFilesAreOlderThanTheLimitNotMerelyOtherDated) {
  const QDateTime now = time.clock.now();
  QDir().mkpath(p("w/oldsub"));
  file("w/oldsub/in.txt", "i");
  setMTime(p("w/oldsub"), now.addDays(-2));
  // With a limit of 0, a file 25 hours old goes and one 23 hours old stays, so the limit does not
  // mean everything before now. The old subfolder goes together with its content.
  file("w/25h.txt", "a", now.addSecs(-25 * 3600));
  file("w/23h.txt", "b", now.addSecs(-23 * 3600));
  file("w/future.txt", "c", now.addDays(5));  // a clock that was ahead
  EXPECT_TRUE(DelOldFilesInFolder(p("w"), 0));
  EXPECT_EQ(entries("w"), (QStringList{"23h.txt", "future.txt"}));
}

TEST_F(FileCopyTest, CleaningRefusesDataFoldersRootAndEmptyPaths) {
  globals().DirBase = p("base");
  globals().DirCommon = p("base/COMMON");
  file("base/DAT/nz_a.dat", "data");
  file("base/COMMON/lastn.dat", "data");
  // The list includes the parent of the data folder, since clearing it would take the data along.
  // The path base/dat is refused although the folder on disk is spelled DAT.
  for (const QString& d : {QString(), QStringLiteral("  "), QStringLiteral("/"), p("base"), p("base/dat"),
                           p("base/COMMON"), dir.path(), QDir::homePath()}) {
    EXPECT_TRUE(IsProtectedFolder(d)) << d.toStdString();
    EXPECT_FALSE(ClearFolder(d)) << d.toStdString();
    EXPECT_FALSE(DeleteFolderTree(d)) << d.toStdString();
    EXPECT_FALSE(DelOldFilesInFolder(d, -1)) << d.toStdString();
  }
  EXPECT_TRUE(QFile::exists(p("base/DAT/nz_a.dat")));
  EXPECT_TRUE(QFile::exists(p("base/COMMON/lastn.dat")));
  EXPECT_FALSE(IsProtectedFolder(p("temp")));
}

TEST_F(FileCopyTest, CleaningDoesNotFollowLinks) {
  file("outside/precious.txt", "p");
  file("tmp/a.txt", "a");
  file("tmp/sub/b.txt", "b");
  ASSERT_EQ(::symlink(QFile::encodeName(p("outside")).constData(), QFile::encodeName(p("tmp/link")).constData()), 0);
  ASSERT_EQ(::symlink(QFile::encodeName(p("outside")).constData(), QFile::encodeName(p("tmp2")).constData()), 0);
  // Clearing removes the link inside tmp as an entry and leaves the folder it points to untouched.
  EXPECT_TRUE(ClearFolder(p("tmp")));
  EXPECT_TRUE(entries("tmp").isEmpty());
  EXPECT_FALSE(ClearFolder(p("tmp2")));  // the folder itself given as a link
  // Deleting a link removes the link itself, whereas clearing through it was refused above.
  EXPECT_TRUE(DeleteFolderTree(p("tmp2")));
  EXPECT_FALSE(QFileInfo(p("tmp2")).isSymLink());
  EXPECT_EQ(test::readFile(p("outside/precious.txt")), QByteArray("p"));
  EXPECT_TRUE(DeleteFolderTree(p("tmp")));
  EXPECT_FALSE(QFileInfo::exists(p("tmp")));
  EXPECT_FALSE(DeleteFolderTree(p("tmp/.")));
}

TEST_F(FileCopyTest, LockFileOfTheCommonFolder) {
  globals().DirCommon = p("COMMON");
  QDir().mkpath(p("COMMON"));
  EnsureBlockFDat();
  EXPECT_EQ(test::readFile(p("COMMON/blockf.dat")), QByteArray(2, '\0'));
  // An existing lock file may be in use, so its content must survive the second call.
  file("COMMON/blockf.dat", "in use");
  EnsureBlockFDat();
  EXPECT_EQ(test::readFile(p("COMMON/blockf.dat")), QByteArray("in use"));
  globals().DirCommon = p("none");
  EnsureBlockFDat();  // errors are swallowed
}
