#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "exchange/salesforce/shared/WriteBuffer.h"
#include "exchange/salesforce/shared/WritePipe.h"

using namespace lmw::sfa;

namespace {

// Jobs run apart in the order handed over; wait leaves the pipe taking more,
// as a pipe kept from run to run is used.
TEST(WritePipe, JobsRunApartInOrderAndWaitKeepsThePipe) {
  WritePipe pipe;
  ASSERT_TRUE(pipe.apart());
  std::vector<int> done;  // the jobs' own: read here only after a wait
  std::thread::id ranOn;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 50; ++i)
      pipe.post([&done, &ranOn, round, i] {
        ranOn = std::this_thread::get_id();
        done.push_back(round * 100 + i);
      });
    pipe.wait();
    ASSERT_EQ(done.size(), size_t(50 * (round + 1)));
    for (int i = 0; i < 50; ++i) EXPECT_EQ(done[size_t(round * 50 + i)], round * 100 + i);
    EXPECT_NE(ranOn, std::this_thread::get_id());
  }
  pipe.finish();
}

// wait returns only once the job running has ended, not when none is left
// waiting.
TEST(WritePipe, WaitWaitsForTheRunningJob) {
  for (int k = 0; k < 20; ++k) {
    WritePipe pipe;
    std::promise<void> started, gate;
    std::shared_future<void> open = gate.get_future().share();
    int result = 0;
    pipe.post([&, open] {
      started.set_value();
      open.wait();
      result = 7;
    });
    started.get_future().wait();
    std::thread opener([&] { gate.set_value(); });
    pipe.wait();
    EXPECT_EQ(result, 7);
    opener.join();
  }
}

// The jobs handed over and not begun are told (the maker of a table hashes
// a batch itself while the pipe is behind): not the one running.
TEST(WritePipe, WaitingCountsTheJobsNotBegun) {
  WritePipe pipe;
  ASSERT_TRUE(pipe.apart());
  EXPECT_EQ(pipe.waiting(), 0u);
  std::promise<void> started, gate;
  std::shared_future<void> open = gate.get_future().share();
  pipe.post([&started, open] {
    started.set_value();
    open.wait();
  });
  started.get_future().wait();
  EXPECT_EQ(pipe.waiting(), 0u);
  int ran = 0;
  for (int i = 0; i < 3; ++i) pipe.post([&ran] { ++ran; });
  EXPECT_EQ(pipe.waiting(), 3u);
  gate.set_value();
  pipe.wait();
  EXPECT_EQ(pipe.waiting(), 0u);
  EXPECT_EQ(ran, 3);
  pipe.finish();
}

// A job's failure comes back at wait; the jobs handed over after it are
// dropped, and those handed over after the wait run.
TEST(WritePipe, AFailureComesBackAtWaitAndThePipeGoesOn) {
  WritePipe pipe;
  bool dropped = false, later = false;
  std::promise<void> gate;
  std::shared_future<void> open = gate.get_future().share();
  pipe.post([open] {
    open.wait();
    throw std::runtime_error("disk full");
  });
  pipe.post([&] { dropped = true; });
  gate.set_value();
  try {
    pipe.wait();
    ADD_FAILURE() << "the failure was not raised";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "disk full");
  }
  EXPECT_FALSE(dropped);
  pipe.post([&] { later = true; });
  EXPECT_NO_THROW(pipe.wait());
  EXPECT_TRUE(later);
  EXPECT_NO_THROW(pipe.finish());
}

// Without a wait, a job's failure is raised at the next hand-over or at
// finish, and the jobs handed over after it are not run.
TEST(WritePipe, AFailureIsRaisedAtTheNextHandOverAndTheJobsAfterItAreNotRun) {
  std::atomic<int> after{0};
  WritePipe pipe;
  pipe.post([] { throw std::runtime_error("disk full"); });
  bool raised = false;
  try {
    for (int i = 0; i < 500; ++i) pipe.post([&after] { ++after; });
    pipe.finish();
  } catch (const std::runtime_error& e) {
    raised = true;
    EXPECT_STREQ(e.what(), "disk full");
  }
  EXPECT_TRUE(raised);
  EXPECT_EQ(after.load(), 0);
  // Handing over once more raises the same again.
  EXPECT_THROW(pipe.post([] {}), std::runtime_error);
}

// A buffer handed to a pipe's job comes back with its bytes and its room.
TEST(WritePipe, BuffersGoRoundWithTheirBytesFromPipeToPipe) {
  WriteBuffers<WriteBuffer> buffers;
  {
    WritePipe pipe;
    WriteBuffer b = buffers.take();
    std::memcpy(b.at(0, 6, 100000), "abcdef", 6);
    // Growing keeps the bytes used.
    std::memcpy(b.at(6, 200000, 0), "gh", 2);
    EXPECT_EQ(std::string(b.bytes.get(), 8), "abcdefgh");
    EXPECT_GE(b.room, 200006u);
    pipe.post([&buffers, b = std::move(b)]() mutable { buffers.giveBack(std::move(b)); });
    pipe.finish();
  }
  const WriteBuffer again = buffers.take();
  ASSERT_GE(again.room, 200006u);
  EXPECT_EQ(std::string(again.bytes.get(), 8), "abcdefgh");
  EXPECT_EQ(buffers.take().room, 0u);
}

}  // namespace
