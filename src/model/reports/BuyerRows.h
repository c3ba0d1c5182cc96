#pragma once
// The rows of the buyers' settlement reports: a sales document or payment
// of the buyers' settlements and debts, an invoice of the agents' reports,
// and a client or group of the turnover dynamics.
#include <QString>
#include <array>
#include <cstdint>

#include "base/dates/DateTime.h"

namespace lmw {

class TPurchRep {
 public:
  int32_t CodeKl = 0, DNom = 0;
  TDateTime Dat = 0;
  int32_t DT = 0;  // document type; -1 for a payment row
  double Sum = 0, SumZ = 0, SumA = 0, SumRet = 0, SumRetZ = 0, SumNac = 0;
  static TPurchRep CreateNew(int32_t NewCodeKl, int32_t NewDNom, TDateTime NewDat, int32_t NewDT, double NewSum,
                             double NewSumZ, double NewSumNac);
};

class TRecRealiz {
 public:
  int32_t DocNom = 0, CodeKl = 0;
  TDateTime DatSale = 0, DatM = 0, DatMR = 0;  // sale, payment due, last payment
  double SumSale = 0, SumM = 0, SumNac = 0;
  static TRecRealiz CreateNul(int32_t NewDocNom, int32_t NewCodeKl, TDateTime NewDatSale, TDateTime NewDatM,
                              double NewSumSale, double NewSumNac);
  double ProcMoney() const;  // the paid fraction
};

class TDinamObElem {
 public:
  int32_t Kod = 0, Gr = 0;
  QString Name;  // up to 50
  // Intervals 1..12 (index 0 unused).
  std::array<double, 13> Sum{}, SumM{};
  // A client's row: its group and name from the counterparty lookups.
  static TDinamObElem CreateNew(int32_t NewCode);
  // A group's total row.
  static TDinamObElem CreateNewGr(int32_t NewGrCode);
  void Plus(const TDinamObElem& Elem);
};

}  // namespace lmw
