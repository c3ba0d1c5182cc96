// The program's side of libArcUnpack.so: loading it from the program's own
// folder for each archive, its boxes when it cannot, the message pump it
// lends (from which a second extraction may start) and the Esc key.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cmath>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "exchange/handhelds/files/UnZipArcUnpack.h"
#include "exchange/handhelds/files/ui/EscKeyWatch.h"
#include "platform/sys/Clock.h"
#include "support/TestUtil.h"

using namespace lmw;
using namespace lmw::handheld;
using lmw::test::readFile;
using lmw::test::writeFile;

namespace {

// Runs UnZipArcUnpack on real archives and judges it by the boxes shown, the files written and
// whether the archive is still there: one that came out whole is gone afterwards, one refused or
// cut short remains. The Binding fixture builds plan.zip from two folders that each hold an x.txt,
// and records boxes instead of showing them. Cases then vary the library's folder, the paths, the
// events waiting in the queue or the archive itself, to reach each outcome.
const QString kNotFound = QStringLiteral("Не найдена библиотека ArcUnpack.DLL");
const QString kFailed = QStringLiteral("Ошибка при работе с ArcUnpack.DLL");

// The library is taken from the bin folder beside the one the tests run in: from /build/tests the
// path becomes /build/bin.
QString builtLibraryFolder() { return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../bin"); }

class Binding : public ::testing::Test {
 protected:
  void SetUp() override {
    SetArcUnpackFolder(builtLibraryFolder());
    SetEscHeld(false);
    QDir().mkpath(path("src/a"));
    QDir().mkpath(path("src/b"));
    QByteArray text;
    // Repeatable text with little repetition: 0, 7919, 15838 and so on, reduced modulo 100003,
    // with a line end after every ninth number. The largest product, 19999 * 7919, still fits an
    // int.
    for (int i = 0; i < 20000; ++i) text += QByteArray::number(i * 7919 % 100003) + (i % 9 ? " " : "\r\n");
    writeFile(path("src/a/x.txt"), text);
    // Only the first 5000 bytes go to the second file, so a test can tell by content which x.txt
    // it got.
    writeFile(path("src/b/x.txt"), text.left(5000));
    zip("plan.zip");
  }
  // The library folder and the Esc state are shared by the whole process. An empty folder name
  // brings back the program's own folder.
  void TearDown() override {
    SetArcUnpackFolder(QString());
    SetEscHeld(false);
  }
  QString path(const QString& rel) const { return dir.filePath(rel); }
  void zip(const QString& name) {
    QProcess p;
    // Zipping from inside src keeps the entry names relative, such as a/x.txt. The folders are
    // stored as entries too.
    p.setWorkingDirectory(path("src"));
    p.start("zip", {"-q", "-r", path(name), "a", "b"});
    ASSERT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0);
  }
  QStringList texts() const {
    QStringList l;
    for (const MsgRequest& r : boxes.rec.journal) {
      // Checked here so that each test that reads the texts also checks the caption of every box.
      EXPECT_EQ(r.caption, QStringLiteral("Ошибка."));
      l << r.text;
    }
    return l;
  }
  // Folders are listed as well, so comparing with a single x.txt also proves that no a or b folder
  // was made.
  QStringList files(const QString& rel) const {
    return QDir(path(rel)).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
  }
  QTemporaryDir dir;
  ScopedRecordingPresenter boxes;
  sys::ScopedManualTime time;
};

}  // namespace

TEST_F(Binding, TheLibraryIsLoadedFromTheProgramsFolder) {
  SetArcUnpackFolder(QString());
  EXPECT_EQ(ArcUnpackFolder(), QCoreApplication::applicationDirPath());
}

TEST_F(Binding, ExtractsThroughTheLibraryWithoutABox) {
  UnZipArcUnpack(path("plan.zip"), path("in"), false, true);
  EXPECT_EQ(texts(), QStringList());
  EXPECT_EQ(files("in"), QStringList{"x.txt"});
  // With the third argument false, folder names are dropped and both entries land on in/x.txt; the
  // one from b comes later and replaces the first.
  EXPECT_EQ(readFile(path("in/x.txt")), readFile(path("src/b/x.txt")));
  EXPECT_FALSE(QFile::exists(path("plan.zip")));
  // No archive: the library's concern, no box.
  UnZipArcUnpack(path("dolg.zip"), path("in"), false, true);
  EXPECT_EQ(texts(), QStringList());
}

TEST_F(Binding, AMissingLibraryShowsBothBoxesForEachArchiveOfAnIntake) {
  QTemporaryDir empty;
  SetArcUnpackFolder(empty.path());
  for (const char* a : {"plan.zip", "dolg.zip", "trlist.zip"}) UnZipArcUnpack(path(a), path("in"), false, true);
  // Three archives give three pairs of boxes: a failed load is not remembered, and the next
  // archive tries again.
  EXPECT_EQ(texts(), (QStringList{kNotFound, kFailed, kNotFound, kFailed, kNotFound, kFailed}));
  EXPECT_TRUE(QFile::exists(path("plan.zip")));
}

TEST_F(Binding, ALibraryWithoutTheExportShowsTheSecondBox) {
  QTemporaryDir other;
  Dl_info info{};
  // The typed pointer picks the double overload of cbrt. dladdr then names the library that holds
  // it: a loadable file without the needed export, so loading succeeds and only the lookup fails.
  double (*someFunction)(double) = &std::cbrt;
  ASSERT_TRUE(dladdr(reinterpret_cast<void*>(someFunction), &info) && info.dli_fname);
  ASSERT_TRUE(QFile::copy(QFile::decodeName(info.dli_fname), other.filePath("libArcUnpack.so")));
  SetArcUnpackFolder(other.path());
  UnZipArcUnpack(path("plan.zip"), path("in"), false, true);
  EXPECT_EQ(texts(), QStringList{kFailed});
  EXPECT_TRUE(QFile::exists(path("plan.zip")));
}

TEST_F(Binding, ALibraryInTheCurrentFolderOnlyIsNotLoaded) {
  QTemporaryDir empty, current;
  ASSERT_TRUE(QFile::copy(builtLibraryFolder() + "/libArcUnpack.so", current.filePath("libArcUnpack.so")));
  SetArcUnpackFolder(empty.path());
  const QString was = QDir::currentPath();
  // A working library lies in the current folder while the configured one is empty, so any search
  // beyond the configured folder would show up as a successful extraction.
  QDir::setCurrent(current.path());
  UnZipArcUnpack(path("plan.zip"), path("in"), false, true);
  // The current folder belongs to the whole process and this one is removed at the end of the
  // test, so it is put back first.
  QDir::setCurrent(was);
  EXPECT_EQ(texts(), (QStringList{kNotFound, kFailed}));
  EXPECT_TRUE(QFile::exists(path("plan.zip")));
  EXPECT_FALSE(QFile::exists(path("in")));
}

TEST_F(Binding, PathsTheLibraryCannotHoldAreRefused) {
  // Cut to 255 characters, or with a character 1251 lacks, a path would
  // name another folder or another archive.
  const QString longTarget = path("in/") + QString(300, 'd');
  UnZipArcUnpack(path("plan.zip"), longTarget, false, true);
  UnZipArcUnpack(path("plan.zip"), path("in/中"), false, true);
  UnZipArcUnpack(path("plan.zip") + QString(260, 'z'), path("in"), false, true);
  // One box each for the long target, the character outside the code page and the long archive
  // name. None is kNotFound, since the library's folder is right.
  EXPECT_EQ(texts(), (QStringList{kFailed, kFailed, kFailed}));
  EXPECT_TRUE(QFile::exists(path("plan.zip")));
  // The refusal comes before the target folder is created.
  EXPECT_FALSE(QFile::exists(path("in")));
  // Cyrillic is in the code page.
  boxes.rec.clear();
  UnZipArcUnpack(path("plan.zip"), path("вход"), false, true);
  EXPECT_EQ(texts(), QStringList());
  EXPECT_EQ(readFile(path("вход/x.txt")), readFile(path("src/b/x.txt")));
}

TEST_F(Binding, ASecondExtractionStartedFromThePumpStopsWhileTheFirstFinishes) {
  zip("dolg.zip");
  bool started = false;
  QTimer::singleShot(0, [&] {
    started = true;
    UnZipArcUnpack(path("dolg.zip"), path("second"), true, true);
  });
  UnZipArcUnpack(path("plan.zip"), path("first"), true, true);
  // Nothing else here runs the event loop, so this is true only if the first extraction pumped
  // events, with the second call nested inside it.
  EXPECT_TRUE(started);
  EXPECT_EQ(readFile(path("first/a/x.txt")), readFile(path("src/a/x.txt")));
  EXPECT_EQ(readFile(path("first/b/x.txt")), readFile(path("src/b/x.txt")));
  EXPECT_FALSE(QFile::exists(path("plan.zip")));
  // Refused as busy: nothing of it written, its archive kept.
  EXPECT_FALSE(QFile::exists(path("second/a/x.txt")));
  EXPECT_FALSE(QFile::exists(path("second/b/x.txt")));
  EXPECT_TRUE(QFile::exists(path("dolg.zip")));
  EXPECT_EQ(texts().join("\n").toStdString(),
            QStringList{QStringLiteral("Архив «%1» распакован не полностью: «a\\» — распаковка занята "
                                       "другим архивом. Архив оставлен.")
                            .arg(path("dolg.zip"))}
                .join("\n")
                .toStdString());
}

TEST_F(Binding, EscHeldDuringAnEntryRemovesItsPartAndExtractsNothingMore) {
  installEscKeyWatch();
  QWidget w;
  // Posted, not sent: the key press waits in the queue until the extraction pumps events, and so
  // arrives while it is running. The queue owns the event.
  QCoreApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  UnZipArcUnpack(path("plan.zip"), path("in"), true, true);
  EXPECT_TRUE(EscHeld());
  EXPECT_FALSE(QFile::exists(path("in/a/x.txt")));
  EXPECT_FALSE(QFile::exists(path("in/b/x.txt")));
  EXPECT_TRUE(QFile::exists(path("plan.zip")));
  // Until the release is delivered Esc counts as held, and the next extraction would stop as well.
  QCoreApplication::postEvent(&w, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
  QCoreApplication::processEvents();
  EXPECT_FALSE(EscHeld());
  UnZipArcUnpack(path("plan.zip"), path("in"), true, true);
  EXPECT_EQ(readFile(path("in/a/x.txt")), readFile(path("src/a/x.txt")));
}

TEST_F(Binding, AnArchiveThatDoesNotComeOutWholeIsKeptAndNamedWithItsEntry) {
  // One stretch of data under two names, written by the archive tests' writer.
  writeFile(path("data.bin"), QByteArray(5000, 'z'));
  writeFile(path("many.json"),
            QStringLiteral(R"({"entries": [{"name": "dolg.zz", "method": "deflate", "data_file": "%1"},
                                                 {"name": "plan.zz", "same_data_as": 0}]})")
                .arg(path("data.bin"))
                .toUtf8());
  QProcess p;
  p.start("python3", {lmw::test::fixturePath("arcunpack/zipfixture.py"), path("many.zip"), path("many.json")});
  ASSERT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
  // The second entry points at the first one's data, so the call reports failure and the box names
  // plan.zz.
  EXPECT_FALSE(UnZipArcUnpack(path("many.zip"), path("in"), false, true));
  EXPECT_TRUE(QFile::exists(path("many.zip")));
  EXPECT_EQ(texts(), QStringList{QStringLiteral("Архив «%1» распакован не полностью: «plan.zz» — данные записи лежат "
                                                "внутри данных другой записи. Архив оставлен.")
                                     .arg(path("many.zip"))});
  // Over the bound the shared settings give: nothing comes out.
  boxes.rec.clear();
  // DirCommon is global; it is put back right after the extraction, before the checks.
  const QString common = globals().DirCommon;
  globals().DirCommon = path("common");
  writeFile(path("common/Global.ini"), "[System]\r\nUnpackLimitMB=1\r\n");
  EXPECT_EQ(UnpackLimitMb(), 1);
  // 3 << 20 is 3145728 bytes, three times the bound. A run of one letter packs very small, so it
  // is the unpacked size that counts.
  writeFile(path("src/a/x.txt"), QByteArray(3 << 20, 'y'));
  zip("big.zip");
  EXPECT_FALSE(UnZipArcUnpack(path("big.zip"), path("big"), true, true));
  globals().DirCommon = common;
  EXPECT_TRUE(QFile::exists(path("big.zip")));
  EXPECT_FALSE(QFile::exists(path("big/a/x.txt")));
  EXPECT_EQ(texts(), QStringList{QStringLiteral("Архив «%1» распакован не полностью — распакованное заняло бы больше "
                                                "1 МБ или больше свободного места на диске. Архив оставлен.")
                                     .arg(path("big.zip"))});
  // The bound is read anew on each call: with the former folder back it is 1024, and the same
  // archive now comes out whole.
  EXPECT_EQ(UnpackLimitMb(), 1024);
  EXPECT_TRUE(UnZipArcUnpack(path("big.zip"), path("big"), true, true));
  EXPECT_EQ(readFile(path("big/a/x.txt")), QByteArray(3 << 20, 'y'));
}
