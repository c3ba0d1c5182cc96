#include "platform/fs/MappedFile.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <QFile>
#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#include "platform/fs/Fd.h"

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

MappedFile::~MappedFile() { unmap(); }

bool MappedFile::map(int fd, const struct stat& st) {
  unmap();
  if (!S_ISREG(st.st_mode) || st.st_size <= 0) return false;
  void* p = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_SHARED | MAP_POPULATE, fd, 0);
  if (p == MAP_FAILED) return false;
  data_ = static_cast<const unsigned char*>(p);
  size_ = size_t(st.st_size);
  dev_ = st.st_dev;
  ino_ = st.st_ino;
  return true;
}

bool localFileSystem(unsigned long type) {
  constexpr unsigned long kZfs = 0x2FC12FC1;  // not in the kernel's list
  switch (type) {
    case EXT4_SUPER_MAGIC:  // ext2 and ext3 too
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
    case kZfs:
      return true;
    default:
      return false;
  }
}

std::shared_ptr<const MappedFile> mapKept(const QString& path, size_t atLeast) {
  if (g_refuse) return nullptr;
  struct Kept {
    QString path;
    std::shared_ptr<const MappedFile> map;
  };
  constexpr size_t kKept = 8;
  static std::mutex guard;
  static std::vector<Kept> kept;  // the latest first
  // Opened at every use, as a read would open it: on a network share the
  // open is where the client sees another workstation's writes. A mapping
  // kept there could show pages the client never looks at again, so only a
  // file on a local disk keeps its mapping; the others are read.
  Fd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
  struct stat st;
  struct statfs where;
  const bool there = fd.get() >= 0 && ::fstat(fd.get(), &st) == 0;
  if (there && (::fstatfs(fd.get(), &where) != 0 || !localFileSystem(static_cast<unsigned long>(where.f_type))))
    return nullptr;
  const std::lock_guard<std::mutex> hold(guard);
  const auto it = std::find_if(kept.begin(), kept.end(), [&](const Kept& k) { return k.path == path; });
  if (it != kept.end()) {
    const MappedFile& m = *it->map;
    if (there && m.dev_ == st.st_dev && m.ino_ == st.st_ino && off_t(m.size_) == st.st_size) {
      std::rotate(kept.begin(), it, it + 1);
      return m.size_ >= atLeast ? kept.front().map : nullptr;
    }
    kept.erase(it);  // another file now, or another size: a mapping of it as it is
  }
  if (!there || st.st_size < 0 || size_t(st.st_size) < atLeast) return nullptr;
  auto m = std::make_shared<MappedFile>();
  if (!m->map(fd.get(), st)) return nullptr;
  kept.insert(kept.begin(), Kept{path, m});
  if (kept.size() > kKept) kept.pop_back();
  return m;
}

void MappedFile::unmap() {
  if (data_) ::munmap(const_cast<unsigned char*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
}

}  // namespace lmw::fs
