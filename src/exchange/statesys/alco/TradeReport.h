#pragma once
// "Отчет по торговле алкоголем": the goods sold in a period with the receipt
// each batch came from (number, date, supplier), summed by batch and price.
#include <QString>
#include <QStringList>
#include <cstddef>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "base/DateTime.h"
#include "model/reports/stock/StockRows.h"
#include "store/RecordsDocs.h"

namespace lmw::alco {

struct TRepAlcoCond {
  TDateTime datb = 0, date = 0, start = 0;
  std::set<int> saleTypes, receiptTypes;  // empty: every type
  bool medCen = false;                     // "Средняя цена продажи"
  QString componentName = QStringLiteral("FormRepAlco");
};

class TRepAlcoWork {
 public:
  std::vector<TRepAlco> rows;
  bool medCen = false;
  void AddSale(const Prihod_2& t);
  void SetPrihNom(const Prihod_2& t, int32_t nom);
  // The report's order: rows without a receipt first, by supplier.
  static bool Before(const TRepAlco& a, const TRepAlco& b);
  void Sort();
  QStringList Print(const TRepAlcoCond& c) const;
  // Builds the rows from the store and writes the print file
  // (temp + "/alco-" + component + ".txt"); its name.
  QString Work(const TRepAlcoCond& c);

 private:
  // The rows by goods code, receipt date and (without medCen) price, and by
  // code and date, so a line finds its row without a scan; rebuilt when the
  // rows were changed other than by AddSale.
  std::map<std::tuple<double, TDateTime, double>, size_t> byKey_;
  std::map<std::pair<double, TDateTime>, std::vector<size_t>> byBatch_;
  size_t keyed_ = 0, batched_ = 0;
  bool keyedMedCen_ = false;
  std::tuple<double, TDateTime, double> keyOf(double nn, TDateTime datP, double cen) const {
    return {nn, datP, medCen ? 0.0 : cen};
  }
  void forgetIndex();
};

}  // namespace lmw::alco
