#pragma once
// The journal files of the retail services in the data folder (card sales,
// sales lines, prepayments): one opened for a piece of work while the
// caller holds the store's lock, and closed on every way out.
#include <QFileInfo>

#include "store/FileTable.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::web {

// Opens the file (made empty first when create is set and it is missing;
// false when it is missing otherwise) and runs work on it.
template <class R, class Work>
bool WithJournal(const StoreFile& sf, bool create, Work&& work) {
  TypedFile<R> f(sf);
  if (!f.tryOpen()) {
    if (!create) return false;
    f.rewrite();
    f.close();
    f.open();
  }
  struct Closer {
    TypedFile<R>& f;
    ~Closer() { f.close(); }
  } closer{f};
  work(f);
  return true;
}

// The file made empty when the data folder lacks it, under the write lock.
template <class R>
void EnsureJournal(const StoreFile& sf) {
  if (QFileInfo::exists(sf.path)) return;
  FlatStoreLocker lock(FlatLockWrite);
  if (!QFileInfo::exists(sf.path)) WithJournal<R>(sf, true, [](TypedFile<R>&) {});
}

}  // namespace lmw::web
