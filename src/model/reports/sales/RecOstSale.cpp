/*
 * Fills the stock and sales rows and turns dated stock into days of cover; OstInDaySt picks the
 * form of the text and takes its number from OstInDay.
 */
#include "model/reports/sales/RecOstSale.h"

#include "base/NumberText.h"

namespace lmw {

TRecOstSale TRecOstSale::CreateNew(int32_t NewCode, const QString& NewName, double NewOstSum, double NewSaleSum,
                                   double NewPrSum, double NewOstCount, double NewSaleCount) {
  TRecOstSale r;
  r.Code = NewCode;
  r.Name = NewName.left(120);
  r.OstSum = NewOstSum;
  r.SaleSum = NewSaleSum;
  r.PrSum = NewPrSum;
  r.OstCount = NewOstCount;
  r.SaleCount = NewSaleCount;
  return r;
}

// Ind must be 1..6. Stock 50 with outflow 75 gives 50 * 30 / 75 = 20 days.
double TRecDynamOst::OstInDay(int Ind) const {
  const size_t i = size_t(Ind);
  return SaleKol[i] > 0 ? OstKol[i] * 30 / SaleKol[i] : 0;
}

QString TRecDynamOst::OstInDaySt(int Ind) const {
  const size_t i = size_t(Ind);
  // Both must be positive: negative stock with an outflow ends as empty text, although OstInDay
  // returns a negative number for it.
  if (SaleKol[i] > 0 && OstKol[i] > 0) return FmtKolZero(10, 0, QString(), OstInDay(Ind));
  if (OstKol[i] > 0) return QStringLiteral("[ ") + FmtKolZero(1, 0, QString(), OstKol[i]) + QStringLiteral(" ]");
  return {};
}

bool TRecDynamOst::TestOst() const {
  for (int i = 1; i <= 6; ++i)
    if (OstKol[size_t(i)] > 0) return true;
  return false;
}

}  // namespace lmw
