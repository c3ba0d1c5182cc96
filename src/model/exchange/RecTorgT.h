#pragma once
// Records of the work with sales representatives and their handhelds: order
// files of the mini edition and of the picking handhelds, order counters of
// representatives and problem clients, client name rows, supervisors and
// their work, address objects, trade points with their visit days, sales by
// trade point and the return requests representatives send.
#include <QString>
#include <array>
#include <cstdint>

#include "base/dates/DateTime.h"

namespace lmw {

// An order file of the mini edition, named number_id1_id2.ext.
class TRecMiniZ {
 public:
  TDateTime Dat = 0;
  QString Name, FullName;       // 255
  QString StNom, StID1, StID2;  // 255
  static TRecMiniZ CreateNew(const QString& NewName, const QString& NewFullName, TDateTime NewDat);
};

class TRecZF {
 public:
  int32_t ZNum = 0;
  QString FName, NabName, Prim;  // 255
  double ItCount = 0, ItSum = 0;
  int32_t ItRow = 0;
  static TRecZF CreateNew(int32_t NewZNum, const QString& NewFName, const QString& NewNabName, const QString& NewPrim,
                          double NewItCount, double NewItSum, int32_t NewItRow);
};

class TRecZRow {
 public:
  int32_t Code = 0;
  QString TovName;  // 255
  double Kol = 0, Cen = 0;
  static TRecZRow CreateNew(int32_t NewCode, const QString& NewTovName, double NewKol, double NewCen);
};

// Orders of one representative by days (0..6) between the chosen date and
// the order's date.
class TRecInfoTP {
 public:
  int32_t Kod = 0;
  QString NameTP;  // 255
  std::array<int32_t, 7> DocIn{}, DocBlock{}, DocOk{};
  static TRecInfoTP CreateNew(int32_t NewKod);
};

class TRecInfoProblemTP {
 public:
  TDateTime Dat = 0;
  int32_t GrKod = 0, KlKod = 0;
  QString NameKl;  // 255
  int32_t DocNom = 0;
  TDateTime DocDat = 0, RDat = 0;
  int32_t StatusD = 0, FlagF1 = 0;
  QString Info;  // 255
  static TRecInfoProblemTP CreateNew(TDateTime NewDat, int32_t NewGrKod, int32_t NewKlKod, const QString& NewNameKl,
                                     int32_t NewDocNom, const QString& NewInfo);
  static TRecInfoProblemTP CreateNewPlus(TDateTime NewDat, int32_t NewGrKod, int32_t NewKlKod, const QString& NewNameKl,
                                         int32_t NewDocNom, const QString& NewInfo, TDateTime NewDocDat,
                                         TDateTime NewRDat, int32_t NewStatusD, int32_t NewFlagF1);
};

class TRecKlName {
 public:
  int32_t CodeKl = 0;
  QString NameKl, AdresKl, NameGr;  // 255
  int32_t CodeGr = 0;
  static TRecKlName Create01(int32_t NewCodeKl, int32_t NewCodeGr, const QString& NewNameKl, const QString& NewAdresKl,
                             const QString& NewNameGr);
};

class TRecListSV {
 public:
  int32_t ID = 0;
  QString NameSV, DirNameSV;
  int32_t FlagDel = 0;
  static TRecListSV Create01() { return {}; }
};

class TRecWorkSV {
 public:
  int32_t ID_SV = 0;
  TDateTime Dat = 0;
  int32_t WorkCode = 0;
  QString WorkPlan, WorkResult;
  static TRecWorkSV Create01() { return {}; }
};

class TRecEscortSV {
 public:
  int32_t ID_SV = 0;
  TDateTime Dat = 0;
  int32_t CodeTP = -1;  // -1: no representative chosen
  QString NameTP, DirNameTP;
  static TRecEscortSV Create01() { return {}; }
};

// An object of the federal address register.
class TRecAdrObj {
 public:
  QString AOGUID, FORMALNAME, OFFNAME, SHORTNAME;
  int32_t AOLEVEL = 0;
  QString PARENTGUID;
  static TRecAdrObj Create01() { return {}; }
  QString StrName() const;
};

// A trade point (delivery address) with its visit days.
class TRecTorgT {
 public:
  int32_t ID = 0;
  QString Name, Adres, Bild, SubBild, Apart, Prim;
  double Lat = 0, Lon = 0;
  int32_t CodeType = 0, CodeDistrict = 0;
  int32_t D0 = 0, D1 = 0, D2 = 0, D3 = 0, D4 = 0, D5 = 0, D6 = 0;  // 1: visited that day of the week
  static TRecTorgT Create01() { return {}; }
  // The address with house, building and flat where given.
  QString FullAdres() const;
};

class TRecSaleTT {
 public:
  int32_t ID = 0;
  QString Tag;
  double SaleSum = 0;
  static TRecSaleTT CreateNew(int32_t NewID, const QString& NewTag, double NewSaleSum);
};

class TRecRetDoc {
 public:
  int32_t ID = 0, CodeKl = 0;
  QString NameKl, CodeTP;
  TDateTime Dat = 0;
  QString Prim;
  int32_t Status = 0;
  static TRecRetDoc Create01() { return {}; }
};

class TRecRetItems {
 public:
  int32_t ID = 0, ItemsID = 0, Code = 0;
  QString Name;
  double Kol = 0, Cen = 0;
  QString Prim;
  int32_t Status = 0, OperCode = 0;
  TDateTime DTStatus = 0;
  int32_t CodeKl = 0;
  QString NameKl, CodeTP;
  TDateTime Dat = 0;
  QString DocPrim;
  // A line of the operator logged in, stamped now.
  static TRecRetItems Create01();
};

}  // namespace lmw
