#pragma once
// Records of delivery logistics and warehouse picking: route sheets with
// their delivery cost share, delivery directions with their cost rates,
// carriers, dispatch check summaries, route summaries for the routing
// program, pickers, picking rows with picker statistics, day statistics and
// the client delivery schedule.
#include <QString>
#include <array>
#include <cstdint>

#include "base/dates/DateTime.h"
#include "model/journals/RecordsJournal.h"

namespace lmw {

class TElemPath {
 public:
  TRecPath Rec;
  // A new route sheet of today: index -1, the first team and car.
  static TElemPath CreateNull();
  static TElemPath Create01(const TRecPath& NewRec) { return TElemPath{NewRec}; }
  // The delivery costs against the purchase sum in percent (a 6-byte real).
  double Proc() const;
};

// A delivery direction: its name and three cost rates.
class TRecTrend {
 public:
  QString Name;  // 255
  double SCost1 = 0, SCost2 = 0, SCost3 = 0;
  // A line of the directions list: "name;rate1;rate2;rate3;". A rate that
  // does not read as a number stays 0 and the next is still read.
  static TRecTrend Create01(const QString& NewSt);
  static TRecTrend Create02(const QString& NewName, double NewSCost1, double NewSCost2, double NewSCost3);
};

class TRecInfoCar {
 public:
  int32_t CodeCar = 0, FlagDel = 0;
  QString NameCar, NameDrive, CarTag, CarNum, Tel, Info01, Info02;  // 255
  static TRecInfoCar CreateNew(int32_t NewCodeCar, int32_t NewFlagDel, const QString& NewNameCar,
                               const QString& NewNameDrive, const QString& NewCarTag, const QString& NewCarNum,
                               const QString& NewTel);
};

class TRecPInfo {
 public:
  int32_t DocCount = 0, DocCountOk = 0, DocCountViro = 0, DocCountViroOk = 0;
  QString StNotOk;
  static TRecPInfo Create01() { return {}; }
};

class TRecMarsh {
 public:
  QString InfoSt;
  int32_t CarCode = -1;  // -1: no vehicle
  QString ShopStr, DocStr;
  int32_t ShopCount = 0;
  static TRecMarsh CreateNew() { return {}; }
};

class TRecNab {
 public:
  int32_t Kod = 0;
  QString Name;  // 255
  QString StGr;
  static TRecNab Create01(int32_t NewKod, const QString& NewName, const QString& NewStGr);
};

class TRecDocNkl {
 public:
  int32_t DocNom = 0, CodeKl = 0, NabCode = 0;
  TDateTime DocDat = 0, DocDatR = 0;
  QString NameKl;  // 255
  int32_t BoxCount = 0;
  TDateTime BeginTime = 0, EndTime = 0;
  bool FlagPrint = false;
  TDateTime PrintTime = 0;
  static TRecDocNkl Create01(int32_t NewDocNom, int32_t NewCodeKl, int32_t NewNabCode, TDateTime NewDocDat,
                             TDateTime NewDocDatR, int32_t NewBoxCount, TDateTime NewBeginTime, TDateTime NewEndTime,
                             bool NewFlagPrint, TDateTime NewPrintTime);
};

class TRecNabRep {
 public:
  int32_t Sek = 0, NabCode = 0;
  QString NabName;
  int32_t DCount = 0, RCount = 0;
  double KolCount = 0;
  double KTU_D = 1, KTU_R = 1, KTU_K = 1;  // labour participation of documents, lines, quantity
  static TRecNabRep Create01() { return {}; }
};

class TRecDayStat {
 public:
  TDateTime Dat = 0;
  int32_t CodePath = 0;
  QString NamePath;
  int32_t ItDoc = 0, ItDocSelect = 0, ItPos = 0, ItPosSelect = 0, ItBox = 0, ItBoxSelect = 0;
  double ItWeight = 0, ItWeightSelect = 0;
  int32_t Step1 = 0;
  double PackCount = 0;
  static TRecDayStat Create01() { return {}; }
};

class TRecKlDistr {
 public:
  int32_t Kod = 1001, GrKod = 101;
  QString Name, Adres;
  int32_t CarCode = 0;
  std::array<bool, 7> FlagDayR{true, true, true, true, true, true, true};
  static TRecKlDistr Create01() { return {}; }
};

}  // namespace lmw
