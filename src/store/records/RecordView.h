#pragma once
// A walk over every record of a store file a part at a time, with no copy
// of a record out of the part: a header file of a year is tens of
// megabytes, and a number check or a print batch reads one field of each.
#include <cstddef>
#include <functional>

#include "platform/fs/RecordFile.h"
#include "store/TypedFile.h"

namespace lmw {

// fn(part, from, to, n) for the n records of an open file, part after part
// (a quarter megabyte each), until fn returns false: part[0 .. to - from)
// are the records from .. to. With keepEarlier every record before them
// stays where it was, part - from being the first record, until the walk
// ends; without it only the part is there.
// Under the store's lock (the file cannot shrink then) the file is looked at
// where the page cache holds it, through its kept mapping, and every record
// stays there whatever keepEarlier says; otherwise, or where it is not
// mapped, each part is read into memory of the walk's own.
void viewRecordBytes(fs::RecordFile& f, size_t recordSize, bool keepEarlier,
                     const std::function<bool(const unsigned char* part, size_t from, size_t to, size_t n)>& fn);

template <class R>
void viewRecords(TypedFile<R>& f, bool keepEarlier,
                 const std::function<bool(const R* part, size_t from, size_t to, size_t n)>& fn) {
  static_assert(alignof(R) == 1, "records are their bytes only");
  viewRecordBytes(f.file(), R::kSize, keepEarlier, [&](const unsigned char* part, size_t from, size_t to, size_t n) {
    return fn(reinterpret_cast<const R*>(part), from, to, n);
  });
}

}  // namespace lmw
