#include "platform/fs/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <QFile>

#include "platform/fs/Fd.h"

namespace lmw::fs {

unsigned char* KeptBytes::room(size_t n) {
  if (n > cap_) {
    p_.reset();  // the old memory goes before the new is taken
    p_.reset(new unsigned char[n]);
    cap_ = n;
  }
  return p_.get();
}

void KeptBytes::release() {
  p_.reset();
  cap_ = 0;
}

MappedFile::~MappedFile() { unmap(); }

bool MappedFile::map(const QString& path) {
  unmap();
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
