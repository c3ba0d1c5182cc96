#pragma once
// The multi-buyer order grid of production: one ordered quantity over its
// stored record, a goods row with the total ordered, a buyer column, a row
// of the feasibility estimate; and a row of the report of finished products
// and written-off raw materials.
#include <QString>
#include <cstdint>

#include "store/records/RecordFields.h"

namespace lmw {

// One ordered quantity of a goods item for a buyer (zfood.dat).
struct TRecZFood : StoreRecord<103> {
  LMW_R48(NN, setNN, 0)
  LMW_STR(Name, setName, 6, 80)
  LMW_I32(CodeKl, setCodeKl, 87)
  LMW_R48(Kol, setKol, 91)
  LMW_R48(Cen, setCen, 97)
};
static_assert(sizeof(TRecZFood) == 103 && 97 + 6 == TRecZFood::kSize);

class TElemZFood {
 public:
  TRecZFood Rec;
  static TElemZFood Create(const TRecZFood& NewRec);
};

class TGElemZF {
 public:
  double NN = 0;
  QString Name;
  double ItKol = 0, Cen = 0;
  static TGElemZF Create(const QString& NewName, double NewNN);
};

class TElemZKl {
 public:
  int32_t CodeKl = 0, ColNum = 0;
  QString Name;
  static TElemZKl Create(int32_t NewCodeKl, int32_t NewColNum);
};

class TElemZR {
 public:
  QString Name;
  double OstKol = 0, Kol = 0;  // stock, ordered
  static TElemZR Create(const QString& NewName, double NewOstKol, double NewKol);
  double DifKol() const;  // missing to meet the orders; negative when stock is left
};

class TRecPP {
 public:
  int32_t CodeP = 0, CodeS = 0;
  bool FlagP = false, FF = false;
  QString Name;
  double Count = 0;
  static TRecPP CreateNew(int32_t NewCodeP, int32_t NewCodeS, bool NewFlagP, const QString& NewName, double NewCount);
};

}  // namespace lmw
