#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/fs/FileOps.h"
#include "platform/fs/RecordFile.h"
#include "support/ProcIo.h"
#include "support/TestUtil.h"

using namespace lmw;

namespace {

TEST(RecordFile, ReadsWritesAppendsAndRaisesPastTheEnd) {
  QTemporaryDir tmp;
  const QString p = tmp.path() + "/r.dat";
  fs::RecordFile f(p, 3);
  EXPECT_THROW(f.open(fs::RecordFile::ReadOnly), fs::IoError);  // missing
  f.rewrite();
  EXPECT_EQ(f.count(), 0);
  EXPECT_EQ(f.append("abc"), 0);
  EXPECT_EQ(f.append("def"), 1);
  char r[4] = {};
  f.read(1, r);
  EXPECT_STREQ(r, "def");
  f.write(0, "xyz");
  f.read(0, r);  // the read-ahead window follows the write
  EXPECT_STREQ(r, "xyz");
  EXPECT_THROW(f.read(2, r), fs::IoError);
  EXPECT_THROW(f.write(5, "ghi"), fs::IoError);  // no gap past the end
  f.close();
  EXPECT_EQ(test::readFile(p), QByteArray("xyzdef"));

  test::writeFile(p, "xyzdefg");  // a partial tail record is not a record
  f.open(fs::RecordFile::ReadOnly);
  EXPECT_EQ(f.count(), 2);
  EXPECT_THROW(f.write(0, "abc"), fs::IoError);
}

// A folder where a record file belongs is an error on every file system, not
// records (a folder is a block long on some) nor an empty file (a few bytes on
// others, as in memory).
TEST(RecordFile, AFolderInTheFilesPlaceDoesNotOpen) {
  QTemporaryDir tmp;
  const QString p = tmp.path() + "/r.dat";
  ASSERT_TRUE(QDir().mkpath(p + "/x"));
  for (const auto mode : {fs::RecordFile::ReadOnly, fs::RecordFile::ReadWrite}) {
    fs::RecordFile f(p, 3);
    EXPECT_THROW(f.tryOpen(mode), fs::IoError) << int(mode);
    EXPECT_THROW(f.open(mode), fs::IoError) << int(mode);
  }
}

TEST(RecordFile, LongSequentialScanAcrossWindows) {
  QTemporaryDir tmp;
  fs::RecordFile f(tmp.path() + "/n.dat", 42);
  f.rewrite();
  std::vector<unsigned char> rec(42);
  for (int i = 0; i < 20000; ++i) {
    rec[0] = static_cast<unsigned char>(i);
    rec[41] = static_cast<unsigned char>(i >> 8);
    f.append(rec.data());
  }
  for (int i = 0; i < 20000; i += 7) {
    f.read(i, rec.data());
    ASSERT_EQ(rec[0] | rec[41] << 8, i & 0xffff);
  }
  std::vector<unsigned char> block(42 * 101);
  f.readMany(6000, 101, block.data());
  EXPECT_EQ(block[100 * 42] | block[100 * 42 + 41] << 8, 6100);
}

// A walk over documents' lines reads each document's run of lines and steps
// over the document's own slot before the next run; steps of a few records
// past the window, and runs that end at the file's end, give the file's bytes.
TEST(RecordFile, RunsThatStepOverRecordsGiveTheFileBytesUpToItsEnd) {
  QTemporaryDir tmp;
  constexpr int kSize = 2400;  // a large line record: a run of lines is past a jump's read
  constexpr int kCount = 3000;
  fs::RecordFile f(tmp.path() + "/l.dat", kSize);
  f.rewrite();
  std::vector<unsigned char> rec(kSize);
  for (int i = 0; i < kCount; ++i) {
    rec[0] = static_cast<unsigned char>(i);
    rec[kSize - 1] = static_cast<unsigned char>(i >> 8);
    f.append(rec.data());
  }
  for (const int step : {1, 2, 6, 7, 8, 40}) {
    for (const int run : {1, 10, 11}) {
      for (int n = 1; n + run <= kCount; n += run + step) {
        const unsigned char* p = f.view(n, run);
        for (int k = 0; k < run; ++k) {
          ASSERT_EQ(p[k * kSize] | p[k * kSize + kSize - 1] << 8, n + k) << "step " << step << " run " << run;
        }
      }
    }
  }
  EXPECT_THROW(f.view(kCount - 2, 3), fs::IoError);  // a run past the end still raises
}

// The read system calls this process has made so far (the kernel's own
// count, as /proc gives it): what a scan costs, seen without a clock.
long long readCalls() { return test::procIoCount("syscr:"); }

// A scan record by record, and a walk over documents' lines that steps over
// each document's own slot before its run (the first at the file's start),
// read the file a window of a megabyte at a time: a few reads for the whole
// file, not one per record or per run.
TEST(RecordFile, ScansReadTheFileAWindowAtATime) {
  // The kernel's own count of the process's read calls: a Linux kernel keeps
  // it for every process; without it the test could see nothing.
  ASSERT_GE(readCalls(), 0) << "/proc/self/io gives no count of read calls";
  QTemporaryDir tmp;
  struct Case {
    int size, count, run, step;
  };
  for (const Case& c : {Case{42, 60000, 1, 0}, Case{2400, 3000, 10, 1}, Case{935, 8000, 3, 2}}) {
    SCOPED_TRACE(testing::Message() << "size " << c.size << " run " << c.run << " step " << c.step);
    fs::RecordFile f(tmp.path() + QStringLiteral("/s%1.dat").arg(c.size), c.size);
    f.rewrite();
    f.appendMany(std::vector<unsigned char>(size_t(c.size) * size_t(c.count), 7).data(), c.count);
    f.close();
    f.open(fs::RecordFile::ReadOnly);
    std::vector<unsigned char> rec(size_t(c.size) * size_t(c.run));
    const long long before = readCalls();
    qint64 runs = 0;
    for (qint64 n = c.step; n + c.run <= c.count; n += c.run + c.step, ++runs) f.readMany(n, c.run, rec.data());
    const long long reads = readCalls() - before;
    const long long megabytes = (qint64(c.size) * c.count + (1 << 20) - 1) >> 20;
    ASSERT_GT(runs, 20 * megabytes);  // far more runs than windows
    // A window a megabyte, and the few reads of the count itself.
    EXPECT_LE(reads, megabytes + 4) << runs << " runs read";
  }
}

// The read window's bytes lie at their file offset within a memory page, so
// where a record starts in the window depends on where the read began: every
// view gives the file's bytes however it was reached (a scan by blocks, a
// jump to any offset in a page, a window changed by a write, a moved file).
TEST(RecordFile, ViewsGiveTheFileBytesWhereverTheirReadBegan) {
  QTemporaryDir tmp;
  const auto byteAt = [](qint64 off) { return static_cast<unsigned char>(off * 131 + (off >> 9)); };
  for (const int size : {1, 42, 935}) {
    SCOPED_TRACE(size);
    const qint64 count = 3 * 1024 * 1024 / size;
    std::vector<unsigned char> bytes(static_cast<size_t>(count * size));
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = byteAt(static_cast<qint64>(i));
    fs::RecordFile f(tmp.path() + QStringLiteral("/v%1.dat").arg(size), size);
    f.rewrite();
    f.appendMany(bytes.data(), count);
    const auto same = [&](qint64 n, qint64 cnt, const unsigned char* got) {
      for (qint64 i = 0; i < cnt * size; ++i)
        if (got[i] != bytes[static_cast<size_t>(n * size + i)]) return false;
      return true;
    };
    for (qint64 first = 0; first < count; first += 2048) {
      const qint64 n = std::min<qint64>(2048, count - first);
      ASSERT_TRUE(same(first, n, f.view(first, n))) << first;
    }
    // Jumps that start a read at every few bytes of a page.
    for (qint64 n = 1; n < count; n = n * 3 + 17) ASSERT_TRUE(same(n, 1, f.view(n, 1))) << n;
    for (qint64 n = count - 1; n > 0; n -= count / 97 + 1) {
      ASSERT_TRUE(same(n, 1, f.view(n, 1))) << n;
      // A write inside the window shows in the next view of it.
      std::vector<unsigned char> r(static_cast<size_t>(size), static_cast<unsigned char>(n));
      f.write(n, r.data());
      std::copy(r.begin(), r.end(), bytes.begin() + n * size);
      ASSERT_TRUE(same(n, 1, f.view(n, 1))) << n;
    }
    const qint64 mid = count / 2 + 3;
    f.view(mid, 1);
    fs::RecordFile g(std::move(f));
    EXPECT_TRUE(same(mid, 1, g.view(mid, 1)));
    std::vector<unsigned char> got(static_cast<size_t>(5 * size));
    g.readMany(mid - 2, 5, got.data());
    EXPECT_TRUE(same(mid - 2, 5, got.data()));
  }
}

TEST(RecordFile, DirectReadsGiveTheFileAsWrittenAndRaisePastTheEnd) {
  QTemporaryDir tmp;
  fs::RecordFile f(tmp.path() + "/r.dat", 3);
  f.rewrite();
  for (const char* r : {"abc", "def", "ghi"}) f.append(r);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(f.view(0, 3)), 9), QByteArray("abcdefghi"));
  f.write(1, "xyz");  // the window holds the record too
  char buf[10] = {};
  f.readDirect(0, 3, buf);
  EXPECT_STREQ(buf, "abcxyzghi");
  f.writeMany(0, 2, "ABCDEF");
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(f.view(0, 3)), 9), QByteArray("ABCDEFghi"));
  char two[7] = {};
  EXPECT_THROW(f.readDirect(2, 2, two), fs::IoError);  // one record is there, not two
  EXPECT_THROW(f.readDirect(-1, 1, two), fs::IoError);
  f.readDirect(3, 0, two);  // nothing to read at the end
}

// A batch of writes against a count taken once: each lands where writeMany
// would put it (the window kept true), one at the end appends, one past the
// given count or on a read-only file raises; starting writeback changes
// nothing that is read back.
TEST(RecordFile, WritesWithinAKnownLengthLandAsWriteManyAndRaisePastIt) {
  QTemporaryDir tmp;
  const QString p = tmp.path() + "/w.dat";
  fs::RecordFile f(p, 3);
  f.rewrite();
  f.appendMany("abcdefghi", 3);
  const qint64 length = f.count();
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(f.view(0, 3)), 9), QByteArray("abcdefghi"));
  f.writeManyWithin(length, 2, 1, "xyz");
  f.writeManyWithin(length, 0, 1, "ABC");
  f.startWriteback(0, 3);
  f.startWriteback(0, 0);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(f.view(0, 3)), 9), QByteArray("ABCdefxyz"));
  f.writeManyWithin(length, 3, 1, "jkl");
  EXPECT_THROW(f.writeManyWithin(length, 5, 1, "mno"), fs::IoError);
  EXPECT_THROW(f.writeManyWithin(length, -1, 1, "mno"), fs::IoError);
  f.syncData();
  f.close();
  EXPECT_EQ(test::readFile(p), QByteArray("ABCdefxyzjkl"));
  f.open(fs::RecordFile::ReadOnly);
  try {
    f.writeManyWithin(4, 0, 1, "abc");
    ADD_FAILURE() << "a read-only file took a write";
  } catch (const fs::IoError& e) {
    EXPECT_EQ(e.code(), EBADF);
  }
}

// Several records after the last in one write: where another handle's
// append left the end, over a partial tail record as a single append goes,
// the window kept true; a read-only file raises as for one record.
TEST(RecordFile, AppendManyWritesAfterTheLastRecord) {
  QTemporaryDir tmp;
  const QString p = tmp.path() + "/a.dat";
  fs::RecordFile f(p, 3), other(p, 3);
  f.rewrite();
  EXPECT_EQ(f.appendMany("abcdef", 2), 0);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(f.view(0, 2)), 6), QByteArray("abcdef"));
  other.open(fs::RecordFile::ReadWrite);
  EXPECT_EQ(other.append("ghi"), 2);
  EXPECT_EQ(f.appendMany("jklmno", 2), 3);
  EXPECT_EQ(f.appendMany("", 0), 5);
  other.close();
  f.close();
  EXPECT_EQ(test::readFile(p), QByteArray("abcdefghijklmno"));
  test::writeFile(p, "abcde");
  f.open(fs::RecordFile::ReadWrite);
  EXPECT_EQ(f.appendMany("xyzuvw", 2), 1);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(f.view(0, 3)), 9), QByteArray("abcxyzuvw"));
  f.close();
  f.open(fs::RecordFile::ReadOnly);
  try {
    f.appendMany("abc", 1);
    ADD_FAILURE() << "a read-only file took an append";
  } catch (const fs::IoError& e) {
    EXPECT_EQ(e.code(), EBADF);
  }
}

TEST(FileOps, MoveAcrossFileSystemsCopiesSyncsAndRemoves) {
  QTemporaryDir tmp;
  QTemporaryDir shm(QStringLiteral("/dev/shm/lmwtest-XXXXXX"));
  if (!shm.isValid()) GTEST_SKIP() << "no second file system";
  struct stat a, b;
  ::stat(QFile::encodeName(tmp.path()).constData(), &a);
  ::stat(QFile::encodeName(shm.path()).constData(), &b);
  if (a.st_dev == b.st_dev) GTEST_SKIP() << "same file system";
  const QString from = tmp.path() + "/baza.dat", to = shm.path() + "/baza.old";
  test::writeFile(from, QByteArray(100000, 'q'));
  const QDateTime stamp = QFileInfo(from).lastModified();
  fs::moveFile(from, to);
  EXPECT_FALSE(QFile::exists(from));
  EXPECT_EQ(test::readFile(to), QByteArray(100000, 'q'));
  EXPECT_EQ(QFileInfo(to).lastModified(), stamp);
  EXPECT_FALSE(QFile::exists(to + ".part"));
}

// The same steps on any machine, whether or not it has a second file system.
TEST(FileOps, MoveByCopyKeepsDataAndDateAndRemovesTheSource) {
  QTemporaryDir tmp;
  const QString from = tmp.path() + "/baza.dat", to = tmp.path() + "/old/baza.old";
  QDir().mkpath(tmp.path() + "/old");
  test::writeFile(from, QByteArray(100000, 'q'));
  test::writeFile(to, "stale");
  const QDateTime stamp = QFileInfo(from).lastModified();
  fs::moveFileByCopy(from, to);
  EXPECT_FALSE(QFile::exists(from));
  EXPECT_EQ(test::readFile(to), QByteArray(100000, 'q'));
  EXPECT_EQ(QFileInfo(to).lastModified(), stamp);
  EXPECT_FALSE(QFile::exists(to + ".part"));
  // A source that cannot be read leaves the target as it was.
  EXPECT_THROW(fs::moveFileByCopy(tmp.path() + "/none.dat", to), fs::IoError);
  EXPECT_EQ(test::readFile(to), QByteArray(100000, 'q'));
}

TEST(FileOps, CopyKeepsTheDateAndAFailedCopyLeavesTheTargetAlone) {
  QTemporaryDir tmp;
  const QString src = tmp.path() + "/version.dat", dst = tmp.path() + "/copy.dat";
  test::writeFile(src, "7\r\n");
  const struct timespec stamp[2] = {{1000000000, 0}, {1000000000, 0}};
  ::utimensat(AT_FDCWD, QFile::encodeName(src).constData(), stamp, 0);
  fs::copyFileKeepDate(src, dst);
  EXPECT_EQ(test::readFile(dst), QByteArray("7\r\n"));
  EXPECT_EQ(QFileInfo(dst).lastModified().toSecsSinceEpoch(), 1000000000);
  EXPECT_THROW(fs::copyFileKeepDate(tmp.path() + "/none.dat", dst), fs::IoError);
  EXPECT_EQ(test::readFile(dst), QByteArray("7\r\n"));
}

}  // namespace
