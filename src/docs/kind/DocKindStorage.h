#pragma once
// What every document kind's storage answers alike: the numbering (the
// record of a stored number, the number a new document gets, the largest
// and the smallest free numbers, the removal of a rewritten header), the
// store's write lock where the documents live in files, and whether its
// documents go to the central base. Each kind's storage seam is one of
// these; the editors ask it, not the storage mode.
#include <cstdint>

namespace lmw {

class DocKindStorage {
 public:
  virtual ~DocKindStorage() = default;
  // The record of the stored header numbered nom, or -1.
  virtual int32_t OptiFind(int32_t nom) = 0;
  virtual int32_t LastNom() = 0;
  virtual int32_t MaxNom() = 0;
  virtual int32_t FreeNom() = 0;
  // Retires header nom, stored at record pos (a file-mode position).
  virtual void DelNom(int32_t pos, int32_t nom) = 0;
  // Whether number nom is stored, posted, and at which file record (-1 in
  // the database).
  virtual void Stored(int32_t nom, bool& found, bool& posted, int32_t& pos) = 0;
  // The export into the central base works on the files only.
  virtual bool ExportsToBase() const = 0;
  // Takes the store's write lock where the documents live in the store's
  // files (true: the caller releases it); a database needs none.
  virtual bool LockForWrite() = 0;
};

// The storage's write lock for a scope, released on every way out.
class DocWriteLock {
 public:
  explicit DocWriteLock(DocKindStorage& s);
  ~DocWriteLock();
  DocWriteLock(const DocWriteLock&) = delete;
  DocWriteLock& operator=(const DocWriteLock&) = delete;

 private:
  bool held_;
};

}  // namespace lmw
