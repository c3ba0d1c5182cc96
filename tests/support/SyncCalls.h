#pragma once
// The syncs, started write-backs, renames and removals this process asks of
// the system under one folder, in their order: what a power cut would find
// on disk follows from them (a file's bytes once it is synced, a folder's
// entries once the folder is), and so does what they cost, one journal
// commit a sync, seen without a clock.
//
// The calls are defined here, in the test program, where they take the
// place of the C library's for every caller: include this header in one
// source file of a test program only. Outside a recording each costs a look
// at a flag before the library's own.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace lmw::test {

struct SyncCall {
  enum Kind { FileSync, FolderSync, Writeback, Rename, Remove };
  Kind kind;
  QString path;         // the file or folder; a rename's source
  QString to;           // a rename's target
  long long bytes = 0;  // a write-back's length
};

class SyncCalls {
 public:
  // Records the calls on paths under folder until destroyed.
  explicit SyncCalls(const QString& folder) {
    char real[PATH_MAX];
    const QByteArray f = QFile::encodeName(folder);
    root_ = ::realpath(f.constData(), real) ? std::string(real) : f.toStdString();
    std::lock_guard<std::mutex> l(mutex());
    current().store(this);
  }
  ~SyncCalls() {
    std::lock_guard<std::mutex> l(mutex());
    current().store(nullptr);
  }
  SyncCalls(const SyncCalls&) = delete;
  SyncCalls& operator=(const SyncCalls&) = delete;

  std::vector<SyncCall> calls() const {
    std::lock_guard<std::mutex> l(mutex());
    return calls_;
  }

  // Called by the functions below.
  static void noteFd(int fd, SyncCall::Kind kind, long long bytes = 0) {
    if (!on()) return;
    char link[64], path[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    struct stat st {};
    if (n <= 0 || ::fstat(fd, &st) != 0) return;
    if (kind == SyncCall::FileSync && S_ISDIR(st.st_mode)) kind = SyncCall::FolderSync;
    note(kind, std::string(path, size_t(n)), {}, bytes);
  }
  static void note(SyncCall::Kind kind, const std::string& path, const std::string& to, long long bytes) {
    std::lock_guard<std::mutex> l(mutex());
    SyncCalls* c = current().load();
    if (!c || path.compare(0, c->root_.size(), c->root_) != 0) return;
    c->calls_.push_back({kind, QFile::decodeName(path.c_str()), QFile::decodeName(to.c_str()), bytes});
  }
  static bool on() { return current().load(std::memory_order_relaxed) != nullptr; }

 private:
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
  static std::atomic<SyncCalls*>& current() {
    static std::atomic<SyncCalls*> c{nullptr};
    return c;
  }
  std::string root_;
  std::vector<SyncCall> calls_;
};

template <class Fn>
inline Fn libraryCall(const char* name) {
  return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

// A path as the kernel would resolve it, for a rename's or a removal's
// arguments (the folder of a file that is gone resolved, its name kept).
inline std::string absolutePathOf(const char* p) {
  char real[PATH_MAX];
  const std::string s(p);
  const size_t slash = s.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : s.substr(0, slash);
  if (!::realpath(dir.empty() ? "/" : dir.c_str(), real)) return s;
  const std::string folder(real);
  return (folder == "/" ? std::string() : folder) + '/' + (slash == std::string::npos ? s : s.substr(slash + 1));
}

}  // namespace lmw::test

// Under their own names here (the system headers declare the library's
// ones with other exception specifications), under the library's names in
// the program.
extern "C" {
int lmwSync_fsync(int fd) __asm__("fsync");
int lmwSync_fdatasync(int fd) __asm__("fdatasync");
int lmwSync_sync_file_range(int fd, off64_t at, off64_t n, unsigned int flags) __asm__("sync_file_range");
int lmwSync_rename(const char* from, const char* to) __asm__("rename");
int lmwSync_unlink(const char* path) __asm__("unlink");
int lmwSync_fsync(int fd) {
  static const auto real = lmw::test::libraryCall<int (*)(int)>("fsync");
  const int r = real(fd);
  if (r == 0 && lmw::test::SyncCalls::on()) lmw::test::SyncCalls::noteFd(fd, lmw::test::SyncCall::FileSync);
  return r;
}
int lmwSync_fdatasync(int fd) {
  static const auto real = lmw::test::libraryCall<int (*)(int)>("fdatasync");
  const int r = real(fd);
  if (r == 0 && lmw::test::SyncCalls::on()) lmw::test::SyncCalls::noteFd(fd, lmw::test::SyncCall::FileSync);
  return r;
}
int lmwSync_sync_file_range(int fd, off64_t at, off64_t n, unsigned int flags) {
  static const auto real = lmw::test::libraryCall<int (*)(int, off64_t, off64_t, unsigned int)>("sync_file_range");
  const int r = real(fd, at, n, flags);
  if (r == 0 && (flags & SYNC_FILE_RANGE_WRITE) && lmw::test::SyncCalls::on())
    lmw::test::SyncCalls::noteFd(fd, lmw::test::SyncCall::Writeback, n);
  return r;
}
int lmwSync_rename(const char* from, const char* to) {
  static const auto real = lmw::test::libraryCall<int (*)(const char*, const char*)>("rename");
  const bool on = lmw::test::SyncCalls::on();
  const std::string a = on ? lmw::test::absolutePathOf(from) : std::string();
  const std::string b = on ? lmw::test::absolutePathOf(to) : std::string();
  const int r = real(from, to);
  if (r == 0 && on) lmw::test::SyncCalls::note(lmw::test::SyncCall::Rename, a, b, 0);
  return r;
}
int lmwSync_unlink(const char* path) {
  static const auto real = lmw::test::libraryCall<int (*)(const char*)>("unlink");
  const bool on = lmw::test::SyncCalls::on();
  const std::string a = on ? lmw::test::absolutePathOf(path) : std::string();
  const int r = real(path);
  if (r == 0 && on) lmw::test::SyncCalls::note(lmw::test::SyncCall::Remove, a, {}, 0);
  return r;
}
}
