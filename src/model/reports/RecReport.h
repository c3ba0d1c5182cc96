#pragma once
// Rows of the document lists: one document of a register (TRecReport) and
// one movement of a goods item on the goods cards (TKart). The registers fill
// the fields themselves; the rows are owned by the list that holds them.
#include <QString>
#include <cstdint>

#include "base/dates/DateTime.h"

namespace lmw {

struct Prihod_2;

struct TRecReport {
  int32_t dt = 200101;  // packed date; 01.01.00 when none
  int32_t n = 0;
  uint8_t d = 1, m = 1, g = 0;
  int32_t ik = 0, pk = 0;
  QString ist, pst;  // 55
  QString comment;   // 100
  double sumi = 0, sump = 0, zsum = 0, dsum = 0;
  double proc = 0;
  int32_t box1 = 0, box2 = 0, box3 = 0;
  double kol = 0;
  double plata = 0;
  double sum_nds = 0, sum_nsp = 0, sum_akc = 0;
  TDateTime pdate = 0;
  double sumb = 0;
  uint8_t doc_type = 0;
  double nac = 0;
  double SumZNDS10 = 0, SumZNDS20 = 0, SumRNDS10 = 0, SumRNDS20 = 0, SumBuhNDS10 = 0, SumBuhNDS20 = 0;
  int32_t day_n = 0;
  int32_t box_count = 0;
  int32_t car_nom = 0;
  double sum_vol = 0, sum_grav = 0, sum_box = 0;
  int32_t org_code = 0;
  QString cell_name;  // 6
  int32_t car_code = 1;
  TDateTime TimePPC = 0;
  QString Prim1, Prim2, Prim3;  // 80
  int32_t ICar1 = 0, CellCode = 0, DCount = 0, NomSF = 0, Status = 0;
  QString Tel;   // 15
  QString Team;  // 10
  QString DopInfo1, DopInfo2;  // 50
  QString DopInfo3;            // 15
  bool FlagControlBox = true;
  double SumEvent = 0;
  QString InfoEvent;  // 50
  TDateTime RealTime = 0;
  int32_t OperKod = 0;
};

struct TKart {
  TDateTime Dt = 0, DtReal = 0;
  int32_t n = 0;
  QString np, ni;  // 25: receiving and issuing party
  int32_t pkd = 0, ikd = 0;
  double pk = 0, rk = 0;  // quantity in, out
  QString art;            // 14: sell-by date
  int32_t box1 = 0, box2 = 0, box3 = 0;
  uint8_t Col = 0;
  double mip = 1;
  int32_t DocT = 0;
  double Cen = 0;
  int32_t gr_code = 0;
  QString StItDoc;  // 250

  static TKart CreateNew(uint8_t d, uint8_t m, uint8_t g, TDateTime DtReal, int32_t n, int32_t DocT, int32_t pkd,
                         int32_t ikd, double pk, double rk, const Prihod_2& line, uint8_t Col, double Cen);
};

}  // namespace lmw
