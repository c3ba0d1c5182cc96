// The replacement of a whole file: the old file or the new one whole under
// its name at every moment, the bytes synced before the name is theirs, a
// link's file replaced through the link, and (seen without a clock, by the
// calls this process asks of the C library while it saves) no looks at the
// file beyond its one stat: the exports save files of megabytes, and each
// look of a general save costs them a call.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <cstdarg>
#include <mutex>
#include <string>
#include <vector>

#include "base/text/TextConv.h"
#include "platform/sys/KeptThreads.h"
#include "support/HeldReplaced.h"
#include "support/TestUtil.h"

using namespace lmw;

namespace savecalls {

std::atomic<bool> g_on{false};
std::mutex g_lock;
std::vector<std::string> g_calls;

void note(const char* what) {
  if (!g_on.load(std::memory_order_relaxed)) return;
  std::lock_guard l(g_lock);
  g_calls.emplace_back(what);
}

template <class Fn>
Fn library(const char* name) {
  return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

// The calls made while one lives, in their order.
struct Calls {
  Calls() {
    std::lock_guard l(g_lock);
    g_calls.clear();
    g_on = true;
  }
  ~Calls() { g_on = false; }
  std::vector<std::string> list() const {
    std::lock_guard l(g_lock);
    return g_calls;
  }
  int count(const std::string& what) const {
    int n = 0;
    for (const std::string& c : list()) n += c == what;
    return n;
  }
};

}  // namespace savecalls

// The library's calls under their own names in this program (the system
// headers declare them with other exception specifications).
extern "C" {
int lmwSave_access(const char* path, int mode) __asm__("access");
int lmwSave_statx(int dirfd, const char* path, int flags, unsigned mask, struct statx* st) __asm__("statx");
int lmwSave_fdatasync(int fd) __asm__("fdatasync");
int lmwSave_linkat(int from, const char* a, int to, const char* b, int flags) __asm__("linkat");
int lmwSave_rename(const char* from, const char* to) __asm__("rename");
ssize_t lmwSave_write(int fd, const void* p, size_t n) __asm__("write");
int lmwSave_open(const char* path, int flags, ...) __asm__("open");
int lmwSave_open(const char* path, int flags, ...) {
  static const auto real = savecalls::library<int (*)(const char*, int, ...)>("open");
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list a;
    va_start(a, flags);
    mode = va_arg(a, mode_t);
    va_end(a);
  }
  // The old file opened to be held over its rename (read only, not waiting).
  if (flags == (O_RDONLY | O_CLOEXEC | O_NONBLOCK)) savecalls::note("hold");
  return real(path, flags, mode);
}
int lmwSave_access(const char* path, int mode) {
  static const auto real = savecalls::library<int (*)(const char*, int)>("access");
  savecalls::note("look");
  return real(path, mode);
}
int lmwSave_statx(int dirfd, const char* path, int flags, unsigned mask, struct statx* st) {
  static const auto real = savecalls::library<int (*)(int, const char*, int, unsigned, struct statx*)>("statx");
  savecalls::note("look");
  return real(dirfd, path, flags, mask, st);
}
int lmwSave_fdatasync(int fd) {
  static const auto real = savecalls::library<int (*)(int)>("fdatasync");
  savecalls::note("sync");
  return real(fd);
}
int lmwSave_linkat(int from, const char* a, int to, const char* b, int flags) {
  static const auto real = savecalls::library<int (*)(int, const char*, int, const char*, int)>("linkat");
  savecalls::note("name");
  return real(from, a, to, b, flags);
}
// Writes of more than this many bytes fail as on a full disk while it is
// set (the test's own output writes less).
std::atomic<size_t> g_failWritesOver{0};
ssize_t lmwSave_write(int fd, const void* p, size_t n) {
  static const auto real = savecalls::library<ssize_t (*)(int, const void*, size_t)>("write");
  const size_t over = g_failWritesOver.load(std::memory_order_relaxed);
  if (over && n > over) {
    errno = ENOSPC;
    return -1;
  }
  return real(fd, p, n);
}
int lmwSave_rename(const char* from, const char* to) {
  static const auto real = savecalls::library<int (*)(const char*, const char*)>("rename");
  savecalls::note("name");
  return real(from, to);
}
}

namespace savecalls {

QStringList entries(const QTemporaryDir& dir) {
  return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

mode_t modeOf(const QString& path) {
  struct stat st {};
  ::lstat(QFile::encodeName(path).constData(), &st);
  return st.st_mode;
}

}  // namespace savecalls

using savecalls::Calls;
using savecalls::entries;
using savecalls::modeOf;

TEST(WriteFileWhole, ANewFileAndAReplacedOneSyncTheirBytesBeforeTheNameAndLookNoFurther) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("out.xml"));
  const QByteArray big(300000, 'x');
  const struct {
    const char* what;
    QByteArray bytes;
    int holds;  // the old file opened to be held: only a large one
  } steps[] = {{"made", "first", 0}, {"replaced", big, 0}, {"replaced by less", "2", 1}, {"emptied", QByteArray(), 0}};
  for (const auto& s : steps) {
    Calls calls;
    WriteFileWhole(path, s.bytes);
    const std::vector<std::string> list = calls.list();
    EXPECT_EQ(calls.count("look"), 0) << s.what;
    EXPECT_EQ(calls.count("hold"), s.holds) << s.what;
    ASSERT_EQ(calls.count("sync"), 1) << s.what;
    // Every name the bytes take comes after their sync.
    EXPECT_EQ(list.front(), "sync") << s.what;
    EXPECT_GE(calls.count("name"), 1) << s.what;
    EXPECT_EQ(test::readFile(path), s.bytes) << s.what;
    EXPECT_EQ(entries(dir), QStringList{QStringLiteral("out.xml")}) << s.what;  // no temporary left
  }
}

TEST(WriteFileWhole, KeepsTheOldFilesPermissionsAndReplacesALinksFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("kept.txt"));
  test::writeFile(path, "old");
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
  WriteFileWhole(path, "new");
  EXPECT_EQ(test::readFile(path), QByteArray("new"));
  EXPECT_EQ(modeOf(path) & 07777, mode_t(0640));

  // Through a link the file it names is replaced; the link stays a link.
  const QString link = dir.filePath(QStringLiteral("link.txt"));
  ASSERT_TRUE(QFile::link(path, link));
  WriteFileWhole(link, "through the link");
  EXPECT_TRUE(S_ISLNK(modeOf(link)));
  EXPECT_EQ(test::readFile(path), QByteArray("through the link"));
  EXPECT_EQ(entries(dir), (QStringList{QStringLiteral("kept.txt"), QStringLiteral("link.txt")}));
}

TEST(WriteFileWhole, AFileThatCannotBeWrittenThrowsAndLeavesTheOldOne) {
  QTemporaryDir dir;
  EXPECT_THROW(WriteFileWhole(dir.filePath(QStringLiteral("no/such/dir/x.txt")), "x"), TextFileError);
  // A folder in the file's place is no file to replace.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
  EXPECT_THROW(WriteFileWhole(dir.filePath(QStringLiteral("sub")), "x"), TextFileError);
  EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("sub"))).isDir());
  EXPECT_EQ(entries(dir), QStringList{QStringLiteral("sub")});
}

// The same save with its bytes handed in blocks while they are made: synced
// once before any name, the old file whole until then, and nothing of the
// new one left where the maker or a write fails midway.
namespace {

QByteArray blockOf(char c, int n = 0) { return QByteArray(FileWrittenWhole::kBlock + n, c); }

}  // namespace

TEST(FileWrittenWhole, BlocksHandedWhileMadeAreSyncedOnceAndNamedAfter) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("out.xml"));
  // The process looks once whether it can link by /proc: before the count.
  { FileWrittenWhole first(dir.filePath(QStringLiteral("none"))); }
  for (const char* what : {"made", "replaced"}) {
    QByteArray want;
    Calls calls;
    {
      FileWrittenWhole file(path);
      for (char c : {'a', 'b', 'c'}) {
        QByteArray block = blockOf(c, 7);
        want += block;
        file.hand(block);
        EXPECT_TRUE(block.isEmpty()) << what;
      }
      EXPECT_EQ(calls.count("sync"), 0) << what;
      EXPECT_EQ(calls.count("name"), 0) << what;
      QByteArray last("the end");
      want += last;
      file.commit(last);
    }
    const std::vector<std::string> list = calls.list();
    EXPECT_EQ(calls.count("look"), 0) << what;
    ASSERT_EQ(calls.count("sync"), 1) << what;
    EXPECT_EQ(list.front(), "sync") << what;
    EXPECT_GE(calls.count("name"), 1) << what;
    EXPECT_EQ(test::readFile(path), want) << what;
    EXPECT_EQ(entries(dir), QStringList{QStringLiteral("out.xml")}) << what;
  }
}

TEST(FileWrittenWhole, AFailureMidwayLeavesTheOldFileAndNoNewName) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("kept.xml"));
  test::writeFile(path, "old");
  // The maker fails after two blocks were handed (and written).
  try {
    FileWrittenWhole file(path);
    for (char c : {'a', 'b'}) {
      QByteArray block = blockOf(c);
      file.hand(block);
    }
    throw std::runtime_error("the maker's error");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(test::readFile(path), QByteArray("old"));
  EXPECT_EQ(entries(dir), QStringList{QStringLiteral("kept.xml")});

  // A write fails (the disk full): the commit, or a hand-over after it, says so.
  bool raised = false;
  g_failWritesOver = size_t(FileWrittenWhole::kBlock) / 2;
  try {
    FileWrittenWhole file(path);
    for (char c : {'a', 'b', 'c'}) {
      QByteArray block = blockOf(c);
      file.hand(block);
    }
    QByteArray last("end");
    file.commit(last);
  } catch (const TextFileError&) {
    raised = true;
  }
  g_failWritesOver = 0;
  EXPECT_TRUE(raised);
  EXPECT_EQ(test::readFile(path), QByteArray("old"));
  EXPECT_EQ(entries(dir), QStringList{QStringLiteral("kept.xml")});
}

TEST(FileWrittenWhole, ThroughALinkTheLinkedFileIsReplaced) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("kept.txt"));
  test::writeFile(path, "old");
  const QString link = dir.filePath(QStringLiteral("link.txt"));
  ASSERT_TRUE(QFile::link(path, link));
  {
    FileWrittenWhole file(link);
    QByteArray block = blockOf('x');
    file.hand(block);
    QByteArray last("y");
    file.commit(last);
  }
  EXPECT_TRUE(S_ISLNK(modeOf(link)));
  EXPECT_EQ(test::readFile(path), blockOf('x') + "y");
  EXPECT_EQ(entries(dir), (QStringList{QStringLiteral("kept.txt"), QStringLiteral("link.txt")}));
}

using test::holdsReplaced;

// A replaced file's pages are given back at its last close: of a large file
// that is left to a kept thread, not to the caller's save, and the file is
// let go at the next replacement at the latest; a small one goes at once.
TEST(FileWrittenWhole, TheReplacedFileIsLetGoBesideTheCaller) {
  QTemporaryDir dir;
  const QString first = dir.filePath(QStringLiteral("first.txt")), second = dir.filePath(QStringLiteral("second.txt"));
  const QString small = dir.filePath(QStringLiteral("small.txt"));
  test::writeFile(first, QByteArray(1 << 20, 'a'));
  test::writeFile(second, QByteArray(1 << 20, 'b'));
  test::writeFile(small, "old");
  {
    sys::HeldWakeUps held;
    WriteFileWhole(first, "new");
    EXPECT_TRUE(holdsReplaced(first));
  }
  WriteFileWhole(second, "new too");
  EXPECT_FALSE(holdsReplaced(first));
  {
    sys::HeldWakeUps held;
    WriteFileWhole(small, "new");
    EXPECT_FALSE(holdsReplaced(small));
  }
  EXPECT_EQ(test::readFile(first), QByteArray("new"));
  EXPECT_EQ(test::readFile(second), QByteArray("new too"));
}
