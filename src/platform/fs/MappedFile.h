#pragma once
// A whole file mapped read-only into memory, for a scan that would otherwise
// copy every byte out of the page cache. The file must not shrink while it
// is mapped: callers hold the store's read lock for the mapping's life.
#include <QString>
#include <cstddef>

namespace lmw::fs {

class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Maps the file; false when it is missing, empty or cannot be mapped (the
  // caller then reads it the ordinary way).
  bool map(const QString& path);
  void unmap();
  const unsigned char* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  const unsigned char* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace lmw::fs
