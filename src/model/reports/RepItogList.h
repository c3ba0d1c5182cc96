#pragma once
// Rows of the logistics windows: a goods item of a loading list with its
// quantity in each invoice, a car of the route sheets, a forwarder's
// statistics, a quantity correction of a document line over its stored
// record, and a file of an exchange folder.
#include <QString>
#include <cstdint>

#include "base/dates/DateTime.h"
#include "model/RowHelpers.h"
#include "store/records/RecordFields.h"

class QFileInfo;

namespace lmw {

class TRepItogList {
 public:
  double NN = 0;
  int32_t Gr = 0;
  QString Name;                  // up to 80
  NumArray<double, 1, 200> Kol;  // quantity per invoice column
  static TRepItogList Create(const QString& NewName, double NewNN);
  // The running total is kept as a 6-byte real after each addition, as the
  // printed totals have always been added.
  double KolIt() const;
};

class TRepOfCar {
 public:
  int32_t IndCar = 0;  // 1..200 in the cars list
  QString Name;        // up to 40
  int32_t DocCount = 0, KlCount1 = 0, KlCount2 = 0, BoxCount = 0;
  double ItMip2 = 0, Sum = 0, SumZ = 0;
  bool FlagSel = false;
  double CenCar = 0, Proc = 0;
  static TRepOfCar CreateNew(int32_t NewIndCar);
};

class TRecCarStat {
 public:
  int32_t Code = 0;  // the forwarder's car
  QString Name;      // exactly 25, or empty
  int32_t DocCount = 0, NameCount = 0, BoxCount = 0;
  double Sum = 0;
  static TRecCarStat Create(int32_t NewCode);
};

// One quantity correction (fprotedc.dat).
struct TRecEditCount : StoreRecord<169> {
  LMW_F64(D, setD, 0)  // document date
  LMW_I32(DocNom, setDocNom, 8)
  LMW_I32(Code1, setCode1, 12)
  LMW_I32(Code2, setCode2, 16)
  LMW_I32(TCode, setTCode, 20)
  LMW_STR(Name, setName, 24, 120)
  LMW_R48(Kol, setKol, 145)
  LMW_R48(Cen, setCen, 151)
  LMW_I32(CodeSek, setCodeSek, 157)
  LMW_F64(EditD, setEditD, 161)  // when the correction was made
};
static_assert(sizeof(TRecEditCount) == 169 && 161 + 8 == TRecEditCount::kSize);

// The same correction as a row of the table FPROTEDC, with the goods code
// and group of the table.
struct TRecEditCountSQL {
  TDateTime D = 0;
  int32_t DocNom = 0, Code1 = 0, Code2 = 0, TCode = 0;
  QString Name;
  double Kol = 0, Cen = 0;
  int32_t CodeSek = 0;
  TDateTime EditD = 0;
  double NN = 0;
  int32_t Gr = 0;
};

class TRREditCount {
 public:
  TRecEditCount R;
  static TRREditCount Create(const TRecEditCount& NewR);
  static TRREditCount Create(const TRecEditCountSQL& NewR);
};

class TRecFile {
 public:
  QString Name;  // without the folder
  TDateTime D = 0;
  static TRecFile Create(const QFileInfo& SR);
  static TRecFile CreateNew(const QString& NewName, TDateTime NewD);
};

}  // namespace lmw
