#pragma once
// One goods item on one accounting account in the check of current against
// turnover stock: the goods attributes of its source and two sets of stock
// values (quantity, reserve, box counts) that the check fills from the two
// sources it compares.
#include <QString>
#include <cstdint>

#include "base/dates/DateTime.h"

namespace lmw {

struct Prihod_2;
struct Baz;

class TRecTest {
 public:
  // The fields a booking reads and writes come first, together, so that a
  // booked position spans four or five cache lines of its 400 bytes.
  QString name;   // up to 80
  QString name2;  // up to 156
  QString name5, name6, name7;
  double kol1 = 0, kol2 = 0, r_kol1 = 0, r_kol2 = 0;
  int32_t box1_1 = 0, box2_1 = 0, box3_1 = 0, r_box1_1 = 0, r_box2_1 = 0, r_box3_1 = 0;
  int32_t box1_2 = 0, box2_2 = 0, box3_2 = 0, r_box1_2 = 0, r_box2_2 = 0, r_box3_2 = 0;
  double mip = 0, pnds = 0, pnsp = 0;
  uint8_t s = 0;
  uint8_t Sh = 0;
  uint8_t sek = 0;
  double nn = 0;
  int32_t ps = 0;
  int32_t dat = 0, dt_pr = 0;  // packed sell-by and receipt dates
  double zc = 0, uc = 0, opt = 0, opt2 = 0, opt3 = 0, opt4 = 0;
  double cbut = 0;
  int32_t org_code = 0, size_code = 0, color_code = 0;
  double Lx = 0, Ly = 0, Lz = 0;
  double mip2 = 0;
  int32_t sn = 0;
  TDateTime dat_real = 0;
  double vol = 0;

  // Both keep the dates as their source has them: the stock check that
  // collects the positions puts them in the storage's form.
  // From a receipt line with the section, prices and account given apart;
  // without texts, the five names stay empty.
  static TRecTest Create01(const Prihod_2& tl, uint8_t NewSek, double NewZc, double NewUc, double NewOpt,
                           double NewOpt2, double NewOpt3, double NewOpt4, uint8_t NewSh, bool texts = true);
  static TRecTest Create02(const Baz& b, uint8_t sh_);
};

}  // namespace lmw
