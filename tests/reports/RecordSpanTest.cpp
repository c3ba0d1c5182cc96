// A record file read where it lies: the records as the file's own reader
// gives them, a partial tail record not counted, an empty file, a missing
// one and a header whose lines pass the end raising as the file does.
#include <gtest/gtest.h>

#include <QFile>
#include <memory>

#include "platform/fs/IoError.h"
#include "platform/fs/MappedFile.h"
#include "platform/fs/RecordFile.h"
#include "reports/ReportsFixture.h"
#include "store/records/RecordSpan.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "support/MappingFolder.h"

namespace lmw {
namespace {

// Headers 1..heads of lines numbered by header, each header's lines after its
// placeholder line.
void writeDocs(int heads, int perHead) {
  fs::RecordFile z(fileTable().nz_a.path, Naklad_1::kSize), t(fileTable().nt_a.path, Prihod_2::kSize);
  z.rewrite();
  t.rewrite();
  qint64 at = 0;
  for (int i = 0; i < heads; ++i) {
    Naklad_1 h;
    h.setN(i + 1);
    h.setBp(int32_t(at));
    h.setEp(int32_t(at + perHead));
    z.write(i, h.data());
    for (int j = 0; j <= perHead; ++j) {
      Prihod_2 l;
      l.setNn(j == 0 ? 0 : 100 * (i + 1) + j);
      l.setKol(j * 1.5);
      t.write(at + j, l.data());
    }
    at += perHead + 1;
  }
}

// Header i's lines made to run 50 lines past its own.
void linesPastTheEnd(int i) {
  fs::RecordFile z(fileTable().nz_a.path, Naklad_1::kSize);
  z.open(fs::RecordFile::ReadWrite);
  Naklad_1 h;
  z.read(i, h.data());
  h.setEp(h.bp() + 50);
  z.write(i, h.data());
}

TEST(RecordSpan, GivesTheRecordsTheFileHolds) {
  test::ReportEnv env;
  writeDocs(3, 4);
  {  // a partial record at the end, as a write cut short leaves it
    QFile f(fileTable().nz_a.path);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("xyz");
  }
  FlatStoreLocker lock(FlatLockRead);
  RecordSpan<Naklad_1> z(fileTable().nz_a);
  ASSERT_EQ(z.count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(z.at(i).n(), i + 1);
  std::vector<std::pair<int, std::vector<double>>> seen;
  forEachDocumentInPlace<Naklad_1>(fileTable().nz_a.path, fileTable().nt_a.path,
                                            [&](const Naklad_1& h, auto lines) {
                                              std::vector<double> codes;
                                              for (const Prihod_2& l : lines()) codes.push_back(l.nn());
                                              seen.emplace_back(h.n(), codes);
                                            });
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1].first, 2);
  EXPECT_EQ(seen[1].second, (std::vector<double>{201, 202, 203, 204}));
}

TEST(RecordSpan, EmptyMissingAndPastTheEnd) {
  test::ReportEnv env;
  FlatStoreLocker lock(FlatLockRead);
  {  // an empty file cannot be mapped: it is read the ordinary way
    fs::RecordFile z(fileTable().nz_a.path, Naklad_1::kSize);
    z.rewrite();
    z.close();
    RecordSpan<Naklad_1> span(fileTable().nz_a);
    EXPECT_EQ(span.count(), 0);
    EXPECT_THROW(span.view(0, 1), fs::IoError);
  }
  QFile::remove(fileTable().nz_a.path);
  EXPECT_THROW(RecordSpan<Naklad_1>{fileTable().nz_a}, fs::IoError);
  // A header whose lines run past the end of the lines file stops the walk
  // with the file's error, not a read beyond the mapping.
  writeDocs(2, 3);
  linesPastTheEnd(1);
  int walked = 0;
  EXPECT_THROW(forEachDocumentInPlace<Naklad_1>(fileTable().nz_a.path, fileTable().nt_a.path,
                                                         [&](const Naklad_1&, auto lines) {
                                                           ++walked;
                                                           for (const Prihod_2& l : lines()) (void)l;
                                                         }),
               fs::IoError);
  EXPECT_EQ(walked, 2);
}

// Every way of reading the lines walks the same lines, each document's own,
// mapped or read, with the lock or without, and the same header past the end
// of the lines file raises.
TEST(RecordSpan, EveryWayOfReadingTheLinesWalksTheSameLines) {
  test::ReportEnv env;
  writeDocs(40, 7);
  auto walk = [](LineReads reads) {
    std::vector<std::pair<int, std::vector<double>>> seen;
    forEachDocumentInPlace<Naklad_1>(fileTable().nz_a.path, fileTable().nt_a.path,
                                     [&](const Naklad_1& h, auto lines) {
                                       std::vector<double> v;
                                       for (const Prihod_2& l : lines()) v.push_back(l.nn()), v.push_back(l.kol());
                                       seen.emplace_back(h.n(), v);
                                     }, reads);
    return seen;
  };
  const auto expected = walk(LineReads::PerDocument);
  ASSERT_EQ(expected.size(), 40u);
  EXPECT_EQ(expected[39].second.front(), 4001);
  EXPECT_EQ(expected[39].second.back(), 7 * 1.5);
  struct Case {
    const char* what;
    LineReads reads;
    bool locked, refused;
  };
  for (const Case& c : {Case{"onward", LineReads::Onward, true, false}, Case{"mapped", LineReads::Mapped, true, false},
                        Case{"mapped, refused", LineReads::Mapped, true, true},
                        Case{"mapped without the lock", LineReads::Mapped, false, false}}) {
    SCOPED_TRACE(c.what);
    fs::refuseMappings(c.refused);
    {
      std::unique_ptr<FlatStoreLocker> lock;
      if (c.locked) lock = std::make_unique<FlatStoreLocker>(FlatLockRead);
      EXPECT_EQ(walk(c.reads), expected);
    }
    fs::refuseMappings(false);
  }
  linesPastTheEnd(39);
  FlatStoreLocker lock(FlatLockRead);
  EXPECT_THROW(walk(LineReads::Mapped), fs::IoError);
}

// A span maps its file only while the store's lock is held: without it
// another workstation may cut the file under the mapping, so it reads.
TEST(RecordSpan, MapsOnlyUnderTheStoresLock) {
  // The data folder where the program maps files (the temporary folder may
  // lie where it reads them).
  QString why;
  const QString root = test::mappingRoot(&why);
  if (root.isEmpty()) GTEST_SKIP() << why.toStdString();
  const test::TempFolderIn there(root);
  test::ReportEnv env;
  ASSERT_TRUE(test::mapsFilesIn(env.folder.base()));
  writeDocs(3, 2);
  qint64 unlocked = 0;
  {
    RecordSpan<Prihod_2> span(fileTable().nt_a);
    EXPECT_EQ(span.mapped(), nullptr);
    unlocked = span.count();
    EXPECT_GT(unlocked, 0);
  }
  FlatStoreLocker lock(FlatLockRead);
  RecordSpan<Prihod_2> span(fileTable().nt_a);
  EXPECT_NE(span.mapped(), nullptr);
  EXPECT_EQ(span.count(), unlocked);
}

}  // namespace
}  // namespace lmw
