#pragma once
// Rows of the sales and purchase structure and rating reports: one buyer,
// goods group or supplier with its sums; the turnover and stock totals of a
// client; a goods item of the sales and stock analysis; a buyer of the goods
// portrait; a line of the sales by markup; a goods code with its direction.
#include <QString>
#include <cstdint>

#include "base/dates/DateTime.h"

namespace lmw {

struct Prihod_2;
struct Baz;

class TRepHitSaleKl {
 public:
  int32_t Kod = 0;
  QString Name;                         // up to 80
  double ZSum = 0, NSum = 0, RSum = 0;  // cost, markup, sales
  double Kol = 0;
  double Mip2 = 0;  // weight
  double USum = 0, ZSumNds = 0, RSumNds = 0;
  int32_t DocCount = 0;
  double DocSum = 0;
  int32_t RK = 0;
  int32_t TovPosCount = 0;
  QString Adres, Prim;  // up to 100
  int32_t MCode = 0;    // the buyer's first manager
  QString MName;        // the buyer's managers, up to 100

  // A buyer: name, address and notes from the client's card.
  static TRepHitSaleKl CreateNul(int32_t NewKod);
  // A goods group or supplier named by the caller.
  static TRepHitSaleKl CreateNul(int32_t NewKod, const QString& NewName);

  double MedDocSum() const;  // the average document
  double ProcNac() const;    // markup on cost in percent
};

class TObAnalit {
 public:
  int32_t Code = 0;
  double ObKZ = 0, ObDZ = 0, ObKR = 0, ObDR = 0, ObKU = 0, ObDU = 0, ObKDeltaU = 0, ObDDeltaU = 0, TovObR = 0,
         TovObZ = 0;
  static TObAnalit CreateNul(int32_t NewCode);
};

class TOstAnalit {
 public:
  int32_t Code = 0;
  double OstZ = 0, OstR = 0;
  static TOstAnalit CreateNul(int32_t NewCode);
};

class TRepSaleA {
 public:
  QString Name;  // up to 80
  double NN = 0;
  int32_t Gr = 0, Pst = 0, DatPr = 0;
  double Mip = 0;
  double RSumZ = 0, RSumR = 0, OSumZ = 0, OSumU = 0, PKol = 0, RKol = 0, OstKol = 0;
  double OstSumZBegin = 0, OstSumUBegin = 0, OstKolBegin = 0;
  QString Name5;  // up to 30
  static TRepSaleA Create01(const Prihod_2& tl);
  static TRepSaleA Create02(const Baz& b);
};

class TRepPTov {
 public:
  QString Name;  // the buyer, padded to 80
  int32_t Kod = 0;
  double Kol = 0, RSum = 0, Cen = 0;
  int32_t DocNom = 0;
  static TRepPTov Create01(int32_t NewKod);
};

class TRepSaleNac {
 public:
  // Placeholders the report replaces with the real buyer and supplier.
  static constexpr int32_t kCodeKl = 1001, kCodePst = 1002;

  TDateTime Dat = 0;
  int32_t DocNom = 0, CodeKl = 0, CodePst = 0;
  double NN = 0, Kol = 0, Cen = 0, ZCen = 0, Proc = 0, RealCen = 0;
  QString Name;  // up to 50
  static TRepSaleNac CreateNul(const Prihod_2& RecTl, TDateTime NewDat);
};

class TRecMD {
 public:
  int32_t Model = 0;  // goods code
  int32_t MD = 0;     // direction code
  // Throws std::range_error for a goods code outside the 32-bit range.
  static TRecMD Create01(double NewModel, int32_t NewMD);
};

}  // namespace lmw
