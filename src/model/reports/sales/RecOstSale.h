#pragma once
// Rows of the sales and stock analysis by sums: the goods of one settings
// line (stock, sales and purchases at cost) and the stock dynamics of a
// goods item at six dates (stock and the outflow of the 30 days before).
#include <QString>
#include <array>
#include <cstdint>

namespace lmw {

class TRecOstSale {
 public:
  int32_t Code = 0;
  QString Name;  // 120
  double OstSum = 0, SaleSum = 0, PrSum = 0, OstCount = 0, SaleCount = 0;
  static TRecOstSale CreateNew(int32_t NewCode, const QString& NewName, double NewOstSum, double NewSaleSum,
                               double NewPrSum, double NewOstCount, double NewSaleCount);
};

class TRecDynamOst {
 public:
  int32_t Code = 0;
  QString PostName, TovName;
  // Indexed 1..6 (0 unused): the stock on a date and the outflow of the 30
  // days before it.
  std::array<double, 7> OstKol{}, SaleKol{};
  static TRecDynamOst Create01() { return {}; }
  // Days of stock on date Ind: stock × 30 ÷ outflow, 0 without outflow.
  double OstInDay(int Ind) const;
  // The grid's text: the days right-aligned to 10 characters, "[ stock ]"
  // when nothing went out, empty without stock.
  QString OstInDaySt(int Ind) const;
  // Some of the six stocks is positive.
  bool TestOst() const;
};

}  // namespace lmw
