#pragma once
// A file of fixed-size records with no header: record n starts at byte
// n * recordSize. Reads go through a read-ahead window so that a sequential
// scan costs few system calls; every failure raises fs::IoError.
#include <QString>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/fs/IoError.h"

namespace lmw::fs {

// Bytes a read fills at once: growing the buffer leaves them unset rather
// than zeroing a megabyte that the read overwrites next.
template <class T>
struct UnsetAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UnsetAllocator<U>;
  };
  UnsetAllocator() = default;
  template <class U>
  UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
};

class RecordFile {
 public:
  enum Mode { ReadOnly, ReadWrite };

  RecordFile() = default;
  RecordFile(const QString& path, int recordSize) : path_(path), size_(recordSize) {}
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  RecordFile(RecordFile&& o) noexcept;
  RecordFile& operator=(RecordFile&& o) noexcept;

  void bind(const QString& path, int recordSize);
  const QString& path() const { return path_; }
  int recordSize() const { return size_; }

  // Opens an existing file; raises when it is missing or cannot be opened.
  void open(Mode mode);
  // Opens, answering false where open() would raise, but for a folder in
  // the file's place: that raises (it is not a missing file).
  bool tryOpen(Mode mode);
  // Creates the file empty (an existing one loses its contents), read-write.
  void rewrite();
  void close();
  bool isOpen() const { return fd_ >= 0; }
  bool writable() const { return mode_ == ReadWrite; }

  qint64 count() const;  // records in the file (a partial tail record not counted)
  void read(qint64 n, void* record);
  // count records from n in one go.
  void readMany(qint64 n, qint64 count, void* records);
  // count records from n without copying: a view into the read-ahead window,
  // valid until the next call on this file.
  const unsigned char* view(qint64 n, qint64 count);
  // count records from n straight into the caller's buffer, past the window:
  // for blocks the caller changes and writes back, which would otherwise be
  // copied out of the window and into it again.
  void readDirect(qint64 n, qint64 count, void* records);
  // Whether the read-ahead window holds count records from n now.
  bool holds(qint64 n, qint64 count) const { return n >= winFirst_ && n + count <= winFirst_ + winCount_; }
  void write(qint64 n, const void* record);
  void writeMany(qint64 n, qint64 count, const void* records);
  // The same for a batch of writes whose caller took the file's record
  // count once (`length`) and nothing can shorten the file meanwhile (a
  // posting under the store's write lock): no look at the file's size per
  // write. (Each such look reads the file's times, after which the system
  // gives the next write a fresh time stamp and one more inode to write.)
  void writeManyWithin(qint64 length, qint64 n, qint64 count, const void* records);
  qint64 append(const void* record);  // the new record's number
  // count records after the last in one write; the first one's number.
  qint64 appendMany(const void* records, qint64 count);
  void truncate(qint64 records);
  // The file's contents and length on disk (fsync); syncData leaves out
  // what reading them back does not need, such as the modification time.
  void sync();
  void syncData();
  // Starts writing count records from n to disk without waiting: a later
  // sync then finds them written or on the way. Promises nothing by itself.
  void startWriteback(qint64 n, qint64 count);
  // Takes disk space for count records from the start at once, the length
  // left as it is: a file written whole in large pieces then costs the
  // system less a piece than space found as each page is written. Only a
  // hint: where the file system cannot, or the space is short, the writes
  // go on as without it (and fail where they would).
  void reserveSpace(qint64 count);
  // The folder entry of the file on disk: after the file was created.
  void syncEntry();

 private:
  void need() const;
  // The write itself, n checked by the caller.
  void put(qint64 n, qint64 count, const void* records);
  void fill(qint64 n, qint64 want);
  [[noreturn]] void fail(const char* what, int code) const;

  QString path_;
  int size_ = 0;
  int fd_ = -1;
  Mode mode_ = ReadOnly;
  bool watched_ = false;  // the file watch is told of its writes and reads
  // Read-ahead window: records [winFirst_, winFirst_ + winCount_), from
  // byte winAt_ of win_.
  std::vector<unsigned char, UnsetAllocator<unsigned char>> win_;
  size_t winAt_ = 0;
  qint64 winFirst_ = 0;
  qint64 winCount_ = 0;
};

}  // namespace lmw::fs
