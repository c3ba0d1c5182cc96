#pragma once
// Goods in lists that are not document lines: catalogue rows with stock
// counts, the short goods row, price-list rows, price tags and the goods rows
// of the order reports.
#include <QString>
#include <array>
#include <cstdint>

#include "store/records/RecordsGoods.h"
#include "store/records/RecordsPrices.h"

namespace lmw {

class TBzListRec {
 public:
  Baz BzRec;
  bool FlagOk = false;
  double OstCount = 0, OstCount2 = 0, OstCount3 = 0;
  QString DopGr1, DopGr2, DopGr3;  // extra group names (up to 50)
  static TBzListRec CreateNew(const Baz& NewRec);
};

class TBzListRecMini {
 public:
  int32_t Model = 0;
  int32_t Gr = 0;
  QString Name;  // up to 120
  static TBzListRecMini CreateNew(int32_t NewModel, int32_t NewGr, const QString& NewName);
};

class TPriceRec {
 public:
  TPrice Rec;
  double Mip2 = 0;  // weight of one unit
  QString DopGr1, DopGr2;
  static TPriceRec Create01(const TPrice& NewRec);
  // From a goods card at a price.
  static TPriceRec Create02(const Baz& bz, double Cen);
  static TPriceRec Create03(const TPrice& NewRec, double NewMip2);
};

class TListCenElem {
 public:
  bool FSel = false;
  TListCen RecL;
  double DopCen = 0;
  static TListCenElem CreateNew(const TListCen& NewRec);
  // The name with " (скидка N%)" when a second price is set.
  QString GetNameAndSale() const;
  // The price printed for price kind Kind (0 the tag's price, 1..7 and
  // 101..107 the two sets), times the currency rate when prices are in a
  // currency.
  double GetCen(int32_t Kind, const QString& Kurs) const;
};

class TOstKlElem {
 public:
  Baz b;
  double DopKol = 0;
  bool F = false;
  std::array<double, 4> kol{};  // elements 1..3, newest first
  std::array<int32_t, 4> dat{};
  static TOstKlElem CreateNew(const Baz& bz);
};

}  // namespace lmw
