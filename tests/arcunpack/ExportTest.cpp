// The library as the program meets it: libArcUnpack.so loaded by name, its
// UnZip export with length-prefixed paths, the moving up of files and the
// deletion of the archive.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <memory>

#include "arcunpack/ArcUnpack.h"
#include "arcunpack/ZipFixture.h"
#include "support/TestUtil.h"

using namespace ziptest;
using lmw::test::readFile;
using lmw::test::writeFile;

namespace {

using UnZipFn = void (*)(const unsigned char*, const unsigned char*, unsigned char, unsigned char);
using SetHooksFn = void (*)(ArcUnpackPumpFn, ArcUnpackKeyDownFn, ArcUnpackTicksFn);
using LastResultFn = int (*)(unsigned char*);
using SetLimitFn = void (*)(int64_t);

// Loads libArcUnpack.so with dlopen and runs its UnZip export on real archives in a temporary
// folder. Library wraps the handle and four exports, turning QStrings into length-prefixed byte
// strings and back. The fixture packs two files of one name into ab.zip before each test; a test
// then calls the library, looks at what lies in out and whether the archive is still there, and
// may read the last run's code through result(). Hooks and the output limit are state inside the
// loaded library, so they last from one call to the next.
QString libraryPath() { return QCoreApplication::applicationDirPath() + "/../bin/libArcUnpack.so"; }

struct Library {
  // After a failed dlopen the pointers keep their null initialisers, and a missing export gives
  // null as well; SetUp checks the handle and all four before a test calls one.
  Library() {
    handle = dlopen(QFile::encodeName(libraryPath()).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return;
    unzip = reinterpret_cast<UnZipFn>(dlsym(handle, "UnZip"));
    setHooks = reinterpret_cast<SetHooksFn>(dlsym(handle, "ArcUnpackSetHooks"));
    lastResult = reinterpret_cast<LastResultFn>(dlsym(handle, "ArcUnpackLastResult"));
    setLimit = reinterpret_cast<SetLimitFn>(dlsym(handle, "ArcUnpackSetLimit"));
  }
  // The last UnZip's result: its code and the entry it names.
  std::pair<int, QString> result() const {
    unsigned char entry[256] = {};
    const int code = lastResult(entry);
    return {code, QString::fromLatin1(reinterpret_cast<const char*>(entry + 1), entry[0])};
  }
  ~Library() {
    if (handle) dlclose(handle);
  }
  void operator()(const QString& archive, const QString& target, bool keep, bool del) const {
    // One byte holds the length, so a path may have at most 255 characters, and all of them must
    // exist in Latin-1. For "ab.zip" the bytes are 6 and then the six characters.
    const QByteArray a = char(archive.size()) + archive.toLatin1();
    const QByteArray t = char(target.size()) + target.toLatin1();
    unzip(reinterpret_cast<const unsigned char*>(a.constData()), reinterpret_cast<const unsigned char*>(t.constData()),
          keep, del);
  }
  void* handle = nullptr;
  UnZipFn unzip = nullptr;
  SetHooksFn setHooks = nullptr;
  LastResultFn lastResult = nullptr;
  SetLimitFn setLimit = nullptr;
};

// Acts as an Esc key that is held down: 27 is its key code, and any other key is answered with 0.
int alwaysEsc(int vk) { return vk == 27; }

class Export : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(lib->handle) << dlerror();
    ASSERT_TRUE(lib->unzip && lib->setHooks && lib->lastResult && lib->setLimit);
    QDir().mkpath(path("src/a"));
    QDir().mkpath(path("src/b"));
    QDir().mkpath(path("src/sub"));
    // The two sizes add up to 150,000 bytes, which the bound test needs. zip is given a before b,
    // so b/x.txt is the later of the two and the one that stays when folders are dropped.
    writeFileAt(path("src/a/x.txt"), sampleText(70000, 21));
    writeFileAt(path("src/b/x.txt"), sampleText(80000, 22));
    ASSERT_FALSE(run("zip", {"-q", "-r", path("ab.zip"), "a", "b", "sub"}, path("src")).isNull());
    QDir().mkpath(path("out"));
  }
  QString path(const QString& rel) const { return dir.filePath(rel); }
  QStringList outEntries() const {
    QStringList l = QDir(path("out")).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    l.sort();
    return l;
  }
  QTemporaryDir dir;
  std::unique_ptr<Library> lib = std::make_unique<Library>();
};

}  // namespace

TEST_F(Export, KeepFoldersOffLeavesTheLastFileOfANameAndNoFolders) {
  for (const QString& tail : {QString(), QString("\\"), QString("/")}) {
    // A file left by the round before would satisfy the checks below even if this spelling of the
    // target wrote nothing.
    QDir(path("out")).removeRecursively();
    QDir().mkpath(path("out"));
    (*lib)(path("ab.zip"), path("out") + tail, false, false);
    EXPECT_EQ(outEntries(), QStringList{"x.txt"}) << tail.toStdString();
    EXPECT_EQ(readFile(path("out/x.txt")), readFile(path("src/b/x.txt"))) << tail.toStdString();
    EXPECT_EQ(mtimeOf(path("out/x.txt")), mtimeOf(path("src/b/x.txt")));
  }
  EXPECT_TRUE(QFile::exists(path("ab.zip")));
}

TEST_F(Export, KeepFoldersOnKeepsTheTree) {
  (*lib)(path("ab.zip"), path("out"), true, false);
  // sub holds no file, so it can only come from its own folder entry in the archive.
  EXPECT_EQ(outEntries(), (QStringList{"a", "b", "sub"}));
  EXPECT_EQ(readFile(path("out/a/x.txt")), readFile(path("src/a/x.txt")));
  EXPECT_EQ(readFile(path("out/b/x.txt")), readFile(path("src/b/x.txt")));
}

TEST_F(Export, AReadOnlyFileOfTheSameNameIsReplaced) {
  writeFile(path("out/x.txt"), "old");
  ::chmod(QFile::encodeName(path("out/x.txt")).constData(), 0444);
  (*lib)(path("ab.zip"), path("out"), false, false);
  EXPECT_EQ(readFile(path("out/x.txt")), readFile(path("src/b/x.txt")));
  // The old file had mode 0444; a writable one shows that it was replaced and not refilled under
  // its old permissions.
  EXPECT_TRUE(isWritable(path("out/x.txt")));
}

TEST_F(Export, TheArchiveIsDeletedOnlyWhenEverythingCameOut) {
  (*lib)(path("ab.zip"), path("out"), true, true);
  EXPECT_FALSE(QFile::exists(path("ab.zip")));
  EXPECT_EQ(readFile(path("out/b/x.txt")), readFile(path("src/b/x.txt")));
  // One entry fails its check: the archive, with what it still holds, stays.
  writeFile(path("text.bin"), "payload");
  // crc_xor changes the stored checksum and leaves the data intact. The bad entry comes first, so
  // good.txt coming out shows that the run goes on after a failed check.
  QJsonObject bad{{"name", "bad.txt"}, {"method", "stored"}, {"data_file", path("text.bin")}, {"crc_xor", 1}};
  QJsonObject good{{"name", "good.txt"}, {"method", "stored"}, {"data_file", path("text.bin")}};
  ASSERT_FALSE(writeArchive(path("half.zip"), {bad, good}).isNull());
  EXPECT_EQ(lib->result(), std::make_pair(0, QString()));
  (*lib)(path("half.zip"), path("out"), true, true);
  EXPECT_TRUE(QFile::exists(path("half.zip")));
  EXPECT_EQ(lib->result(), std::make_pair(-1, QString("bad.txt")));  // the CRC
  EXPECT_EQ(readFile(path("out/good.txt")), QByteArray("payload"));
  EXPECT_FALSE(QFile::exists(path("out/bad.txt")));
  // A missing archive: nothing made, nothing said.
  (*lib)(path("missing.zip"), path("none"), false, true);
  EXPECT_FALSE(QFile::exists(path("none")));
}

TEST_F(Export, EscAbortsKeepsTheArchiveAndALoadStartsAfresh) {
  lib->setHooks(nullptr, alwaysEsc, nullptr);
  (*lib)(path("ab.zip"), path("out"), true, true);
  EXPECT_TRUE(QFile::exists(path("ab.zip")));
  EXPECT_FALSE(QFile::exists(path("out/a/x.txt")));
  EXPECT_FALSE(QFile::exists(path("out/b/x.txt")));
  // Unloaded and loaded again the library has no hooks: nothing aborts.
  lib.reset();
  lib = std::make_unique<Library>();
  ASSERT_TRUE(lib->unzip);
  (*lib)(path("ab.zip"), path("out"), true, true);
  EXPECT_EQ(readFile(path("out/b/x.txt")), readFile(path("src/b/x.txt")));
  EXPECT_FALSE(QFile::exists(path("ab.zip")));
}

TEST_F(Export, OemFolderNamesAreMovedUpUnderTheirConvertedNames) {
  writeFile(path("text.bin"), "payload");
  // "Папка\Файл.txt" in code page 866 from a DOS host.
  QJsonObject e{{"name_hex", "8fa0afaaa05c94a0a9ab2e747874"}, {"method", "stored"}, {"data_file", path("text.bin")}};
  ASSERT_FALSE(writeArchive(path("dos.zip"), {e}).isNull());
  (*lib)(path("dos.zip"), path("out"), false, true);
  EXPECT_EQ(outEntries(), QStringList{"Файл.txt"});
  EXPECT_FALSE(QFile::exists(path("dos.zip")));
}

TEST_F(Export, AnArchiveOverItsBoundOrWithSharedDataIsKeptAndTold) {
  writeFile(path("zeros.bin"), QByteArray(1 << 20, '\0'));
  QJsonArray entries{QJsonObject{{"name", "a0.txt"}, {"method", "deflate"}, {"data_file", path("zeros.bin")}}};
  for (int i = 1; i < 5; ++i) entries.append(QJsonObject{{"name", QString("a%1.txt").arg(i)}, {"same_data_as", 0}});
  ASSERT_FALSE(writeArchive(path("many.zip"), entries).isNull());
  (*lib)(path("many.zip"), path("out"), true, true);
  EXPECT_TRUE(QFile::exists(path("many.zip")));
  // a1 to a4 all name the data of a0 and none of them comes out; the result keeps the first
  // failure, not the last.
  EXPECT_EQ(lib->result(), std::make_pair(-15, QString("a1.txt")));
  EXPECT_EQ(outEntries(), QStringList{"a0.txt"});
  // 150,000 bytes of output for a bound of 100,000: nothing comes out.
  lib->setLimit(100000);
  QDir(path("out")).removeRecursively();
  (*lib)(path("ab.zip"), path("out"), true, true);
  EXPECT_TRUE(QFile::exists(path("ab.zip")));
  // Going over the bound concerns the whole archive, so the result gives the archive's path in
  // place of an entry name.
  EXPECT_EQ(lib->result(), std::make_pair(-16, path("ab.zip")));
  EXPECT_FALSE(QFile::exists(path("out/a/x.txt")));
  // 0 lifts the bound of 100,000 again, so the same 150,000 bytes now come out and the archive is
  // deleted.
  lib->setLimit(0);
  (*lib)(path("ab.zip"), path("out"), true, true);
  EXPECT_EQ(lib->result(), std::make_pair(0, QString()));
  EXPECT_FALSE(QFile::exists(path("ab.zip")));
}
