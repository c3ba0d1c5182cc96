// Extraction of archives made by the system's tools and by the test writer:
// every method the library reads, the ones it refuses, and damaged archives.
#include <gtest/gtest.h>
#include <sys/stat.h>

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

TEST_F(Extract, StreamedArchivesCheckTheirDescriptorsStoredOnesCannotBeRead) {
  makeTree();
  // zip writes to a pipe: every entry gets a data descriptor after its data.
  for (const char* level : {"-6", "-0"}) {
    const QString zip = path(QString("stream%1.zip").arg(level));
    ASSERT_FALSE(run("sh", {"-c", QString("zip -q %1 - a/x.txt b/x.txt | cat > '%2'").arg(level, zip)}, path("src"))
                     .isNull());
    QDir(path("out")).removeRecursively();
    const int n = extract(zip);
    if (QString(level) == "-6") {
      // Each descriptor starts with "PK" 07 08; the CRC after it checks.
      EXPECT_EQ(n, 2);
      EXPECT_EQ(readFile(path("out/a/x.txt")), readFile(path("src/a/x.txt")));
      EXPECT_EQ(readFile(path("out/b/x.txt")), readFile(path("src/b/x.txt")));
    } else {
      // A stored entry of unknown size runs into the end of the file.
      EXPECT_EQ(n, kInputEnded);
      EXPECT_FALSE(QFile::exists(path("out/a/x.txt")));
    }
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
