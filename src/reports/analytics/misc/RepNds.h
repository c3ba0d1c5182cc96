#pragma once
// An estimate of a period's VAT for one customer's database: VAT on the
// sales of two organisations (26, a company, and 16, a sole trader) and on
// the money of two client folders, less the VAT paid on purchases, by
// fixed queries. The database only.
#include <QString>
#include <QStringList>
#include <array>

#include "base/dates/DateTime.h"

namespace lmw::reports {

class TRepNds {
 public:
  TDateTime DatB = 0, DatE = 0;  // [DatB, DatE)
  // Lines 1..9 and the total (index 0 unused before line 1).
  std::array<double, 10> Line{};
  double Total = 0;
  // The queries (false: refused in this storage mode); a database error
  // raises.
  bool CalcVat();
  // Lines 6, 8 and the total from the others.
  void Derive();
  QStringList Text() const;
  // The VAT contained in a gross amount at a rate in percent.
  static double VatIn(double gross, double rate) { return rate + 100 == 0 ? 0 : gross * rate / (rate + 100); }
};

}  // namespace lmw::reports
