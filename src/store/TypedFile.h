#pragma once
// A store file of records of one kind, opened in the mode of the lock in
// force (read-only under a read lock). Input/output errors raise fs::IoError.
#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/fs/RecordFile.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

template <class R>
class TypedFile {
 public:
  explicit TypedFile(const StoreFile& f) : f_(f.path, R::kSize) {}
  explicit TypedFile(const QString& path) : f_(path, R::kSize) {}

  void open() { f_.open(flatRecordFilesReadOnly() ? fs::RecordFile::ReadOnly : fs::RecordFile::ReadWrite); }
  bool tryOpen() {
    return f_.tryOpen(flatRecordFilesReadOnly() ? fs::RecordFile::ReadOnly : fs::RecordFile::ReadWrite);
  }
  void rewrite() { f_.rewrite(); }  // created empty
  void close() { f_.close(); }
  qint64 count() const { return f_.count(); }
  // Copied straight out of the read window: a record made first would have
  // its bytes zeroed only to be overwritten (a card is near a kilobyte, and
  // a list reads every one).
  R read(qint64 n) {
    static_assert(alignof(R) == 1 && std::is_trivially_copyable_v<R>, "records are their bytes only");
    return *reinterpret_cast<const R*>(f_.view(n, 1));
  }
  std::vector<R> readMany(qint64 n, qint64 count) {
    std::vector<R> out(static_cast<size_t>(count));
    if (count > 0) f_.readMany(n, count, out.data());  // records are their bytes only
    return out;
  }
  // Calls fn(record, index) for count records from n, read through the
  // file's read-ahead window into one record: a scan of a whole file
  // allocates nothing per record and never holds the file in memory.
  template <class F>
  void forEach(qint64 n, qint64 count, F&& fn) {
    constexpr qint64 kChunk = std::max<qint64>(1, (qint64(1) << 20) / R::kSize);
    R r;
    for (qint64 at = 0; at < count; at += kChunk) {
      const qint64 m = std::min(kChunk, count - at);
      const unsigned char* p = f_.view(n + at, m);
      for (qint64 k = 0; k < m; ++k) {
        std::memcpy(r.data(), p + k * R::kSize, R::kSize);
        fn(static_cast<const R&>(r), n + at + k);
      }
    }
  }
  // As forEach, each record handed where the read window holds it, with no
  // copy, a megabyte's run at a time (a run past the window's end would have
  // it filled again from the run's first record): fn must not read this
  // file again while it runs.
  template <class F>
  void forEachInPlace(qint64 n, qint64 count, F&& fn) {
    constexpr qint64 kChunk = std::max<qint64>(1, (qint64(1) << 20) / R::kSize);
    static_assert(alignof(R) == 1, "records are their bytes only");
    for (qint64 at = 0; at < count; at += kChunk) {
      const qint64 m = std::min(kChunk, count - at);
      const unsigned char* p = f_.view(n + at, m);
      for (qint64 k = 0; k < m; ++k) fn(*reinterpret_cast<const R*>(p + k * R::kSize), n + at + k);
    }
  }
  void write(qint64 n, const R& r) { f_.write(n, r.data()); }
  qint64 append(const R& r) { return f_.append(r.data()); }
  // count records after the last in one write; the first one's number.
  qint64 appendMany(const R* records, qint64 count) { return f_.appendMany(records, count); }
  fs::RecordFile& file() { return f_; }
  const QString& path() const { return f_.path(); }

 private:
  fs::RecordFile f_;
  static_assert(sizeof(R) == R::kSize, "a record is its bytes only");
};

}  // namespace lmw
