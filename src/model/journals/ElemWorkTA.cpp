/*
 * Creates the items of both files and moves their records between memory and disk through one
 * shared set of templates. An item starts either from a record already read or from a client code
 * and name, and Ind then decides whether a save overwrites or appends. The client's name lives
 * only in the item, so loading replaces Rec and leaves NameKl as it was.
 */
#include "model/journals/ElemWorkTA.h"

#include "model/clients/KlientLookup.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

// The count and the write happen under one write lock, so two workstations
// appending at once each get a position of their own.
template <class R>
void saveAt(const StoreFile& file, R& rec) {
  FlatStoreLockerIfFree lock(FlatLockWrite);
  TypedFile<R> f(file);
  f.open();
  const qint64 n = f.count();
  // In a file of 5 records, Ind -1 or 9 becomes 5, and Ind 3 stays. Ind is set before the write so
  // that the stored record holds its own position, and through the reference the caller's item
  // gets it too: its next save overwrites the same record.
  if (rec.Ind() < 0 || rec.Ind() >= n) rec.setInd(static_cast<int32_t>(n));
  f.write(rec.Ind(), rec);
  f.close();
}

template <class R>
void loadAt(const StoreFile& file, R& rec) {
  FlatStoreLockerIfFree lock(FlatLockRead);
  TypedFile<R> f(file);
  f.open();
  if (rec.Ind() >= 0 && rec.Ind() < f.count()) rec = f.read(rec.Ind());
  f.close();
}

template <class E, class R>
E fromRecord(const R& rec) {
  E e;
  e.Rec = rec;
  e.NameKl = NameKl(rec.CodeKl(), false);
  return e;
}

// A new item: not saved yet, every other field of the record zero.
template <class E>
E fresh(int32_t code, const QString& name) {
  E e;
  // A zeroed Ind would point at the first record, and the first save would overwrite it; -1 lies
  // outside every file and makes saveAt append.
  e.Rec.setInd(-1);
  e.Rec.setCodeKl(code);
  e.NameKl = name.left(255);
  return e;
}

}  // namespace

TElemWorkTA TElemWorkTA::Create(const TRecWorkTA& NewRec) { return fromRecord<TElemWorkTA>(NewRec); }
TElemWorkTA TElemWorkTA::Create(int32_t NewCode, const QString& NewName) {
  return fresh<TElemWorkTA>(NewCode, NewName);
}

void TElemWorkTA::SaveToFile(const StoreFile& f) { saveAt(f, Rec); }
void TElemWorkTA::LoadOfFile(const StoreFile& f) { loadAt(f, Rec); }
void TElemWorkTA::SaveToFile() { SaveToFile(fileTable().workta); }
void TElemWorkTA::LoadOfFile() { LoadOfFile(fileTable().workta); }

TElemPrStep TElemPrStep::Create(const TRecPrStep& NewRec) { return fromRecord<TElemPrStep>(NewRec); }
TElemPrStep TElemPrStep::Create(int32_t NewCode, const QString& NewName) {
  return fresh<TElemPrStep>(NewCode, NewName);
}

void TElemPrStep::SaveToFile(const StoreFile& f) { saveAt(f, Rec); }
void TElemPrStep::LoadOfFile(const StoreFile& f) { loadAt(f, Rec); }
void TElemPrStep::SaveToFile() { SaveToFile(fileTable().prstep); }
void TElemPrStep::LoadOfFile() { LoadOfFile(fileTable().prstep); }

}  // namespace lmw
