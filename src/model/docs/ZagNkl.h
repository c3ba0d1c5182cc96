#pragma once
// Document headers as the journals list them: the stored header record whole,
// its position in its file, totals and party names the journal computed, and
// copies of the editable values (the New... fields) that start equal to the
// record.
#include <QString>
#include <cstdint>

#include "base/dates/DateTime.h"
#include "store/records/RecordsDocs.h"

namespace lmw {

// Receipts and revaluation acts.
class TZagPrh {
 public:
  Prihod_1 Rec;
  int32_t Pos = 0;
  uint8_t NewProv = 0;
  QString NewPrim;
  bool FlagEdit = false, FlagDel = false;
  double Sum = 0;  // held as a 6-byte real
  QString StPl, StSd;
  int32_t NewNSF = 0, NewNNK = 0;
  TDateTime NewDSF = 0;
  double NewKurs = 0;
  TDateTime NewPTime = 0;
  bool FlagM1 = false, FlagM2 = false, FlagM3 = false;

  static TZagPrh CreateNew(const Prihod_1& NewRec, int32_t NewPos, double NewSum, const QString& NewStPl,
                           const QString& NewStSd, bool NewFlagM1, bool NewFlagM2, bool NewFlagM3);
};

// Sales invoices.
class TZagNkl {
 public:
  Naklad_1 Rec;
  int32_t Pos = 0;
  uint8_t NewProv = 0;
  TDateTime NewPTime = 0;
  TDateTime NewDatR = 0;
  QString NewPrim, NewPrim2;
  bool FlagEdit = false, FlagDel = false;
  int32_t FlagWork = 0;
  double Sum = 0, SumZ = 0, SumNac = 0;
  QString StPl, StSd;
  int32_t NewNSF = 0;
  TDateTime NewDSF = 0;
  double MSum = 0;
  bool FlagM1 = false, FlagM2 = false, FlagM3 = false, FlagEDI = false, FlagEDI2 = false;
  QString SbisInfo1, SbisInfo2;
  bool FlagSend = false;
  int32_t SbisCode = 0;

  static TZagNkl CreateNew(const Naklad_1& NewRec, int32_t NewPos, double NewSum, double NewSumZ,
                           const QString& NewStPl, const QString& NewStSd, int32_t NewFlagWork, bool NewFlagM1,
                           bool NewFlagM2, bool NewFlagM3, bool NewFlagEDI, bool NewFlagEDI2);
  static TZagNkl CreateNew(const Naklad_1& NewRec, int32_t NewPos, double NewSum, double NewSumZ, double NewSumNac,
                           const QString& NewStPl, const QString& NewStSd);
  static TZagNkl CreateNew(const Naklad_1& NewRec);

  // The invoice's date; EmptyDate for an impossible one.
  TDateTime GetDocDat() const;

 private:
  void SetCommon();
};

// Internal transfers.
class TZagVnk {
 public:
  Vdok_1 Rec;
  int32_t Pos = 0;
  uint8_t NewDay = 0, NewMonth = 0, NewYear = 0;
  uint8_t NewProv = 0;
  QString NewPrim;
  bool FlagEdit = false, FlagDel = false;
  double Sum = 0;
  QString StPl, StSd;
  QString NabName;
  int32_t NabCode = 0;

  static TZagVnk CreateNew(const Vdok_1& NewRec, int32_t NewPos, double NewSum, const QString& NewStPl,
                           const QString& NewStSd);
};

// Production norms: the header with its one line.
class TZagNorm {
 public:
  Work_1 Rec;
  int32_t Pos = 0;
  static TZagNorm CreateNew(const Work_1& NewRec, int32_t NewPos);
};

}  // namespace lmw
