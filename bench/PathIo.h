#pragma once
// The file work a path does, recorded in one untimed run and done again raw:
// the same byte ranges of the same files read with pread, the same number
// of bytes written at the same places of a scratch twin of each file it
// wrote (the store's own files stay as the path left them), the same space
// asked for ahead of the writes (fallocate) and the same syncs. What the
// path cannot do with less, on this machine, in the same run.
//
// The program's calls reach the file system through the C library, so this
// header defines those functions in the benchmark's executable, where they
// take the place of the library's for every caller: include it in one source
// file of a benchmark only. Outside a recording each costs one test of a
// flag before the library's own. The library's streams (fopen, fwrite) call
// its inner functions and are not seen: a path that writes through them
// (libxlsxwriter) takes writeFileRaw of its file's size instead.
//
// The names the path changes are part of its work too: a rename, a second
// name (link) or a removal is done again on the twins' names (a rename onto
// a name drops the file that had it, a cost the path pays), and a folder
// the path syncs is synced again (the twins' entries lie in it).
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "platform/fs/MappedFile.h"

namespace lmw::bench {

class PathIo {
 public:
  enum Kind : char { Read, Write, Sync, Truncate, WriteBack, Reserve, Rename, Link, Unlink, SyncFolder };
  struct Op {
    // Read … Reserve: into files(). Rename, Link: from, into names_, and
    // to, in at; Unlink, SyncFolder: into names_.
    int file;
    Kind kind;
    long long at = 0, len = 0;  // Truncate: len is the new length
    // Rename, Link: whether the name the path renamed or linked from was
    // one it made itself (then its twin is), else a store file (then the
    // file itself lends the raw side its second name: the store's names
    // stay as they are).
    bool fromMade = false;
    // Rename from, Unlink: the file of files() with that name, whose twin
    // is then no longer at its name (-1: none).
    int placed = -1;
    int mode = 0;  // Reserve: fallocate's mode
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
  // of the twins. Files are opened once each; false when a call failed.
  // With reads false, the writes, syncs and truncations alone (for a
  // caller that reads the path's bytes its own way). With replacing, each
  // written twin is made afresh and renamed over the last one at the end,
  // as a path that replaces its file safely (a new file, synced, renamed)
  // does; a file whose rename was recorded takes that instead.
  // With writeBehind, each piece written starts on its way to disk at once
  // (sync_file_range), so that the disk writes while the replay goes on and
  // a later sync waits for the last piece: the least a path that writes a
  // large file and then syncs it must wait for. Without it, the ranges the
  // path itself started on their way to disk (sync_file_range) are started
  // where it started them.
  // With names false, the names the path changes are left as they are
  // (each twin written where the last replay left it: less than the path
  // does, for a wider baseline only).
  bool replay(bool reads = true, bool replacing = false, bool writeBehind = false, bool names = true) const {
    static PageBuffer buf(1 << 20, 1);
    // Each file read where it lies, written into its twin; a file the path
    // syncs but never writes is synced where it lies (it has no twin).
    std::vector<int> in(files_.size(), -1), out(files_.size(), -1);
    bool ok = true;
    for (size_t i = 0; i < files_.size(); ++i) {
      in[i] = ::open(files_[i].c_str(), O_RDONLY);
      if (!written_[i]) continue;
      if (!changed_[i]) {
        out[i] = in[i];
        continue;
      }
      if (replacing && (!names || !renamed_[i])) {
        const std::string fresh = files_[i] + ".raw.new";
        ::unlink(fresh.c_str());
        ok = (out[i] = ::open(fresh.c_str(), O_RDWR | O_CREAT | O_EXCL, 0644)) >= 0 && ok;
      }
      // Else opened at its first write: a name the path renames onto
      // takes its file then.
    }
    uint64_t sum = 0;
    // A twin renamed or removed: the path's next write at that name makes
    // a new file there, and so does the replay's.
    auto moved = [&](int f) {
      if (f < 0 || out[size_t(f)] < 0 || out[size_t(f)] == in[size_t(f)]) return;
      ::close(out[size_t(f)]);
      out[size_t(f)] = -1;
    };
    for (const Op& o : ops_) {
      if (o.kind >= Rename) {
        if (!names) continue;
        ok = replayName(o, moved, o.kind == Link && o.placed >= 0 && nameless(size_t(o.placed)) ? out[size_t(o.placed)] : -1) && ok;
        continue;
      }
      int& w = out[size_t(o.file)];
      if (w < 0 && changed_[size_t(o.file)])
        ok = (w = openTwin(size_t(o.file), names)) >= 0 && ok;
      const int r = in[size_t(o.file)];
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
        // The space the path asked for ahead of its writes, asked for
        // again: where it makes the writes cheaper, the raw ones are too.
        case Reserve: (void)::fallocate(w, o.mode, o.at, o.len); break;
        case WriteBack:
          if (!writeBehind) ok = ::sync_file_range(w, o.at, o.len, SYNC_FILE_RANGE_WRITE) == 0 && ok;
          break;
        default: break;
      }
    }
    for (size_t i = 0; i < files_.size(); ++i) {
      if (in[i] >= 0) ::close(in[i]);
      if (out[i] >= 0 && out[i] != in[i]) ::close(out[i]);
      if (replacing && out[i] >= 0 && out[i] != in[i] && (!names || !renamed_[i]))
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
  // The twins the replays leave: of the files written and of the names
  // made, renamed to or removed.
  void dropTwins() const {
    for (size_t i = 0; i < files_.size(); ++i)
      if (changed_[i]) ::unlink((files_[i] + ".raw").c_str());
    for (const std::string& n : names_) ::unlink((n + ".raw").c_str());
  }
  // "read 12.30 MB in 1400 reads, wrote 0.20 MB in 3 writes, 1 syncs, 2 files"
  // (", 4 write-backs" where it starts ranges to disk) and, where the path
  // changes names, "; 2 renames, 1 links, 0 unlinks,
  // 3 folder syncs".
  std::string text() const {
    char b[300];
    int n = std::snprintf(b, sizeof b, "read %.2f MB in %d reads, wrote %.2f MB in %d writes, %d syncs, %zu files",
                          double(bytes(Read)) / 1e6, count(Read), double(bytes(Write)) / 1e6, count(Write),
                          count(Sync), files_.size());
    if (count(WriteBack) > 0 && n > 0 && size_t(n) < sizeof b)
      n += std::snprintf(b + n, sizeof b - size_t(n), ", %d write-backs", count(WriteBack));
    if (count(Reserve) > 0 && n > 0 && size_t(n) < sizeof b)
      n += std::snprintf(b + n, sizeof b - size_t(n), ", %.2f MB reserved ahead", double(bytes(Reserve)) / 1e6);
    if (!names_.empty() && n > 0 && size_t(n) < sizeof b)
      std::snprintf(b + n, sizeof b - size_t(n), "; %d renames, %d links, %d unlinks, %d folder syncs", count(Rename),
                    count(Link), count(Unlink), count(SyncFolder));
    return b;
  }

  // Called by the functions below while recording: the work on fd.
  static void note(int fd, Kind k, long long at, long long len, int mode = 0) {
    if (!recording().load(std::memory_order_relaxed)) return;
    char link[64], path[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    if (n <= 0) return;
    noteAt(std::string(path, size_t(n)), k, at, len, mode);
  }
  static void noteAt(const std::string& path, Kind k, long long at, long long len, int mode = 0) {
    std::lock_guard<std::mutex> l(mutex());
    PathIo* io = current();
    if (!io || !io->under(path)) return;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      if (k == Sync && S_ISDIR(st.st_mode)) io->ops_.push_back({io->name(path), SyncFolder});
      return;
    }
    auto [it, fresh] = io->index_.emplace(path, int(io->files_.size()));
    if (fresh)
      io->files_.push_back(path), io->written_.push_back(false), io->changed_.push_back(false),
          io->renamed_.push_back(false);
    if (k != Read) io->written_[size_t(it->second)] = true;
    if (k == Write || k == Truncate || k == Reserve) io->changed_[size_t(it->second)] = true, io->made_.insert(path);
    Op o{it->second, k, at, len};
    o.mode = mode;
    io->ops_.push_back(o);
  }
  // A name changed by the path: from renamed or linked to to, or (Unlink)
  // from removed. Called once the call succeeded (an unlink whatever it
  // gave: the replay makes the call, as the path did).
  static void noteName(Kind k, const std::string& from, const std::string& to = {}) {
    if (!recording().load(std::memory_order_relaxed)) return;
    std::lock_guard<std::mutex> l(mutex());
    PathIo* io = current();
    if (!io || !io->under(from) || (k != Unlink && !io->under(to))) return;
    Op o{io->name(from), k};
    o.fromMade = io->made_.count(from) != 0;
    const auto f = io->index_.find(from);
    o.placed = f == io->index_.end() ? -1 : f->second;
    if (k != Link) {
      if (k == Rename && o.placed >= 0) io->renamed_[size_t(o.placed)] = true;
      io->made_.erase(from);
    }
    if (k != Unlink) o.at = io->name(to), io->made_.insert(to);
    io->ops_.push_back(o);
  }
  static std::atomic<bool>& recording() {
    static std::atomic<bool> on{false};
    return on;
  }

 private:
  // A file the path made without a name (O_TMPFILE), as its descriptor
  // names it, until a link gives it one.
  bool nameless(size_t i) const {
    static const std::string kGone = " (deleted)";
    const std::string& f = files_[i];
    return f.size() > kGone.size() && f.compare(f.size() - kGone.size(), kGone.size(), kGone) == 0;
  }
  int openTwin(size_t i, bool names) const {
    if (!names || !nameless(i)) return ::open((files_[i] + ".raw").c_str(), O_RDWR | O_CREAT, 0644);
    return ::open(files_[i].substr(0, files_[i].rfind('/')).c_str(), O_RDWR | O_TMPFILE, 0644);
  }
  bool under(const std::string& path) const {
    return path.compare(0, root_.size(), root_) == 0 && path.size() >= 4 &&
           path.compare(path.size() - 4, 4, ".raw") != 0;
  }
  int name(const std::string& path) {
    auto [it, fresh] = nameIndex_.emplace(path, int(names_.size()));
    if (fresh) names_.push_back(path);
    return it->second;
  }
  // A name op on the twins' names: a store file lends its own inode where
  // the path renamed or linked it (the raw side leaves the store's names
  // be), a rename onto a twin drops what had that name, as the path's drops
  // the file that had its name.
  template <class Moved>
  bool replayName(const Op& o, Moved& moved, int fd) const {
    const std::string& a = names_[size_t(o.file)];
    const std::string twinA = a + ".raw";
    switch (o.kind) {
      case Rename: {
        const std::string twinB = names_[size_t(o.at)] + ".raw";
        moved(o.placed);
        if (o.fromMade) return ::rename(twinA.c_str(), twinB.c_str()) == 0;
        const std::string part = twinB + ".link";
        ::unlink(part.c_str());
        return ::link(a.c_str(), part.c_str()) == 0 && ::rename(part.c_str(), twinB.c_str()) == 0;
      }
      case Link: {
        const std::string twinB = names_[size_t(o.at)] + ".raw";
        // A file made without a name gets its first one from its open
        // file, as the path's does.
        char self[64];
        std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
        const bool byFd = o.fromMade && fd >= 0;
        const std::string source = byFd ? std::string(self) : o.fromMade ? twinA : a;
        auto link = [&] {
          return ::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, twinB.c_str(), byFd ? AT_SYMLINK_FOLLOW : 0) == 0;
        };
        // The path's link made a name that was free; the twin's name may
        // still hold the last replay's file.
        if (link()) return true;
        return errno == EEXIST && ::unlink(twinB.c_str()) == 0 && link();
      }
      case Unlink:
        moved(o.placed);
        ::unlink(twinA.c_str());
        return true;
      case SyncFolder: {
        const int fd = ::open(a.c_str(), O_RDONLY | O_DIRECTORY);
        const bool ok = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
        return ok;
      }
      default: return false;
    }
  }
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
  std::vector<bool> written_;  // synced, truncated or written
  std::vector<bool> changed_;  // truncated or written: has a twin
  std::vector<bool> renamed_;  // renamed by the path to another name
  std::map<std::string, int> index_;
  std::vector<std::string> names_;  // the names of the name ops
  std::map<std::string, int> nameIndex_;
  std::set<std::string> made_;  // the names whose files the path made, while recording
  std::vector<Op> ops_;
};

// The raw side of a ratio: each iteration does io's work again and keeps
// its run in runs, and as the iteration's time for manual-time benches.
inline void replayLoop(benchmark::State& state, const PathIo& io, std::vector<TimedRun>& runs) {
  state.SetLabel(io.text());
  for (auto _ : state) {
    RunTimer t;
    benchmark::DoNotOptimize(io.replay());
    runs.push_back(t.run());
    state.SetIterationTime(runs.back().ms / 1000);
  }
}

// The same, leaving the last run in out.
inline void replayLoop(benchmark::State& state, const PathIo& io, TimedRun& out) {
  std::vector<TimedRun> runs;
  replayLoop(state, io, runs);
  if (!runs.empty()) out = runs.back();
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
int lmwIo_sync_file_range(int fd, off_t at, off_t n, unsigned flags) __asm__("sync_file_range");
int lmwIo_ftruncate64(int fd, off_t len) __asm__("ftruncate64");
int lmwIo_fallocate64(int fd, int mode, off_t at, off_t len) __asm__("fallocate64");
int lmwIo_fallocate(int fd, int mode, off_t at, off_t len) __asm__("fallocate");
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
int lmwIo_sync_file_range(int fd, off_t at, off_t n, unsigned flags) {
  static const auto real = lmw::bench::nextFn<int (*)(int, off_t, off_t, unsigned)>("sync_file_range");
  if (flags & SYNC_FILE_RANGE_WRITE) lmw::bench::PathIo::note(fd, lmw::bench::PathIo::WriteBack, at, n);
  return real(fd, at, n, flags);
}
int lmwIo_ftruncate64(int fd, off_t len) {
  static const auto real = lmw::bench::nextFn<int (*)(int, off_t)>("ftruncate64");
  lmw::bench::PathIo::note(fd, lmw::bench::PathIo::Truncate, 0, len);
  return real(fd, len);
}
int lmwIo_ftruncate(int fd, off_t len) { return lmwIo_ftruncate64(fd, len); }
int lmwIo_fallocate64(int fd, int mode, off_t at, off_t len) {
  static const auto real = lmw::bench::nextFn<int (*)(int, int, off_t, off_t)>("fallocate64");
  const int r = real(fd, mode, at, len);
  if (r == 0) lmw::bench::PathIo::note(fd, lmw::bench::PathIo::Reserve, at, len, mode);
  return r;
}
int lmwIo_fallocate(int fd, int mode, off_t at, off_t len) { return lmwIo_fallocate64(fd, mode, at, len); }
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
// A name as the path gave it, made whole: relative to dir's folder.
inline std::string lmwIoName(int dir, const char* name) {
  if (!name) return {};
  if (name[0] == '/') return name;
  char base[PATH_MAX];
  if (dir == AT_FDCWD) {
    if (!::getcwd(base, sizeof base)) return {};
  } else {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", dir);
    const ssize_t n = ::readlink(link, base, sizeof base - 1);
    if (n <= 0) return {};
    base[n] = 0;
  }
  return std::string(base) + '/' + name;
}
int lmwIo_rename(const char* from, const char* to) __asm__("rename");
int lmwIo_renameat(int fd, const char* from, int td, const char* to) __asm__("renameat");
int lmwIo_renameat2(int fd, const char* from, int td, const char* to, unsigned flags) __asm__("renameat2");
int lmwIo_link(const char* from, const char* to) __asm__("link");
int lmwIo_linkat(int fd, const char* from, int td, const char* to, int flags) __asm__("linkat");
int lmwIo_unlink(const char* name) __asm__("unlink");
int lmwIo_unlinkat(int dir, const char* name, int flags) __asm__("unlinkat");
int lmwIo_renameat2(int fd, const char* from, int td, const char* to, unsigned flags) {
  static const auto real = lmw::bench::nextFn<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
  const int r = real(fd, from, td, to, flags);
  if (r == 0 && lmw::bench::PathIo::recording().load(std::memory_order_relaxed))
    lmw::bench::PathIo::noteName(lmw::bench::PathIo::Rename, lmwIoName(fd, from), lmwIoName(td, to));
  return r;
}
int lmwIo_renameat(int fd, const char* from, int td, const char* to) {
  static const auto real = lmw::bench::nextFn<int (*)(int, const char*, int, const char*)>("renameat");
  const int r = real(fd, from, td, to);
  if (r == 0 && lmw::bench::PathIo::recording().load(std::memory_order_relaxed))
    lmw::bench::PathIo::noteName(lmw::bench::PathIo::Rename, lmwIoName(fd, from), lmwIoName(td, to));
  return r;
}
int lmwIo_rename(const char* from, const char* to) { return lmwIo_renameat(AT_FDCWD, from, AT_FDCWD, to); }
int lmwIo_linkat(int fd, const char* from, int td, const char* to, int flags) {
  static const auto real = lmw::bench::nextFn<int (*)(int, const char*, int, const char*, int)>("linkat");
  const int r = real(fd, from, td, to, flags);
  if (r == 0 && lmw::bench::PathIo::recording().load(std::memory_order_relaxed)) {
    // A nameless file linked through its descriptor: named as its writes
    // were noted.
    std::string source = lmwIoName(fd, from);
    if ((flags & AT_EMPTY_PATH) && from && !*from) source = "/proc/self/fd/" + std::to_string(fd);
    if (source.compare(0, 14, "/proc/self/fd/") == 0) {
      char path[PATH_MAX];
      const ssize_t n = ::readlink(source.c_str(), path, sizeof path - 1);
      source = n > 0 ? std::string(path, size_t(n)) : std::string();
    }
    lmw::bench::PathIo::noteName(lmw::bench::PathIo::Link, source, lmwIoName(td, to));
  }
  return r;
}
int lmwIo_link(const char* from, const char* to) { return lmwIo_linkat(AT_FDCWD, from, AT_FDCWD, to, 0); }
int lmwIo_unlinkat(int dir, const char* name, int flags) {
  static const auto real = lmw::bench::nextFn<int (*)(int, const char*, int)>("unlinkat");
  const int r = real(dir, name, flags);
  if (!(flags & AT_REMOVEDIR) && lmw::bench::PathIo::recording().load(std::memory_order_relaxed)) {
    const int e = errno;  // the caller may read a failure's
    lmw::bench::PathIo::noteName(lmw::bench::PathIo::Unlink, lmwIoName(dir, name));
    errno = e;
  }
  return r;
}
int lmwIo_unlink(const char* name) { return lmwIo_unlinkat(AT_FDCWD, name, 0); }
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
