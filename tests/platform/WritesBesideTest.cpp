// Blocks written beside the caller: in their order and one at a time, no
// more than the depth waiting, the blocks no kept thread has begun written by
// the caller rather than waited for, the first error raised at the next
// hand-over or at the end with nothing written after it, the caller's own
// error left to count, and every block written where no thread can start.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/KeptThreads.h"
#include "support/EndsWhileHeld.h"

using namespace lmw;
using lmw::test::endsWhileHeld;

namespace {

// What the writes did: which block, on which thread, how many hand-overs
// were over as it began, and whether two ever ran at once.
struct WritesLog {
  std::mutex m;
  std::vector<int> blocks;
  std::vector<std::thread::id> on;
  std::vector<int> handedAtStart;
  std::atomic<int> handed{0};  // hand-overs over
  std::atomic<int> inWrite{0};
  bool overlapped = false;

  std::function<void()> block(int i, int failing = -1) {
    return [this, i, failing] {
      if (inWrite.fetch_add(1) != 0) overlapped = true;
      {
        std::lock_guard l(m);
        blocks.push_back(i);
        on.push_back(std::this_thread::get_id());
        handedAtStart.push_back(handed.load());
      }
      inWrite.fetch_sub(1);
      if (i == failing) throw std::runtime_error("block " + std::to_string(i));
    };
  }
};

std::vector<int> blocksUpTo(int n) {
  std::vector<int> v;
  for (int i = 0; i < n; ++i) v.push_back(i);
  return v;
}

TEST(WritesBeside, BlocksAreWrittenInOrderOneAtATimeWithinTheDepth) {
  for (const size_t depth : {1u, 2u, 8u}) {
    SCOPED_TRACE(depth);
    WritesLog log;
    constexpr int kBlocks = 200;
    {
      sys::WritesBeside w(depth);
      for (int i = 0; i < kBlocks; ++i) {
        w.hand(log.block(i));
        log.handed += 1;
      }
      w.finish();
      EXPECT_EQ(log.blocks, blocksUpTo(kBlocks));
      EXPECT_FALSE(log.overlapped);
      // Block k begins before hand-over k + depth is over: that one waits
      // for room until k is written.
      for (int k = 0; k < kBlocks; ++k) EXPECT_LE(log.handedAtStart[size_t(k)], k + int(depth)) << k;
      // A second run on the same writer.
      w.hand(log.block(kBlocks));
    }
    EXPECT_EQ(log.blocks, blocksUpTo(kBlocks + 1));  // its end wrote the last
  }
}

// Where no kept thread begins (every core taken), a hand-over with depth
// blocks waiting writes the oldest itself and goes on: block k is written by
// the caller at hand-over k + depth, the rest at the finish.
TEST(WritesBeside, BlocksNoThreadHasBegunAreWrittenByTheCaller) {
  for (const size_t depth : {1u, 3u}) {
    SCOPED_TRACE(depth);
    WritesLog log;
    std::thread::id caller;
    std::optional<sys::HeldWakeUps> held(std::in_place);
    constexpr int kBlocks = 7;
    ASSERT_TRUE(endsWhileHeld(
        [&] {
          caller = std::this_thread::get_id();
          sys::WritesBeside w(depth);
          for (int i = 0; i < kBlocks; ++i) {
            w.hand(log.block(i));
            log.handed += 1;
          }
          w.finish();
        },
        [&] { held.reset(); }))
        << "the writer waited for a thread that never began";
    ASSERT_EQ(log.blocks, blocksUpTo(kBlocks));
    for (int k = 0; k < kBlocks; ++k) {
      EXPECT_EQ(log.on[size_t(k)], caller) << k;
      EXPECT_EQ(log.handedAtStart[size_t(k)], std::min(k + int(depth), kBlocks)) << k;
    }
  }
}

// The failing write's error comes back at the hand-over after it (where the
// caller wrote it, that very one) or at the finish, and again at each
// hand-over until the finish; no block after it is written. The finish
// forgets it: the writer's next run writes.
TEST(WritesBeside, TheFirstErrorIsRaisedAndNothingIsWrittenAfterIt) {
  struct Case {
    int failing, blocks;
    size_t depth;
    bool held;
  };
  for (const Case c : {Case{0, 6, 1, false}, Case{2, 6, 2, false}, Case{5, 6, 1, false}, Case{0, 6, 1, true},
                       Case{2, 6, 2, true}, Case{5, 6, 3, true}}) {
    SCOPED_TRACE(testing::Message() << "failing " << c.failing << " depth " << c.depth << (c.held ? " held" : ""));
    WritesLog log;
    std::optional<sys::HeldWakeUps> held;
    if (c.held) held.emplace();
    int raisedAt = -1;  // the hand-over that raised, blocks for the finish
    std::vector<std::string> raised;
    ASSERT_TRUE(endsWhileHeld(
        [&] {
          sys::WritesBeside w(c.depth);
          for (int i = 0; i < c.blocks; ++i) {
            try {
              w.hand(log.block(i, c.failing));
            } catch (const std::runtime_error& e) {
              if (raisedAt < 0) raisedAt = i;
              raised.push_back(e.what());
            }
          }
          try {
            w.finish();
          } catch (const std::runtime_error& e) {
            if (raisedAt < 0) raisedAt = c.blocks;
            raised.push_back(e.what());
          }
          w.hand(log.block(100));
          w.finish();  // the error forgotten
        },
        [&] { held.reset(); }));
    std::vector<int> want = blocksUpTo(c.failing + 1);
    want.push_back(100);
    EXPECT_EQ(log.blocks, want);
    ASSERT_GE(raisedAt, 0);
    EXPECT_GT(raisedAt, c.failing);
    if (c.held) {
      EXPECT_EQ(raisedAt, std::min(c.failing + int(c.depth), c.blocks));
    }
    // Raised by every hand-over from the first that saw it, and the finish.
    EXPECT_EQ(raised.size(), size_t(c.blocks - raisedAt + 1));
    for (const std::string& r : raised) EXPECT_EQ(r, "block " + std::to_string(c.failing));
  }
}

// The caller's error raised while blocks wait: the writer's end writes what
// was handed and lets its own failure go, so the caller's is the one caught
// (an error raised from the writer's end would end the program).
TEST(WritesBeside, TheCallersErrorIsTheOneThatCounts) {
  for (const bool heldThreads : {false, true}) {
    SCOPED_TRACE(heldThreads ? "held" : "threads");
    WritesLog log;
    std::optional<sys::HeldWakeUps> held;
    if (heldThreads) held.emplace();
    std::string caught;
    ASSERT_TRUE(endsWhileHeld(
        [&] {
          try {
            sys::WritesBeside w(4);
            w.hand(log.block(0));
            w.hand(log.block(1));
            w.hand(log.block(2, 2));
            throw std::logic_error("caller");
          } catch (const std::exception& e) {
            caught = e.what();
          }
        },
        [&] { held.reset(); }));
    EXPECT_EQ(caught, "caller");
    EXPECT_EQ(log.blocks, blocksUpTo(3));
  }
}

// No thread can start: each block is written at its hand-over, in order,
// and a failed one raised there.
TEST(WritesBeside, WhereNoThreadCanStartBlocksAreWrittenAtTheirHandOver) {
  const sys::NoThreadsStart none;
  WritesLog log;
  const std::thread::id caller = std::this_thread::get_id();
  sys::WritesBeside w(3);
  for (int i = 0; i < 3; ++i) {
    w.hand(log.block(i));
    EXPECT_EQ(log.blocks, blocksUpTo(i + 1));
  }
  EXPECT_THROW(w.hand(log.block(3, 3)), std::runtime_error);
  EXPECT_THROW(w.hand(log.block(4)), std::runtime_error);
  EXPECT_THROW(w.finish(), std::runtime_error);
  EXPECT_EQ(log.blocks, blocksUpTo(4));
  for (const std::thread::id& t : log.on) EXPECT_EQ(t, caller);
  w.hand(log.block(5));
  EXPECT_EQ(log.blocks.back(), 5);
}

}  // namespace
