#pragma once
// A store file's records read where they lie, for the scans of whole
// files (reports, the stock walk).
#include <QString>
#include <algorithm>
#include <limits>
#include <memory>
#include <utility>
#include <cstdint>

#include "platform/fs/MappedFile.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

// How a span reads its file. Mapped: where it lies, so that a scan touches
// only the fields it reads, through the mapping kept for the file
// (fs::mapKept): a mapping's page tables made at each run and torn down at
// its end are dear on a virtual machine. Read: through the file's read
// window, whose memory is the one the last run had.
enum class SpanMode { Mapped, Read };

// A record file read where it lies (mapped) when it can be and the mode asks
// for it; else (and for a range past the end, which then raises as the file
// does) through the file's read window. The caller holds the store's read
// lock for the object's life; a span made without it reads, since another
// workstation may cut a mapped file under it.
template <class R>
class RecordSpan {
 public:
  explicit RecordSpan(const StoreFile& f, SpanMode mode = SpanMode::Mapped) : RecordSpan(f.path, mode) {}
  explicit RecordSpan(const QString& path, SpanMode mode = SpanMode::Mapped) : file_(path) {
    if (mode == SpanMode::Mapped && flatStoreLockHeld()) map_ = fs::mapKept(path);
    if (map_) {
      data_ = map_->data();
      count_ = qint64(map_->size()) / R::kSize;
    } else {
      openFile();  // a missing file raises here, as an open does
      count_ = file_.count();
    }
  }
  ~RecordSpan() {
    try {
      if (opened_) file_.close();
    } catch (...) {
    }
  }
  RecordSpan(const RecordSpan&) = delete;
  RecordSpan& operator=(const RecordSpan&) = delete;

  qint64 count() const { return count_; }
  // cnt records from n, valid until the next call (for ever when mapped).
  const unsigned char* view(qint64 n, qint64 cnt) {
    if (data_ && n >= 0 && cnt >= 0 && n + cnt <= count_) return data_ + n * R::kSize;
    openFile();
    return file_.file().view(n, cnt);
  }
  // Record n in place: its fields are read at their offsets, as from a copy.
  const R& at(qint64 n) { return *reinterpret_cast<const R*>(view(n, 1)); }
  // The mapped records (count() of them), or null when the file is read.
  const unsigned char* mapped() const { return data_; }
  // fn(record, n) for every record in place, in order; read, through the
  // file's read window as TypedFile::forEachInPlace walks it.
  template <class F>
  void forEach(F&& fn) {
    if (!data_) {
      openFile();
      file_.forEachInPlace(0, count_, fn);
      return;
    }
    for (qint64 i = 0; i < count_; ++i) fn(*reinterpret_cast<const R*>(data_ + i * R::kSize), i);
  }

 private:
  void openFile() {
    if (opened_) return;
    file_.open();
    opened_ = true;
  }
  std::shared_ptr<const fs::MappedFile> map_;
  const unsigned char* data_ = nullptr;  // the records mapped
  TypedFile<R> file_;
  qint64 count_ = 0;
  bool opened_ = false;
};

// Asks for the bytes [from, to) of the record `ahead` records after p. A
// scan that reads a few fields of each record of a large file would wait for
// memory at every record otherwise: the processor's own prefetch does not
// follow such strides across pages. Harmless past the end of the file.
template <class R>
inline void prefetchFields(const R* p, qint64 ahead, int from, int to) {
  const uintptr_t a = reinterpret_cast<uintptr_t>(p) + uintptr_t(ahead) * R::kSize;
  for (int off = from; off < to; off += 64) __builtin_prefetch(reinterpret_cast<const void*>(a + uintptr_t(off)));
  __builtin_prefetch(reinterpret_cast<const void*>(a + uintptr_t(to - 1)));
}

// A document's lines in place, walked in order: each step asks for the goods
// fields (code to section, 242..369, and the supplier at 1214) of the line
// 16 ahead, which the walk of the next header's lines reaches too.
class LinesInPlace {
 public:
  static constexpr qint64 kAhead = 16;
  struct iterator {
    const Prihod_2* p;
    const Prihod_2& operator*() const { return *p; }
    iterator& operator++() {
      prefetchFields(p, kAhead, 242, 369);
      prefetchFields(p, kAhead, 1214, 1218);
      ++p;
      return *this;
    }
    bool operator!=(const iterator& o) const { return p != o.p; }
  };
  LinesInPlace() = default;
  LinesInPlace(const Prihod_2* first, qint64 count) : first_(first), count_(count) {}
  iterator begin() const { return {first_}; }
  iterator end() const { return {first_ + count_}; }
  qint64 size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const Prihod_2& operator[](qint64 i) const { return first_[i]; }
  // fn(line) for each line in order, asking for the bytes [from, to) of the
  // line kAhead on, and [from2, to2) when not empty, instead of the goods
  // fields the iterator asks for: a pass that reads fewer of them brings in
  // only its own cache lines.
  template <class Fn>
  void forEachAsking(int from, int to, int from2, int to2, Fn&& fn) const {
    for (qint64 i = 0; i < count_; ++i) {
      prefetchFields(first_ + i, kAhead, from, to);
      if (to2 > from2) prefetchFields(first_ + i, kAhead, from2, to2);
      fn(first_[i]);
    }
  }

 private:
  const Prihod_2* first_ = nullptr;
  qint64 count_ = 0;
};

// How a document walk reads the lines. PerDocument: each document's lines
// alone, one read each, which leaves them in the nearest caches. Onward:
// with the placeholder record before them, so that the read window runs on
// from one document into the next and one read serves many documents
// instead of a system call each; the lines then lie farther from the
// processor, and a pass that reads many of their fields asks for them ahead.
// Mapped: under the store's lock, both files looked at where the page cache
// holds them, through their kept mappings (a pass that reads a few fields of
// each line then touches only those, with no copy and no memory of the
// walk's own); without the lock, or where a file is not mapped, as Onward.
enum class LineReads { PerDocument, Onward, Mapped };

// fn(header, lines) for the headers [from, to) of a document file (to past
// the end: to its end): lines() gives the header's lines bp+1..ep through
// the file's read window (valid while fn runs). Both files are opened (a
// missing one raises) and a header whose lines pass the end of its file
// raises.
template <class Head, class Fn>
void forEachDocumentRangeInPlace(const QString& zPath, const QString& tPath, qint64 from, qint64 to, Fn fn,
                                 LineReads reads = LineReads::PerDocument) {
  const SpanMode mode = reads == LineReads::Mapped ? SpanMode::Mapped : SpanMode::Read;
  RecordSpan<Head> z(zPath, mode);
  RecordSpan<Prihod_2> t(tPath, mode);
  if (reads == LineReads::Mapped) reads = LineReads::Onward;
  const qint64 n = std::min(z.count(), to);
  for (qint64 i = std::max<qint64>(from, 0); i < n; ++i) {
    const Head& h = z.at(i);
    auto lines = [&]() -> LinesInPlace {
      if (h.ep() <= h.bp()) return {};
      const qint64 cnt = h.ep() - h.bp();
      if (reads == LineReads::Onward && h.bp() >= 0)
        return {reinterpret_cast<const Prihod_2*>(t.view(h.bp(), cnt + 1) + Prihod_2::kSize), cnt};
      return {reinterpret_cast<const Prihod_2*>(t.view(h.bp() + 1, cnt)), cnt};
    };
    fn(h, lines);
  }
}

// The same for every header of the file.
template <class Head, class Fn>
void forEachDocumentInPlace(const QString& zPath, const QString& tPath, Fn fn,
                            LineReads reads = LineReads::PerDocument) {
  forEachDocumentRangeInPlace<Head>(zPath, tPath, 0, std::numeric_limits<qint64>::max(), std::move(fn), reads);
}

}  // namespace lmw
