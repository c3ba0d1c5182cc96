#pragma once
// Repairs of store files as one set: a file is read from the store until
// its first change, then from a side copy that the set puts in place at the
// end (FileSetSwap), so a failed run leaves the old store. The caller holds
// the write lock.
#include <QString>
#include <memory>

#include "platform/fs/FileOps.h"
#include "store/lock/FileSetSwap.h"
#include "store/TypedFile.h"

namespace lmw {

// A store file a run may repair: read from the store until the first
// change, then from its side copy, which the set puts in place at the end.
template <class R>
class Repairable {
 public:
  Repairable(FileSetSwap& set, const QString& path) : set_(set), path_(path), file_(std::make_unique<TypedFile<R>>(path)) {
    file_->open();
  }
  qint64 count() const { return file_->count(); }
  R read(qint64 i) { return file_->read(i); }
  std::vector<R> readMany(qint64 i, qint64 n) { return file_->readMany(i, n); }
  // Writes r at i when its bytes differ from what is there; true then.
  bool write(qint64 i, const R& r) {
    if (file_->read(i) == r) return false;
    if (!copied_) {
      file_->close();
      const QString side = set_.add(path_);
      fs::copyFileKeepDate(path_, side);
      file_ = std::make_unique<TypedFile<R>>(side);
      file_->open();
      copied_ = true;
    }
    file_->write(i, r);
    changed_ = true;
    return true;
  }
  bool changed() const { return changed_; }
  void close() { file_->close(); }

 private:
  FileSetSwap& set_;
  QString path_;
  std::unique_ptr<TypedFile<R>> file_;
  bool copied_ = false, changed_ = false;
};

// The set of one run: committed when a file was repaired, else dropped.
struct RepairRun {
  FileSetSwap set;
  bool any = false;
  void finish() {
    if (any)
      set.commit();
    else
      set.abandon();
  }
};

}  // namespace lmw
