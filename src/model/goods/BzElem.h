#pragma once
// One goods item as the windows hold it: the goods card whole, plus the
// operator's choice while goods are picked into a document and up to five
// recent sales shown beside it.
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "base/dates/DateTime.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

namespace lmw {

struct TFoodList;
struct GoodsIdentity;

// The goods position of the goods card dialogs.
struct TRecPos {
  double nn = 0;
  QString name, name2, name3, name4, name5, name6, name7, name8, name_fs;
  double KolSel = 0, p_c = 0, z_c = 0, mip = 0, mip2 = 0, cbut = 0;
  uint8_t s = 0;
  int32_t Box1Sel = 0, Box2Sel = 0, Box3Sel = 0, dat_r = 0;
  std::array<double, 8> StNac{}, StNac2{};  // elements 1..7
  double pnds = 0, pakc = 0, pnsp = 0, ppnds = 0, ppakc = 0, ppnsp = 0;
  bool fbox = false;
  uint8_t sek = 0, prv = 0;
  double opt = 0, opt2 = 0, opt3 = 0, opt4 = 0;
  bool art1 = false;
  uint8_t art2 = 0, art3 = 0, sub_gr = 0;
  int32_t tvUID = 0, size_code = 0, color_code = 0;
  double min_kl = 0, Lx = 0, Ly = 0, Lz = 0;
  TDateTime dat_real = 0, dsert = 0;
  double vol = 0;
  QString name61, name62;
  double mip61 = 0, mip62 = 0, vb = 0;
  QString name51;
  bool flag_price = false;
  int32_t dt_pr = 0;
};

// The fields of a goods card that tell one goods position from another.
GoodsIdentity BazIdentity(const Baz& b);

// What only some windows set on a goods item: the recent sales, the second
// name, the extra groups and the standard price. An item holds them apart,
// made when first written: a list of the whole catalogue then writes no more
// than each card and its working fields.
struct TBzElemMore {
  static constexpr int kInfoCount = 5;
  TBzElemMore();
  // Recent sales: quantity, sale price, purchase price, date; an entry is in
  // use when its quantity is above 0.
  std::array<double, kInfoCount> InfoKol{}, InfoCen{}, InfoCenZ{};
  std::array<TDateTime, kInfoCount> InfoDat;
  QString Prim;  // up to 250
  QString DopGr1, DopGr2, DopGr3;
  double NormCen = 0;
  TDateTime NormDat = 0;

  // A sale put in as entry I (0..4), the entries from I on moved one down
  // and the last one dropped.
  void InsertInfo(int I, double Kol, double Cen, double CenZ, TDateTime Dat);
};

class TBzElem {
 public:
  static constexpr int kInfoCount = TBzElemMore::kInfoCount;

  TBzElem() = default;

  Baz b;
  bool KeySel = false;
  bool F = false;
  uint8_t SekSel = 0;  // the small fields together, in the card's tail padding
  bool FlagInfo = false;
  double KolSel = 0, KolRez = 0, KolShP = 0, KolSale = 0;
  double CenSel = 0, RCenSel = 0;
  double Opt1Sel = 0, Opt2Sel = 0, Opt3Sel = 0, Opt4Sel = 0;
  int32_t Box1Sel = 0, Box2Sel = 0, Box3Sel = 0;
  int32_t Box1All = 0, Box2All = 0, Box3All = 0;
  int32_t Box1Rez = 0, Box2Rez = 0, Box3Rez = 0;
  int32_t Nom = 0;
  double ItKol = 0;
  int32_t Sh = 0;
  int32_t ID = 0;  // row id in the SQL database, 0 in file mode
  // The item's seldom-set fields to read: its own, or as a new item has them.
  const TBzElemMore& More() const { return more_.p ? *more_.p : NoMore(resetDates_); }
  // The same to write, made on first use. A copied item copies them.
  TBzElemMore& EditMore();
  bool HasMore() const { return more_.p != nullptr; }
  // A recent sale put in before the first entry older than Dat (entries are
  // kept newest first: InsertInfo); none, and no block made, when no entry
  // is older.
  void InsertInfoByDate(TDateTime Dat, double Kol, double Cen, double CenZ);
  // The name for sorting and searching: the card's name trimmed of trailing
  // blanks and '_', empty for an item made blank. Decoded when asked: a list
  // makes an item per card, and only one sort order reads it.
  QString DadezName() const;

  static TBzElem Create01(const Baz& bz, double KolRez, double KolShP, double KolSale, const QString& note,
                          int32_t Box1All, int32_t Box2All, int32_t Box3All, int32_t Box1Rez, int32_t Box2Rez,
                          int32_t Box3Rez, int32_t NewNom);
  // What Create01 above sets besides the card, for an item that already
  // holds its card and came from Create05(card, false, 0).
  void Set01(double KolRez, double KolShP, double KolSale, int32_t Box1All, int32_t Box2All, int32_t Box3All,
             int32_t Box1Rez, int32_t Box2Rez, int32_t Box3Rez, int32_t NewNom);
  // A blank barcode becomes the goods code as an integer text.
  static TBzElem Create01(const Baz& bz, int32_t NewNom, int32_t NewID, int32_t NewSh);
  static TBzElem CreateSQL(const Baz& bz, int32_t NewID);
  static TBzElem Create05(const Baz& bz, bool Key, int32_t NewNom);
  // The same made on the heap, the card copied once (lists of the whole
  // catalogue).
  static std::unique_ptr<TBzElem> New05(const Baz& bz, bool Key, int32_t NewNom);
  static TBzElem Create04(const Baz& bz, double Kol, double ZCen, double PCen, int32_t Box1, int32_t Box2, int32_t Box3,
                          int32_t DatR, int32_t DtPr, double Cbut, uint8_t Sek, double Opt, double Opt2, double Opt3,
                          double Opt4, uint8_t Prv, int32_t SizeCode, int32_t ColorCode, double Lx, double Ly,
                          double Lz);
  // The card rebuilt from a document line.
  static TBzElem Create03(const Prihod_2& tl);
  // A new or copied position of the goods card dialog: a position without a
  // goods number (below 1000) takes the next one under the store's write
  // lock (the common goods-number counter unless another is given).
  static TBzElem Create07(const TRecPos& Rec);
  static TBzElem Create07(const TRecPos& Rec, const std::function<double()>& NextGoodsNumber);
  static TBzElem Create08(const TFoodList& Rec);
  // A goods group shown as a row of the goods grid ("//" and its name).
  static TBzElem Create09(const TGrupName& Rec);

  double DopCen(int32_t Ind) const;
  QString DopCenSt(int32_t Ind) const;
  QString InfoString() const;
  QString InfoStringZ() const;
  void ClearInfo();
  double RubCenSel(double K) const;
  void SetValCen(double K, double V);
  QString SpecName5() const;
  QString Name6() const;
  double Bonus() const;

  GoodsIdentity Identity() const;

 private:
  // The card copied in once (not over a zeroed one), the working fields as
  // Reset leaves them: the goods lists make an item per card.
  explicit TBzElem(const Baz& bz);
  // The working fields as every constructor leaves them, then DadezName.
  void Reset();
  void SetDadezName() { dadez_ = true; }

  // The fields of an item without its own: a reset item's sale dates are
  // the empty date, an item only constructed has zeros there.
  static const TBzElemMore& NoMore(bool resetDates);

  bool dadez_ = false;  // made from a card: DadezName is of its name
  bool resetDates_ = false;
  // Copied whole with the item (an item copied into a price list may be
  // changed there apart from the one it came from).
  struct MoreHold {
    std::unique_ptr<TBzElemMore> p;
    MoreHold() = default;
    MoreHold(const MoreHold& o) : p(o.p ? std::make_unique<TBzElemMore>(*o.p) : nullptr) {}
    MoreHold& operator=(const MoreHold& o) {
      if (this != &o) p = o.p ? std::make_unique<TBzElemMore>(*o.p) : nullptr;
      return *this;
    }
    MoreHold(MoreHold&&) noexcept = default;
    MoreHold& operator=(MoreHold&&) noexcept = default;
  };
  MoreHold more_;
};

}  // namespace lmw
