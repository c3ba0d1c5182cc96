#pragma once
// Rows about single goods items and rows read from outside files: serial
// numbers, marking codes of sold items, pieces of a glass-cutting job, stock
// and reference prices of the queries, last prices for the handhelds, stock
// changes of the outside warehouse, bank statement and payment report rows.
#include <QString>
#include <cstdint>

#include "base/dates/DateTime.h"
#include "store/records/RecordsGoods.h"

namespace lmw {

class TRecSN {
 public:
  int32_t ID = 0;
  QString SN;  // 255
  static TRecSN CreateNew(int32_t NewID, const QString& NewSN);
};

class TRecSNInfo {
 public:
  int32_t Ind = 0;
  QString SN, SKUName;  // 255
  int32_t DocN = 0;
  TDateTime DocDat = 0;
  QString Info, Prim, GTD, Region;  // 255
  bool FlagDK = false, FlagDM = false;
  // Art3 carries the goods marks: bit value 1 "Д.К.", 2 "Д.М.".
  static TRecSNInfo CreateNew(const QString& NewSN, const QString& NewSKUName, int32_t NewDocN, TDateTime NewDocDat,
                              const QString& NewInfo, const QString& NewPrim, const QString& NewGTD,
                              const QString& NewRegion, uint8_t Art3);
};

class TRecMark {
 public:
  QString StScan, BarCode;  // 255
  static TRecMark CreateNew(const QString& NewStScan, const QString& NewBarCode);
};

// A piece of a glass-cutting job; a sales invoice line keeps its pieces as
// lines of text.
class TRecGlass {
 public:
  int32_t NumS = 0, CodeItem = 0, NN = 0;
  QString Name;  // 255
  int32_t X = 0, Y = 0;
  double Kol = 0, Cen = 0;  // 6-byte reals
  static TRecGlass CreateNul(const Baz& b);
  // The eight ";"-separated parts RecToString writes; a missing or unreadable
  // part gives 0 (the name: empty).
  static TRecGlass CreateSt(const QString& St);
  QString RecToString() const;
};

class TRecOst {
 public:
  int32_t NN = 0, Gr = 1;
  double Kol = 0;
  QString Name, Name5, Name6;  // 255
  static TRecOst CreateNew() { return {}; }
  static TRecOst CreateNew(int32_t NewNN, int32_t NewGr, double NewKol, const QString& NewName, const QString& NewName5,
                           const QString& NewName6);
};

class TRecNormCen {
 public:
  TDateTime Dat = 0;
  double Cen = 0;
  static TRecNormCen CreateNew(TDateTime NewDat, double NewCen) { return TRecNormCen{NewDat, NewCen}; }
};

class TRecLastCen {
 public:
  TDateTime Dat = 0;
  int32_t Code = 0, CodeKl = 0;
  double Cen = 0, Kol = 0;
  static TRecLastCen CreateNew(TDateTime NewDat, int32_t NewCode, int32_t NewCodeKl, double NewCen, double NewKol) {
    return TRecLastCen{NewDat, NewCode, NewCodeKl, NewCen, NewKol};
  }
};

class TRecWMS {
 public:
  int32_t NN = 0;
  double NewKol = 0, OldKol = 0;
  static TRecWMS CreateNew(int32_t NewNN, double _NewKol, double _OldKol) { return TRecWMS{NewNN, _NewKol, _OldKol}; }
  // The decrease of stock.
  double DeltaMinus() const { return OldKol - NewKol; }
};

class TRecBank {
 public:
  int32_t Nom = 0;
  TDateTime Dat = 0;
  QString INN;  // 255
  double Sum = 0;
  QString Prim, NameKl, LocalNameKl;  // 255
  int32_t LocalCodeKl = -1;           // -1: no client of the directory matched
  bool Loaded = false;                // stored in the money journal already
  static TRecBank CreateNew() { return {}; }
};

class TRecAP {
 public:
  QString NameI, NameP, NameType, Prim;
  TDateTime Dat = 0;
  double Sum = 0;
  static TRecAP Create01() { return {}; }
};

}  // namespace lmw
