#pragma once
// The directions list and the car and driver list of the route sheets
// (name and three cost rates), the carriers of "DopInfKl.db" and the
// drivers and vehicles of the database.
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/docs/TrustElem.h"
#include "model/exchange/ElemPath.h"

namespace lmw {

namespace lite {
class Db;
}

// A line of the store's list file: the directions with their rates as
// whole numbers, the cars with "0;0;0;".
QString TrendFileLine(const TRecTrend& r, bool cars);
// Sorted by name in the byte order of the Windows-1251 text; equal names
// all kept, in their order.
void SortTrends(std::vector<TRecTrend>& list);
// The entry of "Добавить".
TRecTrend NewTrend(bool cars);

// The carriers ("tab_car" of "DopInfKl.db" in the common folder). Every
// error is swallowed: an empty list, no change.
class TCarrierBook {
 public:
  // The file of the common folder; path, when given, instead (tests).
  explicit TCarrierBook(const QString& path = QString());
  ~TCarrierBook();
  TCarrierBook(const TCarrierBook&) = delete;
  TCarrierBook& operator=(const TCarrierBook&) = delete;

  // The live carriers sorted by name (byte order of Windows-1251).
  std::vector<TRecInfoCar> Load();
  // A new carrier with empty texts; the code SQLite gives.
  void Add();
  // The whole carrier stored under its code.
  void Write(const TRecInfoCar& r);
  // Marks the carrier deleted.
  void Delete(int32_t code);
  // The carrier of the code as stored (deleted ones too); the code and
  // empty texts when there is none.
  TRecInfoCar GetInfoCar(int32_t code);
  // "ПЕРЕВОЗЧИК", "ВОДИТЕЛЬ", "МАРКА", "НОМЕР", "ТЕЛЕФОН" in any case;
  // empty for another key or an unknown carrier.
  QString GetInfoCarField(int32_t code, const QString& key);

 private:
  bool open();
  QString path_;
  std::unique_ptr<lite::Db> db_;
};

// The lookups of the print forms and of the cash invoice filled from the
// carriers.
void installCarrierLookups();

// The drivers and vehicles: "Удалить водителя" marks or unmarks.
void ToggleCarDrive(TRecCarDrive& r);
TRecCarDrive NewCarDrive(int32_t id);

}  // namespace lmw
