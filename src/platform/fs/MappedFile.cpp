#include "platform/fs/MappedFile.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <QFile>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "platform/fs/Fd.h"
#include "platform/fs/WriteSteps.h"

namespace lmw::fs {

unsigned char* KeptBytes::room(size_t n) {
  if (n > cap_) {
    p_.reset();  // the old memory goes before the new is taken
    constexpr size_t kPage = 4096;
    const size_t bytes = (n + kPage - 1) / kPage * kPage;  // aligned_alloc takes whole pages
    p_.reset(static_cast<unsigned char*>(std::aligned_alloc(kPage, bytes)));
    if (!p_) throw std::bad_alloc();
    cap_ = n;
  }
  return p_.get();
}

void KeptBytes::Free::operator()(unsigned char* p) const { std::free(p); }

void KeptBytes::release() {
  p_.reset();
  cap_ = 0;
}

namespace {
bool g_refuse = false;
}  // namespace

void refuseMappings(bool refuse) { g_refuse = refuse; }

struct MappedFile::Region {
  const unsigned char* data = nullptr;
  size_t room = 0;  // the bytes mapped: the file's and the room past its end
  unsigned long long dev = 0, ino = 0;
  Region() = default;
  Region(const Region&) = delete;
  Region& operator=(const Region&) = delete;
  ~Region() {
    if (data) ::munmap(const_cast<unsigned char*>(data), room);
  }
};

namespace {
constexpr size_t kMapPage = 4096;

// The open file fd whose status is st mapped with room for it to grow by
// half (a megabyte at least): address space only, the pages past the end
// are never touched. Null when it is empty or cannot be mapped.
std::shared_ptr<const MappedFile::Region> mapRegion(int fd, const struct stat& st) {
  if (!S_ISREG(st.st_mode) || st.st_size <= 0) return nullptr;
  const size_t size = size_t(st.st_size);
  size_t room = (size + std::max<size_t>(size / 2, size_t(1) << 20) + kMapPage - 1) / kMapPage * kMapPage;
  // The populate stops at the file's end: the pages past it give no bytes.
  void* p = ::mmap(nullptr, room, PROT_READ, MAP_SHARED | MAP_POPULATE, fd, 0);
  if (p == MAP_FAILED) {  // no address space for the room: the file alone
    room = size;
    p = ::mmap(nullptr, room, PROT_READ, MAP_SHARED | MAP_POPULATE, fd, 0);
  }
  if (p == MAP_FAILED) return nullptr;
  auto r = std::make_shared<MappedFile::Region>();
  r->data = static_cast<const unsigned char*>(p);
  r->room = room;
  r->dev = st.st_dev;
  r->ino = st.st_ino;
  return r;
}

// The pages [from, to) of a region, where the file has grown, made present
// at once as the first mapping made its own: one call instead of a fault a
// page.
void populate(const MappedFile::Region& r, size_t from, size_t to) {
#ifdef MADV_POPULATE_READ
  from = from / kMapPage * kMapPage;
  if (to > from) (void)::madvise(const_cast<unsigned char*>(r.data) + from, to - from, MADV_POPULATE_READ);
#else
  (void)r, (void)from, (void)to;
#endif
}

// On an overlay a file still in the lower layer is copied up at its first
// open for writing, and a mapping made before shows the lower copy for ever
// after, with the same device and inode. So a file is mapped only once it
// lies in the upper layer: opened for writing once (which copies it up) and
// then opened again for reading. A file this process may not write is not
// mapped: another may still copy it up.
bool openUpperCopy(const QString& path, Fd& fd, struct stat& st) {
  const QByteArray name = QFile::encodeName(path);
  if (Fd(::open(name.constData(), O_RDWR | O_CLOEXEC)).get() < 0) return false;
  fd.reset(::open(name.constData(), O_RDONLY | O_CLOEXEC));
  return fd.get() >= 0 && ::fstat(fd.get(), &st) == 0;
}
}  // namespace

bool localFileSystem(unsigned long type) {
  constexpr unsigned long kZfs = 0x2FC12FC1;  // not in the kernel's list
  switch (type) {
    case EXT4_SUPER_MAGIC:  // ext2 and ext3 too
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:  // a container's layers over a local disk (see mapKept)
    case kZfs:
      return true;
    default:
      return false;
  }
}

namespace {
// The looks by path of the latest paths looked at, for the tests: counted
// only once a test has asked for a count (every kept mapping's check passes
// here), in a fixed table, which takes no heap block as paths come.
std::atomic<bool> g_countLooks{false};
struct Looks {
  QString path;
  quint64 n = 0;
};
constexpr size_t kLookPaths = 64;
std::mutex g_looksGuard;
std::array<Looks, kLookPaths> g_looks;
size_t g_looksNext = 0;  // the slot a new path takes, the oldest
void countLook(const QString& path) {
  if (!g_countLooks.load(std::memory_order_relaxed)) return;
  const std::lock_guard<std::mutex> g(g_looksGuard);
  for (Looks& l : g_looks)
    if (l.n != 0 && l.path == path) {
      ++l.n;
      return;
    }
  g_looks[g_looksNext] = {path, 1};
  g_looksNext = (g_looksNext + 1) % kLookPaths;
}
}  // namespace

quint64 statHeldLooks(const QString& path) {
  g_countLooks.store(true, std::memory_order_relaxed);
  const std::lock_guard<std::mutex> g(g_looksGuard);
  for (const Looks& l : g_looks)
    if (l.n != 0 && l.path == path) return l.n;
  return 0;
}

bool statHeld(const QString& path, quint64 hold, struct stat& st) {
  struct Seen {
    QString path;
    quint64 hold = 0, changes = 0;
    struct stat st;
  };
  constexpr size_t kSeen = 4;
  static std::mutex guard;
  static std::vector<Seen> seen;  // the latest first
  if (hold != 0) {
    const std::lock_guard<std::mutex> g(guard);
    for (const Seen& s : seen)
      if (s.hold == hold && s.changes == changesBegun() && s.path == path) {
        st = s.st;
        return true;
      }
  }
  // The count before the look: a change begun meanwhile makes the next ask
  // look again.
  const quint64 changes = changesBegun();
  countLook(path);
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
  if (hold != 0) {
    const std::lock_guard<std::mutex> g(guard);
    const auto it = std::find_if(seen.begin(), seen.end(), [&](const Seen& s) { return s.path == path; });
    if (it != seen.end()) seen.erase(it);
    seen.insert(seen.begin(), Seen{path, hold, changes, st});
    if (seen.size() > kSeen) seen.pop_back();
  }
  return true;
}

struct MappingsKept {
  static std::shared_ptr<const MappedFile> get(const QString& path, size_t atLeast, bool make, quint64 inHold = 0);
};

std::shared_ptr<const MappedFile> mapKept(const QString& path, size_t atLeast) {
  return MappingsKept::get(path, atLeast, true);
}

std::shared_ptr<const MappedFile> keptMapping(const QString& path, size_t atLeast, quint64 hold) {
  return MappingsKept::get(path, atLeast, false, hold);
}

std::shared_ptr<const MappedFile> MappingsKept::get(const QString& path, size_t atLeast, bool make, quint64 inHold) {
  if (g_refuse) return nullptr;
  struct Kept {
    QString path;
    std::shared_ptr<const MappedFile> view;  // the last one handed out
  };
  // A stock pass maps the opening cards, the headers and lines of up to
  // six kinds of documents and the current cards: kept fewer, every run of
  // it would map them all anew.
  constexpr size_t kKept = 16;
  static std::mutex guard;
  static std::vector<Kept> kept;  // the latest first
  auto viewOf = [](std::shared_ptr<const MappedFile::Region> r, size_t size) {
    auto v = std::make_shared<MappedFile>();
    v->data_ = r->data;
    v->size_ = size;
    v->region_ = std::move(r);
    return std::shared_ptr<const MappedFile>(std::move(v));
  };
  struct stat st;
  // The kept mapping when the file at the path is still the one mapped, at
  // a size within its room; false when it is not (it is then let go).
  // answer is set when the kept one serves.
  const auto keptServes = [&](bool there, std::shared_ptr<const MappedFile>& answer) {
    const auto it = std::find_if(kept.begin(), kept.end(), [&](const Kept& k) { return k.path == path; });
    if (it == kept.end()) return false;
    const MappedFile& v = *it->view;
    const MappedFile::Region& r = *v.region_;
    const size_t size = there && st.st_size > 0 ? size_t(st.st_size) : 0;
    if (there && r.dev == st.st_dev && r.ino == st.st_ino && size >= v.size_ && size <= r.room) {
      std::rotate(kept.begin(), it, it + 1);
      if (size > v.size_) {
        // Grown (appended to) within the room: the same mapping shows the
        // new bytes; the view handed out before keeps its own size.
        populate(r, v.size_, size);
        kept.front().view = viewOf(v.region_, size);
      }
      answer = size >= atLeast ? kept.front().view : nullptr;
      return true;
    }
    kept.erase(it);  // another file now, shrunk or past the room: a mapping of it as it is
    return false;
  };
  {
    // A file with no mapping kept is not opened only to be told so: the
    // caller reads it through its own open, and a posting asks for three.
    // One that has is looked at by its path alone: its mapping was made on
    // a local disk (see below), and a file of the same device and inode is
    // on that disk still, where every process shares one page cache.
    const std::lock_guard<std::mutex> hold(guard);
    const bool has = std::any_of(kept.begin(), kept.end(), [&](const Kept& k) { return k.path == path; });
    if (!has && !make) return nullptr;
    if (has) {
      std::shared_ptr<const MappedFile> answer;
      if (keptServes(statHeld(path, inHold, st) && S_ISREG(st.st_mode), answer)) return answer;
      if (!make) return nullptr;
    }
  }
  // Opened to be mapped, as a read would open it: on a network share the
  // open is where the client sees another workstation's writes. A mapping
  // kept there could show pages the client never looks at again, so only a
  // file on a local disk keeps its mapping; the others are read.
  Fd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
  struct statfs where;
  const bool there = fd.get() >= 0 && ::fstat(fd.get(), &st) == 0;
  if (there && (::fstatfs(fd.get(), &where) != 0 || !localFileSystem(static_cast<unsigned long>(where.f_type))))
    return nullptr;
  const std::lock_guard<std::mutex> hold(guard);
  {
    // Another thread may have mapped it meanwhile.
    std::shared_ptr<const MappedFile> answer;
    if (keptServes(there, answer)) return answer;
  }
  if (!there || st.st_size < 0 || size_t(st.st_size) < atLeast) return nullptr;
  if (where.f_type == OVERLAYFS_SUPER_MAGIC && (!openUpperCopy(path, fd, st) || size_t(st.st_size) < atLeast))
    return nullptr;
  auto r = mapRegion(fd.get(), st);
  if (!r) return nullptr;
  auto v = viewOf(std::move(r), size_t(st.st_size));
  kept.insert(kept.begin(), Kept{path, v});
  if (kept.size() > kKept) kept.pop_back();
  return v;
}

}  // namespace lmw::fs
