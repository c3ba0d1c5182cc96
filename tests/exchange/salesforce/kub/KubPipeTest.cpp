// The writing side of the КУБ tables on a thread of its own: jobs in the
// order handed over, a job's failure raised to the maker and the jobs after
// it left undone, and a table whose file cannot be written raising from its
// writer as it did when the writer wrote the file itself.
#include <gtest/gtest.h>

#include <QFile>
#include <atomic>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "KubEnv.h"
#include "exchange/salesforce/shared/WritePipe.h"

namespace lmw {
namespace {

using namespace sfa;

TEST(KubPipe, JobsRunInTheOrderHandedOver) {
  std::vector<int> done;
  WritePipe pipe;
  for (int i = 0; i < 2000; ++i) pipe.post([&done, i] { done.push_back(i); });
  pipe.finish();
  ASSERT_EQ(done.size(), 2000u);
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(done[size_t(i)], i);
}

TEST(KubPipe, AFailedJobIsRaisedAndTheJobsAfterItAreNotRun) {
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

TEST(KubPipe, BuffersGoRoundWithTheirBytesFromPipeToPipe) {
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

// The rows file of the orders on a device that takes no bytes.
TEST(KubPipe, ATableThatCannotBeWrittenRaisesFromItsWriter) {
  // The full disk is the system's /dev/full, which every Linux has.
  ASSERT_TRUE(QFile::exists(QStringLiteral("/dev/full")));
  test::KubEnv env;
  KubState s;
  env.start(s, env.profile());
  FlatStoreLocker lock(FlatLockWrite);
  KubTables t(s);
  t.LoadGoodsLists();
  t.WriteOrderHead(QString());
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), env.out + QStringLiteral("/CustomerShopsGoodsOrdersRows.tbl")));
  EXPECT_THROW(t.WriteOrders(), std::exception);
  // The motion likewise.
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), env.out + QStringLiteral("/DistributorGoodsMotion.tbl")));
  EXPECT_THROW(t.WriteGoodsMotion(), std::exception);
}

}  // namespace
}  // namespace lmw
