#pragma once
// The file work a path does, recorded in one untimed run and done again raw:
// the same byte ranges of the same files read with pread, the same number
// of bytes written at the same places of a scratch twin of each file it
// wrote (the store's own files stay as the path left them), and the same
// syncs. What the path cannot do with less, on this machine, in the same run.
//
// The program's calls reach the file system through the C library, so this
// header defines those functions in the benchmark's executable, where they
// take the place of the library's for every caller: include it in one source
// file of a benchmark only. Outside a recording each costs one test of a
// flag before the library's own. The library's streams (fopen, fwrite) call
// its inner functions and are not seen: a path that writes through them
// (libxlsxwriter) takes writeFileRaw of its file's size instead.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <atomic>
#include <climits>
#include <cstdarg>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "platform/fs/MappedFile.h"

namespace lmw::bench {

class PathIo {
 public:
  enum Kind : char { Read, Write, Sync, Truncate };
  struct Op {
    int file;  // into files()
    Kind kind;
    long long at = 0, len = 0;  // Truncate: len is the new length
  };

  // The work f does on the files under root, f run once. The run maps no
  // file: a mapping kept from an earlier run would hide what it reads, so
  // the files are read the ordinary way, the bytes a scan of the mapping
  // touches.
  template <class F>
  static PathIo record(const QString& root, F&& f) {
    PathIo io;
    io.root_ = QFile::encodeName(root).toStdString();
    {
      std::lock_guard<std::mutex> l(mutex());
      current() = &io;
    }
    fs::refuseMappings(true);
    recording().store(true);
    f();
    recording().store(false);
    fs::refuseMappings(false);
    std::lock_guard<std::mutex> l(mutex());
    current() = nullptr;
    return io;
  }

  // The same work raw: reads of the same ranges, writes of as many bytes at
  // the same places of each written file's twin (its name + ".raw"), syncs
  // of the twins. Files are opened once each, outside the loop of ops;
  // false when a call failed.
  // With reads false, the writes, syncs and truncations alone (for a
  // caller that reads the path's bytes its own way). With replacing, each
  // written twin is made afresh and renamed over the last one at the end,
  // as a path that replaces its file safely (a new file, synced, renamed)
  // does.
  // With writeBehind, each piece written starts on its way to disk at once
  // (sync_file_range), so that the disk writes while the replay goes on and
  // a later sync waits for the last piece: the least a path that writes a
  // large file and then syncs it must wait for.
  bool replay(bool reads = true, bool replacing = false, bool writeBehind = false) const {
    static PageBuffer buf(1 << 20, 1);
    // Each file read where it lies, written into its twin.
    std::vector<int> in(files_.size(), -1), out(files_.size(), -1);
    bool ok = true;
    for (size_t i = 0; i < files_.size(); ++i) {
      in[i] = ::open(files_[i].c_str(), O_RDONLY);
      if (!written_[i]) continue;
      if (replacing) {
        const std::string fresh = files_[i] + ".raw.new";
        ::unlink(fresh.c_str());
        ok = (out[i] = ::open(fresh.c_str(), O_RDWR | O_CREAT | O_EXCL, 0644)) >= 0 && ok;
      } else {
        ok = (out[i] = ::open((files_[i] + ".raw").c_str(), O_RDWR | O_CREAT, 0644)) >= 0 && ok;
      }
    }
    uint64_t sum = 0;
    for (const Op& o : ops_) {
      const int r = in[size_t(o.file)], w = out[size_t(o.file)];
      switch (o.kind) {
        case Read:
          for (long long done = 0; reads && r >= 0 && done < o.len;) {
            const ssize_t n = ::pread(r, buf.data(), size_t(std::min<long long>(o.len - done, buf.size())), o.at + done);
            if (n <= 0) break;
            sum += static_cast<unsigned char>(buf.data()[n - 1]);
            done += n;
          }
          break;
        case Write:
          for (long long done = 0; done < o.len;) {
            const ssize_t n = ::pwrite(w, buf.data(), size_t(std::min<long long>(o.len - done, buf.size())), o.at + done);
            if (n <= 0) {
              ok = false;
              break;
            }
            if (writeBehind) ::sync_file_range(w, o.at + done, n, SYNC_FILE_RANGE_WRITE);
            done += n;
          }
          break;
        case Sync: ok = ::fdatasync(w) == 0 && ok; break;
        case Truncate: ok = ::ftruncate(w, o.len) == 0 && ok; break;
      }
    }
    for (size_t i = 0; i < files_.size(); ++i) {
      if (in[i] >= 0) ::close(in[i]);
      if (out[i] >= 0) ::close(out[i]);
      if (replacing && out[i] >= 0)
        ok = ::rename((files_[i] + ".raw.new").c_str(), (files_[i] + ".raw").c_str()) == 0 && ok;
    }
    benchmark::DoNotOptimize(sum);
    return ok;
  }

  long long bytes(Kind k) const {
    long long n = 0;
    for (const Op& o : ops_)
      if (o.kind == k) n += o.len;
    return n;
  }
  int count(Kind k) const {
    int n = 0;
    for (const Op& o : ops_) n += o.kind == k;
    return n;
  }
  const std::vector<std::string>& files() const { return files_; }
  // "read 12.3 MB in 1,400 reads of 2 files, wrote 0.2 MB in 3 writes, 1 sync"
  std::string text() const {
    char b[200];
    std::snprintf(b, sizeof b, "read %.2f MB in %d reads, wrote %.2f MB in %d writes, %d syncs, %zu files",
                  double(bytes(Read)) / 1e6, count(Read), double(bytes(Write)) / 1e6, count(Write), count(Sync),
                  files_.size());
    return b;
  }

  // Called by the functions below while recording: the work on fd.
  static void note(int fd, Kind k, long long at, long long len) {
    if (!recording().load(std::memory_order_relaxed)) return;
    char link[64], path[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    if (n <= 0) return;
    noteAt(std::string(path, size_t(n)), k, at, len);
  }
  static void noteAt(const std::string& path, Kind k, long long at, long long len) {
    std::lock_guard<std::mutex> l(mutex());
    PathIo* io = current();
    if (!io || path.compare(0, io->root_.size(), io->root_) != 0 || path.size() < 4 ||
        path.compare(path.size() - 4, 4, ".raw") == 0)
      return;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return;
    auto [it, fresh] = io->index_.emplace(path, int(io->files_.size()));
    if (fresh) io->files_.push_back(path), io->written_.push_back(false);
    if (k != Read) io->written_[size_t(it->second)] = true;
    io->ops_.push_back({it->second, k, at, len});
  }
  static std::atomic<bool>& recording() {
    static std::atomic<bool> on{false};
    return on;
  }

 private:
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
  static PathIo*& current() {
    static PathIo* p = nullptr;
    return p;
  }
  std::string root_;
  std::vector<std::string> files_;
  std::vector<bool> written_;
  std::map<std::string, int> index_;
  std::vector<Op> ops_;
};

// The raw side of a ratio: each iteration does io's work again and leaves
// its run in out, and as the iteration's time for manual-time benches.
inline void replayLoop(benchmark::State& state, const PathIo& io, TimedRun& out) {
  state.SetLabel(io.text());
  for (auto _ : state) {
    RunTimer t;
    benchmark::DoNotOptimize(io.replay());
    out = t.run();
    state.SetIterationTime(out.ms / 1000);
  }
}

template <class Fn>
inline Fn nextFn(const char* name) {
  return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

}  // namespace lmw::bench

// The C library's file calls, noted while a recording runs.
extern "C" {
// Under their own names here (the system headers may define some of them
// inline), under the library's names in the executable.
ssize_t lmwIo_read(int fd, void* b, size_t n) __asm__("read");
ssize_t lmwIo_pread64(int fd, void* b, size_t n, off_t at) __asm__("pread64");
ssize_t lmwIo_pread(int fd, void* b, size_t n, off_t at) __asm__("pread");
ssize_t lmwIo_write(int fd, const void* b, size_t n) __asm__("write");
ssize_t lmwIo_pwrite64(int fd, const void* b, size_t n, off_t at) __asm__("pwrite64");
ssize_t lmwIo_pwrite(int fd, const void* b, size_t n, off_t at) __asm__("pwrite");
int lmwIo_fdatasync(int fd) __asm__("fdatasync");
int lmwIo_fsync(int fd) __asm__("fsync");
int lmwIo_ftruncate64(int fd, off_t len) __asm__("ftruncate64");
int lmwIo_ftruncate(int fd, off_t len) __asm__("ftruncate");
void* lmwIo_mmap64(void* a, size_t n, int prot, int flags, int fd, off_t at) __asm__("mmap64");
void* lmwIo_mmap(void* a, size_t n, int prot, int flags, int fd, off_t at) __asm__("mmap");
ssize_t lmwIo_preadv(int fd, const struct iovec* v, int n, off_t at) __asm__("preadv");
ssize_t lmwIo_preadv64(int fd, const struct iovec* v, int n, off_t at) __asm__("preadv64");
ssize_t lmwIo_pwritev(int fd, const struct iovec* v, int n, off_t at) __asm__("pwritev");
ssize_t lmwIo_pwritev64(int fd, const struct iovec* v, int n, off_t at) __asm__("pwritev64");
ssize_t lmwIo_readv(int fd, const struct iovec* v, int n) __asm__("readv");
ssize_t lmwIo_writev(int fd, const struct iovec* v, int n) __asm__("writev");
int lmwIo_open64(const char* name, int flags, ...) __asm__("open64");
int lmwIo_open(const char* name, int flags, ...) __asm__("open");
int lmwIo_openat64(int dir, const char* name, int flags, ...) __asm__("openat64");
int lmwIo_openat(int dir, const char* name, int flags, ...) __asm__("openat");
inline ssize_t lmwIoRead(int fd, void* b, size_t n) {
  static const auto real = lmw::bench::nextFn<ssize_t (*)(int, void*, size_t)>("read");
  const bool rec = lmw::bench::PathIo::recording().load(std::memory_order_relaxed);
  const off_t at = rec ? ::lseek(fd, 0, SEEK_CUR) : 0;
  const ssize_t r = real(fd, b, n);
  if (rec && r > 0 && at >= 0) lmw::bench::PathIo::note(fd, lmw::bench::PathIo::Read, at, r);
  return r;
}
ssize_t lmwIo_read(int fd, void* b, size_t n) { return lmwIoRead(fd, b, n); }
ssize_t lmwIo_pread64(int fd, void* b, size_t n, off_t at) {
  static const auto real = lmw::bench::nextFn<ssize_t (*)(int, void*, size_t, off_t)>("pread64");
  const ssize_t r = real(fd, b, n, at);
  if (r > 0) lmw::bench::PathIo::note(fd, lmw::bench::PathIo::Read, at, r);
  return r;
}
ssize_t lmwIo_pread(int fd, void* b, size_t n, off_t at) { return lmwIo_pread64(fd, b, n, at); }
ssize_t lmwIo_write(int fd, const void* b, size_t n) {
  static const auto real = lmw::bench::nextFn<ssize_t (*)(int, const void*, size_t)>("write");
  const bool rec = lmw::bench::PathIo::recording().load(std::memory_order_relaxed);
  const off_t at = rec ? ::lseek(fd, 0, SEEK_CUR) : 0;
  const ssize_t r = real(fd, b, n);
  if (rec && r > 0 && at >= 0) lmw::bench::PathIo::note(fd, lmw::bench::PathIo::Write, at, r);
  return r;
}
ssize_t lmwIo_pwrite64(int fd, const void* b, size_t n, off_t at) {
  static const auto real = lmw::bench::nextFn<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
  const ssize_t r = real(fd, b, n, at);
  if (r > 0) lmw::bench::PathIo::note(fd, lmw::bench::PathIo::Write, at, r);
  return r;
}
ssize_t lmwIo_pwrite(int fd, const void* b, size_t n, off_t at) { return lmwIo_pwrite64(fd, b, n, at); }
int lmwIo_fdatasync(int fd) {
  static const auto real = lmw::bench::nextFn<int (*)(int)>("fdatasync");
  lmw::bench::PathIo::note(fd, lmw::bench::PathIo::Sync, 0, 0);
  return real(fd);
}
int lmwIo_fsync(int fd) {
  static const auto real = lmw::bench::nextFn<int (*)(int)>("fsync");
  lmw::bench::PathIo::note(fd, lmw::bench::PathIo::Sync, 0, 0);
  return real(fd);
}
int lmwIo_ftruncate64(int fd, off_t len) {
  static const auto real = lmw::bench::nextFn<int (*)(int, off_t)>("ftruncate64");
  lmw::bench::PathIo::note(fd, lmw::bench::PathIo::Truncate, 0, len);
  return real(fd, len);
}
int lmwIo_ftruncate(int fd, off_t len) { return lmwIo_ftruncate64(fd, len); }
void* lmwIo_mmap64(void* a, size_t n, int prot, int flags, int fd, off_t at) {
  static const auto real = lmw::bench::nextFn<void* (*)(void*, size_t, int, int, int, off_t)>("mmap64");
  void* p = real(a, n, prot, flags, fd, at);
  // A file's map stands for reading its range: the maps the program makes
  // of the store's files are populated, read whole as they are made.
  // A map's room past the file's end gives no bytes.
  struct stat st {};
  if (p != MAP_FAILED && fd >= 0 && !(flags & MAP_ANONYMOUS) && lmw::bench::PathIo::recording().load() &&
      ::fstat(fd, &st) == 0 && st.st_size > at)
    lmw::bench::PathIo::note(fd, lmw::bench::PathIo::Read, at, std::min<long long>((long long)n, st.st_size - at));
  return p;
}
void* lmwIo_mmap(void* a, size_t n, int prot, int flags, int fd, off_t at) { return lmwIo_mmap64(a, n, prot, flags, fd, at); }
ssize_t lmwIo_preadv64(int fd, const struct iovec* v, int n, off_t at) {
  static const auto real = lmw::bench::nextFn<ssize_t (*)(int, const struct iovec*, int, off_t)>("preadv64");
  const ssize_t r = real(fd, v, n, at);
  if (r > 0) lmw::bench::PathIo::note(fd, lmw::bench::PathIo::Read, at, r);
  return r;
}
ssize_t lmwIo_preadv(int fd, const struct iovec* v, int n, off_t at) { return lmwIo_preadv64(fd, v, n, at); }
ssize_t lmwIo_pwritev64(int fd, const struct iovec* v, int n, off_t at) {
  static const auto real = lmw::bench::nextFn<ssize_t (*)(int, const struct iovec*, int, off_t)>("pwritev64");
  const ssize_t r = real(fd, v, n, at);
  if (r > 0) lmw::bench::PathIo::note(fd, lmw::bench::PathIo::Write, at, r);
  return r;
}
ssize_t lmwIo_pwritev(int fd, const struct iovec* v, int n, off_t at) { return lmwIo_pwritev64(fd, v, n, at); }
ssize_t lmwIo_readv(int fd, const struct iovec* v, int n) {
  static const auto real = lmw::bench::nextFn<ssize_t (*)(int, const struct iovec*, int)>("readv");
  const bool rec = lmw::bench::PathIo::recording().load(std::memory_order_relaxed);
  const off_t at = rec ? ::lseek(fd, 0, SEEK_CUR) : 0;
  const ssize_t r = real(fd, v, n);
  if (rec && r > 0 && at >= 0) lmw::bench::PathIo::note(fd, lmw::bench::PathIo::Read, at, r);
  return r;
}
ssize_t lmwIo_writev(int fd, const struct iovec* v, int n) {
  static const auto real = lmw::bench::nextFn<ssize_t (*)(int, const struct iovec*, int)>("writev");
  const bool rec = lmw::bench::PathIo::recording().load(std::memory_order_relaxed);
  const off_t at = rec ? ::lseek(fd, 0, SEEK_CUR) : 0;
  const ssize_t r = real(fd, v, n);
  if (rec && r > 0 && at >= 0) lmw::bench::PathIo::note(fd, lmw::bench::PathIo::Write, at, r);
  return r;
}
inline int lmwIoOpen(const char* name, int flags, mode_t mode, int dir) {
  using OpenAt = int (*)(int, const char*, int, ...);
  static const auto real = lmw::bench::nextFn<OpenAt>("openat64");
  const int fd = real(dir, name, flags, mode);
  if (fd >= 0 && (flags & O_TRUNC)) lmw::bench::PathIo::note(fd, lmw::bench::PathIo::Truncate, 0, 0);
  return fd;
}
int lmwIo_open64(const char* name, int flags, ...) {
  va_list v;
  va_start(v, flags);
  const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(v, int)) : 0;
  va_end(v);
  return lmwIoOpen(name, flags, mode, AT_FDCWD);
}
int lmwIo_open(const char* name, int flags, ...) {
  va_list v;
  va_start(v, flags);
  const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(v, int)) : 0;
  va_end(v);
  return lmwIoOpen(name, flags, mode, AT_FDCWD);
}
int lmwIo_openat64(int dir, const char* name, int flags, ...) {
  va_list v;
  va_start(v, flags);
  const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(v, int)) : 0;
  va_end(v);
  return lmwIoOpen(name, flags, mode, dir);
}
int lmwIo_openat(int dir, const char* name, int flags, ...) {
  va_list v;
  va_start(v, flags);
  const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(v, int)) : 0;
  va_end(v);
  return lmwIoOpen(name, flags, mode, dir);
}
}
