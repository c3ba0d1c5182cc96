#include <gtest/gtest.h>

#include <QString>
#include <atomic>
#include <new>
#include <set>
#include <stdexcept>
#include <vector>

#include "common/StGCollect.h"
#include "common/StGCollectBlock.h"

using namespace lmw;

// List blocks come from the nothrow operator new: this program's counts the
// large ones asked for (a block of many items), so that a test sees whether
// a load took a block afresh or one kept.
namespace {
std::atomic<int> g_largeAllocs{0};
constexpr size_t kLarge = 256 * 1024;
}  // namespace

void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (n >= kLarge) g_largeAllocs.fetch_add(1, std::memory_order_relaxed);
  try {
    return ::operator new(n);
  } catch (...) {
    return nullptr;
  }
}

namespace {

int g_cardsAlive = 0;
// About the size of a goods item.
struct BlockCard {
  explicit BlockCard(int k) : key(k), name(QString::number(k)) { ++g_cardsAlive; }
  BlockCard(BlockCard&& o) noexcept : key(o.key), name(std::move(o.name)) { ++g_cardsAlive; }
  ~BlockCard() { --g_cardsAlive; }
  int key;
  QString name;
  char pad[1200] = {};
};

struct CardsAliveGuard {
  CardsAliveGuard() { g_cardsAlive = 0; }
  ~CardsAliveGuard() { EXPECT_EQ(g_cardsAlive, 0) << "items leaked or freed twice"; }
};

// Loads N cards into an emptied list through a block the list keeps; the
// items' addresses.
std::vector<const void*> loadCards(TStGCollect& list, int n, int room) {
  std::vector<const void*> at;
  TStGBlock<BlockCard> block(size_t(room), &list);
  for (int i = 0; i < n; ++i) {
    list.AtInsert(list.Count(), block.Make([&] { return BlockCard(i); }));
    at.push_back(list.At(list.Count() - 1));
  }
  return at;
}

int cardKeyAt(const TStGCollect& list, int i) { return static_cast<const BlockCard*>(list.At(i))->key; }

}  // namespace

TEST(StGCollectBlock, ItemsFreeOneByOneAndTheListReusesItsBlock) {
  CardsAliveGuard guard;
  for (int n : {10, 5000}) {
    SCOPED_TRACE(n);
    TStGCollect list;
    const std::vector<const void*> first = loadCards(list, n, n);
    ASSERT_EQ(list.Count(), n);
    EXPECT_EQ(g_cardsAlive, n);
    for (int i = 0; i < n; ++i) ASSERT_EQ(cardKeyAt(list, i), i);
    // Items leave one at a time, each destroyed alone.
    list.AtFree(0);
    list.AtFree(list.Count() - 1);
    EXPECT_EQ(g_cardsAlive, n - 2);
    EXPECT_EQ(cardKeyAt(list, 0), 1);
    list.FreeAll();
    EXPECT_EQ(g_cardsAlive, 0);
    // Reloaded: the same memory, the new items intact.
    const std::vector<const void*> second = loadCards(list, n, n);
    EXPECT_EQ(second, first);
    for (int i = 0; i < n; ++i) ASSERT_EQ(cardKeyAt(list, i), i);
  }
}

// An item of the last load still held elsewhere keeps that block alive: the
// reload takes new memory and the item stays readable.
TEST(StGCollectBlock, AnItemStillHeldKeepsItsBlockFromReuse) {
  CardsAliveGuard guard;
  TStGCollect list;
  const std::vector<const void*> first = loadCards(list, 100, 100);
  TStGItem kept = list.AtDelete(42);
  list.FreeAll();
  const std::vector<const void*> second = loadCards(list, 100, 100);
  const std::set<const void*> old(first.begin(), first.end());
  for (const void* p : second) EXPECT_FALSE(old.count(p)) << "a slot of a block still in use was reused";
  EXPECT_EQ(kept.as<BlockCard>()->key, 42);
  EXPECT_EQ(kept.as<BlockCard>()->name, QStringLiteral("42"));
  kept.reset();
  EXPECT_EQ(g_cardsAlive, 100);
}

// More items than the block has room for go on the heap; every item frees.
TEST(StGCollectBlock, ItemsPastTheRoomGoOnTheHeap) {
  CardsAliveGuard guard;
  {
    TStGCollect list;
    loadCards(list, 30, 10);
    ASSERT_EQ(list.Count(), 30);
    for (int i = 0; i < 30; ++i) ASSERT_EQ(cardKeyAt(list, i), i);
    list.AtFree(25);
    list.AtFree(3);
    EXPECT_EQ(g_cardsAlive, 28);
  }
  // A block without a list to keep it goes with its last item.
  std::vector<TStGItem> items;
  {
    TStGBlock<BlockCard> block(3);
    for (int i = 0; i < 3; ++i) items.push_back(block.Make([&] { return BlockCard(i); }));
  }
  EXPECT_EQ(items[2].as<BlockCard>()->key, 2);
  items.clear();
}

// Holds are counted right whatever happens while the block is being filled:
// an item freed at once, a maker that throws. A hold lost or kept too long
// would show as a block never reused or freed under a live item.
TEST(StGCollectBlock, ItemsFreedOrFailedWhileFillingKeepTheCountRight) {
  CardsAliveGuard guard;
  TStGCollect list;
  std::vector<const void*> first;
  {
    TStGBlock<BlockCard> block(4, &list);
    list.AtInsert(0, block.Make([] { return BlockCard(1); }));
    block.Make([] { return BlockCard(2); }).reset();  // refused and freed at once
    EXPECT_THROW(block.Make([]() -> BlockCard { throw std::runtime_error("read"); }), std::runtime_error);
    list.AtInsert(1, block.Make([] { return BlockCard(3); }));
    first = {list.At(0), list.At(1)};
  }
  EXPECT_EQ(g_cardsAlive, 2);
  EXPECT_EQ(cardKeyAt(list, 0), 1);
  EXPECT_EQ(cardKeyAt(list, 1), 3);
  list.FreeAll();
  // Every hold came back: the next load takes the same memory.
  const std::vector<const void*> second = loadCards(list, 2, 4);
  EXPECT_EQ(second[0], first[0]);
}

// A list reloaded takes the block it keeps, and a list let go leaves its
// block aside for the next list (the grid of a window opened again): no
// fresh block, whose pages the system would map and zero again. A list of
// more items than the kept block holds takes a new one.
TEST(StGCollectBlock, AReloadAndTheNextListTakeTheKeptBlockWithoutAllocating) {
  CardsAliveGuard guard;
  StGBlockDropSpare();  // what earlier tests left aside
  constexpr int kCards = 1000;  // over a megabyte of items
  const auto allocsOf = [](auto&& load) {
    const int before = g_largeAllocs.load();
    load();
    return g_largeAllocs.load() - before;
  };
  {
    TStGCollect list;
    EXPECT_EQ(allocsOf([&] { loadCards(list, kCards, kCards); }), 1);
    list.FreeAll();
    EXPECT_EQ(allocsOf([&] { loadCards(list, kCards, kCards); }), 0) << "the refill took a fresh block";
  }
  {
    TStGCollect next;  // the window opened again
    EXPECT_EQ(allocsOf([&] { loadCards(next, kCards / 2, kCards / 2); }), 0) << "the spare block was not taken";
  }
  {
    TStGCollect larger;
    EXPECT_EQ(allocsOf([&] { loadCards(larger, kCards * 2, kCards * 2); }), 1);
  }
  StGBlockDropSpare();
}
