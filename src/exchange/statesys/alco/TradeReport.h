#pragma once
// "Отчет по торговле алкоголем": the goods sold in a period with the receipt
// each batch came from (number, date, supplier), summed by batch and price.
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/stock/StockRows.h"
#include "reports/framework/FlatIndex.h"
#include "store/records/RecordsDocs.h"

namespace lmw::alco {

struct TRepAlcoCond {
  TDateTime datb = 0, date = 0, start = 0;
  std::set<int> saleTypes, receiptTypes;  // empty: every type
  bool medCen = false;                     // "Средняя цена продажи"
  QString componentName = QStringLiteral("FormRepAlco");
};

class TRepAlcoWork {
 public:
  TRepAlcoWork();
  ~TRepAlcoWork();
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
  // rows were changed other than by AddSale. Both, and the sort's buffers,
  // are kept from run to run, as the window keeps this object.
  struct RowKey {
    double nn = 0, datP = 0, cen = 0;
    bool operator==(const RowKey& o) const { return nn == o.nn && datP == o.datP && cen == o.cen; }
  };
  struct RowKeyHash {
    size_t operator()(const RowKey& k) const;
  };
  reports::FlatIndex<RowKey, uint32_t, RowKeyHash> byKey_;
  // A batch's rows: its first row by (code, date, 0) and the next of each row
  // of the same batch after it (kNoRow at the end).
  reports::FlatIndex<RowKey, uint32_t, RowKeyHash> byBatch_;
  std::vector<uint32_t> nextOfBatch_;
  size_t keyed_ = 0, batched_ = 0;
  bool keyedMedCen_ = false;
  RowKey keyOf(double nn, TDateTime datP, double cen) const { return {nn, datP, medCen ? 0.0 : cen}; }
  void forgetIndex();
  struct SortKey;
  std::vector<SortKey> sortKeys_;
  std::string sortNames_;
  std::vector<TRepAlco> sorted_;
};

}  // namespace lmw::alco
