#pragma once
// The display name of a goods item in the lists: the catalogue name with its
// size, colour and articles, the discount of its special price, its
// organisation, serial number, prefixes and group, as the workstation's and
// the firm's options say. Several parts end in a run of 120 underscores that
// fills the rest of a wide cell or printed column.
#include <QString>
#include <cstdint>
#include <functional>

#include "base/dates/DateTime.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

namespace lmw {

// The names of the small named lists the display names use, by code 1..200.
struct GoodsNameLists {
  std::function<QString(int32_t code)> SizeName, ColorName, Art1Name, Art2Name, GrupName;
};
// The lists the names are taken from: the named lists of the run
// (NamedLists), unless a caller installs others.
GoodsNameLists& goodsNameLists();
GoodsNameLists NamedGoodsNameLists();

struct TovNameParts {
  QString Name;
  QString Text2;  // article (name5)
  QString Text3;  // barcode (name6)
  TDateTime DatePr = 0;
  TDateTime DateIn = 0;
  int32_t Nom = 0;
  int32_t Org = 0;
  bool DiscFlag = false;
  double Discount = 0;  // percent
  bool PriceFlag = false;
  int32_t Group = 0;
  int32_t Art2 = 0;
  int32_t Art1 = 0;
  int32_t Color = 0;
  int32_t Size = 0;
};

// Never raises: any failure of a part (a size or group code outside 1..200
// among them) gives the plain name.
QString TovNameCompose(const TovNameParts& parts);
QString TovNameOfBaz(const Baz& baz);
QString TovNameOfBazDates(const Baz& baz, bool withPackDate, bool withDate);
QString TovNameOfTl(const Prihod_2& line);
QString TovNameDiscount(const QString& name, bool shortForm, double basePrice, double price);
// Whether TovNameDiscount gives more than the name itself for these prices.
bool TovNameHasDiscount(double basePrice, double price);

}  // namespace lmw
