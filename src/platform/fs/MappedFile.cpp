#include "platform/fs/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <QFile>
#include <cstdlib>
#include <new>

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

bool MappedFile::map(const QString& path) {
  unmap();
  if (g_refuse) return false;
  Fd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return false;
  struct stat st;
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return false;
  void* p = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_SHARED | MAP_POPULATE, fd.get(), 0);
  if (p == MAP_FAILED) return false;
  data_ = static_cast<const unsigned char*>(p);
  size_ = size_t(st.st_size);
  return true;
}

void MappedFile::unmap() {
  if (data_) ::munmap(const_cast<unsigned char*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
}

}  // namespace lmw::fs
