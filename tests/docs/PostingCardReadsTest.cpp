// A posting reads the goods cards of its lines, not the catalogue: on a
// store of thousands of cards each kind of document posts and cancels
// reading a few dozen cards, a small part of the goods file's bytes and no
// walk of the file, and a card made
// by another workstation between two postings is the one the next posting
// moves (no second card of the goods, the stock where the lines put it).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <functional>

#include "PostingStore.h"
#include "base/messages/MessageBox.h"
#include "platform/sys/Clock.h"
#include "store/StockMover.h"
#include "store/StockRecords.h"
#include "store/index/GoodsCardIndex.h"
#include "docs/DocCardWalk.h"
#include "store/lock/FlatStoreLock.h"
#include "support/HeapBlocks.h"
#include "support/MappingFolder.h"
#include "support/TestUtil.h"

namespace lmw::test {

using namespace posting;

namespace {

constexpr int kFiller = 20000;

class PostingCardReads : public ::testing::Test {
 protected:
  ScopedGlobals keep;
  ScopedRecordingPresenter boxes;
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
  // Where the program maps files, so that the test of the kept mappings
  // runs even where the temporary folder is read instead.
  QTemporaryDir tmp{test::mappingFolderTemplate()};
  void SetUp() override {
    makeStore(tmp.path());
    // Goods no document has, each with its stock block, as the goods list
    // makes them.
    const FlatStoreLocker lock(FlatLockWrite);
    TypedFile<Baz> baza(fileTable().baza);
    TypedFile<Kcc> kcc(fileTable().b_kcc);
    baza.open();
    kcc.open();
    for (int i = 0; i < kFiller; ++i) {
      Baz b = cardOf({double(5001 + i), 3, 0, 0});
      AppendGoodsCard(baza, kcc, b);
    }
  }
};

// n lines of the filler's goods, every third code, in file order.
void fillLongBody(TStGCollect& body, int n) {
  for (int i = 0; i < n; ++i)
    body.AtInsert(body.Count(), std::make_unique<TNkElem>(TNkElem::Create04Plus(cardOf({double(5001 + 3 * i), 3, 0, 0}), 1, 3, 0, 0, 0, 1, 0)));
}

bool sameCode(const GoodsIdentity& a, const GoodsIdentity& b) { return a.nn == b.nn; }

}  // namespace

TEST_F(PostingCardReads, EachDocumentPostsAndCancelsReadingOnlyItsLinesCards) {
  // The first walk under the lock makes the goods index.
  {
    const FlatStoreLocker lock(FlatLockWrite);
    CardLineIndex none;
    none.add(0, 1001);
    TypedFile<Baz> baza(fileTable().baza);
    baza.open();
    none.forEachCard(baza, [](qint64, const Baz&, CardLineIndex::Lines) {});
  }
  const uint64_t walks = goodsCardReads().indexWalks;
  const qint64 fileBytes = QFileInfo(fileTable().baza.path).size();
  for (Kind k : {Kind::Invoice, Kind::Receipt, Kind::Transfer, Kind::Revaluation}) {
    // Posted, cancelled, and posted again unattended (without the checks,
    // which the act has not).
    const bool quiet = k != Kind::Revaluation;
    for (auto [kod, unattended] : {std::pair{1, false}, std::pair{0, false}, std::pair{1, quiet}}) {
      SCOPED_TRACE(std::string(kindName(k)) + (kod ? " posted" : " cancelled") + (unattended ? " unattended" : ""));
      const GoodsCardReads before = goodsCardReads();
      post(k, kod, unattended);
      const GoodsCardReads after = goodsCardReads();
      // Each line's cards, met by the check and by the posting, a few times
      // over, each read with the file's window after it (a megabyte for the
      // cards at the head of the file, a few kilobytes elsewhere): a walk of
      // the file reads twenty thousand cards and every byte of them.
      EXPECT_LT(after.cards - before.cards, 60u);
      EXPECT_LT(after.bytes - before.bytes, uint64_t(fileBytes) / 5);
      ASSERT_EQ(posted(k), kod == 1);
      ASSERT_TRUE(stockAgrees(kindName(k)));
    }
  }
  // The cards the postings made and rewrote kept the index true.
  EXPECT_EQ(goodsCardReads().indexWalks, walks);
}

// Under the lock the cards the goods index finds are taken from the kept
// mapping of the goods file: read, each card a hundred records from the
// last took a read of its own (an order's few hundred lines read most of
// the file that way). Where the program never maps (a folder on a share),
// each lone card is read alone, its own bytes and no more.
TEST_F(PostingCardReads, TheIndexedCardsOfALongDocumentAreLookedAtWhereTheyLie) {
  const bool maps = mapsFilesIn(globals().DirBase);
  const FlatStoreLocker lock(FlatLockWrite);
  TypedFile<Baz> baza(fileTable().baza);
  baza.open();
  {
    // The first walk under the lock makes the goods index.
    CardLineIndex none;
    none.add(0, 1001);
    none.forEachCard(baza, [](qint64, const Baz&, CardLineIndex::Lines) {});
  }
  constexpr int kCodes = 200;
  CardLineIndex lines;
  for (int j = 0; j < kCodes; ++j) lines.add(j, 5001 + 100 * j);
  const GoodsCardReads before = goodsCardReads();
  std::vector<double> met;
  lines.forEachCard(baza, [&](qint64, const Baz& b, CardLineIndex::Lines) { met.push_back(b.model()); });
  const GoodsCardReads after = goodsCardReads();
  ASSERT_EQ(met.size(), size_t(kCodes));
  for (int j = 0; j < kCodes; ++j) EXPECT_EQ(met[size_t(j)], 5001 + 100 * j);
  EXPECT_EQ(after.indexWalks, before.indexWalks);
  EXPECT_EQ(after.bytes - before.bytes, maps ? 0 : uint64_t(kCodes) * Baz::kSize);
}

// The checks of a long document meet its lines with their cards by goods
// code in a few blocks of the heap, not a map node and a list for each
// line's code and for each code's cards; each line still meets its card.
TEST_F(PostingCardReads, ALongDocumentsLinesMeetTheirCardsInAFewHeapBlocks) {
  constexpr int kLines = 5000;
  TStGCollect body;
  fillLongBody(body, kLines);
  const auto same = sameCode;
  // The last line's card stands for its first side alone: the walk lists
  // the lines' cards by code for the card made of its second.
  const double last = 5001 + 3 * (kLines - 1);
  const auto sides = [&](const Baz& card, const Prihod_2&) { return card.model() == last ? 1 : 3; };
  const auto append = [](const Prihod_2&, int, const std::span<const qint64>*) { return qint64(-1); };
  const FlatStoreLocker lock(FlatLockWrite);
  CardMatches pairs;
  LineCards cards;
  CollectLinePairs(body, same, sides, append, pairs, cards);  // makes the goods index
  const long blocks = heap::blocksOf([&] { CollectLinePairs(body, same, sides, append, pairs, cards); });
  ASSERT_EQ(pairs.size(), size_t(kLines));
  for (int i = 0; i < kLines; ++i) {
    ASSERT_EQ(pairs[size_t(i)].line, i);
    ASSERT_EQ(cards.of(GoodsCodeKey(5001 + 3 * i)).size(), 1u) << i;
  }
  EXPECT_LT(blocks, 200);
}

// A walk that finds every side of every line makes no list of the lines'
// cards by code and asks nothing of the heap for the cards it meets (the
// list of them is the thread's, kept from the walk before); one that leaves
// a side without its card lists them, and the card made of that side is
// looked for among its code's cards.
TEST_F(PostingCardReads, ALongDocumentsCardsAreListedByCodeOnlyWhereASideIsMissing) {
  constexpr int kLines = 3000;
  TStGCollect body;
  fillLongBody(body, kLines);
  const auto same = sameCode;
  const FlatStoreLocker lock(FlatLockWrite);
  struct Case {
    const char* name;
    int lacking;  // the line whose card stands for side 1 alone, or -1
  };
  for (const Case& c : {Case{"every side found", -1}, Case{"a side missing", 1234}, Case{"every side found again", -1}}) {
    SCOPED_TRACE(c.name);
    const double lacking = c.lacking < 0 ? 0 : 5001 + 3 * c.lacking;
    const auto sides = [&](const Baz& card, const Prihod_2&) { return card.model() == lacking ? 1 : 3; };
    std::vector<std::pair<double, size_t>> asked;  // each side made: its code, the candidates given
    std::vector<qint64> candidates;
    const auto append = [&](const Prihod_2& t, int side, const std::span<const qint64>* list) {
      EXPECT_EQ(side, 2);
      asked.push_back({t.nn(), list ? list->size() : 0});
      if (list) candidates.assign(list->begin(), list->end());
      return qint64(-1);
    };
    CardMatches pairs;
    LineCards cards;
    CollectLinePairs(body, same, sides, append, pairs, cards);  // the kept list grown to its size
    const long long made = LineCardListsMade();
    asked.clear();
    const long blocks = heap::blocksOf([&] { CollectLinePairs(body, same, sides, append, pairs, cards); });
    ASSERT_EQ(pairs.size(), size_t(kLines));
    if (c.lacking < 0) {
      EXPECT_EQ(LineCardListsMade(), made);
      EXPECT_TRUE(cards.empty());
      EXPECT_TRUE(asked.empty());
      // The lines' index, their list and the sides found (eight blocks); a
      // list of the cards by code, or of the cards met, made afresh would
      // add theirs.
      EXPECT_LE(blocks, 8);
    } else {
      EXPECT_EQ(LineCardListsMade(), made + 1);
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_EQ(asked[0].first, lacking);
      ASSERT_EQ(asked[0].second, 1u);
      // The one card of that code.
      TypedFile<Baz> baza(fileTable().baza);
      baza.open();
      EXPECT_EQ(baza.read(candidates[0]).model(), lacking);
    }
  }
}

// A document walked again with the same lines keeps its lines' index by
// goods code (a long transfer posted and cancelled again and again indexed
// thousands of lines each time); a line whose code changed in place, a line
// gone and another document's lines are indexed anew, and every walk meets
// the cards of the codes the lines store now.
TEST_F(PostingCardReads, TheLinesIndexIsKeptOnlyWhileTheLinesAndTheirCodesAreTheSame) {
  constexpr int kLines = 300;
  TStGCollect body, other;
  fillLongBody(body, kLines);
  fillLongBody(other, kLines);
  const FlatStoreLocker lock(FlatLockWrite);
  const auto sides = [](const Baz&, const Prihod_2&) { return 3; };
  const auto append = [](const Prihod_2&, int, const std::span<const qint64>*) { return qint64(-1); };
  TypedFile<Baz> baza(fileTable().baza);
  baza.open();
  struct Case {
    const char* name;
    TStGCollect* walked;
    std::function<void()> change;
    bool anew;
  };
  const Case cases[] = {
      {"the first walk", &body, [] {}, true},
      {"the same lines", &body, [] {}, false},
      {"a line's code changed in place", &body, [&] { body.As<TNkElem>(7)->tl.setNn(5001 + 3 * 7 + 1); }, true},
      {"the same lines again", &body, [] {}, false},
      {"a line gone", &body, [&] { body.AtFree(0); }, true},
      {"another document's lines", &other, [] {}, true},
      {"the first document's again", &body, [] {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    const long long made = LineIndexesMade();
    CardMatches pairs;
    LineCards cards;
    CollectLinePairs(*c.walked, sameCode, sides, append, pairs, cards);
    EXPECT_EQ(LineIndexesMade() - made, c.anew ? 1 : 0);
    // One card a line, of the code the line stores.
    ASSERT_EQ(pairs.size(), size_t(c.walked->Count()));
    for (const CardMatch& m : pairs)
      ASSERT_EQ(baza.read(m.at).model(), c.walked->As<TNkElem>(m.line)->tl.nn()) << "line " << m.line;
  }
}

// A transfer's check reads its lines' stock records in one pass
// (CheckedStock::storedStocks), none of them one at a time.
TEST_F(PostingCardReads, ATransfersCheckReadsItsStockRecordsInOnePass) {
  for (const int kod : {1, 0}) {
    SCOPED_TRACE(kod ? "posted" : "cancelled");
    const uint64_t apart = CheckedStock::recordsAskedOneByOne();
    post(Kind::Transfer, kod);
    ASSERT_EQ(posted(Kind::Transfer), kod == 1);
    EXPECT_EQ(CheckedStock::recordsAskedOneByOne(), apart);
    ASSERT_TRUE(stockAgrees("transfer"));
  }
}

TEST_F(PostingCardReads, ACardMadeByAnotherWorkstationIsTheOneTheNextPostingMoves) {
  post(Kind::Invoice, 1);
  ASSERT_TRUE(posted(Kind::Invoice));
  // The other workstation makes the card the receipt's new goods would get.
  const pid_t pid = ::fork();
  if (pid == 0) {
    int rc = 1;
    try {
      const FlatStoreLocker lock(FlatLockWrite);
      TypedFile<Baz> baza(fileTable().baza);
      TypedFile<Kcc> kcc(fileTable().b_kcc);
      baza.open();
      kcc.open();
      Baz b = cardOf({1005, 50, 0, 0});
      AppendGoodsCard(baza, kcc, b);
      rc = 0;
    } catch (...) {
    }
    ::_exit(rc);
  }
  ASSERT_GT(pid, 0);
  int status = -1;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  TypedFile<Baz> baza(fileTable().baza);
  baza.open();
  const qint64 cards = baza.count();
  post(Kind::Receipt, 1);
  ASSERT_TRUE(posted(Kind::Receipt));
  EXPECT_EQ(baza.count(), cards);  // no second card of 1005 at 50
  EXPECT_TRUE(stockAgrees("the receipt over the other's card"));
}

}  // namespace lmw::test
