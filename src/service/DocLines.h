#pragma once
// A document copied into a new pair of files: its lines bp..ep (those that
// lie within the line file) appended to the new line file, and the header
// pointed at them (ep is bp - 1 when none was copied). RecordAppender
// gathers appended records and writes them in blocks: a rewrite of a large
// file costs about what a copy of it does, not a system call per record.
#include <algorithm>
#include <vector>

#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"

namespace lmw {

template <class R>
class RecordAppender {
 public:
  explicit RecordAppender(TypedFile<R>& f) : f_(f), at_(f.count()) { buf_.reserve(kChunk); }
  // The position the next record takes.
  qint64 count() const { return at_ + qint64(buf_.size()); }
  void append(const R& r) {
    buf_.push_back(r);
    if (buf_.size() >= kChunk) flush();
  }
  void appendMany(const R* r, qint64 count) {
    buf_.insert(buf_.end(), r, r + count);
    if (buf_.size() >= kChunk) flush();
  }
  // Writes what was gathered; the file then holds every appended record.
  // Its files are new ones, synced whole once filled: each block starts on
  // its way to disk as it is written, so that the sync waits for the last.
  void flush() {
    if (buf_.empty()) return;
    f_.file().writeMany(at_, qint64(buf_.size()), buf_.data());  // records are their bytes only
    f_.file().startWriteback(at_, qint64(buf_.size()));
    at_ += qint64(buf_.size());
    buf_.clear();
  }

 private:
  static constexpr size_t kChunk = std::max<size_t>(1, (size_t(1) << 20) / R::kSize);
  TypedFile<R>& f_;
  qint64 at_;
  std::vector<R> buf_;
};

template <class Head, class To>
void MoveDocLines(Head& h, TypedFile<Prihod_2>& from, qint64 lines, To& to) {
  const int32_t bp = int32_t(to.count());
  const int64_t first = std::max<int64_t>(h.bp(), 0), last = std::min<int64_t>(h.ep(), lines - 1);
  if (last >= first)
    for (const Prihod_2& l : from.readMany(first, last - first + 1)) to.append(l);
  h.setBp(bp);
  h.setEp(int32_t(to.count()) - 1);
}

}  // namespace lmw
