#pragma once
// Rows of the manufacturer and principal reports: a goods item's stock
// movement over the period (closing stock, incoming, outgoing, and the
// opening stock derived from them), a document line in the shape those
// reports send, and a sales line with the buyer's details.
#include <QString>
#include <cstdint>

#include "base/dates/DateTime.h"

namespace lmw {

struct Pk;
struct Prihod_2;

class TRecMarvik {
 public:
  int32_t Code = 0;
  TDateTime Dat = 0;
  double Kol = 0, Sum = 0;  // closing
  double KolPlus = 0, SumPlus = 0, KolMinus = 0, SumMinus = 0;
  double SumPlusR = 0, SumMinusR = 0;
  double ProcNDS = 0;
  QString BarCode;  // up to 20
  QString Name;     // up to 120
  double Mip2 = 0;
  bool FlagDel = false;
  QString Name5, Name7;  // up to 30

  static TRecMarvik CreateNew(int32_t NewCode, TDateTime NewDat, double NewKol, double NewSum, const QString& NewName,
                              const QString& NewBarCode, double NewMip2, double NewProcNDS);
  double KolBegin() const;
  // No opening quantity shows no opening sum, even when the sums do not
  // balance.
  double SumBegin() const;
};

class TRecMarvikSale {
 public:
  int32_t Code = 0;
  TDateTime Dat = 0;
  int32_t DocNom = 0, CodeKl = 0, CodeTT = 0;
  QString CodeKlSt;  // up to 20
  double Kol = 0, Sum1 = 0, Sum2 = 0, SumNDS = 0;
  double RKol = 0, RSum1 = 0, RSum2 = 0, RSumNDS = 0;
  int32_t OperType = 0;
  double Mip2 = 0;
  QString Prim;  // up to 30, kept for operation type 2 only

  static TRecMarvikSale CreateNew(int32_t NewCode, TDateTime NewDat, int32_t NewDocNom, int32_t NewCodeKl,
                                  double NewKol, double NewSum1, double NewSum2, double NewRKol, double NewRSum1,
                                  double NewRSum2, int32_t NewOperType, double NewSumNDS, double NewRSumNDS,
                                  double NewMip2, const QString& NewPrim, int32_t NewCodeTT);
  // With the client's code as text.
  static TRecMarvikSale CreateNew(int32_t NewCode, TDateTime NewDat, int32_t NewDocNom, int32_t NewCodeKl,
                                  const QString& NewCodeKlSt, double NewKol, double NewSum1, double NewSum2,
                                  double NewRKol, double NewRSum1, double NewRSum2, int32_t NewOperType,
                                  double NewSumNDS, double NewRSumNDS, double NewMip2, const QString& NewPrim,
                                  int32_t NewCodeTT);
  double ZCen() const;
};

class TRecSaleR {
 public:
  QString Name, Adres, Cell, Vid, NameT;
  double Kol = 0, Sum = 0;
  static TRecSaleR Create(const Pk& RecKl, const Prihod_2& tl);
  // Create in two steps: the client's fields, then a line's (a run over
  // many lines of few clients makes the first once a client).
  static TRecSaleR OfClient(const Pk& RecKl);
  void SetLine(const Prihod_2& tl);
};

}  // namespace lmw
