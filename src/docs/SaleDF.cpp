#include "docs/SaleDF.h"

namespace lmw {

TNakl::TSaleDFValues& saleDFValues() {
  static TNakl::TSaleDFValues v;
  return v;
}

double& saleVKProc() {
  static double p = 0;
  return p;
}

double SaleDFAmount(const QString& text) {
  QString t = text.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = t.toDouble(&ok);
  return ok ? v : 0;
}

int SaleDFSection(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok ? v : -1;
}

}  // namespace lmw
