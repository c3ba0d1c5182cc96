#pragma once
// A stock-by-shop row of the shops' scan: when goods came into the
// department, when they first appeared and their rating; for the stock
// analysis also the goods text, the shop (account) name and the stock with
// its values.
#include <QString>
#include <cstdint>

#include "base/dates/DateTime.h"

namespace lmw {

struct Baz;
struct Prihod_2;

struct TRecScanOstSh {
  TDateTime Dat = 0;   // arrival in the department
  TDateTime Dat2 = 0;  // first appearance
  int32_t R = 0;       // rating
  QString NN;          // goods code as text, or the goods name
  QString NameSh;
  double Kol = 0, SumZ = 0, SumR = 0;

  // The goods text by the scan rows' rule (ScanGoodsText); dates and
  // rating 0.
  static TRecScanOstSh CreateNul(const Baz& b, const QString& NewNameSh, double Q, bool FlagName);
  static TRecScanOstSh CreateNul(const Prihod_2& tl, const QString& NewNameSh, double Q, bool FlagName);
};

}  // namespace lmw
