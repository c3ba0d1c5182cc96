// The walk that reads the documents' lines ahead of itself gives what the
// plain walk gives: every header it takes with its own lines, in order,
// whatever the lines' layout; lines outside the file raise as they do
// there, after the documents before them.
#include <gtest/gtest.h>

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "platform/fs/IoError.h"
#include "platform/fs/RecordFile.h"
#include "platform/sys/KeptThreads.h"
#include "store/FileTable.h"
#include "store/LinesAhead.h"
#include "store/lock/FlatStoreLock.h"
#include "support/ProcIo.h"
#include "support/StoreFixture.h"

using namespace lmw;

namespace {

// A document: its number, its lines bp + 1 .. ep, whether the walk takes it.
struct DocAt {
  int n;
  int32_t bp, ep;
  bool taken = true;
};

// The headers, and a line file of `lines` records each holding its number.
void writeStore(const std::vector<DocAt>& docs, qint64 lines) {
  const FileTable& ft = fileTable();
  fs::RecordFile z(ft.pz_a.path, Prihod_1::kSize), t(ft.pt_a.path, Prihod_2::kSize);
  z.rewrite();
  t.rewrite();
  std::vector<Prihod_2> recs(static_cast<size_t>(lines));
  for (qint64 i = 0; i < lines; ++i) recs[size_t(i)].setNn(double(i));
  if (lines > 0) t.writeMany(0, lines, recs.data());
  for (size_t i = 0; i < docs.size(); ++i) {
    Prihod_1 h;
    h.setN(docs[i].n);
    h.setF1(docs[i].taken);
    h.setBp(docs[i].bp);
    h.setEp(docs[i].ep);
    z.writeMany(qint64(i), 1, &h);
  }
}

// Each document given: its number and its lines' numbers; then the error.
std::vector<std::string> walked(bool ahead, AheadBuffers& kept) {
  const FileTable& ft = fileTable();
  std::vector<std::string> out;
  auto take = [&](const Prihod_1& h, std::span<const Prihod_2> lines) {
    std::string s = std::to_string(h.n()) + ":";
    for (const Prihod_2& l : lines) s += " " + std::to_string(qint64(l.nn()));
    out.push_back(s);
  };
  try {
    if (ahead) {
      forEachDocumentAhead<Prihod_1>(ft.pz_a.path, ft.pt_a.path, kept, [](const Prihod_1& h) { return h.f1(); },
                                     take);
    } else {
      forEachDocumentView<Prihod_1>(ft.pz_a.path, ft.pt_a.path, [&](const Prihod_1& h, auto lines) {
        if (h.f1()) take(h, lines());
      });
    }
  } catch (const fs::IoError& e) {
    out.push_back(std::string("raised: ") + e.what());
  }
  return out;
}

class LinesAheadWalk : public ::testing::Test {
 protected:
  test::StoreFolder folder;
  AheadBuffers kept;
};

TEST_F(LinesAheadWalk, GivesEachTakenDocumentItsOwnLinesAsThePlainWalkDoes) {
  const int per = 50;  // 61 KB of lines a document: runs of about 17
  std::vector<DocAt> follow;
  for (int d = 0; d < 70; ++d) follow.push_back({d + 1, d * (per + 1), d * (per + 1) + per, d % 9 != 4});
  const qint64 followLines = 70 * (per + 1);
  struct Case {
    const char* what;
    std::vector<DocAt> docs;
    qint64 lines;
  };
  const std::vector<Case> cases{
      {"documents one after another, some not taken", follow, followLines},
      {"gaps, a step back, empty documents, one over a run's size",
       {{1, 0, 10},
        {2, 10, 10},    // no lines
        {3, 30, 20},    // ep below bp: none
        {4, 40, 60},
        {5, 100, 120},  // beyond the gap a run goes on over
        {6, 20, 30},    // before the last one's lines
        {7, 121, 1121}, // 1,000 lines: more than a run holds
        {8, 1121, 1130},
        {9, 5, 8}},
       1200},
      {"lines past the end of the file in the middle",
       {{1, 0, 10}, {2, 10, 20}, {3, 25, 2000}, {4, 20, 24}}, 100},
      {"lines before the start of the file", {{1, 0, 5}, {2, -7, 3}, {3, 5, 9}}, 20},
      {"a line file shorter than the first document's lines", {{1, 0, 30}}, 10},
      {"no documents", {}, 0},
  };
  for (const Case& c : cases) {
    writeStore(c.docs, c.lines);
    const std::vector<std::string> want = walked(false, kept);
    {
      // Where no thread can start the runs are read here, and the line
      // file is not mapped for the next walk.
      const sys::NoThreadsStart none;
      FlatStoreLocker lock(FlatLockRead);
      EXPECT_EQ(walked(true, kept), want) << c.what << " (no thread to be had)";
    }
    {
      // Under the lock the headers are mapped and the lines read ahead,
      // the line file mapped meanwhile; the next walk looks at them in
      // place.
      FlatStoreLocker lock(FlatLockRead);
      long long runs = LinesAhead::runsReadBeside() + LinesAhead::runsReadHere();
      EXPECT_EQ(walked(true, kept), want) << c.what;
      if (c.lines > 0 && !c.docs.empty()) {
        EXPECT_GT(LinesAhead::runsReadBeside() + LinesAhead::runsReadHere(), runs) << c.what;
      }
      runs = LinesAhead::runsReadBeside() + LinesAhead::runsReadHere();
      EXPECT_EQ(walked(true, kept), want) << c.what << " (in place)";
      EXPECT_EQ(LinesAhead::runsReadBeside() + LinesAhead::runsReadHere(), runs) << c.what << " (in place)";
    }
    // Without it the walk is the plain one.
    EXPECT_EQ(walked(true, kept), want) << c.what << " (no lock)";
  }
  // The fixture reaches what the cases are about.
  writeStore(follow, followLines);
  const std::vector<std::string> all = walked(false, kept);
  EXPECT_EQ(all.size(), size_t(70 - 8));
}

TEST_F(LinesAheadWalk, AMissingLineFileRaisesAsThePlainWalkDoes) {
  writeStore({{1, 0, 5}}, 10);
  ASSERT_TRUE(QFile::remove(fileTable().pt_a.path));
  const std::vector<std::string> want = walked(false, kept);
  ASSERT_EQ(want.size(), 1u);
  EXPECT_EQ(want[0].rfind("raised: ", 0), 0u) << want[0];
  FlatStoreLocker lock(FlatLockRead);
  EXPECT_EQ(walked(true, kept), want);
}

// The lines are copied out of the file by a kept thread, not the caller:
// the caller's own thread reads few of their bytes, and the process reads
// each about once.
TEST_F(LinesAheadWalk, TheLinesAreReadBesideTheCaller) {
  ASSERT_GE(test::threadBytesReadSoFar(), 0) << "/proc/thread-self/io gives no count of the bytes read";
  const int per = 40;
  std::vector<DocAt> docs;
  for (int d = 0; d < 200; ++d) docs.push_back({d + 1, d * (per + 1), d * (per + 1) + per});
  writeStore(docs, 200 * (per + 1));
  const long long lineBytes = 200LL * (per + 1) * Prihod_2::kSize;
  FlatStoreLocker lock(FlatLockRead);
  const sys::PartsKeepToTheirThreads onThreads;  // no run taken over by the caller
  const long long mine = test::threadBytesReadSoFar(), process = test::bytesReadSoFar();
  const long long beside = LinesAhead::runsReadBeside(), here = LinesAhead::runsReadHere();
  long long lines = 0;
  forEachDocumentAhead<Prihod_1>(fileTable().pz_a.path, fileTable().pt_a.path, kept,
                                 [](const Prihod_1&) { return true; },
                                 [&](const Prihod_1&, std::span<const Prihod_2> l) { lines += qint64(l.size()); });
  EXPECT_EQ(lines, 200 * per);
  EXPECT_LT(test::threadBytesReadSoFar() - mine, lineBytes / 10);
  EXPECT_GE(test::bytesReadSoFar() - process, 200LL * per * Prihod_2::kSize);
  EXPECT_LT(test::bytesReadSoFar() - process, lineBytes + lineBytes / 10);
  EXPECT_EQ(LinesAhead::runsReadHere(), here);
  EXPECT_GE(LinesAhead::runsReadBeside() - beside, 9);  // 9.7 MB in runs of a megabyte at most
  // The buffers stay for the next walk.
  EXPECT_GT(kept.bytes(), size_t(1) << 20);
  // The next walk copies none of the lines: the first mapped the file.
  const long long again = test::bytesReadSoFar();
  lines = 0;
  forEachDocumentAhead<Prihod_1>(fileTable().pz_a.path, fileTable().pt_a.path, kept,
                                 [](const Prihod_1&) { return true; },
                                 [&](const Prihod_1&, std::span<const Prihod_2> l) { lines += qint64(l.size()); });
  EXPECT_EQ(lines, 200 * per);
  EXPECT_LT(test::bytesReadSoFar() - again, lineBytes / 10) << "the lines copied rather than looked at";
}

}  // namespace
