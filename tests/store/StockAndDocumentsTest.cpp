#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <QFileInfo>

#include <bit>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <span>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "IntentLogCopy.h"
#include "support/FileOpens.h"
#include "support/HeapBlocks.h"
#include "support/ProcIo.h"
#include "support/SharedState.h"
#include "support/StoreFixture.h"
#include "base/dates/DateTime.h"
#include "platform/fs/IoError.h"
#include "platform/fs/MappedFile.h"
#include "platform/fs/RecordFile.h"
#include "platform/fs/WriteSteps.h"
#include "platform/sys/Clock.h"
#include "store/DocumentWalk.h"
#include "store/Documents.h"
#include "store/EventLogFile.h"
#include "store/lock/FlatStoreLock.h"
#include "store/lock/FlatStoreRecovery.h"
#include "store/lock/PostingGuard.h"
#include "store/StockMover.h"
#include "store/StockRecords.h"

using namespace lmw;

namespace {

// Two cards; the second card's stock on accounts 0, 3, 10 and 57.
struct Stock : ::testing::Test {
  test::StoreFolder folder{100};
  TypedFile<Baz> baza{fileTable().baza};
  KccFile kcc = KccFile::live();
  int32_t base = 0;
  void SetUp() override {
    baza.rewrite();
    kcc.file().rewrite();
    Baz a, b;
    AppendGoodsCard(baza, kcc.file(), a);
    AppendGoodsCard(baza, kcc.file(), b);
    base = b.uk();
    auto put = [&](int ks, double kol, double rkol, int box1) {
      Kcc k;
      k.setKol(kol);
      k.setR_kol(rkol);
      k.setBox1(box1);
      k.setCen(99.5);
      kcc.WriteKcc(ks, base, k);
    };
    put(0, 5, 1, 2);
    put(3, -2, 0.5, 1);
    put(10, 1, 0, 4);
    put(57, 30, 2, 8);
  }
};

// The walk over every card's block gives each card with the records its
// block holds, and stops a card's block when asked; a card whose block lies
// past the stock file's end raises as reading it would, whether the files
// are mapped or read through the file.
TEST_F(Stock, TheCardWalkGivesEachBlockAndRefusesABlockPastTheEnd) {
  baza.close();
  kcc.close();
  const int ks = globals().KSMax;
  std::vector<std::tuple<int32_t, int, double>> seen;
  forEachStock(fileTable().baza.path, fileTable().b_kcc.path, [&](const Baz& b, int j, const Kcc& k) {
    if (k.kol() != 0) seen.emplace_back(b.uk(), j, k.kol());
    return b.uk() != base || j < 10;  // the second card's block stops after account 10
  });
  const std::vector<std::tuple<int32_t, int, double>> want{{base, 0, 5}, {base, 3, -2}, {base, 10, 1}};
  EXPECT_EQ(seen, want);
  int cards = 0;
  forEachStock(fileTable().baza.path, fileTable().b_kcc.path, [&](const Baz&, int j, const Kcc&) {
    cards += j == ks;
    return true;
  });
  EXPECT_EQ(cards, 2);

  // A third card whose block starts where the stock file ends.
  baza.open();
  Baz c;
  c.setUk(int32_t(QFileInfo(fileTable().b_kcc.path).size() / Kcc::kSize));
  baza.append(c);
  baza.close();
  EXPECT_THROW(forEachStock(fileTable().baza.path, fileTable().b_kcc.path, [](const Baz&, int, const Kcc&) { return true; }),
               fs::IoError);
}

// Cards read many at a time: every card and its own block, in file order,
// across the ends of the reads; a block past the stock file's end raises
// when its card is reached, after the cards before it were given.
TEST_F(Stock, TheCardWalkKeepsEachCardWithItsBlockAcrossManyReads) {
  const int ks = globals().KSMax;
  const int more = 2100;  // past two reads of 1,024 cards
  std::vector<int32_t> uk;
  for (int i = 0; i < more; ++i) {
    Baz c;
    c.setModel(double(i + 1));
    AppendGoodsCard(baza, kcc.file(), c);
    uk.push_back(c.uk());
    Kcc k;
    k.setKol(double(i + 1));
    kcc.WriteKcc(i % (ks + 1), c.uk(), k);
  }
  baza.close();
  kcc.close();
  // (model, uk, account, kol) of every record holding stock, as the walk
  // gives them, against the cards as written.
  std::vector<std::tuple<double, int32_t, int, double>> seen, want;
  want = {{0, base, 0, 5}, {0, base, 3, -2}, {0, base, 10, 1}, {0, base, 57, 30}};
  for (int i = 0; i < more; ++i) want.emplace_back(i + 1, uk[size_t(i)], i % (ks + 1), i + 1);
  forEachStock(fileTable().baza.path, fileTable().b_kcc.path, [&](const Baz& b, int j, const Kcc& k) {
    if (k.kol() != 0) seen.emplace_back(b.model(), b.uk(), j, k.kol());
    return true;
  });
  EXPECT_EQ(seen, want);
  // The block form gives each card's number beside it.
  qint64 next = 0;
  size_t at = 0;
  forEachStockBlock(fileTable().baza.path, fileTable().b_kcc.path, [&](qint64 n, const Baz& b, const Kcc* block) {
    EXPECT_EQ(n, next++);
    for (int j = 0; j <= ks; ++j)
      if (block[j].kol() != 0) {
        ASSERT_LT(at, want.size());
        EXPECT_EQ(std::make_tuple(b.model(), b.uk(), j, block[j].kol()), want[at++]);
      }
  });
  EXPECT_EQ(next, 2 + more);
  EXPECT_EQ(at, want.size());

  // One card in the second read pointing past the end.
  {
    TypedFile<Baz> z(fileTable().baza);
    z.open();
    Baz c = z.read(1500);
    c.setUk(int32_t(QFileInfo(fileTable().b_kcc.path).size() / Kcc::kSize));
    z.write(1500, c);
    z.close();
  }
  qint64 given = 0;
  EXPECT_THROW(forEachStock(fileTable().baza.path, fileTable().b_kcc.path,
                            [&](const Baz&, int j, const Kcc&) {
                              given += j == 0;
                              return true;
                            }),
               fs::IoError);
  EXPECT_EQ(given, 1500);
}

TEST_F(Stock, ContainerCountsNear32BitsSumWithoutWrapping) {
  const int32_t big = std::numeric_limits<int32_t>::max() - 1;
  for (int ks : {20, 21}) {
    Kcc k;
    k.setBox2(big);
    k.setR_box3(-big);
    kcc.WriteKcc(ks, base, k);
  }
  const KccSums all = kcc.SumKccAll(base);
  EXPECT_EQ(all.box2, 2 * int64_t(big));
  EXPECT_EQ(all.r_box3, -2 * int64_t(big));
  KccSet set{};
  kccSetAdd(set, 20);
  kccSetAdd(set, 21);
  EXPECT_EQ(kcc.SumKccAllSet(set, base).box2, 2 * int64_t(big));
  EXPECT_EQ(storedBoxCount(all.box1), 15);
  EXPECT_THROW(storedBoxCount(all.box2), fs::IoError);
  EXPECT_THROW(storedBoxCount(all.r_box3), fs::IoError);
}

TEST_F(Stock, NewCardsGetConsecutiveBlocks) {
  EXPECT_EQ(base, 101);
  EXPECT_EQ(kcc.file().count(), 202);
  EXPECT_EQ(baza.read(1).uk(), 101);
}

TEST_F(Stock, SumsOverAccountsAndSets) {
  struct Case {
    std::vector<int> accounts;  // empty: -1, all accounts
    double kol;
    int32_t box1;
  } cases[] = {
      {{}, 34, 15}, {{3}, -2, 1}, {{0, 3, 10}, 4, 7}, {{3, 104}, -2, 1}, {{57, 101, 103}, 30, 8}, {{1, 2}, 0, 0},
  };
  for (const Case& c : cases) {
    if (c.accounts.empty()) {
      EXPECT_DOUBLE_EQ(kcc.ReadKccKol(-1, base), 34);
      EXPECT_EQ(kcc.SumKccAll(base).box1, 15);
      continue;
    }
    KccSet set{};
    for (int a : c.accounts) kccSetAdd(set, a);
    EXPECT_DOUBLE_EQ(kcc.SumKccKolSet(set, base), c.kol) << c.accounts.front();
    EXPECT_EQ(kcc.SumKccAllSet(set, base).box1, c.box1) << c.accounts.front();
  }
  double kol = 0, rkol = 0;
  kcc.ReadKccKol2(-1, base, kol, rkol);
  EXPECT_DOUBLE_EQ(kol, 34);
  EXPECT_DOUBLE_EQ(rkol, 3.5);
}

// A card's quantity over all accounts is the sum of its accounts' added in
// their order, to the bit, whatever the numbers: whole ones of both signs,
// ones that cancel (a plus zero, as the additions give), and where another
// order would round otherwise: fractions beside a large number, a whole
// number past 2^53, fractions in the last accounts of a block whose length
// is not a multiple of four.
TEST_F(Stock, TheSumOfAllAccountsIsTheirSumInOrderToTheBit) {
  struct Case {
    const char* what;
    int ksMax;
    std::vector<std::pair<int, double>> kol;  // account, quantity; the rest zero
    int fillFrom = 0, fillTo = -1;            // and these accounts holding fillKol
    double fillKol = 0;
  };
  const Case cases[] = {
      {"nothing", 100, {}},
      {"whole numbers", 100, {{0, 5}, {3, -2}, {10, 1000000}, {57, -7}, {100, 30}}},
      {"cancelling", 100, {{0, 5}, {1, -5}, {98, 3}, {99, -3}}},
      {"the largest whole numbers", 100, {{0, 0x1p40 - 1}, {1, 0x1p40 - 1}, {2, -(0x1p40 - 1)}}},
      {"fractions beside a large number", 100, {{0, 0x1p39}}, 1, 99, 0x1p-14},
      {"ones after 2^53", 100, {{0, 0x1p53}}, 1, 100, 1},
      {"fractions in the last accounts", 102, {{0, 0x1p39}, {100, 0x1p-14}, {101, 0x1p-14}, {102, 0x1p-14}}},
      {"fractions in a short block", 10, {{0, 0x1p39}, {8, 0x1p-14}, {9, 0x1p-14}, {10, 0x1p-14}}},
      {"fractions under one", 100, {{0, 0.5}, {7, -0.25}, {64, 0.75}}},
      {"a half beside whole numbers", 100, {{0, 3}, {1, 2.5}}, 2, 100, 7},
      {"2^40 and over", 100, {{0, 0x1p40}, {1, -3}, {50, 0x1p41 + 2}, {99, -0x1p40}}},
      {"odd negative numbers in every account", 100, {}, 0, 100, -(0x1p39 + 1)},
      {"every place of the mantissa", 100, {{0, 0x1p40 - 1}, {1, 1}, {2, 0x1p39 + 1}, {3, -(0x1p38 + 3)}}, 4, 100, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    globals().KSMax = c.ksMax;
    baza.rewrite();
    kcc.file().rewrite();
    Baz card;
    AppendGoodsCard(baza, kcc.file(), card);
    auto put = [&](int ks, double kol) {
      Kcc k;
      k.setKol(kol);
      kcc.WriteKcc(ks, card.uk(), k);
    };
    for (int ks = c.fillFrom; ks <= c.fillTo; ++ks) put(ks, c.fillKol);
    for (const auto& [ks, kol] : c.kol) put(ks, kol);
    double want = 0;
    for (int ks = 0; ks <= c.ksMax; ++ks) want += kcc.ReadKcc(ks, card.uk()).kol();
    const double got = kcc.SumKccKol(card.uk());
    EXPECT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(want)) << got << " against " << want;
  }
}

// A zero is its exponent byte alone: an old file may hold mantissa and sign
// bits beside it, which add nothing.
TEST_F(Stock, ZerosWithBitsBesideTheirExponentAddNothing) {
  globals().KSMax = 100;
  baza.rewrite();
  kcc.file().rewrite();
  Baz card;
  AppendGoodsCard(baza, kcc.file(), card);
  for (int ks = 0; ks <= 100; ++ks) {
    Kcc k;
    if (ks % 3 == 0) {
      k.setKol(ks);
    } else {
      const unsigned char dirty[6] = {0, 0x55, 0xAA, 0x01, 0xF0, static_cast<unsigned char>(ks % 2 ? 0x80 : 0x7F)};
      std::memcpy(k.data(), dirty, sizeof dirty);
    }
    kcc.WriteKcc(ks, card.uk(), k);
  }
  double want = 0;
  for (int ks = 0; ks <= 100; ks += 3) want += ks;
  EXPECT_EQ(std::bit_cast<uint64_t>(kcc.SumKccKol(card.uk())), std::bit_cast<uint64_t>(want));
}

TEST_F(Stock, FormatTenSumsOnlyItsElevenAccounts) {
  globals().KSMax = 10;
  EXPECT_DOUBLE_EQ(kcc.ReadKccKol(-1, base), 4);  // account 57 lies outside the block
}

TEST_F(Stock, WriteKolKeepsTheRestOfTheRecord) {
  kcc.WriteKccKol(3, base, 7.25);
  const Kcc k = kcc.ReadKcc(3, base);
  EXPECT_DOUBLE_EQ(k.kol(), 7.25);
  EXPECT_DOUBLE_EQ(k.cen(), 99.5);
  EXPECT_DOUBLE_EQ(k.r_kol(), 0.5);
  EXPECT_EQ(k.box1(), 1);
}

TEST_F(Stock, AccountOutsideTheFormatNeverTouchesTheNextCard) {
  globals().KSMax = 10;
  Kcc k;
  k.setKol(1);
  EXPECT_THROW(kcc.WriteKcc(11, 0, k), fs::IoError);  // would be card 2's account 0 in format 10
  EXPECT_THROW(kcc.ReadKcc(-2, base), fs::IoError);
  EXPECT_THROW(kcc.ReadKccKol(101, base), fs::IoError);
  EXPECT_DOUBLE_EQ(kcc.ReadKcc(0, base).kol(), 5);
}

TEST_F(Stock, TemporaryStockFileAndReadingPastTheEnd) {
  KccFile tmp = KccFile::temporary();
  EXPECT_THROW(tmp.open(), fs::IoError);  // not recomputed yet
  EXPECT_EQ(fileTable().tempb_kc.path, globals().DirTemp + "/tempb_kc.dat");
  EXPECT_THROW(kcc.SumKccKol(202), fs::IoError);
}

// A check's lookups in file order read the record each asks for, whether
// the card is next to the last one (read on through the window), far from
// it or behind it (read on its own), the same card twice, a record just
// written through the same file, or a record past the end, which raises.
TEST(StockApart, EveryLookupGivesTheRecordWhereverTheLastCardWas) {
  test::StoreFolder folder{100};
  TypedFile<Baz> baza{fileTable().baza};
  KccFile kcc = KccFile::live();
  baza.rewrite();
  kcc.file().rewrite();
  std::vector<int32_t> uk;
  for (int c = 0; c < 40; ++c) {
    Baz b;
    AppendGoodsCard(baza, kcc.file(), b);
    uk.push_back(b.uk());
    for (int ks : {0, 1, 7, 100}) {
      Kcc k;
      k.setKol(c * 1000 + ks);
      k.setBox2(c - ks);
      kcc.WriteKcc(ks, b.uk(), k);
    }
  }
  kcc.close();
  kcc.open();
  // (card, account, the kol it holds, a new kol written before the lookup or 0)
  const struct Lookup {
    int card, ks;
    double kol, written;
  } lookups[] = {
      {3, 0, 3000, 0},    {3, 1, 3001, 0},    {4, 7, 4007, 0},      {5, 100, 5100, 0},  {5, 0, 5000, 0},
      {7, 1, 7001, 0},    {6, 7, 6007, 0},    {20, 0, 20000, 0},    {20, 100, 20100, 0}, {21, 0, 0, 21.5},
      {22, 1, 0, -2},     {30, 7, 0, 30.25},  {2, 100, 2100, 0},    {39, 100, 39100, 0}, {39, 3, 0, 0},
      {0, 0, 0, 0},       {1, 7, 1007, 0},    {38, 1, 38001, 0},
  };
  for (const Lookup& l : lookups) {
    SCOPED_TRACE(testing::Message() << "card " << l.card << " account " << l.ks);
    double want = l.kol;
    if (l.written != 0) {
      Kcc k;
      k.setKol(l.written);
      kcc.WriteKcc(l.ks, uk[size_t(l.card)], k);
      want = l.written;
    }
    const Kcc k = kcc.ReadKccApart(l.ks, uk[size_t(l.card)]);
    EXPECT_DOUBLE_EQ(k.kol(), want);
    if (l.written == 0 && l.kol != 0) {
      EXPECT_EQ(k.box2(), l.card - l.ks);
    }
  }
  const int32_t past = uk.back() + 101;
  EXPECT_THROW(kcc.ReadKccApart(0, past), fs::IoError);           // next to the last card
  EXPECT_THROW(kcc.ReadKccApart(0, past + 101 * 50), fs::IoError);  // far past it
  EXPECT_THROW(kcc.ReadKccApart(101, uk[3]), fs::IoError);
  EXPECT_DOUBLE_EQ(kcc.ReadKccApart(0, uk[39]).kol(), 39000);
}

// A long document changes thousands of stock records: the mover keeps them
// in a few heap blocks, not one a record, hands out records that stay put
// while others are asked for, and writes every change whichever order the
// records were asked in.
TEST(StockMoverChanges, ThousandsOfRecordsTakeAFewHeapBlocksAndAllAreWritten) {
  test::StoreFolder folder{10};
  constexpr int kCards = 3000;
  std::vector<int32_t> uk;
  {
    TypedFile<Baz> baza(fileTable().baza);
    KccFile kcc = KccFile::live();
    baza.rewrite();
    kcc.file().rewrite();
    for (int i = 0; i < kCards; ++i) {
      Baz b;
      b.setModel(1001 + i);
      AppendGoodsCard(baza, kcc.file(), b);
      uk.push_back(b.uk());
    }
  }
  // Card i on accounts 0 and 3, the cards asked for in a scattered order.
  std::vector<int> order(kCards);
  for (int i = 0; i < kCards; ++i) order[size_t(i)] = int((int64_t(i) * 1237) % kCards);
  const auto want = [](int card, int account) { return card * 10.0 + account + 0.5; };
  // The intent log as the posting wrote it (a long one).
  test::IntentLogCopy copy;
  {
    StockMover m;
    Kcc& first = m.stock(0, uk[0]);
    const long blocks = test::heap::blocksOf([&] {
      for (int i : order)
        for (int account : {3, 0}) m.stock(account, uk[size_t(i)]).setKol(want(i, account));
    });
    EXPECT_LT(blocks, 40) << "heap blocks for " << 2 * kCards << " stock records";
    // Asked for before the thousands that followed it, and still the one.
    first.setKol(-7);
    fs::setWriteRecorder(&copy);
    m.commit(TrigerTransfer, 1);
    fs::setWriteRecorder(nullptr);
  }
  const auto stockIs = [&](bool posted) {
    KccFile kcc = KccFile::live();
    kcc.open();
    for (int i = 0; i < kCards; ++i)
      for (int account : {0, 3, 5}) {
        const double kol = !posted || account == 5 ? 0 : i == 0 && account == 0 ? -7 : want(i, account);
        ASSERT_EQ(kcc.ReadKcc(account, uk[size_t(i)]).kol(), kol) << "card " << i << " account " << account;
      }
  };
  stockIs(true);
  // The log left whole by a posting cut off after its writes puts every
  // record back.
  ASSERT_GT(copy.log.size(), 2 * kCards * Kcc::kSize);
  test::writeFile(fileTable().trigerjrn.path, copy.log);
  ASSERT_TRUE(postingLogPending());
  finishPostingLog();
  EXPECT_FALSE(postingLogPending());
  stockIs(false);
}

// New goods and stock files of n cards appended as the store appends them;
// their blocks' first records.
std::vector<int32_t> newCards(int n) {
  TypedFile<Baz> baza(fileTable().baza);
  KccFile kcc = KccFile::live();
  baza.rewrite();
  kcc.file().rewrite();
  std::vector<int32_t> uk;
  for (int i = 0; i < n; ++i) {
    Baz b;
    b.setModel(1001 + i);
    AppendGoodsCard(baza, kcc.file(), b);
    uk.push_back(b.uk());
  }
  return uk;
}
std::vector<int32_t> threeCards() { return newCards(3); }

// A goods file of n cards alone: card i of goods code 1001 + i, its stock
// block at i * 101.
void numberedCards(int n) {
  std::vector<Baz> cards(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    cards[size_t(i)].setModel(1001 + i);
    cards[size_t(i)].setUk(i * 101);
  }
  fs::RecordFile f(fileTable().baza.path, Baz::kSize);
  f.rewrite();
  f.writeMany(0, n, cards.data());
}

// A posting writes its intent log and sets its guard, then clears both:
// each file is opened once for the two, and what they hold after is what
// the clearing leaves.
TEST(StockMoverChanges, APostingOpensItsLogAndItsGuardOnceEach) {
  test::StoreFolder folder{10};
  const std::vector<int32_t> uk = threeCards();
  const auto post = [&](double kol) {
    StockMover m;
    for (int32_t u : uk) m.stock(0, u).setKol(kol);
    m.commit(TrigerTransfer, 7);
  };
  post(1);  // the log and the guard made
  test::FileOpens log(fileTable().trigerjrn.path, true), guard(fileTable().triger.path, true);
  ASSERT_TRUE(log.watching());
  ASSERT_TRUE(guard.watching());
  post(2);
  EXPECT_EQ(log.take(), 1);
  EXPECT_EQ(guard.take(), 1);
  EXPECT_EQ(QFileInfo(fileTable().trigerjrn.path).size(), 0);
  EXPECT_EQ(test::readFile(fileTable().triger.path), QByteArray(8, '\0'));
  KccFile kcc = KccFile::live();
  kcc.open();
  for (int32_t u : uk) EXPECT_EQ(kcc.ReadKcc(0, u).kol(), 2);
}

// A long posting's changed records and the stock it read lie in memory the
// thread keeps for the next mover: a later long posting asks the heap for
// nothing while it takes thousands of records, and what the last mover left
// there is never taken for a change of the next one (a short posting after
// long ones writes its own records alone, and the right bytes).
// A long posting checked under the write lock, where the stock file cannot
// be mapped (a network share): the check reads the file once, and the mover
// and its commit's stretches between the changed records take their records
// from those bytes instead of reading the file twice more. The commit writes
// its stretches from those bytes, and the next such posting on the thread
// reads the file into the same bytes: neither asks the heap for a block of
// the file's size.
TEST(StockMoverChecked, ALongCheckedPostingReadsTheStockFileOnce) {
  test::StoreFolder folder{10};
  constexpr int kCards = 2000;
  const std::vector<int32_t> uk = newCards(kCards);
  ASSERT_GE(test::bytesReadSoFar(), 0) << "/proc/self/io gives no count of the bytes read";
  const qint64 stockBytes = QFileInfo(fileTable().b_kcc.path).size();
  const auto want = [](int round, size_t i, int account) {
    return (account == 1 ? 1 : -1) * double(i + 1 + round);
  };
  fs::refuseMappings(true);
  for (const int round : {0, 1}) {
    long long read = 0;
    size_t checkLargest = 0, commitLargest = 0;
    {
      const FlatStoreLocker lock(FlatLockWrite);
      const long long before = test::bytesReadSoFar();
      test::heap::blocksOf([&] {
        CheckedStock seen;
        seen.expectStock(2 * uk.size());
        for (size_t i = 0; i < uk.size(); ++i)
          for (int account : {0, 1})
            ASSERT_EQ(seen.stock(account, uk[i]).kol(), round == 0 ? 0 : want(0, i, account));
        StockMover m(&seen);
        m.expectStock(2 * uk.size());
        for (size_t i = 0; i < uk.size(); ++i)
          for (int account : {0, 1}) m.stock(account, uk[i]).setKol(want(round, i, account));
        checkLargest = test::heap::largest.exchange(0);
        m.commit(TrigerTransfer, 1 + round);
        commitLargest = test::heap::largest.load();
      });
      read = test::bytesReadSoFar() - before;
    }
    EXPECT_GE(read, stockBytes) << "the check reads the stock file, round " << round;
    EXPECT_LT(read, stockBytes * 3 / 2) << "bytes read of a stock file of " << stockBytes << ", round " << round;
    EXPECT_LT(commitLargest, size_t(stockBytes) / 2)
        << "the largest block of the commit, of a stock file of " << stockBytes << ", round " << round;
    if (round == 1) {
      EXPECT_LT(checkLargest, size_t(stockBytes) / 2)
          << "the largest block of the second check and move, of a stock file of " << stockBytes;
      // Nor a list of its changes, nor one of the log's records: the log
      // is laid out from the changes, and the list of them the commit goes
      // over is the one the thread kept from the last.
      EXPECT_LT(commitLargest, 2 * uk.size() * Kcc::kSize / 4)
          << "the largest block of the second commit, of " << 2 * uk.size() << " changed records";
    }
  }
  fs::refuseMappings(false);
  KccFile kcc = KccFile::live();
  kcc.open();
  for (size_t i = 0; i < uk.size(); ++i)
    for (int account : {0, 1, 2})
      ASSERT_EQ(kcc.ReadKcc(account, uk[i]).kol(), account == 2 ? 0 : want(1, i, account)) << "card " << i;
}

// The check's bytes are taken only while nothing could have changed the
// stock since: another workstation between two holds of the lock, or this
// process writing the stock in the same hold, and the posting moves what
// the file holds, the neighbours of its records (written back in its
// stretches) as the other writer left them.
TEST(StockMoverChecked, StockChangedAfterTheCheckIsReadAgain) {
  const struct Case {
    const char* what;
    bool newHold;  // the lock let go and taken again between the check and the posting
  } cases[] = {{"another workstation between two holds", true}, {"this process in the same hold", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::StoreFolder folder{10};
    const std::vector<int32_t> uk = newCards(200);
    fs::refuseMappings(true);
    std::optional<FlatStoreLocker> lock(std::in_place, FlatLockWrite);
    CheckedStock seen;
    seen.expectStock(2 * uk.size());
    for (int32_t u : uk)
      for (int account : {0, 1}) ASSERT_EQ(seen.stock(account, u).kol(), 0);
    // Card 7 gets 50 on account 0 and 9 on account 4 (between the records
    // the posting changes).
    const auto change = [&] {
      Kcc k;
      KccFile f = KccFile::live();
      for (const auto& [account, kol] : {std::pair{0, 50.0}, std::pair{4, 9.0}}) {
        k.setKol(kol);
        if (c.newHold) {
          // Another workstation's write, which this process is not told of.
          const int fd = ::open(QFile::encodeName(fileTable().b_kcc.path).constData(), O_WRONLY);
          ASSERT_GE(fd, 0);
          ASSERT_EQ(::pwrite(fd, k.data(), Kcc::kSize, off_t(f.record(account, uk[7])) * Kcc::kSize), Kcc::kSize);
          ::close(fd);
        } else {
          f.open();
          f.WriteKcc(account, uk[7], k);
          f.close();
        }
      }
    };
    if (c.newHold) {
      lock.reset();
      change();
      lock.emplace(FlatLockWrite);
    } else {
      change();
    }
    {
      StockMover m(&seen);
      m.expectStock(2 * uk.size());
      for (int32_t u : uk) {
        m.stock(0, u).setKol(m.stock(0, u).kol() - 3);
        m.stock(1, u).setKol(m.stock(1, u).kol() + 3);
      }
      m.commit(TrigerTransfer, 1);
    }
    lock.reset();
    fs::refuseMappings(false);
    KccFile kcc = KccFile::live();
    kcc.open();
    for (size_t i = 0; i < uk.size(); ++i) {
      ASSERT_EQ(kcc.ReadKcc(0, uk[i]).kol(), i == 7 ? 47 : -3) << "card " << i;
      ASSERT_EQ(kcc.ReadKcc(1, uk[i]).kol(), 3) << "card " << i;
      ASSERT_EQ(kcc.ReadKcc(4, uk[i]).kol(), i == 7 ? 9 : 0) << "card " << i;
    }
  }
}

TEST(StockMoverChanges, ALaterLongPostingTakesNoFreshBlocksAndNothingOfTheLast) {
  test::StoreFolder folder{10};
  constexpr int kCards = 3000;
  const std::vector<int32_t> uk = newCards(kCards);
  // Read through the file, where the stock is not mapped: its window too.
  std::optional<test::ScopedRefusedMappings> refused(std::in_place);
  std::vector<int> order(kCards);
  for (int i = 0; i < kCards; ++i) order[size_t(i)] = int((int64_t(i) * 1237) % kCards);
  const auto post = [&](double kol) {
    StockMover m;
    long blocks = 0;
    blocks = test::heap::blocksOf([&] {
      for (int i : order)
        for (int account : {3, 0}) m.stock(account, uk[size_t(i)]).setKol(kol + account);
    });
    m.commit(TrigerTransfer, 1);
    return blocks;
  };
  post(1);
  EXPECT_EQ(post(2), 0) << "heap blocks for " << 2 * kCards << " stock records of a later posting";
  {
    StockMover m;
    m.stock(0, uk[1]).setKol(-9);
    m.commit(TrigerTransfer, 2);
  }
  refused.reset();
  KccFile kcc = KccFile::live();
  kcc.open();
  for (int i = 0; i < kCards; ++i)
    for (int account : {0, 3, 5}) {
      const double kol = account == 5 ? 0 : i == 1 && account == 0 ? -9 : 2 + account;
      ASSERT_EQ(kcc.ReadKcc(account, uk[size_t(i)]).kol(), kol) << "card " << i << " account " << account;
    }
}

// A mover told how many records its lines change makes its table of
// changes once: on a thread that kept none from an earlier mover, it asks
// the heap for fewer blocks than one that grows the table as it goes. The
// lines meet their records back to front, so the mover needs its table.
TEST(StockMoverChanges, AMoverToldItsCountOfRecordsMakesItsTableOnce) {
  test::StoreFolder folder{10};
  constexpr int kCards = 3000;
  const std::vector<int32_t> uk = newCards(kCards);
  const auto blocks = [&](bool told) {
    long n = 0;
    std::thread([&] {
      StockMover m;
      n = test::heap::blocksOf([&] {
        if (told) m.expectStock(2 * kCards);
        for (auto u = uk.rbegin(); u != uk.rend(); ++u)
          for (int account : {3, 0}) m.stock(account, *u).setKol(account + 1);
      });
    }).join();
    return n;
  };
  const long grown = blocks(false), told = blocks(true);
  // 6,000 records: a table of 16,384 slots, grown from 64 in eight steps.
  EXPECT_LE(told + 8, grown) << told << " heap blocks told, " << grown << " grown";
}

// The records of a list of places asked for in one pass are those asked
// for one at a time: each place's record as the posting leaves it so far,
// the same record for a place asked again, whatever the order, whether
// the stock is mapped or read, and the pass asks for none apart.
TEST(StockMoverChanges, RecordsAskedInOnePassAreThoseAskedOneAtATime) {
  test::StoreFolder folder{10};
  constexpr int kCards = 400;
  const std::vector<int32_t> uk = newCards(kCards);
  using Places = std::vector<CheckedStock::Place>;
  Places inOrder;
  for (int i = 0; i < kCards; ++i)
    for (int account : {0, 1}) inOrder.push_back({account, uk[size_t(i)]});
  Places twice = inOrder;
  twice.insert(twice.begin() + 3, twice[2]);
  Places backwards(inOrder.rbegin(), inOrder.rend());
  Places laterBack = inOrder;
  laterBack.push_back({5, uk[3]});
  laterBack.push_back({0, uk[2]});
  struct Case {
    const char* name;
    const Places& places;
    bool mapped;  // a long posting's share of the stock file, told
  };
  const Case cases[] = {
      {"in record order", inOrder, true},
      {"in record order, a few told", inOrder, false},
      {"one asked twice in a row", twice, true},
      {"backwards", backwards, true},
      {"in order, then some from before", laterBack, true},
      {"in order, then some from before, a few told", laterBack, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each record moved once a place, by the place's number: a record asked
    // twice moves twice.
    const auto moved = [&](bool inPass) {
      StockMover m;
      m.expectStock(c.mapped ? c.places.size() : 1);
      std::vector<Kcc*> got;
      const uint64_t apart = StockMover::stockLookups(), passed = StockMover::stockAskedInPasses();
      if (inPass) {
        m.stocks(c.places, got);
        EXPECT_EQ(StockMover::stockLookups(), apart);
        EXPECT_EQ(StockMover::stockAskedInPasses() - passed, c.places.size());
      } else {
        for (const CheckedStock::Place& p : c.places) got.push_back(&m.stock(p.account, p.uk));
      }
      EXPECT_EQ(got.size(), c.places.size());
      for (size_t i = 0; i < got.size(); ++i) {
        // The record stays where it is while the others are asked for.
        EXPECT_EQ(got[i], &m.stock(c.places[i].account, c.places[i].uk)) << "place " << i;
        got[i]->setKol(got[i]->kol() + double(i + 1));
      }
      return m.changedStock();
    };
    const std::map<qint64, Kcc> apart = moved(false), passed = moved(true);
    ASSERT_EQ(passed.size(), apart.size());
    for (const auto& [at, k] : apart) {
      ASSERT_TRUE(passed.count(at)) << "record " << at;
      EXPECT_EQ(passed.at(at).kol(), k.kol()) << "record " << at;
    }
  }
  // A place of an account past the card's block is refused as stock() refuses it.
  StockMover m;
  std::vector<Kcc*> got;
  const Places outside = {{0, uk[0]}, {11, uk[0]}};
  EXPECT_THROW(m.stocks(outside, got), fs::IoError);
}

// A posting told it changes a good part of the stock file's records reads
// them, and the records between them its writes carry, through the file's
// mapping, kept for the next long posting; one of a few records maps
// nothing. Either way each record read is the stored one,
// the last posting's writes included.
TEST(StockMoverChanges, APostingOfManyRecordsKeepsTheStockMappedAndOneOfAFewDoesNot) {
  test::StoreFolder folder{10};
  constexpr int kCards = 3000;
  const std::vector<int32_t> uk = newCards(kCards);
  const QString& stock = fileTable().b_kcc.path;
  const auto post = [&](size_t told, int cards) {
    StockMover m;
    m.expectStock(told);
    for (int i = 0; i < cards; ++i)
      for (int account : {0, 3}) {
        Kcc& k = m.stock(account, uk[size_t(i)]);
        k.setKol(k.kol() + i + account);
      }
    m.commit(TrigerTransfer, 1);
  };
  post(2, 1);
  EXPECT_FALSE(fs::keptMapping(stock));
  post(2 * kCards, kCards);
  EXPECT_TRUE(fs::keptMapping(stock));
  // The next long posting reads no stock from the file: neither the records
  // it changes nor those between them that its writes of whole stretches
  // carry.
  const long long before = test::bytesReadSoFar();
  post(2 * kCards, kCards);
  ASSERT_GE(before, 0) << "the kernel counts no reads here";
  EXPECT_LT(test::bytesReadSoFar() - before, QFileInfo(stock).size() / 16) << "bytes read by the posting";
  KccFile kcc = KccFile::live();
  kcc.open();
  for (int i = 0; i < kCards; ++i)
    for (int account : {0, 3, 5}) {
      const double kol = account == 5 ? 0 : (i == 0 ? 3 : 2) * (i + account);
      ASSERT_EQ(kcc.ReadKcc(account, uk[size_t(i)]).kol(), kol) << "card " << i << " account " << account;
    }
}

// Where the goods file's mapping is kept, a walk of a long document's
// cards looks at them there: a thread that kept no list of cards from an
// earlier walk takes none of their size, and each card is the stored one.
TEST(CardLineIndex, AWalkWhereTheGoodsAreMappedCopiesNoCard) {
  test::StoreFolder folder;
  constexpr int kCount = 3000, kLines = 2000;
  numberedCards(kCount);
  CardLineIndex index;
  // Lines in another order than their cards'.
  for (int line = 0; line < kLines; ++line) index.add(line, 1001 + (kLines - 1 - line) * 3 / 2);
  const FlatStoreLocker lock(FlatLockWrite);
  ASSERT_TRUE(fs::mapKept(fileTable().baza.path));
  TypedFile<Baz> baza(fileTable().baza);
  baza.open();
  std::vector<qint64> seen;
  size_t largest = 0;
  std::thread([&] {
    test::heap::blocksOf([&] {
      index.forEachCard(baza, [&](qint64 at, const Baz& card, CardLineIndex::Lines lines) {
        if (card.model() == 1001 + at && card.uk() == at * 101 && lines.size() == 1) seen.push_back(at);
      });
    });
    largest = test::heap::largest.load();
  }).join();
  // In file order.
  std::vector<qint64> want;
  for (int line = 0; line < kLines; ++line) want.push_back(line * 3 / 2);
  EXPECT_EQ(seen, want);
  EXPECT_LT(largest, size_t(kLines) * Baz::kSize / 4) << "the largest block asked for";
}

// A card's stock block lost by a power cut (the stock file cut short
// before the card's block) is written again as zeros at the next write
// bracket, whether the goods file's mapping is kept or not. Where nothing
// is missing, the bracket looks at the stock file by its path and opens it
// not at all; where the goods file's mapping is kept, it reads the last
// cards there and opens no goods file either.
TEST(StockMoverChanges, ABracketMendsALostStockBlockAndOpensTheStockFileOnlyThen) {
  test::StoreFolder folder{10};
  const qint64 block = 11;
  threeCards();
  const qint64 whole = QFileInfo(fileTable().b_kcc.path).size();
  ASSERT_EQ(whole % (block * Kcc::kSize), 0);
  // Cards 1 and 2 have their blocks at records 11 and 22 (card 0 is the
  // head record): a lost append is whole blocks of the last cards.
  const struct {
    const char* what;
    qint64 cut;  // stock records cut off the end
    bool mended;
  } cases[] = {
      {"nothing lost", 0, false},
      {"the last card's block lost", block, true},
      {"the last two cards' blocks lost", 2 * block, true},
      {"part of a block lost: no block begins past the end", 5, false},
      {"more than the cards' blocks lost", 2 * block + 3, false},
  };
  test::ScopedRefusedMappings refused(false);
  for (const bool mapped : {false, true}) {
    SCOPED_TRACE(mapped ? "the goods file's mapping kept" : "no mapping");
    refused.set(!mapped);
    if (mapped) { ASSERT_TRUE(fs::mapKept(fileTable().baza.path)); }
    test::FileOpens stockOpens(fileTable().b_kcc.path, true), goodsOpens(fileTable().baza.path, true);
    ASSERT_TRUE(stockOpens.watching());
    ASSERT_TRUE(goodsOpens.watching());
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      const qint64 cut = whole - c.cut * Kcc::kSize;
      ASSERT_TRUE(QFile::resize(fileTable().b_kcc.path, cut));
      stockOpens.take();
      goodsOpens.take();
      {
        const FlatStoreLocker lock(FlatLockWrite);
        EXPECT_EQ(QFileInfo(fileTable().b_kcc.path).size(), c.mended ? whole : cut);
      }
      if (c.mended) {
        EXPECT_GE(stockOpens.take(), 1);
        KccFile kcc = KccFile::live();
        kcc.open();
        EXPECT_EQ(kcc.ReadKcc(block - 1, 22), Kcc());
      } else {
        EXPECT_EQ(stockOpens.take(), 0);
      }
      if (mapped)
        EXPECT_EQ(goodsOpens.take(), 0);
      else
        EXPECT_GE(goodsOpens.take(), 1);
      ASSERT_TRUE(QFile::resize(fileTable().b_kcc.path, whole));
    }
  }
}

// A walk through the goods index that reads its cards (where the goods
// file's mapping is not kept) reads them into a list the thread keeps: the
// next walk of a long document asks the heap for no list of its cards
// again, and gives the same cards.
TEST(CardLineIndex, AWalkAgainTakesNoFreshListOfItsCards) {
  test::StoreFolder folder;
  test::ScopedRefusedMappings refused;
  constexpr int kCount = 3000, kLines = 2000;
  numberedCards(kCount);
  CardLineIndex index;
  for (int line = 0; line < kLines; ++line) index.add(line, 1001 + 3 * line / 2);
  const FlatStoreLocker lock(FlatLockWrite);
  TypedFile<Baz> baza(fileTable().baza);
  baza.open();
  const auto walk = [&] {
    std::vector<qint64> seen;
    index.forEachCard(baza, [&](qint64 at, const Baz& card, CardLineIndex::Lines) {
      if (card.model() == 1001 + at) seen.push_back(at);
    });
    return seen;
  };
  const std::vector<qint64> first = walk();
  ASSERT_EQ(first.size(), size_t(kLines));
  std::vector<qint64> again;
  test::heap::blocksOf([&] { again = walk(); });
  EXPECT_EQ(again, first);
  EXPECT_LT(test::heap::largest.load(), size_t(kLines) * Baz::kSize / 4) << "the largest block asked for";
}

// The index from a card's goods code to the document's lines: every card of
// a line's code (codes round to hundredths) finds its lines in line order,
// and every other code none, over codes far more than its bitmap has bits.
TEST(CardLineIndex, EachCodeFindsItsLinesAndNoOtherCodeAny) {
  CardLineIndex index;
  std::map<int64_t, std::vector<int>> want;
  for (int i = 0; i < 600; ++i) {
    const double nn = i % 3 == 0 ? -(i * 37.0 + 0.01) : 1000 + i * 7919 % 100003 + (i % 5) * 0.25;
    index.add(i, nn);
    want[GoodsCodeKey(nn)].push_back(i);
  }
  index.add(600, 1000.0);  // a second line of a code already there
  want[GoodsCodeKey(1000.0)].push_back(600);
  int found = 0;
  for (int64_t key = -30000; key < 12000000; key += 7) {
    for (const double model : {key / 100.0, key / 100.0 + 0.004}) {
      const CardLineIndex::Lines got = index.of(model);
      const auto it = want.find(GoodsCodeKey(model));
      if (it == want.end()) {
        ASSERT_TRUE(got.empty()) << model;
      } else {
        EXPECT_EQ(std::vector<int>(got.begin(), got.end()), it->second) << model;
        ++found;
      }
    }
  }
  for (const auto& [key, lines] : want) {
    const CardLineIndex::Lines got = index.of(key / 100.0);
    EXPECT_EQ(std::vector<int>(got.begin(), got.end()), lines) << key;
  }
  EXPECT_GT(found, 0);
}

// A long document's index by goods code takes a few blocks of the heap, not
// one or two a line, and a look into it none; a code of several lines still
// gives them all, in line order.
TEST(CardLineIndex, FiveThousandLinesTakeAFewHeapBlocks) {
  constexpr int kLines = 5000;
  const auto code = [](int i) { return 1001 + i * 3 + (i % 4) * 0.25; };
  for (const bool reserved : {false, true}) {
    CardLineIndex index;
    const long blocks = test::heap::blocksOf([&] {
      if (reserved) index.reserve(kLines + 2);
      for (int i = 0; i < kLines; ++i) index.add(i, code(i));
      index.add(kLines, code(17));
      index.add(kLines + 1, code(17));
    });
    EXPECT_LE(blocks, reserved ? 8 : 40) << (reserved ? "reserved" : "grown");
    long lookups = 0;
    int found = 0;
    lookups = test::heap::blocksOf([&] {
      for (int i = 0; i < kLines; ++i) found += index.of(code(i)).size() == (i == 17 ? 3u : 1u) && index.of(code(i))[0] == i;
    });
    EXPECT_EQ(found, kLines);
    EXPECT_EQ(lookups, 0);
    const CardLineIndex::Lines many = index.of(code(17));
    EXPECT_EQ(std::vector<int>(many.begin(), many.end()), (std::vector<int>{17, kLines, kLines + 1}));
    EXPECT_TRUE(index.of(1000.0).empty());
  }
}

// A walk of the goods file under the store's lock reads it mapped, else
// through the read window: both give every card of a line's code, and only
// those, with its record number and whole record, in file order, from any
// record on; a torn record at the end is no card either way.
TEST(CardLineIndex, TheWalkGivesTheSameCardsUnderTheLockAsWithout) {
  test::StoreFolder folder;
  constexpr int kCount = 5000;
  std::vector<Baz> cards(kCount);
  std::map<qint64, int> want;  // record -> the line of its code
  for (int i = 0; i < kCount; ++i) {
    Baz& c = cards[size_t(i)];
    const int line = i % 397 == 5 ? i / 397 : -1;
    c.setModel(line >= 0 ? 500 + line : 100000 + i);
    c.setUk(i * 3);
    c.setP_c(i * 0.5);
    c.setName(QStringLiteral("Карточка %1").arg(i));
    if (line >= 0) want[i] = line;
  }
  // The last card and one just past a read block are of lines too.
  cards.back().setModel(500 + 20);
  want[kCount - 1] = 20;
  cards[2049].setModel(500 + 21);
  want[2049] = 21;
  {
    fs::RecordFile f(fileTable().baza.path, Baz::kSize);
    f.rewrite();
    f.writeMany(0, kCount, cards.data());
    const QByteArray torn(100, '\x01');
    fs::RecordFile tail(fileTable().baza.path, 1);
    tail.open(fs::RecordFile::ReadWrite);
    tail.writeMany(tail.count(), torn.size(), torn.constData());
  }
  CardLineIndex index;
  std::map<int, std::vector<int>> linesOf;  // code -> its lines
  for (int line = 0; line < 22; ++line) {
    index.add(line, 500 + line);
    linesOf[500 + line].push_back(line);
  }
  index.add(22, 503);  // a second line of one code
  linesOf[503].push_back(22);
  using Seen = std::vector<std::tuple<qint64, QByteArray, std::vector<int>>>;
  const auto walk = [&](qint64 from) {
    TypedFile<Baz> baza(fileTable().baza);
    baza.open();
    Seen seen;
    index.forEachCard(
        baza,
        [&](qint64 at, const Baz& card, CardLineIndex::Lines lines) {
          seen.emplace_back(at, QByteArray(reinterpret_cast<const char*>(card.data()), Baz::kSize), std::vector<int>(lines.begin(), lines.end()));
        },
        from);
    return seen;
  };
  for (const qint64 from : {qint64(0), qint64(1234), qint64(kCount - 2000), qint64(kCount)}) {
    Seen expected;
    for (const auto& [at, line] : want)
      if (at >= from)
        expected.emplace_back(at, QByteArray(reinterpret_cast<const char*>(cards[size_t(at)].data()), Baz::kSize),
                              linesOf[500 + line]);
    EXPECT_EQ(walk(from), expected) << "read, from " << from;
    {
      const FlatStoreLocker lock(FlatLockWrite);
      EXPECT_EQ(walk(from), expected) << "under the lock, from " << from;
    }
  }
}

// A walk in parts gives what one pass gives: every card of a line's code,
// with its record number, whole record and lines, in file order, with cards
// found on both sides of every part's edge and at both ends, f called on the
// caller's thread only; an error f raises ends the walk there.
TEST(CardLineIndex, AWalkInPartsGivesTheCardsOfOnePass) {
  constexpr qint64 kCount = 10007, kFirst = 300;
  std::vector<Baz> cards(static_cast<size_t>(kCount));
  std::set<qint64> hits = {0, 1, kCount - 2, kCount - 1};
  for (int parts = 2; parts <= 7; ++parts)
    for (int p = 1; p < parts; ++p)
      for (const qint64 d : {-1, 0, 1}) hits.insert(kCount * p / parts + d);
  for (qint64 i = 0; i < kCount; ++i) {
    Baz& c = cards[size_t(i)];
    // A card of a line's code: 500 to 519, some a few thousandths off, which
    // round to the same code; the others of codes of no line.
    c.setModel(hits.count(i) ? 500 + double(i % 20) + (i % 3 == 0 ? 0.004 : 0) : 100000.0 + double(i));
    c.setUk(int32_t(i * 7));
    c.setName(QStringLiteral("Карточка №%1").arg(i));
  }
  CardLineIndex index;
  for (int line = 0; line < 20; ++line) index.add(line, 500 + line);
  index.add(20, 507);  // a second line of one code
  const auto* block = reinterpret_cast<const unsigned char*>(cards.data());
  static_assert(sizeof(Baz) == Baz::kSize);
  using Seen = std::vector<std::tuple<qint64, QByteArray, std::vector<int>>>;
  Seen want;
  for (const qint64 i : hits) {
    const int code = int(i % 20);
    want.emplace_back(kFirst + i, QByteArray(reinterpret_cast<const char*>(cards[size_t(i)].data()), Baz::kSize),
                      code == 7 ? std::vector<int>{7, 20} : std::vector<int>{code});
  }
  const auto here = std::this_thread::get_id();
  for (const int parts : {1, 2, 3, 4, 5, 7}) {
    Seen seen;
    bool elsewhere = false;
    index.forEachCardInParts(
        block, kFirst, kCount,
        [&](qint64 at, const Baz& card, CardLineIndex::Lines lines) {
          elsewhere = elsewhere || std::this_thread::get_id() != here;
          seen.emplace_back(at, QByteArray(reinterpret_cast<const char*>(card.data()), Baz::kSize), std::vector<int>(lines.begin(), lines.end()));
        },
        parts);
    EXPECT_EQ(seen, want) << parts << " parts";
    EXPECT_FALSE(elsewhere) << parts << " parts";
    int calls = 0;
    EXPECT_THROW(index.forEachCardInParts(
                     block, kFirst, kCount,
                     [&](qint64, const Baz&, CardLineIndex::Lines) {
                       if (++calls == 3) throw std::runtime_error("stop");
                     },
                     parts),
                 std::runtime_error);
    EXPECT_EQ(calls, 3) << parts << " parts";
  }
  EXPECT_EQ(CardLineIndex::WalkParts(16383), 1);
  EXPECT_GE(CardLineIndex::WalkParts(100000), 1);
  EXPECT_LE(CardLineIndex::WalkParts(100000), 4);
}

TEST(PostingGuard, LeftOverPostingIsLoggedAtTheNext) {
  test::StoreFolder folder;
  sys::ScopedManualTime time(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)));
  globals().CurOperCode = 3;
  globals().WorkPlaceNum = 9;
  PostingGuardFile().set(TrigerSale, 120);  // no guard file yet: created, nothing logged
  EXPECT_FALSE(QFile::exists(fileTable().FEvents.path));
  PostingGuardFile().set(TrigerReceipt, 45);  // the invoice never reached its end
  // The line of every writer of the log: the workstation's short date, the
  // operator, the text of the code and its blank, the two numbers.
  const QString log = cp::fromCp1251(test::readFile(fileTable().FEvents.path));
  EXPECT_EQ(log, QStringLiteral("  112 05.03.26 14:07:09  3     120 р.накл. обнаружена ошибка в момент записи на "
                                "склад        1      45\r\n"));
  EXPECT_EQ(log, eventLogLine(112, 120, std::make_pair(1, 45)) + QStringLiteral("\r\n"));
  ClearTriger();
  EXPECT_EQ(test::readFile(fileTable().triger.path), QByteArray(8, '\0'));
  PostingGuardFile().set(TrigerWork, 9);
  EXPECT_EQ(cp::fromCp1251(test::readFile(fileTable().FEvents.path)).count('\n'), 1);
  EXPECT_EQ(trigerEventCode(7), 116);
}

// Saving a document of any kind keeps its posting counter: a new one stays
// "not posted", a rewritten one keeps the count of its postings.
template <class H>
void expectCounterKept(const StoreFile& headersSpec) {
  globals().WorkPlaceNum = 1000;
  TypedFile<H> hz(headersSpec);
  TypedFile<Prihod_2> tl(fileTable().nt_a);
  hz.rewrite();
  tl.rewrite();
  std::vector<Prihod_2> rows(1);
  for (int32_t counter : {0, 3}) {
    H h;
    h.setN(10 + counter);
    h.setLastWork(counter);
    const qint64 at = AppendDocument(hz, tl, h, rows);
    EXPECT_EQ(hz.read(at).LastWork(), counter);
  }
}

TEST(Documents, SavingKeepsThePostingCounterOfEveryKind) {
  test::StoreFolder folder;
  expectCounterKept<Naklad_1>(fileTable().nz_a);
  expectCounterKept<Prihod_1>(fileTable().pz_a);
  expectCounterKept<Vdok_1>(fileTable().vz_a);
}

TEST(Documents, ThreeLinesIntoEmptyFilesGetThePlaceholderAndNumbers) {
  test::StoreFolder folder;
  sys::ScopedManualTime time(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
  globals().CurOperCode = 7;
  TypedFile<Naklad_1> nz(fileTable().nz_a);
  TypedFile<Prihod_2> nt(fileTable().nt_a);
  nz.rewrite();
  nt.rewrite();
  std::vector<Prihod_2> rows(3);
  for (int i = 0; i < 3; ++i) rows[i].setName(QStringLiteral("Товар %1").arg(i + 1));
  rows[2].setRowNum(40);
  Naklad_1 h;
  h.setN(501);
  EXPECT_EQ(AppendDocument(nz, nt, h, rows), 0);
  const Naklad_1 saved = nz.read(0);
  EXPECT_EQ(saved.bp(), 0);
  EXPECT_EQ(saved.ep(), 3);
  EXPECT_EQ(saved.oper(), 7);
  EXPECT_EQ(saved.LastOper(), 7);
  EXPECT_DOUBLE_EQ(saved.s_time(), fromQDateTime(QDateTime(QDate(2026, 3, 5), QTime(10, 0))));
  EXPECT_EQ(nt.count(), 4);
  EXPECT_EQ(nt.read(0).name(), QStringLiteral("W-NUL"));
  const auto lines = ReadDocumentLines(nt, saved);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].name(), QStringLiteral("Товар 1"));
  EXPECT_EQ(lines[0].rowNum(), 0 % 16384);  // bp + 0
  EXPECT_EQ(lines[1].rowNum(), 1);
  EXPECT_EQ(lines[2].rowNum(), 40);  // numbered already

  std::vector<Prihod_2> none;
  Naklad_1 empty;
  AppendDocument(nz, nt, empty, none);
  EXPECT_EQ(empty.bp(), 4);
  EXPECT_EQ(empty.ep(), 4);
  EXPECT_TRUE(ReadDocumentLines(nt, empty).empty());
}

TEST(Documents, RowNumbersWrapAt16384) {
  test::StoreFolder folder;
  TypedFile<Prihod_2> nt(fileTable().nt_a);
  nt.rewrite();
  std::vector<Prihod_2> filler(16380);
  nt.file().writeMany(0, 16380, filler.data());
  std::vector<Prihod_2> rows(6);
  int32_t bp = 0, ep = 0;
  appendLineBlock(nt, rows, bp, ep);
  EXPECT_EQ(bp, 16380);
  EXPECT_EQ(rows[5].rowNum(), 1);  // (16380 + 5) mod 16384
}

TEST(Documents, PlaceholderLine) {
  Prihod_2 l;
  l.data()[265] = 0x5A;  // the bytes after the unit's blank stay
  InitNulTl(l);
  EXPECT_EQ(l.name(), QStringLiteral("W-NUL"));
  EXPECT_EQ(l.nn(), -1.0);
  EXPECT_EQ(l.dt_r(), 200101);
  EXPECT_EQ(l.dt_pr(), 200101);
  EXPECT_EQ(l.dat_real(), kDateTime2000);
  EXPECT_EQ(l.s(), 1);
  EXPECT_EQ(l.sub_gr(), 1);
  EXPECT_EQ(l.mera_old(), QStringLiteral(" "));
  EXPECT_EQ(l.data()[265], 0x5A);
  EXPECT_EQ(l.kmp2(), 1.0);
  EXPECT_EQ(l.mip61(), 1.0);
  EXPECT_EQ(l.mip62(), 1.0);
  EXPECT_EQ(l.kol(), 0.0);
}

}  // namespace

TEST(Documents, AHeaderPointingOutsideTheLinesFileIsReportedByNumber) {
  test::StoreFolder folder;
  TypedFile<Prihod_2> nt(fileTable().nt_a);
  nt.rewrite();
  std::vector<Prihod_2> rows(2);
  int32_t bp = 0, ep = 0;
  appendLineBlock(nt, rows, bp, ep);  // records 0..2
  struct Case {
    int32_t bp, ep;
  };
  const int32_t big = std::numeric_limits<int32_t>::max(), low = std::numeric_limits<int32_t>::min();
  for (const Case c : {Case{0, big}, Case{low, big}, Case{-1, 2}, Case{2, 3}, Case{big - 1, big}}) {
    Vdok_1 h;
    h.setN(77);
    h.setBp(c.bp);
    h.setEp(c.ep);
    try {
      ReadDocumentLines(nt, h);
      ADD_FAILURE() << c.bp << ".." << c.ep;
    } catch (const fs::IoError& e) {
      EXPECT_TRUE(e.text().contains(QStringLiteral("Документ № 77"))) << e.text().toStdString();
    }
  }
  Vdok_1 h;
  h.setBp(0);
  h.setEp(2);
  EXPECT_EQ(ReadDocumentLines(nt, h).size(), 2u);
  EXPECT_EQ(nt.count(), 3);  // nothing else touched
}

// Both document walks give every header of a file longer than two of their
// blocks of headers, in order and as written, each with its own lines:
// documents of none to three lines, one at each block's edge.
TEST(Documents, TheWalksGiveEveryHeaderAcrossTheirBlocksWithItsLines) {
  test::StoreFolder folder;
  const qint64 heads = 2 * kWalkChunk + 37;
  std::vector<Naklad_1> z(static_cast<size_t>(heads));
  std::vector<Prihod_2> t(1);  // the placeholder before the first document's lines
  for (qint64 i = 0; i < heads; ++i) {
    Naklad_1& h = z[size_t(i)];
    h.setN(int32_t(i + 1));
    h.setKod(int32_t(7 * i));
    h.setBp(int32_t(t.size() - 1));
    for (qint64 k = 0; k < (i * 5 + 2) % 4; ++k) {
      Prihod_2 l;
      l.setNn(double(1000 * (i + 1) + k));
      t.push_back(l);
    }
    h.setEp(int32_t(t.size() - 1));
    if (h.ep() > h.bp()) t.push_back(Prihod_2());  // the record between two documents' lines
  }
  {
    TypedFile<Naklad_1> nz(fileTable().nz_a);
    TypedFile<Prihod_2> nt(fileTable().nt_a);
    nz.rewrite();
    nt.rewrite();
    nz.file().writeMany(0, heads, z.data());
    nt.file().writeMany(0, qint64(t.size()), t.data());
  }
  auto expectEach = [&](auto walk) {
    qint64 i = 0;
    walk([&](const Naklad_1& h, std::span<const Prihod_2> lines) {
      ASSERT_LT(i, heads);
      EXPECT_EQ(h, z[size_t(i)]) << i;
      std::vector<double> got, want;
      for (const Prihod_2& l : lines) got.push_back(l.nn());
      for (int32_t k = h.bp() + 1; k <= h.ep(); ++k) want.push_back(t[size_t(k)].nn());
      EXPECT_EQ(got, want) << i;
      EXPECT_EQ(got.size(), size_t((i * 5 + 2) % 4)) << i;
      ++i;
    });
    EXPECT_EQ(i, heads);
  };
  const FileTable& ft = fileTable();
  expectEach([&](auto fn) {
    forEachDocumentView<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& h, auto lines) { fn(h, lines()); });
  });
  expectEach([&](auto fn) {
    forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& h, auto lines) {
      const std::vector<Prihod_2>& l = lines();
      fn(h, std::span<const Prihod_2>(l));
    });
  });
  // Under the store's lock the view walk asked to map looks at the lines
  // where the file is mapped, and where it cannot be mapped reads them as
  // without it.
  for (const bool refuse : {false, true}) {
    SCOPED_TRACE(refuse);
    fs::refuseMappings(refuse);
    const FlatStoreLocker lock(FlatLockRead);
    expectEach([&](auto fn) {
      forEachDocumentView<Naklad_1>(
          ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& h, auto lines) { fn(h, lines()); }, SpanMode::Mapped);
    });
    fs::refuseMappings(false);
  }
}

// A header whose lines lie past the lines file's end raises under the lock
// too, where the walk looks at the mapped file, instead of reading beyond it.
TEST(Documents, TheViewWalkRefusesLinesPastTheFilesEndUnderTheLock) {
  test::StoreFolder folder;
  std::vector<Prihod_2> t(3);
  for (size_t k = 0; k < t.size(); ++k) t[k].setNn(double(k));
  for (const auto& [bp, ep] : {std::pair{0, 3}, {1, 40}, {-2, 1}}) {
    SCOPED_TRACE(ep);
    Naklad_1 h;
    h.setN(1);
    h.setBp(bp);
    h.setEp(ep);
    {
      TypedFile<Naklad_1> nz(fileTable().nz_a);
      TypedFile<Prihod_2> nt(fileTable().nt_a);
      nz.rewrite();
      nt.rewrite();
      nz.file().writeMany(0, 1, h.data());
      nt.file().writeMany(0, qint64(t.size()), t.data());
    }
    const FlatStoreLocker lock(FlatLockRead);
    for (const SpanMode mode : {SpanMode::Mapped, SpanMode::Read})
      EXPECT_THROW(forEachDocumentView<Naklad_1>(fileTable().nz_a.path, fileTable().nt_a.path,
                                                 [&](const Naklad_1&, auto lines) { lines(); }, mode),
                   fs::IoError);
  }
}
