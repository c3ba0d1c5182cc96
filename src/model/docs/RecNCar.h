#pragma once
// One sales invoice in the logistics windows, with the client's texts and
// coordinates.
#include <QString>
#include <cstdint>

#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"

namespace lmw {

class TRecNCar {
 public:
  Naklad_1 Rec;
  int32_t Pos = 0;
  uint8_t CarCode = 0;
  double Sum = 0, SumMip2 = 0, SumVol = 0, SumZ = 0;  // sum, weight, volume, purchase sum
  QString StPl;                                       // "(cell) client / manager"
  QString StOper;                                     // the operator's name
  QString StTovGrup;                                  // goods groups text given by the caller
  double gN = 0, gE = 0;
  bool FSelect = false;
  QString StNab;  // the picker's name
  QString Adres;  // delivery address, else the legal one

  static TRecNCar CreateNew(const Naklad_1& NewRec, int32_t NewPos, double NewSum, double NewSumMip2, double NewSumVol,
                            double NewSumZ, const Pk& Kl, const QString& NewStTovGrup, const QString& NewStNab);
};

}  // namespace lmw
