// Finding a document header by number in the header file, and the walk that
// looks at a whole record file part by part, with the store's lock held (the
// file mapped) and without it (read part by part).
#include <gtest/gtest.h>

#include <QFileInfo>

#include <vector>

#include "docs/DocHeaderFile.h"
#include "store/records/RecordView.h"
#include "store/lock/FlatStoreLock.h"
#include "support/ProcIo.h"
#include "support/StoreFixture.h"

namespace lmw {
namespace {

// 1,503 headers, three parts of the walk (708 a part): 1..1500 by record,
// each owning one placeholder line, the odd ones below, and three more.
constexpr int kHeads = 1500;

struct HeaderFiles {
  test::StoreFolder folder;
  HeaderFiles() {
    std::vector<Naklad_1> heads(kHeads);
    std::vector<Prihod_2> lines(kHeads + 2);
    for (int i = 0; i < kHeads; ++i) {
      heads[size_t(i)].setN(i + 1);
      heads[size_t(i)].setBp(i);
      heads[size_t(i)].setEp(i);
      lines[size_t(i)].setNn(-1);
    }
    lines[kHeads].setNn(-1);
    lines[kHeads + 1].setNn(5);  // not a placeholder
    // 700 is in record 699 with its line 699 made a goods line: broken.
    lines[699].setNn(12);
    // 900 appears first broken (record 899 pointing past the lines), then
    // whole at the end: the first one counts.
    heads[899].setBp(kHeads + 10);
    // 1200 points at a line before the file (below zero).
    heads[1199].setBp(-3);
    // A retired header keeps its number negated.
    heads[1000].setN(-1001);
    auto extra = [&](int32_t n, int32_t bp) {
      Naklad_1 h;
      h.setN(n);
      h.setBp(bp);
      heads.push_back(h);
    };
    extra(900, kHeads);      // record 1500: whole
    extra(1001, kHeads);     // record 1501: the retired number used again
    extra(77777, kHeads + 1);  // record 1502: its line is a goods line
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    TypedFile<Prihod_2> tl(fileTable().nt_a);
    hz.rewrite();
    tl.rewrite();
    hz.file().writeMany(0, qint64(heads.size()), heads.data());
    tl.file().writeMany(0, qint64(lines.size()), lines.data());
    hz.close();
    tl.close();
  }
};

struct FindCase {
  int32_t nom;
  int32_t at;  // -1: none confirmed
  bool seen;
};

// By hand from the files above.
const FindCase kFinds[] = {
    {1, 0, true},          {2, 1, true},         {707, 706, true},     {708, 707, true},   {709, 708, true},
    {700, -1, true},       {900, -1, true},      {1200, -1, true},     {1500, 1499, true}, {1001, 1501, true},
    {-1001, 1000, true},    {77777, -1, true},    {1501, -1, false},    {0, -1, false},     {-5, -1, false},
    {1416, 1415, true},    {1417, 1416, true},
};

TEST(DocHeaderFile, TheFirstHeaderOfTheNumberDecidesWithTheLockAndWithout) {
  HeaderFiles files;
  for (const bool locked : {false, true}) {
    if (locked) LockFlatStore(FlatLockRead);
    for (const FindCase& c : kFinds) {
      bool seen = !c.seen;
      EXPECT_EQ(FindDocHeader<Naklad_1>(fileTable().nz_a, fileTable().nt_a, c.nom, &seen), c.at)
          << c.nom << (locked ? " locked" : "");
      EXPECT_EQ(seen, c.seen) << c.nom << (locked ? " locked" : "");
    }
    if (locked) UnlockFlatStore();
  }
}

// A header is confirmed by its one placeholder line: a posting finds its
// document's header each time, and a line near the start of a file of
// thousands must not bring the megabyte of lines after it.
TEST(DocHeaderFile, AHeaderIsConfirmedByReadingItsOneLine) {
  HeaderFiles files;
  const qint64 headerBytes = QFileInfo(fileTable().nz_a.path).size();
  for (const int32_t nom : {1, 2, 708}) {
    const long long before = test::bytesReadSoFar();
    ASSERT_GE(before, 0) << "the kernel gives no count of bytes read";
    EXPECT_EQ(FindDocHeader<Naklad_1>(fileTable().nz_a, fileTable().nt_a, nom), nom - 1);
    // At most the whole header file and a page of lines.
    EXPECT_LE(test::bytesReadSoFar() - before, headerBytes + 4096) << nom;
  }
}

TEST(DocHeaderFile, NoHeaderFileOrNoLineFileFindsNothing) {
  test::StoreFolder folder;
  bool seen = true;
  EXPECT_EQ(FindDocHeader<Naklad_1>(fileTable().nz_a, fileTable().nt_a, 1, &seen), -1);
  EXPECT_FALSE(seen);
  TypedFile<Naklad_1> hz(fileTable().nz_a);
  hz.rewrite();
  Naklad_1 h;
  h.setN(1);
  hz.append(h);
  hz.close();
  seen = true;
  EXPECT_EQ(FindDocHeader<Naklad_1>(fileTable().nz_a, fileTable().nt_a, 1, &seen), -1);
  EXPECT_FALSE(seen);
}

TEST(RecordView, PartsCoverEveryRecordOnceAndKeepTheEarlierOnesWhenAsked) {
  HeaderFiles files;
  const qint64 count = kHeads + 3;
  for (const bool locked : {false, true})
    for (const bool keep : {false, true}) {
      if (locked) LockFlatStore(FlatLockRead);
      TypedFile<Naklad_1> hz(fileTable().nz_a);
      hz.open();
      std::vector<int32_t> numbers;
      size_t parts = 0, last = 0;
      bool earlierKept = true;
      viewRecords<Naklad_1>(hz, keep, [&](const Naklad_1* part, size_t from, size_t to, size_t n) {
        EXPECT_EQ(n, size_t(count));
        EXPECT_EQ(from, last);
        last = to;
        ++parts;
        for (size_t i = from; i < to; ++i) numbers.push_back(part[i - from].n());
        if (keep)
          for (size_t i = 0; i < from; ++i) earlierKept = earlierKept && (part - from)[i].n() == numbers[i];
        return true;
      });
      hz.close();
      if (locked) UnlockFlatStore();
      const char* how = locked ? (keep ? "locked, kept" : "locked") : (keep ? "kept" : "read");
      EXPECT_EQ(parts, 3u) << how;
      ASSERT_EQ(numbers.size(), size_t(count)) << how;
      EXPECT_EQ(numbers[0], 1) << how;
      EXPECT_EQ(numbers[1000], -1001) << how;
      EXPECT_EQ(numbers[1499], 1500) << how;
      EXPECT_EQ(numbers[1502], 77777) << how;
      EXPECT_TRUE(earlierKept) << how;
    }
}

TEST(RecordView, AWalkStopsWhereItIsToldAndAnEmptyFileGivesNoPart) {
  for (const bool locked : {false, true}) {
    HeaderFiles files;
    if (locked) LockFlatStore(FlatLockRead);
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    hz.open();
    int parts = 0;
    viewRecords<Naklad_1>(hz, false, [&](const Naklad_1*, size_t, size_t, size_t) { return ++parts < 2; });
    EXPECT_EQ(parts, 2);
    hz.close();
    hz.rewrite();
    parts = 0;
    viewRecords<Naklad_1>(hz, true, [&](const Naklad_1*, size_t, size_t, size_t) { return ++parts > 0; });
    EXPECT_EQ(parts, 0);
    hz.close();
    if (locked) UnlockFlatStore();
  }
}

}  // namespace
}  // namespace lmw
