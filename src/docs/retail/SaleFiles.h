#pragma once
// Reading and rewriting the small typed files of the discount rules and
// client lists.
#include <vector>

#include "store/FileTable.h"
#include "store/TypedFile.h"

namespace lmw {

// Creates the file empty when it is missing (nothing in read-only media
// mode), under the write lock unless this program already holds one.
void EnsureSaleFile(const StoreFile& f);

// Every record in file order; a missing file is created empty first and
// reads as no records. Store errors raise fs::IoError.
template <class R>
std::vector<R> ReadSaleFile(const StoreFile& f) {
  EnsureSaleFile(f);
  TypedFile<R> t(f);
  if (!t.tryOpen()) return {};
  std::vector<R> out = t.readMany(0, t.count());
  t.close();
  return out;
}

// The file's bytes replaced by these records, written whole under a
// temporary name first: a failed save leaves the old list.
void WriteSaleFileBytes(const StoreFile& f, const char* data, qint64 size);
template <class R>
void WriteSaleFile(const StoreFile& f, const std::vector<R>& recs) {
  WriteSaleFileBytes(f, reinterpret_cast<const char*>(recs.data()), static_cast<qint64>(recs.size()) * R::kSize);
}

}  // namespace lmw
