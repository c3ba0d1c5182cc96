#include "store/CardFiles.h"

#include "platform/fs/IoError.h"
#include "store/TypedFile.h"

namespace lmw {

Pk ReadCard(const StoreFile& file, int slot) {
  FlatStoreLockerIfFree lock(FlatLockRead);
  TypedFile<Pk> f(file);
  f.open();
  Pk card = f.read(slot);
  card.setHh(slot);
  return card;
}

void WriteCard(const StoreFile& file, const Pk& card) {
  FlatStoreLockerIfFree lock(FlatLockWrite);
  TypedFile<Pk> f(file);
  f.open();
  if (card.hh() < 0 || card.hh() > f.count())
    throw fs::IoError(QStringLiteral("Неверный номер записи карточки %1").arg(card.hh()), file.path, 0);
  f.write(card.hh(), card);
}

int AppendCard(const StoreFile& file, Pk& card) {
  FlatStoreLockerIfFree lock(FlatLockWrite);
  TypedFile<Pk> f(file);
  f.open();
  const int code = static_cast<int>(f.count());
  card.setKod(code);
  card.setHh(code);
  f.append(card);
  return code;
}

void FreeCardSlot(const StoreFile& file, int slot) {
  FlatStoreLockerIfFree lock(FlatLockWrite);
  TypedFile<Pk> f(file);
  f.open();
  Pk card = f.read(slot);
  card.setKod(-1);
  card.setHh(-1);
  f.write(slot, card);
}

}  // namespace lmw
