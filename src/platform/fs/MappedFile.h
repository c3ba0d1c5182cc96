#pragma once
// A whole file mapped read-only into memory, for a scan that would otherwise
// copy every byte out of the page cache. The file must not shrink while it
// is mapped: callers hold the store's read lock for the mapping's life.
//
// KeptBytes: memory a file is read into, which its owner keeps between
// runs. On a virtual machine the first touch of a fresh page, and every
// unmapping, is dear, while a second read into the same memory touches
// pages the process already has.
#include <QString>
#include <cstddef>
#include <memory>

struct stat;

namespace lmw::fs {

// Memory a file is read into, kept by its owner between reads and given
// back with release() or the owner. It starts on a page: the kernel copies
// into memory that lies off a page several times slower.
class KeptBytes {
 public:
  // Room for n bytes: the memory kept when it is large enough, else new
  // (not filled: only what is read is touched).
  unsigned char* room(size_t n);
  void release();
  size_t capacity() const { return cap_; }

 private:
  struct Free {
    void operator()(unsigned char* p) const;
  };
  std::unique_ptr<unsigned char, Free> p_;
  size_t cap_ = 0;
};

// A view of a mapped file: its bytes up to the size the file had when the
// view was handed out. Views of one file share its mapping.
class MappedFile {
 public:
  MappedFile() = default;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  const unsigned char* data() const { return data_; }
  size_t size() const { return size_; }

  struct Region;  // the mapping itself

 private:
  friend struct MappingsKept;  // mapKept's and keptMapping's list
  std::shared_ptr<const Region> region_;
  const unsigned char* data_ = nullptr;
  size_t size_ = 0;
};

// A file of at least atLeast bytes mapped read-only, or null where it is
// missing, empty, shorter, cannot be mapped, or lies on a network share (see
// localFileSystem): the caller then reads it the ordinary way. The mapping
// is kept for the next call for the same path: on a virtual machine, making
// a large file's page tables and tearing them down at each use costs more
// than reading the file. It is made with room past the file's end (pages
// there are never touched), so that a file that grew is still looked at
// through it; each call hands out a view whose size() is the file's size at
// that call (the same view again while the size stays). A file that shrank,
// grew past the room or was replaced by another is mapped anew. The bytes
// are the file's at every use (a shared mapping of the page cache). The
// caller holds the store's lock while it reads, so that the file cannot
// shrink under it, and reads no byte past its view's size. The last few
// files stay mapped.
std::shared_ptr<const MappedFile> mapKept(const QString& path, size_t atLeast = 1);
// The same where the file's mapping is kept already (a list or a walk made
// it), else null: for a reader of a few records, whom mapping a large file
// anew would cost more than reading them.
// With `hold` nonzero the caller holds the store's write lock in that hold
// (no other process changes the file meanwhile): the file is looked at as
// statHeld looks at it.
std::shared_ptr<const MappedFile> keptMapping(const QString& path, size_t atLeast = 1, quint64 hold = 0);

// The status of the file at path, as stat() gives it (false where it
// fails). With `hold` nonzero (the store's write lock held in that hold: no
// other process changes the file meanwhile) a status taken in the same hold,
// with no change begun by this process since (changesBegun), is given again
// without a look at the file: a posting asks for the goods file's several
// times.
bool statHeld(const QString& path, quint64 hold, struct stat& st);
// The looks statHeld has taken at the file at path since the first ask of
// this (for tests: looks are counted from then on).
quint64 statHeldLooks(const QString& path);

// Whether a file system of this statfs type lies on the machine's own disks
// or memory, where every process sees one page cache. Not a network share:
// there a client sees another workstation's writes when it opens or reads
// the file, not in pages it has mapped already.
bool localFileSystem(unsigned long type);

// For tests of the readers' other way: while set, mapKept() refuses every
// file as it refuses one that cannot be mapped. Never set in the program.
void refuseMappings(bool refuse);

}  // namespace lmw::fs
