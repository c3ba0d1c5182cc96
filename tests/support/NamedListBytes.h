#pragma once
// List files built byte by byte from the record layout (Kod at 0, Nom at 1,
// the counted name at 5), never with the store's own writer, so that a shift
// shared by our reader and writer cannot hide.
#include <QByteArray>
#include <cstdint>

namespace lmw::test {

inline QByteArray listEntryBytes(int size, int kod, int32_t nom, const QByteArray& cp1251Name) {
  QByteArray b(size, '\0');
  b[0] = static_cast<char>(kod);
  for (int i = 0; i < 4; ++i) b[1 + i] = static_cast<char>((static_cast<uint32_t>(nom) >> (8 * i)) & 0xFF);
  b[5] = static_cast<char>(cp1251Name.size());
  b.replace(6, cp1251Name.size(), cp1251Name);
  return b;
}

// "Бакалея", "Напитки", "Хлеб" in Windows-1251.
inline const QByteArray kListBakaleya("\xC1\xE0\xEA\xE0\xEB\xE5\xFF");
inline const QByteArray kListNapitki("\xCD\xE0\xEF\xE8\xF2\xEA\xE8");
inline const QByteArray kListKhleb("\xD5\xEB\xE5\xE1");

// 201 records of `size` bytes: record 0 junk, entries 1, 2 and 200 named and
// in use, the others free.
inline QByteArray listFileBytes(int size) {
  QByteArray f(size, '\xEE');
  f[0] = 0;
  for (int i = 1; i <= 200; ++i) {
    const QByteArray name = i == 1 ? kListBakaleya : i == 2 ? kListNapitki : i == 200 ? kListKhleb : QByteArray();
    f += listEntryBytes(size, i, name.isEmpty() ? -1 : i, name);
  }
  return f;
}

}  // namespace lmw::test
