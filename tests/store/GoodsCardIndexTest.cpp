// The cards of a document's lines found through the goods index: the same
// cards, in the same order, as the walk of the whole goods file; only those
// cards read once the index is made; and a change of the goods file by
// another process (a card appended, a code rewritten, the whole file put
// in place by a service run) found by the next walk.
#include <gtest/gtest.h>

#include <QFile>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "platform/fs/FileOps.h"
#include "platform/fs/MappedFile.h"
#include "platform/fs/RecordFile.h"
#include "store/FileTable.h"
#include "store/records/RecordsGoods.h"
#include "store/StockMover.h"
#include "store/TypedFile.h"
#include "store/index/GoodsCardIndex.h"
#include "store/lock/FileSetSwap.h"
#include "store/lock/FlatStoreLock.h"
#include "support/FileOpens.h"
#include "support/HeapCount.h"
#include "support/MappingFolder.h"
#include "support/StoreFixture.h"

namespace lmw::test {

namespace {

Baz cardOf(double code, int tag) {
  Baz b;
  b.setModel(code);
  b.setUk(tag);
  return b;
}

// Goods cards with the codes given, in order, as the only content of the file.
void writeCards(const std::vector<double>& codes) {
  TypedFile<Baz> baza(fileTable().baza);
  baza.rewrite();
  std::vector<Baz> all;
  for (size_t i = 0; i < codes.size(); ++i) all.push_back(cardOf(codes[i], int(i)));
  baza.appendMany(all.data(), qint64(all.size()));
}

struct Seen {
  qint64 at;
  double code;
  int32_t tag;
  std::vector<int> lines;
  bool operator==(const Seen&) const = default;
};

// The walk's cards of the lines' codes, under the write lock or without one.
std::vector<Seen> walk(const std::vector<double>& lineCodes, bool locked, qint64 from = 0, bool back = false,
                       size_t stopAfter = SIZE_MAX) {
  CardLineIndex index;
  for (size_t i = 0; i < lineCodes.size(); ++i) index.add(int(i), lineCodes[i]);
  std::unique_ptr<FlatStoreLocker> lock;
  if (locked) lock = std::make_unique<FlatStoreLocker>(FlatLockWrite);
  TypedFile<Baz> baza(fileTable().baza);
  baza.open();
  std::vector<Seen> out;
  const auto note = [&](qint64 at, const Baz& b, CardLineIndex::Lines lines) {
    out.push_back({at, b.model(), b.uk(), std::vector<int>(lines.begin(), lines.end())});
    return out.size() < stopAfter;
  };
  if (back)
    index.forEachCardBack(baza, note, from);
  else
    index.forEachCard(
        baza, [&](qint64 at, const Baz& b, CardLineIndex::Lines l) { note(at, b, l); }, from);
  return out;
}

// What a walk must give, read here from the whole file: every card from
// `from` on (back: from the last, the first stopAfter of them) whose code,
// to the hundredth, is a line's, with those lines.
std::vector<Seen> expected(const std::vector<double>& lineCodes, qint64 from = 0, bool back = false,
                           size_t stopAfter = SIZE_MAX) {
  const auto hundredths = [](double c) { return std::llround(c * 100); };
  TypedFile<Baz> baza(fileTable().baza);
  baza.open();
  const std::vector<Baz> all = baza.readMany(0, baza.count());
  std::vector<Seen> out;
  for (qint64 at = from; at < qint64(all.size()); ++at) {
    std::vector<int> lines;
    for (size_t i = 0; i < lineCodes.size(); ++i)
      if (hundredths(lineCodes[i]) == hundredths(all[size_t(at)].model())) lines.push_back(int(i));
    if (!lines.empty()) out.push_back({at, all[size_t(at)].model(), all[size_t(at)].uk(), lines});
  }
  if (back) {
    std::reverse(out.begin(), out.end());
    if (out.size() > stopAfter) out.resize(stopAfter);
  }
  return out;
}

// Runs fn in a child process (another workstation on the folder): its exit
// status, 0 when fn returned true.
int inChild(const std::function<bool()>& fn) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    bool ok = false;
    try {
      ok = fn();
    } catch (...) {
    }
    ::_exit(ok ? 0 : 1);
  }
  int status = -1;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// fn on the goods file under the write lock, as a change by a child.
bool withGoods(const std::function<void(TypedFile<Baz>&)>& fn) {
  const FlatStoreLocker lock(FlatLockWrite);
  TypedFile<Baz> baza(fileTable().baza);
  baza.open();
  fn(baza);
  return true;
}

uint64_t cardsRead() { return goodsCardReads().cards; }
uint64_t indexWalks() { return goodsCardReads().indexWalks; }

}  // namespace

// Random stores (codes from a small set, so that codes repeat, with
// empty head records, fractional and negative codes) and random lines: the
// index gives what the walk of the file gives, forward from a record and
// back with an early stop, before and after the process rewrites and
// appends cards of its own.
TEST(GoodsCardIndex, FindsWhatTheWalkOfTheFileFindsOnRandomStores) {
  StoreFolder folder;
  std::mt19937 rng(20240315);
  const double pool[] = {0, 1001, 1002, 1003, 1004.5, 1005, -7, 42, 1001.004, 99999};
  const auto code = [&] { return pool[rng() % std::size(pool)]; };
  for (int store = 0; store < 12; ++store) {
    SCOPED_TRACE(store);
    std::vector<double> codes(size_t(1 + rng() % 5000));
    for (double& c : codes) c = code();
    writeCards(codes);
    for (int round = 0; round < 4; ++round) {
      std::vector<double> lines(size_t(rng() % 5));
      for (double& c : lines) c = code();
      const qint64 from = rng() % 2 ? 0 : qint64(rng() % codes.size());
      EXPECT_EQ(walk(lines, true, from), expected(lines, from));
      EXPECT_EQ(walk(lines, false, from), expected(lines, from));
      EXPECT_EQ(walk(lines, true, from, true, 3), expected(lines, from, true, 3));
      // The process's own changes keep the index true: a code rewritten,
      // cards appended one by one and several at once.
      TypedFile<Baz> baza(fileTable().baza);
      baza.open();
      const FlatStoreLocker lock(FlatLockWrite);
      baza.write(qint64(rng() % codes.size()), cardOf(code(), -1));
      baza.append(cardOf(code(), -2));
      const Baz two[] = {cardOf(code(), -3), cardOf(code(), -4)};
      baza.appendMany(two, 2);
    }
    const std::vector<double> all(std::begin(pool), std::end(pool));
    EXPECT_EQ(walk(all, true), expected(all));
  }
}

// A store of many cards: once the index is made, a walk for a few codes
// reads only the cards of those codes, and makes no second index.
TEST(GoodsCardIndex, AWalkReadsOnlyTheCardsOfItsLinesCodes) {
  StoreFolder folder;
  std::vector<double> codes;
  for (int i = 0; i < 20000; ++i) codes.push_back(1001 + i % 9000);
  writeCards(codes);
  walk({1001}, true);  // the index made
  const uint64_t walks = indexWalks(), read = cardsRead();
  // 1005 and 1010 have three cards each (i, i + 9000, i + 18000), 9500 two.
  const std::vector<Seen> seen = walk({1005, 9500, 1010}, true);
  EXPECT_EQ(seen.size(), 8u);
  EXPECT_EQ(cardsRead() - read, 8u);
  EXPECT_EQ(indexWalks(), walks);
  // A card appended by this process is found without a walk of the file.
  {
    const FlatStoreLocker lock(FlatLockWrite);
    TypedFile<Baz> baza(fileTable().baza);
    baza.open();
    baza.append(cardOf(9500, 7));
  }
  EXPECT_EQ(walk({9500}, true).size(), 3u);
  EXPECT_EQ(indexWalks(), walks);
}

// A long document's cards, one a code, are listed by the index in one block
// of the heap, not a list grown from empty.
TEST(GoodsCardIndex, TheCardsOfManyCodesAreListedInOneHeapBlock) {
  StoreFolder folder;
  constexpr int kCodes = 5000;
  std::vector<double> codes;
  std::vector<int64_t> keys;
  for (int i = 0; i < kCodes; ++i) {
    codes.push_back(1001 + i);
    keys.push_back(GoodsCodeKey(1001 + i));
  }
  writeCards(codes);
  const FlatStoreLocker lock(FlatLockWrite);
  std::vector<IndexedCard> found;
  ASSERT_TRUE(IndexedGoodsCards(fileTable().baza.path, keys, 0, found));  // the index made
  std::vector<IndexedCard> again;
  bool served = false;
  const long blocks = heap::blocksOf([&] { served = IndexedGoodsCards(fileTable().baza.path, keys, 0, again); });
  ASSERT_TRUE(served);
  ASSERT_EQ(again.size(), size_t(kCodes));
  for (int i = 0; i < kCodes; ++i) {
    ASSERT_EQ(again[size_t(i)].at, i) << i;
    ASSERT_EQ(again[size_t(i)].key, keys[size_t(i)]) << i;
  }
  EXPECT_EQ(blocks, 1);
}

// The cards found are read from the goods file and nothing around them:
// scattered ones and a run of neighbours alike, forward and back (a read
// through the file's window takes kilobytes after each card); where the
// goods file's mapping is kept, they are copied from it and nothing is read.
TEST(GoodsCardIndex, AWalkReadsTheBytesOfItsCardsAlone) {
  for (const bool mapped : {false, true}) {
    SCOPED_TRACE(mapped ? "mapping kept" : "mappings refused");
    fs::refuseMappings(!mapped);
    StoreFolder folder;
    std::vector<double> codes;
    for (int i = 0; i < 20000; ++i) codes.push_back(1001 + (i >= 5000 && i < 5300 ? 0 : i % 9000));
    writeCards(codes);
    walk({1001}, true);  // the index made
    // Where the program never maps (a folder on a share), both ways read.
    const bool kept = fs::keptMapping(fileTable().baza.path) != nullptr;
    EXPECT_EQ(kept, mapped && mapsFilesIn(fileTable().baza.path));
    struct Case {
      std::vector<double> lines;
      bool back;
      size_t cards;
    };
    // 1005: three cards far apart; 1001: 300 side by side and three more.
    for (const Case& c : {Case{{1005}, false, 3}, Case{{1001, 1005}, false, 306}, Case{{1001}, true, 303}}) {
      const uint64_t bytes = goodsCardReads().bytes;
      EXPECT_EQ(walk(c.lines, true, 0, c.back).size(), c.cards);
      EXPECT_EQ(goodsCardReads().bytes - bytes, kept ? 0 : c.cards * Baz::kSize) << c.cards;
    }
  }
  fs::refuseMappings(false);
}

// Another process changes the goods file between two walks of this one:
// each change is found by the next walk, as a walk of the file finds it.
TEST(GoodsCardIndex, ChangesByAnotherProcessAreFoundByTheNextWalk) {
  StoreFolder folder;
  std::vector<double> codes;
  for (int i = 0; i < 5000; ++i) codes.push_back(1001 + i);
  const std::vector<double> lines = {1001, 1002, 7777};
  struct Case {
    const char* what;
    std::function<bool()> change;
  } cases[] = {
      {"a card of a line's code appended",
       [] { return withGoods([](TypedFile<Baz>& baza) { baza.append(cardOf(7777, 1)); }); }},
      {"a card's code rewritten in place to a line's",
       [] { return withGoods([](TypedFile<Baz>& baza) { baza.write(3000, cardOf(7777, 2)); }); }},
      {"a line's card rewritten to another code",
       [] { return withGoods([](TypedFile<Baz>& baza) { baza.write(1, cardOf(5, 3)); }); }},
      {"the file cut back",
       [] {
         const FlatStoreLocker lock(FlatLockWrite);
         fs::RecordFile f(fileTable().baza.path, Baz::kSize);
         f.open(fs::RecordFile::ReadWrite);
         f.truncate(1);
         return true;
       }},
      {"the whole file put in place by a service run",
       [] {
         const FlatStoreLocker lock(FlatLockWrite);
         FileSetSwap swap;
         const QString side = swap.add(fileTable().baza.path);
         fs::RecordFile f(side, Baz::kSize);
         f.rewrite();
         std::vector<Baz> cards;
         for (int i = 0; i < 5000; ++i) cards.push_back(cardOf(i % 2 ? 7777 : 1002, 4));
         f.appendMany(cards.data(), qint64(cards.size()));
         f.close();
         swap.commit();
         return true;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeCards(codes);
    const std::vector<Seen> before = walk(lines, true);
    ASSERT_EQ(before, expected(lines));
    ASSERT_EQ(inChild(c.change), 0);
    const std::vector<Seen> after = expected(lines);
    EXPECT_NE(after, before);
    // Without the lock the index is not used, and under it made anew.
    EXPECT_EQ(walk(lines, false), after);
    EXPECT_EQ(walk(lines, true), after);
  }
}

// Under one write lock the goods file is looked at once: a second walk in
// the bracket reads no change mark, the next bracket reads it again, and a
// card this process writes in the bracket is found by the walk after it.
TEST(GoodsCardIndex, OneWriteLockLooksAtTheFileOnce) {
  StoreFolder folder;
  std::vector<double> codes;
  for (int i = 0; i < 3000; ++i) codes.push_back(1001 + i);
  writeCards(codes);
  const std::vector<double> lines = {1001, 2500, 7777};
  const QString mark = fileTable().baza.path.chopped(4) + QStringLiteral(".chg");
  // A mark written by a change, as any posting leaves one.
  {
    const FlatStoreLocker lock(FlatLockWrite);
    TypedFile<Baz> baza(fileTable().baza);
    baza.open();
    baza.write(5, cardOf(1006, 5));
  }
  ASSERT_TRUE(QFile::exists(mark));
  FileOpens opens(mark);
  ASSERT_TRUE(opens.watching());
  const auto walkHere = [&] {
    CardLineIndex index;
    for (size_t i = 0; i < lines.size(); ++i) index.add(int(i), lines[i]);
    TypedFile<Baz> baza(fileTable().baza);
    baza.open();
    std::vector<qint64> at;
    index.forEachCard(baza, [&](qint64 a, const Baz&, CardLineIndex::Lines) { at.push_back(a); });
    return at;
  };
  {
    const FlatStoreLocker lock(FlatLockWrite);
    EXPECT_EQ(walkHere(), (std::vector<qint64>{0, 1499}));
    opens.take();
    EXPECT_EQ(walkHere(), (std::vector<qint64>{0, 1499}));
    EXPECT_EQ(opens.take(), 0) << "the mark read again in the bracket";
    TypedFile<Baz> baza(fileTable().baza);
    baza.open();
    baza.append(cardOf(7777, 9));
    baza.close();
    EXPECT_EQ(walkHere(), (std::vector<qint64>{0, 1499, 3000}));
  }
  opens.take();
  {
    const FlatStoreLocker lock(FlatLockWrite);
    EXPECT_EQ(walkHere(), (std::vector<qint64>{0, 1499, 3000}));
    EXPECT_GE(opens.take(), 1) << "the next bracket looks at the file again";
  }
}

// The same changes made by this process through the file layer's other
// writers (a copy over the file, the file made anew) are found too.
TEST(GoodsCardIndex, TheFileCopiedOverOrMadeAnewByThisProcessIsWalkedAnew) {
  StoreFolder folder;
  writeCards({0, 1001, 1002, 1003});
  const std::vector<double> lines = {1002, 1003};
  ASSERT_EQ(walk(lines, true).size(), 2u);
  const QString other = folder.tmp.path() + "/other.dat";
  {
    fs::RecordFile f(other, Baz::kSize);
    f.rewrite();
    const Baz cards[] = {cardOf(0, 0), cardOf(1003, 1), cardOf(1003, 2), cardOf(1001, 3)};
    f.appendMany(cards, 4);
  }
  fs::copyFileKeepDate(other, fileTable().baza.path);
  EXPECT_EQ(walk(lines, true), expected(lines));
  EXPECT_EQ(walk(lines, true).size(), 2u);
  writeCards({1002});
  EXPECT_EQ(walk(lines, true), (std::vector<Seen>{{0, 1002, 0, {0}}}));
}

}  // namespace lmw::test
