// Extraction of archives made by the system's tools and by the test writer:
// every method the library reads, the ones it refuses, and damaged archives.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonDocument>
#include <QTemporaryDir>

#include "arcunpack/Unzip.h"
#include "arcunpack/ZipFixture.h"
#include "support/TestUtil.h"

using namespace arcunpack;
using namespace ziptest;
using lmw::test::readFile;
using lmw::test::writeFile;

namespace {

class Extract : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ResetState();
    NoticeLog::log.clear();
    QDir().mkpath(path("out"));
  }
  // A test lays out names in code page 866, which are not UTF-8: Qt's removal
  // of the folder cannot name them and left the folder behind, so it goes by
  // its bytes here.
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(dir.path().toStdString()), ec);
  }
  QString path(const QString& rel) const { return dir.filePath(rel); }
  int extract(const QString& zip, const QString& target = QString()) {
    NoticeLog::log.clear();
    return ExtractMatching(s(zip), s(target.isEmpty() ? path("out") : target), "*.*", NoticeLog::record, nullptr);
  }
  QStringList outFiles() const {
    QStringList l;
    QDir d(path("out"));
    for (const QFileInfo& fi : d.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) l << fi.fileName();
    l.sort();
    return l;
  }
  // The source tree the tools pack: two files of one name in two folders,
  // a Cyrillic name, an empty folder; every file with a fixed time.
  void makeTree() {
    QDir().mkpath(path("src/a"));
    QDir().mkpath(path("src/b"));
    QDir().mkpath(path("src/sub"));
    writeFileAt(path("src/a/x.txt"), sampleText(20000, 1), 1718447410);
    writeFileAt(path("src/b/x.txt"), sampleText(30000, 2), 1718447420);
    writeFileAt(path("src/Привет.txt"), "здравствуй\r\n", 1718447430);
  }
  void expectTreeExtracted() {
    for (const char* f : {"a/x.txt", "b/x.txt", "Привет.txt"}) {
      const QString got = path(QString("out/") + f);
      ASSERT_TRUE(QFile::exists(got)) << f;
      EXPECT_EQ(readFile(got), readFile(path(QString("src/") + f))) << f;
      EXPECT_EQ(mtimeOf(got), mtimeOf(path(QString("src/") + f))) << f;
    }
    EXPECT_TRUE(QFileInfo(path("out/sub")).isDir());
  }
  QTemporaryDir dir;
};

QJsonObject entry(const QString& name, const QString& method, const QString& dataFile) {
  return QJsonObject{{"name", name}, {"method", method}, {"data_file", dataFile}};
}

}  // namespace

TEST_F(Extract, Zip30StoredAndDeflatedEntriesComeOutWithTheirTimes) {
  makeTree();
  for (const char* level : {"-0", "-6"}) {
    const QString zip = path(QString("tree%1.zip").arg(level));
    ASSERT_FALSE(run("zip", {"-r", "-q", "-X", level, zip, "a", "b", "sub", "Привет.txt"}, path("src")).isNull());
    QDir(path("out")).removeRecursively();
    EXPECT_EQ(extract(zip), 6) << level;  // a/ a/x.txt b/ b/x.txt sub/ Привет.txt
    expectTreeExtracted();
  }
}

TEST_F(Extract, SevenZipCopyAndDeflateAreReadOtherMethodsRefused) {
  makeTree();
  const struct {
    const char* method;
    int code;  // 0: extracted
  } cases[] = {{"Copy", 0}, {"Deflate", 0}, {"Deflate64", kUnsupported}, {"BZip2", kUnsupported}};
  for (const auto& c : cases) {
    const QString zip = path(QString("7z-%1.zip").arg(c.method));
    ASSERT_FALSE(run("7za", {"a", "-tzip", QString("-mm=") + c.method, zip, "a", "b", "Привет.txt"}, path("src")).isNull());
    QDir(path("out")).removeRecursively();
    const int n = extract(zip);
    if (c.code == 0) {
      EXPECT_EQ(n, 5) << c.method;
      for (const char* f : {"a/x.txt", "b/x.txt", "Привет.txt"}) {
        EXPECT_EQ(readFile(path(QString("out/") + f)), readFile(path(QString("src/") + f))) << c.method << f;
        EXPECT_EQ(mtimeOf(path(QString("out/") + f)), mtimeOf(path(QString("src/") + f))) << c.method << f;
      }
    } else {
      // The two large files are compressed (the short one 7za stores).
      EXPECT_EQ(NoticeLog::failures(), std::vector<int32_t>(2, c.code)) << c.method;
      EXPECT_FALSE(QFile::exists(path("out/a/x.txt"))) << c.method;
      EXPECT_FALSE(QFile::exists(path("out/b/x.txt"))) << c.method;
    }
  }
}

TEST_F(Extract, EncryptedEntriesAreRefusedAndWriteNothing) {
  makeTree();
  ASSERT_FALSE(run("zip", {"-q", "-P", "secret", path("zc.zip"), "Привет.txt"}, path("src")).isNull());
  ASSERT_FALSE(run("7za", {"a", "-tzip", "-psecret", path("7c.zip"), "Привет.txt"}, path("src")).isNull());
  for (const char* z : {"zc.zip", "7c.zip"}) {
    EXPECT_EQ(extract(path(z)), 0) << z;
    EXPECT_EQ(NoticeLog::failures(), std::vector<int32_t>{kEncrypted}) << z;
    EXPECT_EQ(outFiles(), QStringList()) << z;
  }
}

namespace {

// The entries an outside reader (Python's zipfile) finds in an archive.
int entriesPythonLists(const QString& zip) {
  const QByteArray out =
      run("python3", {"-c", "import sys, zipfile; print(len(zipfile.ZipFile(sys.argv[1]).infolist()))", zip});
  return out.isNull() ? -1 : out.trimmed().toInt();
}

// Python's zipfile writing the tree under src: stored or deflated, to a file
// or to a pipe (where it writes data descriptors), names in UTF-8 with the
// flag.
QString pythonZip(const QString& method, bool pipe) {
  return QString(R"(
import os, sys, zipfile
out = sys.stdout.buffer if %1 else open(sys.argv[1], 'wb')
with zipfile.ZipFile(out, 'w', zipfile.%2) as z:
    for root, dirs, files in sorted(os.walk('.')):
        for d in sorted(dirs):
            z.write(os.path.join(root, d)[2:] + '/')
        for f in sorted(files):
            z.write(os.path.join(root, f)[2:])
)")
      .arg(pipe ? "True" : "False", method);
}

}  // namespace

TEST_F(Extract, ArchivesOfInfoZipPythonAnd7ZipComeOutWholeByteForByte) {
  makeTree();
  // An empty file and one that does not compress: Info-ZIP stores both even
  // when it deflates, and to a pipe they get data descriptors too.
  writeFileAt(path("src/empty.txt"), "");
  QByteArray noise;
  unsigned x = 5;
  for (int i = 0; i < 30000; ++i) noise += char((x = x * 69069u + 1u) >> 24);
  writeFileAt(path("src/sub/noise.bin"), noise);
  const QStringList files = {"a/x.txt", "b/x.txt", "Привет.txt", "empty.txt", "sub/noise.bin"};
  const QString all = "a b sub Привет.txt empty.txt";
  const struct {
    const char* what;
    QString program;
    QStringList args;
  } writers[] = {
      {"zip", "sh", {"-c", "zip -qr -X \"$0\" " + all}},
      {"zip -0", "sh", {"-c", "zip -qr -X -0 \"$0\" " + all}},
      {"zip to a pipe", "sh", {"-c", "zip -qr - " + all + " | cat > \"$0\""}},
      {"zip -0 to a pipe", "sh", {"-c", "zip -qr -0 - " + all + " | cat > \"$0\""}},
      {"zip -r - . | cat", "sh", {"-c", "zip -qr - . | cat > \"$0\""}},
      {"zipfile deflated", "python3", {"-c", pythonZip("ZIP_DEFLATED", false)}},
      {"zipfile stored", "python3", {"-c", pythonZip("ZIP_STORED", false)}},
      {"zipfile to a pipe", "sh", {"-c", "python3 -c \"$1\" | cat > \"$0\""}},
      {"7z deflate", "7za", {"a", "-tzip", "-bd"}},
      {"7z copy", "7za", {"a", "-tzip", "-bd", "-mx=0"}},
  };
  int n = 0;
  for (const auto& w : writers) {
    SCOPED_TRACE(w.what);
    const QString zip = path(QString("w%1.zip").arg(n++));
    QStringList args = w.args;
    if (w.program == "7za")
      args << zip << "a"
           << "b"
           << "sub"
           << "Привет.txt"
           << "empty.txt";
    else if (w.program == "python3")
      args << zip;
    else if (QString(w.what) == "zipfile to a pipe")
      args = QStringList{"-c", args[1], zip, pythonZip("ZIP_DEFLATED", true)};
    else
      args.insert(2, zip);
    ASSERT_FALSE(run(w.program, args, path("src")).isNull());
    ASSERT_FALSE(run("unzip", {"-tq", zip}).isNull()) << "Info-ZIP rejects the archive";
    QDir(path("out")).removeRecursively();
    QDir().mkpath(path("out"));
    const int listed = entriesPythonLists(zip);
    EXPECT_GE(listed, 5);
    EXPECT_EQ(extract(zip), listed);
    EXPECT_EQ(NoticeLog::failures(), std::vector<int32_t>());
    for (const QString& f : files) {
      ASSERT_TRUE(QFile::exists(path("out/" + f))) << s(f);
      EXPECT_EQ(readFile(path("out/" + f)), readFile(path("src/" + f))) << s(f);
    }
    EXPECT_TRUE(QFileInfo(path("out/sub")).isDir());
  }
}

TEST_F(Extract, NamesIn866AndInUtf8WithTheFlag) {
  // "Папка/Файл.txt" in 866: Info-ZIP stores a Unix name's bytes as they
  // are, without the UTF-8 flag (a DOS host's 866 names come from the test
  // writer in OemNamesOfDosArchivesAndTheReadOnlyAttribute); Python and
  // 7-Zip write a Cyrillic name in UTF-8 with the flag.
  QDir().mkpath(path("src"));
  ASSERT_FALSE(run("python3", {"-c", R"(
import os, sys, zipfile
os.chdir(sys.argv[1])
os.makedirs(b'\x8f\xa0\xaf\xaa\xa0', exist_ok=True)
open(b'\x8f\xa0\xaf\xaa\xa0/\x94\xa0\xa9\xab.txt', 'wb').write(b'oem\r\n')
with zipfile.ZipFile('../pyutf8.zip', 'w') as z:
    z.writestr('\u041f\u0430\u043f\u043a\u0430/\u0424\u0430\u0439\u043b.txt', b'oem\r\n')
)",
                               path("src")})
                   .isNull());
  ASSERT_FALSE(run("zip", {"-qr", path("zip866.zip"), "."}, path("src")).isNull());
  ASSERT_FALSE(run("sh",
                   {"-c",
                    "mkdir -p u/Папка && printf 'oem\\r\\n' > u/Папка/Файл.txt && cd u && 7za a -tzip -bd \"$0\" ."
                    " >/dev/null",
                    path("7zutf8.zip")},
                   path("src"))
                   .isNull());
  for (const char* z : {"pyutf8.zip", "zip866.zip", "7zutf8.zip"}) {
    QDir(path("out")).removeRecursively();
    QDir().mkpath(path("out"));
    EXPECT_GE(extract(path(z)), 1) << z;
    EXPECT_EQ(NoticeLog::failures(), std::vector<int32_t>()) << z;
    EXPECT_EQ(readFile(path("out/Папка/Файл.txt")), QByteArray("oem\r\n")) << z;
  }
}

TEST_F(Extract, ShrunkAndImplodedEntriesAcceptedByUnzipExtractExactly) {
  // Enough for the shrunk entries to fill their table more than once.
  writeFile(path("text.bin"), sampleText(60000, 3));
  writeFile(path("short.bin"), sampleText(20000, 13));
  QByteArray noise;
  unsigned x = 9;
  for (int i = 0; i < 20000; ++i) noise += char((x = x * 69069u + 1u) >> 24);
  writeFile(path("noise.bin"), noise);
  QJsonObject imp8 = entry("imp8.txt", "implode", path("short.bin"));
  imp8["dict"] = 8;
  imp8["literals"] = true;
  QJsonObject imp4 = entry("imp4.bin", "implode", path("noise.bin"));
  imp4["dict"] = 4;
  imp4["literals"] = false;
  QJsonObject imp4t = entry("imp4.txt", "implode", path("short.bin"));
  imp4t["dict"] = 4;
  imp4t["literals"] = false;
  const QByteArray stats = writeArchive(
      path("old.zip"), {entry("shr.txt", "shrink", path("text.bin")), entry("shr.bin", "shrink", path("noise.bin")),
                        imp8, imp4, imp4t});
  ASSERT_FALSE(stats.isNull());
  // The writer's shrunk entries raised the code size to 13 and cleared.
  for (const auto& v : QJsonDocument::fromJson(stats).array()) {
    EXPECT_EQ(v.toObject()["code_size"].toInt(), 13);
    EXPECT_GE(v.toObject()["clears"].toInt(), 1);
  }
  ASSERT_FALSE(run("unzip", {"-tq", path("old.zip")}).isNull()) << "unzip rejects the fixture";
  EXPECT_EQ(extract(path("old.zip")), 5);
  EXPECT_EQ(readFile(path("out/shr.txt")), readFile(path("text.bin")));
  EXPECT_EQ(readFile(path("out/shr.bin")), noise);
  EXPECT_EQ(readFile(path("out/imp8.txt")), readFile(path("short.bin")));
  EXPECT_EQ(readFile(path("out/imp4.bin")), noise);
  EXPECT_EQ(readFile(path("out/imp4.txt")), readFile(path("short.bin")));
}

namespace {

// Bits packed low bit first, as the shrunk and deflated data are.
QString packBits(std::initializer_list<std::pair<unsigned, unsigned>> fields) {
  QByteArray out;
  uint32_t acc = 0;
  unsigned n = 0;
  for (const auto& [value, bits] : fields) {
    acc |= value << n;
    n += bits;
    while (n >= 8) {
      out += char(acc & 0xFF);
      acc >>= 8;
      n -= 8;
    }
  }
  if (n) out += char(acc);
  return QString::fromLatin1(out.toHex());
}

QJsonObject rawEntry(const QString& name, int method, const QString& rawHex, const QString& dataHex) {
  return QJsonObject{{"name", name}, {"method", "raw"}, {"method_id", method}, {"raw_hex", rawHex}, {"data_hex", dataHex}};
}

}  // namespace

TEST_F(Extract, DamagedDataAndRefusedMethods) {
  writeFile(path("text.bin"), sampleText(5000, 4));
  QJsonObject flipped = entry("flipped.txt", "stored", path("text.bin"));
  flipped["crc_xor"] = 0x10;
  QJsonObject unfinished = entry("unfinished.txt", "deflate", path("text.bin"));
  unfinished["unfinished"] = true;
  QJsonObject reduced = entry("reduced.txt", "stored", path("text.bin"));
  reduced["method_id"] = 3;
  // Shrunk data must know its size: with a data descriptor it is refused.
  QJsonObject streamedShrunk = entry("shrunk.txt", "shrink", path("text.bin"));
  streamedShrunk["flags"] = 8;
  const struct {
    const char* what;
    QJsonObject bad;
    int result;  // what ExtractMatching gives: the count, or the stopping error
    std::vector<int32_t> failures;
  } cases[] = {
      {"crc", flipped, 1, {kBadCrc}},
      {"reducing method", reduced, 1, {kUnsupported}},
      {"shrunk with descriptor", streamedShrunk, 1, {kUnsupported}},
      {"truncated deflate", unfinished, kInputEnded, {}},
      // A stored block whose NLEN is not the complement of LEN.
      {"nlen", rawEntry("nlen.txt", 8, "010500000068656c6c6f", "68656c6c6f"), kDamaged, {}},
      // A shrunk stream: a literal, code 256 and the control code 3.
      {"control code", rawEntry("ctl.txt", 1, packBits({{65, 9}, {256, 9}, {3, 9}, {66, 9}}), "4142"), kDamaged, {}},
  };
  for (const auto& c : cases) {
    QDir(path("out")).removeRecursively();
    const QString zip = path(QString("bad-%1.zip").arg(c.what).replace(' ', '_'));
    ASSERT_FALSE(writeArchive(zip, {c.bad, entry("good.txt", "deflate", path("text.bin"))}).isNull()) << c.what;
    EXPECT_EQ(extract(zip), c.result) << c.what;
    EXPECT_EQ(NoticeLog::failures(), c.failures) << c.what;
    // A failed entry leaves no file; after an error that only skips the
    // entry the next one still comes out.
    const QStringList files = outFiles();
    if (c.result > 0) {
      EXPECT_TRUE(files.contains("good.txt")) << c.what;
    } else {
      EXPECT_EQ(files, QStringList()) << c.what;
    }
  }
}

TEST_F(Extract, AShortDeflatedEntryWithFixedCodesAndAnEmptyStoredBlock) {
  writeFile(path("short.bin"), "payload payload payload, and one more payload");
  ASSERT_FALSE(writeArchive(path("fixed.zip"), {entry("fixed.txt", "deflate", path("short.bin")),
                                                rawEntry("empty.txt", 8, "010000ffff", "")})
                   .isNull());
  const QByteArray zip = readFile(path("fixed.zip"));
  ASSERT_EQ((uint8_t(zip[30 + 9]) >> 1) & 3, 1) << "zlib chose other than fixed codes";
  EXPECT_EQ(extract(path("fixed.zip")), 2);
  EXPECT_EQ(readFile(path("out/fixed.txt")), readFile(path("short.bin")));
  EXPECT_EQ(readFile(path("out/empty.txt")), QByteArray());
}

TEST_F(Extract, TheEndRecordIsFoundBehindALongCommentAndNotWithoutOne) {
  writeFile(path("text.bin"), sampleText(3000, 5));
  ASSERT_FALSE(writeArchive(path("comment.zip"), {entry("c.txt", "deflate", path("text.bin"))},
                            QJsonObject{{"comment_len", 5000}})
                   .isNull());
  EXPECT_EQ(extract(path("comment.zip")), 1);
  EXPECT_EQ(readFile(path("out/c.txt")), readFile(path("text.bin")));
  ASSERT_FALSE(writeArchive(path("noend.zip"), {entry("c.txt", "deflate", path("text.bin"))},
                            QJsonObject{{"no_end", true}})
                   .isNull());
  DirectoryCursor c;
  EXPECT_EQ(OpenDirectory(s(path("noend.zip")), c), kCannotRead);
  EXPECT_EQ(extract(path("noend.zip")), kNoDirectory);
  writeFile(path("empty.zip"), QByteArray::fromHex("504b0506") + QByteArray(18, '\0'));
  EXPECT_EQ(OpenDirectory(s(path("empty.zip")), c), kNoDirectory);
  EXPECT_EQ(extract(path("missing.zip")), kNotZip);
  EXPECT_EQ(extract(path("out")), kNotZip);  // a folder is no archive
}

TEST_F(Extract, ADirectoryOutsideTheArchiveIsRefused) {
  writeFile(path("text.bin"), sampleText(3000, 6));
  ASSERT_FALSE(writeArchive(path("ok.zip"), {entry("c.txt", "stored", path("text.bin"))}).isNull());
  const QByteArray good = readFile(path("ok.zip"));
  const int end = good.lastIndexOf(QByteArray::fromHex("504b0506"));
  const int central = good.lastIndexOf(QByteArray::fromHex("504b0102"));
  ASSERT_GT(end, 0);
  DirectoryCursor c;
  // The end record's directory offset points past the end record.
  QByteArray past = good;
  past[end + 16] = char(0xFF);
  past[end + 17] = char(0xFF);
  past[end + 18] = char(0x0F);
  writeFile(path("past.zip"), past);
  EXPECT_EQ(OpenDirectory(s(path("past.zip")), c), kCannotRead);
  // The entry's name runs past the end record.
  QByteArray longName = good;
  longName[central + 28] = char(0xFF);
  longName[central + 29] = char(0x7F);
  writeFile(path("long.zip"), longName);
  EXPECT_EQ(OpenDirectory(s(path("long.zip")), c), kDirectoryEnd);
  EXPECT_FALSE(c.isOpen());
}

TEST_F(Extract, AnArchiveBehindAProgramStubExtracts) {
  makeTree();
  ASSERT_FALSE(run("zip", {"-q", "-r", path("plain.zip"), "a", "b"}, path("src")).isNull());
  const QByteArray stub = QByteArray(3000, 'M') + sampleText(4000, 8);
  writeFile(path("sfx.zip"), stub + readFile(path("plain.zip")));
  // zip -A moves the offsets to where the entries now lie.
  writeFile(path("sfx-adjusted.zip"), stub + readFile(path("plain.zip")));
  ASSERT_FALSE(run("zip", {"-q", "-A", path("sfx-adjusted.zip")}).isNull());
  const ProbeResult p = ProbeArchive(s(path("sfx.zip")));
  EXPECT_TRUE(p.isZip);
  EXPECT_EQ(p.firstHeader, stub.size());
  for (const char* z : {"sfx.zip", "sfx-adjusted.zip"}) {
    QDir(path("out")).removeRecursively();
    EXPECT_EQ(extract(path(z)), 4) << z;
    EXPECT_EQ(readFile(path("out/a/x.txt")), readFile(path("src/a/x.txt"))) << z;
    EXPECT_EQ(readFile(path("out/b/x.txt")), readFile(path("src/b/x.txt"))) << z;
  }
  // A file whose first header lies beyond the first three quarters is none.
  writeFile(path("late.zip"), QByteArray(3000, 'M') + QByteArray::fromHex("504b0304") + QByteArray(600, 'x'));
  EXPECT_FALSE(ProbeArchive(s(path("late.zip"))).isZip);
}

TEST_F(Extract, NamesNeverLeaveTheTargetFolder) {
  writeFile(path("text.bin"), "payload");
  writeFile(path("empty.bin"), "");
  QDir().mkpath(path("deep/out"));
  const QString target = path("deep/out");
  ASSERT_FALSE(writeArchive(path("evil.zip"), {entry("../evil.txt", "stored", path("text.bin")),
                                                entry("a/../../evil2.txt", "stored", path("text.bin")),
                                                entry("/abs/x.txt", "stored", path("text.bin")),
                                                entry("C:\\drive.txt", "stored", path("text.bin")),
                                                entry("ok.txt", "stored", path("text.bin")),
                                                entry("f/g/", "stored", path("empty.bin"))})
                   .isNull());
  EXPECT_EQ(extract(path("evil.zip"), target), 4);
  EXPECT_TRUE(QFileInfo(target + "/f/g").isDir());  // a folder entry makes its folders
  EXPECT_FALSE(QFile::exists(path("deep/evil.txt")));
  EXPECT_FALSE(QFile::exists(path("evil2.txt")));
  EXPECT_FALSE(QFile::exists(path("deep/evil2.txt")));
  EXPECT_EQ(readFile(target + "/abs/x.txt"), QByteArray("payload"));
  EXPECT_EQ(readFile(target + "/drive.txt"), QByteArray("payload"));
  EXPECT_EQ(readFile(target + "/ok.txt"), QByteArray("payload"));
}

TEST_F(Extract, AnOutputPathOverTheLimitRefusesThatEntryOnly) {
  writeFile(path("text.bin"), "payload");
  const std::string target = s(path("out")) + "\\";
  const QString longName = QString(int(kMaxPath - target.size()) + 1, 'n');
  const QString fits = QString(int(kMaxPath - target.size()), 'f');
  ASSERT_FALSE(writeArchive(path("long.zip"), {entry(longName, "stored", path("text.bin")),
                                                entry(fits, "stored", path("text.bin"))})
                   .isNull());
  EXPECT_EQ(extract(path("long.zip")), 1);
  EXPECT_EQ(NoticeLog::failures(), std::vector<int32_t>{kCannotWrite});
  EXPECT_EQ(outFiles(), QStringList{fits});
}

TEST_F(Extract, OemNamesOfDosArchivesAndTheReadOnlyAttribute) {
  writeFile(path("text.bin"), "payload");
  // "Папка\Файл.txt" and "Прочти.txt" in code page 866, from a DOS host; the
  // second read-only.
  QJsonObject a{{"name_hex", "8fa0afaaa05c94a0a9ab2e747874"}, {"method", "stored"}, {"data_file", path("text.bin")},
                {"host", 0}};
  QJsonObject b{{"name_hex", "8fe0aee7e2a82e747874"}, {"method", "stored"}, {"data_file", path("text.bin")},
                {"host", 0}, {"attr", 1}};
  ASSERT_FALSE(writeArchive(path("dos.zip"), {a, b}).isNull());
  EXPECT_EQ(extract(path("dos.zip")), 2);
  EXPECT_EQ(readFile(path("out/Папка/Файл.txt")), QByteArray("payload"));
  EXPECT_TRUE(isWritable(path("out/Папка/Файл.txt")));
  EXPECT_EQ(readFile(path("out/Прочти.txt")), QByteArray("payload"));
  EXPECT_FALSE(isWritable(path("out/Прочти.txt")));
  // The read-only file is replaced by the next extraction.
  EXPECT_EQ(extract(path("dos.zip")), 2);
  EXPECT_EQ(NoticeLog::failures(), std::vector<int32_t>());
}

TEST_F(Extract, NoticesTellTheStartEachEntryAndTheSummary) {
  writeFile(path("text.bin"), sampleText(2000, 9));
  ASSERT_FALSE(writeArchive(path("n.zip"), {entry("one.txt", "deflate", path("text.bin")),
                                             entry("two.txt", "stored", path("text.bin"))})
                   .isNull());
  EXPECT_EQ(extract(path("n.zip")), 2);
  std::vector<int32_t> codes;
  for (const Notice& n : NoticeLog::log) codes.push_back(n.code);
  EXPECT_EQ(codes, (std::vector<int32_t>{kNoticeStart, kNoticeEntry, kNoticeDone, kNoticeEntry, kNoticeDone,
                                         kNoticeSummary}));
  EXPECT_EQ(NoticeLog::log[1].name, "one.txt");
  EXPECT_EQ(NoticeLog::log.back().number, 2);
  // Asked before an existing file is replaced, the caller keeps it: the
  // entry counts as done, marked method 9.
  writeFile(path("out/one.txt"), "kept");
  NoticeLog::log.clear();
  EXPECT_EQ(ExtractMatching(s(path("n.zip")), s(path("out")), "one.txt", NoticeLog::record,
                            [](EntryNotice*) { return false; }),
            1);
  EXPECT_EQ(readFile(path("out/one.txt")), QByteArray("kept"));
  ASSERT_EQ(NoticeLog::log.size(), 4u);  // start, entry, skipped, summary
  EXPECT_EQ(NoticeLog::log[2].code, kNoticeProgress);
  EXPECT_EQ(NoticeLog::log[2].method, kMethodSkipped);
  // The listing: one notice per entry and the summary with the count.
  NoticeLog::log.clear();
  EXPECT_EQ(ListMatching(s(path("n.zip")), "*.TXT", NoticeLog::record), 2);
  EXPECT_EQ(ListMatching(s(path("n.zip")), "two.*", NoticeLog::record), 1);
  EXPECT_EQ(ListMatching("", "*.*", NoticeLog::record), kEmptyArgument);
  const Totals t = ArchiveTotals(s(path("n.zip")));
  EXPECT_EQ(t.uncompressed, 4000);
}

namespace {

// An archive of one 1 MB entry that 1,000 directory records name: 56 KB
// that would write 1,000 files of 1 MB.
QJsonArray oneDataManyNames(const QString& dataFile, int names) {
  QJsonArray entries{entry("a0.txt", "deflate", dataFile)};
  for (int i = 1; i < names; ++i) entries.append(QJsonObject{{"name", QString("a%1.txt").arg(i)}, {"same_data_as", 0}});
  return entries;
}

}  // namespace

TEST_F(Extract, RecordsNamingAnotherEntrysDataAreRefused) {
  writeFile(path("zeros.bin"), QByteArray(1 << 20, '\0'));
  ASSERT_FALSE(writeArchive(path("many.zip"), oneDataManyNames(path("zeros.bin"), 1000)).isNull());
  EXPECT_LT(QFileInfo(path("many.zip")).size(), 100 * 1024);
  EXPECT_EQ(extract(path("many.zip")), 1);
  EXPECT_EQ(NoticeLog::failures(), std::vector<int32_t>(999, kOverlapping));
  EXPECT_EQ(outFiles(), QStringList{"a0.txt"});
  EXPECT_EQ(readFile(path("out/a0.txt")), QByteArray(1 << 20, '\0'));
  EXPECT_EQ(LastExtractFailure().code, kOverlapping);
  EXPECT_EQ(LastExtractFailure().name, "a1.txt");
}

TEST_F(Extract, AnArchiveStopsAtItsOutputBound) {
  const QByteArray zeros(3 << 20, '\0');
  writeFile(path("zeros.bin"), zeros);
  ASSERT_FALSE(writeArchive(path("big.zip"), {entry("big.bin", "deflate", path("zeros.bin"))}).isNull());
  // Over the bound as its directory says: refused before a byte is written.
  SetOutputLimit(1 << 20);
  EXPECT_EQ(extract(path("big.zip")), kTooLarge);
  EXPECT_EQ(outFiles(), QStringList());
  EXPECT_EQ(LastExtractFailure().code, kTooLarge);
  EXPECT_EQ(LastExtractFailure().name, s(path("big.zip")));
  SetOutputLimit(0);
  EXPECT_EQ(extract(path("big.zip")), 1);
  EXPECT_EQ(readFile(path("out/big.bin")), zeros);
  // An entry that says it holds 1,000 bytes and inflates to 3 MB stops at
  // its size as damaged, whether the local header or the directory (for a
  // streamed entry) gives it, and leaves nothing.
  for (int flags : {0, 8}) {
    QDir(path("out")).removeRecursively();
    QDir().mkpath(path("out"));
    QJsonObject liar = entry("liar.bin", "deflate", path("zeros.bin"));
    liar["declared_size"] = 1000;
    liar["flags"] = flags;
    ASSERT_FALSE(writeArchive(path("liar.zip"), {liar}).isNull());
    EXPECT_EQ(extract(path("liar.zip")), kDamaged) << flags;
    EXPECT_EQ(outFiles(), QStringList()) << flags;
  }
  // Never past the free space of the target's file system.
  SetOutputLimit(int64_t(1) << 62);
  const qint64 free =
      run("python3", {"-c", "import shutil, sys; print(shutil.disk_usage(sys.argv[1]).free)", path("out")})
          .trimmed()
          .toLongLong();
  EXPECT_NEAR(double(OutputBound(s(path("out/not/yet")))), double(free), double(1 << 30));
  SetOutputLimit(0);
  EXPECT_LE(OutputBound(s(path("out"))), kDefaultOutputLimit);
}
