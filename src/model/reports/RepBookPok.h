#pragma once
// Rows of the VAT purchase and sales books: one receipt, one sales invoice,
// and one invoice of the older sales-book layout. The constructors set the
// identifying columns from the header; the report adds the lines into the
// sum columns by VAT rate.
#include <QString>
#include <cstdint>

#include "base/dates/DateTime.h"

namespace lmw {

struct Prihod_1;
struct Naklad_1;

class TRepBookPok {
 public:
  int32_t n = 0;    // receipt number
  int32_t kod = 0;  // supplier
  QString k2;       // the supplier's invoice date and number, up to 20
  TDateTime k3 = 0, k4 = 0;
  double k7 = 0, k8a = 0, k8b = 0, k9a = 0, k9b = 0;
  double k10 = 0;  // lines at 0 %
  double SumMoney = 0, SumMoneyIt = 0;
  static TRepBookPok Create01(const Prihod_1& Rec);
};

class TRepBookProd {
 public:
  TDateTime k1 = 0;  // invoice date
  int32_t n = 0, dop_n = 0, kod = 0;
  TDateTime k3a = 0;  // payment date column
  double k4 = 0, k5a = 0, k5b = 0, k6a = 0, k6b = 0;
  double k7 = 0;  // lines at 0 %
  double SumMoney = 0, SumMoneyIt = 0;
  // Dated by the invoice date; Create02 takes the payment date for k3a.
  static TRepBookProd Create01(const Naklad_1& Rec);
  static TRepBookProd Create02(const Naklad_1& Rec);
};

class TRepSaleBook {
 public:
  TDateTime Dat = 0, Dat2 = 0;
  QString SNom;  // the number right-aligned in 10
  QString Name;  // up to 40
  QString INN;   // up to 12
  double Sum4 = 0, Sum51 = 0, Sum52 = 0, Sum61 = 0, Sum62 = 0, Sum71 = 0, Sum72 = 0, Sum8 = 0;
  static TRepSaleBook CreateNul(const Naklad_1& Rec);
};

}  // namespace lmw
