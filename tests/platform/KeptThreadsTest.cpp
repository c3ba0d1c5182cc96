// Work beside the caller on kept threads: done when waited for, never
// waiting for other work, and a later run of the same work on the same
// threads as the run before it, none started anew.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/sys/KeptThreads.h"
#include "support/EndsWhileHeld.h"

using namespace lmw;

namespace {

using test::endsWhileHeld;

// Lets every one of n pieces of work go on only once all n have begun: they
// then ran at once, each on a thread of its own.
class AllBegun {
 public:
  explicit AllBegun(int n) : left_(n) {}
  void arrive() {
    std::unique_lock lock(m_);
    if (--left_ == 0) cv_.notify_all();
    cv_.wait(lock, [&] { return left_ == 0; });
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  int left_;
};

// n pieces of work at once; the thread each ran on.
std::vector<std::thread::id> runAtOnce(int n) {
  std::vector<std::thread::id> on(static_cast<size_t>(n));
  AllBegun begun(n);
  std::vector<sys::Beside> work;
  for (int k = 0; k < n; ++k)
    work.emplace_back([&, k] {
      begun.arrive();
      on[size_t(k)] = std::this_thread::get_id();
    });
  for (sys::Beside& w : work) w.wait();
  return on;
}

TEST(KeptThreads, TheWorkIsDoneWhenWaitedForAndWhenItsObjectGoes) {
  std::atomic<int> done{0};
  {
    sys::Beside a([&] {
      std::this_thread::yield();
      done += 1;
    });
    a.wait();
    EXPECT_EQ(done.load(), 1);
    a.wait();  // a second wait is no fault
    const sys::Beside b([&] { done += 10; });
    sys::Beside moved(sys::Beside([&] { done += 100; }));
  }
  EXPECT_EQ(done.load(), 111);
  // What the work raises does not end the process.
  { const sys::Beside c([] { throw std::runtime_error("lost"); }); }
}

// join() raises here what the work raised, once the work is over; wait()
// and the object's end let it go; work that raised nothing joins quietly.
TEST(KeptThreads, JoinRaisesWhatTheWorkRaised) {
  std::atomic<int> after{0};
  sys::Beside failing([&] {
    after = 1;
    throw std::runtime_error("the grid failed");
  });
  try {
    failing.join();
    ADD_FAILURE() << "join raised nothing";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "the grid failed");
    EXPECT_EQ(after.load(), 1);
  }
  EXPECT_NO_THROW(failing.join());  // joined once: nothing left to raise
  sys::Beside waited([] { throw std::runtime_error("let go"); });
  EXPECT_NO_THROW(waited.wait());
  sys::Beside fine([&] { after = 2; });
  EXPECT_NO_THROW(fine.join());
  EXPECT_EQ(after.load(), 2);
}

// Work handed with orHere goes to a kept thread where one can be had; where
// none can start it is done on the caller before orHere returns, and what
// it raised is raised by join() as a thread's would be, once.
TEST(KeptThreads, WorkThatNoThreadCanTakeIsDoneHereAtOnce) {
  const std::thread::id caller = std::this_thread::get_id();
  for (const bool threads : {true, false}) {
    SCOPED_TRACE(threads ? "threads to be had" : "no thread to be had");
    std::optional<sys::NoThreadsStart> none;
    if (!threads) none.emplace();
    std::atomic<bool> done{false};
    std::thread::id on;
    sys::Beside b = sys::Beside::orHere([&] {
      on = std::this_thread::get_id();
      done = true;
    });
    if (!threads) {
      EXPECT_TRUE(done.load());  // before orHere returned
    }
    b.join();
    EXPECT_TRUE(done.load());
    EXPECT_EQ(on == caller, !threads);
    sys::Beside failing = sys::Beside::orHere([] { throw std::runtime_error("the hash failed"); }, 2);
    try {
      failing.join();
      ADD_FAILURE() << "join raised nothing";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "the hash failed");
    }
    EXPECT_NO_THROW(failing.join());
  }
  // Without orHere no thread to be had is raised at once.
  const sys::NoThreadsStart none;
  EXPECT_THROW(sys::Beside([] {}), std::system_error);
}

TEST(KeptThreads, WorkThatWaitsForWorkOfItsOwnIsNotLeftWaiting) {
  // Three levels each waiting for the one it started, beside pieces that
  // wait for each other: every thread kept is busy each time a piece more
  // comes.
  std::atomic<int> inner{0};
  {
    const sys::Beside outer([&] {
      const sys::Beside middle([&] {
        const std::vector<std::thread::id> on = runAtOnce(4);
        inner += int(on.size());
      });
    });
  }
  EXPECT_EQ(inner.load(), 4);
}

TEST(KeptThreads, ALaterRunHasTheSameWorkOnTheSameThreads) {
  const std::vector<std::thread::id> first = runAtOnce(5);
  const int kept = sys::KeptThreadCount();
  for (int run = 0; run < 3; ++run) {
    EXPECT_EQ(runAtOnce(5), first) << "run " << run;
    // Work in turn, none at once: on the first thread each time.
    for (int k = 0; k < 3; ++k) {
      std::thread::id on;
      sys::Beside([&] { on = std::this_thread::get_id(); }).wait();
      EXPECT_EQ(on, first[0]);
    }
  }
  EXPECT_EQ(sys::KeptThreadCount(), kept);
  for (size_t i = 0; i < first.size(); ++i)
    for (size_t j = i + 1; j < first.size(); ++j) EXPECT_NE(first[i], first[j]);
  // Work in turn that names its thread goes there, not to the first idle.
  for (const int prefer : {2, 4, 1, 2}) {
    std::thread::id on;
    sys::Beside([&] { on = std::this_thread::get_id(); }, prefer).wait();
    EXPECT_EQ(on, first[size_t(prefer)]) << prefer;
  }
}

// Work that names a thread not started yet has it started (and those
// before it), and comes to it again at a later run though another thread
// is idle and the first idle one busy: otherwise it took whichever was idle
// the first time, and another the next.
TEST(KeptThreads, WorkNamingAThreadNotStartedYetKeepsToIt) {
  const int prefer = sys::KeptThreadCount() + 1;
  std::thread::id first;
  sys::Beside([&] { first = std::this_thread::get_id(); }, prefer).wait();
  EXPECT_EQ(sys::KeptThreadCount(), prefer + 1);
  std::mutex m;
  std::condition_variable cv;
  bool release = false, holding = false;
  sys::Beside busy([&] {
    std::unique_lock lock(m);
    holding = true;
    cv.notify_all();
    cv.wait(lock, [&] { return release; });
  });
  {
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return holding; });
  }
  std::thread::id again;
  sys::Beside([&] { again = std::this_thread::get_id(); }, prefer).wait();
  {
    std::lock_guard lock(m);
    release = true;
  }
  cv.notify_all();
  busy.wait();
  EXPECT_EQ(again, first);
}


// Every part is done, whatever another raised, and then the first part in
// order that raised has its error raised here; alike where the caller does
// the parts its threads have not begun.
TEST(KeptThreads, PartsAreAllDoneAndTheFirstErrorInOrderIsRaised) {
  for (const bool heldThreads : {false, true})
    for (const int parts : {1, 2, 5, 7}) {
      SCOPED_TRACE(testing::Message() << parts << (heldThreads ? " held" : ""));
      std::vector<std::atomic<int>> done(static_cast<size_t>(parts));
      std::optional<sys::HeldWakeUps> held;
      if (heldThreads) held.emplace();
      std::string raised;
      ASSERT_TRUE(endsWhileHeld(
          [&] {
            try {
              sys::InParts(parts, [&](int p) {
                done[size_t(p)] = p + 1;
                if (p == 2 || p == 4) throw std::runtime_error("part " + std::to_string(p));
              });
            } catch (const std::runtime_error& e) {
              raised = e.what();
            }
          },
          [&] { held.reset(); }));
      EXPECT_EQ(raised, parts > 2 ? "part 2" : "");
      for (int p = 0; p < parts; ++p) EXPECT_EQ(done[size_t(p)].load(), p + 1) << p;
    }
}

// Where no kept thread begins its part (their wake-ups wait for a core the
// machine does not have), the caller does every part itself, each once, and
// the round is over: it waited for those threads before. The threads then
// woken find nothing to do, and the next run starts no thread more for them.
TEST(KeptThreads, PartsNoThreadHasBegunAreDoneByTheCaller) {
  for (const int preferFrom : {0, -1})
    for (const int parts : {1, 2, 3, 7, 16}) {
      SCOPED_TRACE(testing::Message() << parts << " parts from " << preferFrom);
      std::vector<std::atomic<int>> times(static_cast<size_t>(parts));
      std::vector<std::thread::id> on(static_cast<size_t>(parts));
      int keptAfterFirst = 0;
      std::thread::id caller;
      std::optional<sys::HeldWakeUps> held(std::in_place);
      ASSERT_TRUE(endsWhileHeld(
          [&] {
            caller = std::this_thread::get_id();
            const auto part = [&](int p) {
              times[size_t(p)] += 1;
              on[size_t(p)] = std::this_thread::get_id();
            };
            sys::InParts(parts, part, preferFrom);
            keptAfterFirst = sys::KeptThreadCount();
            // A second round while the threads still sleep on the first's
            // parts: those count as idle.
            sys::InParts(parts, part, preferFrom);
          },
          [&] { held.reset(); }))
          << "the round waited for threads that never began";
      EXPECT_EQ(sys::KeptThreadCount(), keptAfterFirst);
      // Every kept thread given work of its own: each has woken past the
      // parts the caller took, and none of them was done again.
      const int kept = sys::KeptThreadCount();
      runAtOnce(kept);
      EXPECT_EQ(sys::KeptThreadCount(), kept);
      for (int p = 0; p < parts; ++p) {
        EXPECT_EQ(times[size_t(p)].load(), 2) << p;
        EXPECT_EQ(on[size_t(p)], caller) << p;
      }
    }
}

// The caller takes a part no thread has begun and that part waits for a
// later one: the later part's thread, let on meanwhile, does it, and the
// caller waits for it rather than doing it again.
TEST(KeptThreads, APartTheCallerTookMayWaitForAPartOnAThread) {
  std::optional<sys::HeldWakeUps> held(std::in_place);
  std::mutex m;
  std::condition_variable cv;
  bool lastDone = false;
  const auto letGo = [&] {
    std::lock_guard lock(m);
    held.reset();
  };
  std::vector<std::atomic<int>> times(3);
  std::vector<std::thread::id> on(3);
  std::thread::id caller;
  const auto part = [&](int p) {
    times[size_t(p)] += 1;
    on[size_t(p)] = std::this_thread::get_id();
    if (p == 1) {
      letGo();
      std::unique_lock lock(m);
      cv.wait(lock, [&] { return lastDone; });
    } else if (p == 2) {
      std::lock_guard lock(m);
      lastDone = true;
      cv.notify_all();
    }
  };
  ASSERT_TRUE(endsWhileHeld(
      [&] {
        caller = std::this_thread::get_id();
        sys::InParts(3, part);
      },
      letGo));
  for (int p = 0; p < 3; ++p) EXPECT_EQ(times[size_t(p)].load(), 1) << p;
  EXPECT_EQ(on[0], caller);
  EXPECT_EQ(on[1], caller);
  EXPECT_NE(on[2], caller);
}

// Pieces taken by the parts as they come free: every piece once, on the
// part that took it. Where no thread begins its part, the caller takes
// every piece past the parts' first ones before it does those parts: they
// are not kept for the threads that have not come. Where a part's thread
// stops midway through a piece (its core taken), the caller and the other
// threads do every other piece meanwhile; a part that kept a share of its
// own would hold the round up by all of it.
TEST(KeptThreads, PiecesAreTakenByThePartsAsTheyComeFree) {
  constexpr int kParts = 3;
  constexpr size_t kPieces = 12;
  {
    std::vector<std::atomic<int>> times(kPieces);
    std::vector<size_t> order;  // the caller's pieces, in order
    std::thread::id caller;
    std::optional<sys::HeldWakeUps> held(std::in_place);
    ASSERT_TRUE(endsWhileHeld(
        [&] {
          caller = std::this_thread::get_id();
          sys::InPieces(kParts, kPieces, [&](int, size_t piece) {
            times[piece] += 1;
            if (std::this_thread::get_id() == caller) order.push_back(piece);
          });
        },
        [&] { held.reset(); }));
    for (size_t p = 0; p < kPieces; ++p) EXPECT_EQ(times[p].load(), 1) << p;
    std::vector<size_t> want = {0};
    for (size_t p = kParts; p < kPieces; ++p) want.push_back(p);
    for (size_t p = 1; p < kParts; ++p) want.push_back(p);
    EXPECT_EQ(order, want);
  }
  std::mutex m;
  std::condition_variable cv;
  bool stopped = false, letGoNow = false;
  size_t othersDone = 0;
  std::vector<std::atomic<int>> times(kPieces);
  const auto letGo = [&] {
    std::lock_guard lock(m);
    letGoNow = true;
    cv.notify_all();
  };
  std::thread::id caller;
  const bool inTime = endsWhileHeld(
      [&] {
        caller = std::this_thread::get_id();
        sys::InPieces(kParts, kPieces, [&](int, size_t piece) {
          times[piece] += 1;
          std::unique_lock lock(m);
          if (std::this_thread::get_id() != caller && !stopped) {
            // The first piece a thread begins stops until the rest are done.
            stopped = true;
            cv.notify_all();
            cv.wait(lock, [&] { return othersDone == kPieces - 1 || letGoNow; });
            return;
          }
          if (piece == 0) cv.wait(lock, [&] { return stopped || letGoNow; });
          ++othersDone;
          cv.notify_all();
        });
      },
      letGo);
  EXPECT_TRUE(inTime) << "the stopped part held pieces of its own";
  for (size_t p = 0; p < kPieces; ++p) EXPECT_EQ(times[p].load(), 1) << p;
}

// Each piece handed on once, in order, on the caller, whatever the parts;
// a piece over as the caller ends one of its own is handed on then, not
// after the round: with the threads held, the caller does the parts' first
// pieces itself last and hands on the first piece before them. A piece or
// a hand-on that raises stops the hand-on there, and the call raises.
TEST(KeptThreads, PiecesAreHandedOnInOrderAsSoonAsTheCallerFindsThemOver) {
  for (const int parts : {1, 3, 8}) {
    for (const size_t pieces : {size_t(0), size_t(1), size_t(5), size_t(40)}) {
      SCOPED_TRACE(std::to_string(parts) + " parts, " + std::to_string(pieces) + " pieces");
      std::vector<std::atomic<int>> times(pieces);
      std::vector<size_t> handed;
      const std::thread::id caller = std::this_thread::get_id();
      bool elsewhere = false;
      sys::InPiecesInOrder(
          parts, pieces, [&](int, size_t i) { times[i] += 1; },
          [&](size_t i) {
            EXPECT_EQ(times[i].load(), 1);
            elsewhere = elsewhere || std::this_thread::get_id() != caller;
            handed.push_back(i);
          });
      std::vector<size_t> want(pieces);
      for (size_t i = 0; i < pieces; ++i) want[i] = i;
      EXPECT_EQ(handed, want);
      EXPECT_FALSE(elsewhere) << "a piece was handed on off the caller's thread";
    }
  }
  {
    // Held threads: the caller's events, in order.
    std::vector<std::string> events;
    std::optional<sys::HeldWakeUps> held(std::in_place);
    ASSERT_TRUE(endsWhileHeld(
        [&] {
          sys::InPiecesInOrder(
              3, 3, [&](int, size_t i) { events.push_back("piece " + std::to_string(i)); },
              [&](size_t i) { events.push_back("over " + std::to_string(i)); });
        },
        [&] { held.reset(); }));
    const std::vector<std::string> want = {"piece 0", "over 0", "piece 1", "over 1", "piece 2", "over 2"};
    EXPECT_EQ(events, want);
  }
  for (const bool inPiece : {true, false}) {
    SCOPED_TRACE(inPiece ? "a piece raises" : "a hand-on raises");
    std::vector<size_t> handed;
    EXPECT_THROW(sys::InPiecesInOrder(
                     3, 12,
                     [&](int, size_t i) {
                       if (inPiece && i == 6) throw std::runtime_error("piece 6");
                     },
                     [&](size_t i) {
                       handed.push_back(i);
                       if (!inPiece && i == 6) throw std::runtime_error("over 6");
                     }),
                 std::runtime_error);
    EXPECT_LE(handed.size(), inPiece ? 6u : 7u);
    for (size_t i = 0; i < handed.size(); ++i) EXPECT_EQ(handed[i], i);
  }
}

// Each part once, however the caller and the threads meet, round after
// round (the threads each time a little late or early).
TEST(KeptThreads, EachPartIsDoneOnceRoundAfterRound) {
  for (const int parts : {1, 2, 3, 7, 16}) {
    SCOPED_TRACE(parts);
    std::vector<std::atomic<int>> times(static_cast<size_t>(parts));
    std::vector<int> sums(static_cast<size_t>(parts));
    constexpr int kRounds = 300;
    for (int round = 0; round < kRounds; ++round)
      sys::InParts(parts, [&](int p) {
        times[size_t(p)] += 1;
        sums[size_t(p)] += p + round;  // plain writes, seen after the round
      });
    for (int p = 0; p < parts; ++p) {
      EXPECT_EQ(times[size_t(p)].load(), kRounds) << p;
      EXPECT_EQ(sums[size_t(p)], kRounds * p + kRounds * (kRounds - 1) / 2) << p;
    }
  }
  // Every kept thread still takes work: one that woke as its part was taken
  // from it had ended, and the work next given to it waited for ever.
  EXPECT_TRUE(endsWhileHeld([] { runAtOnce(sys::KeptThreadCount()); }, [] {}));
}

}  // namespace

// A fork copies the calling thread alone: the child's work beside it is
// done on threads of its own, not handed to the parent's, which are not
// there (it then waited for ever; the alarm ends such a child).
TEST(KeptThreads, AForkedChildsWorkIsDone) {
  runAtOnce(3);  // the parent keeps threads
  ASSERT_GE(sys::KeptThreadCount(), 3);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::alarm(20);
    const std::vector<std::thread::id> on = runAtOnce(2);
    ::_exit(on.size() == 2 && on[0] != on[1] && sys::KeptThreadCount() == 2 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  sys::Beside([] {}).wait();  // the parent's pool works on
}
