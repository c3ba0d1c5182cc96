#pragma once
// Rows of the goods movement reports: one goods item, line or day each,
// made from the first document line or goods card that names it; the
// report's list owns them.
#include <QString>
#include <array>
#include <cstdint>

#include "base/Dates.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

namespace lmw {

// Stock by receipt batch (receipt date, code, purchase price).
class TRepMTOst {
 public:
  int32_t DatPr = 0;
  double NN = 0, ZCen = 0;
  QString Name;  // up to 60
  double KolB = 0, KolE = 0;

  static TRepMTOst CreateNul(const Prihod_2& RecTl);
  // A revaluation line: the batch is kept at the line's new price.
  static TRepMTOst CreateNulRP(const Prihod_2& RecTl);
  static TRepMTOst CreateNulBz(const Baz& Rec);
};

class TRepMTSale {
 public:
  int32_t DatPr = 0;
  double NN = 0, ZCen = 0, RCen = 0;
  QString Name;  // up to 80
  double Kol = 0, Proc1 = 0, Proc2 = 0, Proc3 = 0;
  int32_t KPst = 0;
  double Mip = 0;
  int32_t DNom = 0;
  QString Name5;  // up to 30

  static TRepMTSale CreateNul(const Prihod_2& RecTl);
  static TRepMTSale CreateNul01(const Prihod_2& RecTl, int32_t DocNom, bool FDatPr);
  // Of the line's fields those besides the keys (receipt date, code and
  // prices), with its name (its first 80 units) as given.
  static void TakeLine(TRepMTSale& r, const Prihod_2& RecTl, QString name);
};

class TRepSaleVed {
 public:
  double NN = 0;
  QString Name;  // up to 60
  int32_t Gr = 0;
  double KolSale = 0, KolOst = 0, SumR = 0, SumU = 0;

  static TRepSaleVed CreateNul(const Prihod_2& RecTl);
  static TRepSaleVed CreateNulBz(const Baz& RecBz);
};

class TRepSale05 {
 public:
  int32_t DNom = 0;
  QString Inn;   // up to 15
  QString Name;  // up to 80
  double NN = 0, Kol = 0, RCen = 0, Mip = 0;

  // NN is the goods code: the code column of the disposal file carries it.
  static TRepSale05 CreateNul(const Prihod_2& RecTl);
};

class TRepDoc05 {
 public:
  int32_t DNom = 0;
  Pk RecK;

  static TRepDoc05 CreateNul(const Pk& NewRecKl);
};

class TRepDMT {
 public:
  static constexpr int kSlots = 11;
  QString Name;  // padded to 80
  double NN = 0;
  int32_t Gr = 0, Pst = 0;
  std::array<double, kSlots> OstKol{}, PKol{}, RKol{}, KOb{}, LastKol{};
  std::array<TDateTime, kSlots> LastDate{};

  static TRepDMT Create01(const Prihod_2& tl);
  static TRepDMT Create02(const Baz& b);
  static TRepDMT Create03(const TRepDMT& NewRec) { return NewRec; }
};

class TStatElem {
 public:
  TDateTime Dat = 0;
  double KolP = 0, KolR = 0;
  static TStatElem CreateNew(TDateTime NewDat);
};

class TSlElem {
 public:
  static constexpr int kAccounts = 103;
  Baz b;
  bool KeySel = false;
  std::array<double, kAccounts> KolRv{}, KolPr{}, KolOst{};
  static TSlElem CreateNew(const Baz& bz);
};

class TRepIsWork {
 public:
  double NN = 0;
  QString Name;  // up to 60
  int32_t hi = 0, hp = 0;
  TDateTime Dat = 0;
  int32_t DocNom = 0;
  double Kol = 0, ZCen = 0, UCen = 0;
  static TRepIsWork CreateWork(const Work_1& NewRec);
};

class TRecHistoryPrh {
 public:
  TDateTime Dat = 0;
  double Kol = 0, KolMP = 0, ZCen = 0, UCen = 0;
  int32_t KodPst = 0;
  QString NamePst;  // up to 50
  int32_t DocNom = 0;
  static TRecHistoryPrh Create01(int32_t Kod, TDateTime Dat, double Kol, double KolMP, double ZCen, double UCen,
                                 int32_t DocNom);
};

}  // namespace lmw
