#pragma once
// "Отчет по торговле алкоголем": the goods sold in a period with the receipt
// each batch came from (number, date, supplier), summed by batch and price.
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/dates/DateTime.h"
#include "base/text/CellTexts.h"
#include "model/reports/stock/StockRows.h"
#include "reports/framework/CodeSlots.h"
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
  // AddSale of each line in order.
  void AddSales(std::span<const Prihod_2> lines);
  // How many lines were looked up by hash (a code without a slot of its own).
  size_t HashedLookups() const { return hashed_; }
  // How many receipt dates were read from their packed form: once a date
  // a run, however many lines name it.
  size_t DatesRead() const { return datesRead_; }
  // How many blocks the rows' goods names have taken so far.
  long long NameBlocksMade() const { return nameBlocks_.made(); }
  void SetPrihNom(const Prihod_2& t, int32_t nom);
  // The report's order: rows without a receipt first, by supplier.
  static bool Before(const TRepAlco& a, const TRepAlco& b);
  void Sort();
  // How many times the last Sort compared two rows whole: only rows alike
  // in their number, supplier, receipt date and name are.
  size_t SortCompared() const { return sortCompared_; }
  // How many row texts (a goods or supplier name each) were put into the
  // page's bytes since the last Sort began: a run puts each in once, for the
  // sort, and its print takes them from there.
  size_t NamesEncoded() const { return namesEncoded_; }
  // The print file's bytes: Windows-1251, "\r\n" after each line.
  QByteArray PrintBytes(const TRepAlcoCond& c) const;
  // The print's lines, as its file holds them.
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
  // A whole code's rows are chained from its slot (a row's place + 1) through
  // nextOfCode_, a code having few batches and prices; other codes' rows are
  // found by hash.
  reports::CodeSlots<uint32_t> firstOfCode_;
  std::vector<uint32_t> nextOfCode_;
  reports::FlatIndex<RowKey, uint32_t, RowKeyHash> byKey_;
  size_t hashed_ = 0;
  // The packed receipt dates read so far (the reading formats and parses
  // the date), in a slot by the packed value; emptied with the index.
  struct DateSlot {
    int32_t packed = 0;
    bool set = false;
    TDateTime date = 0;
  };
  std::vector<DateSlot> dates_;
  size_t datesRead_ = 0;
  TDateTime dateOf(int32_t packed);
  void indexRow(uint32_t i);
  void addLine(const Prihod_2& t);
  // A batch's rows: its first row by (code, date, 0) and the next of each row
  // of the same batch after it (kNoRow at the end).
  reports::FlatIndex<RowKey, uint32_t, RowKeyHash> byBatch_;
  std::vector<uint32_t> nextOfBatch_;
  size_t keyed_ = 0, batched_ = 0;
  bool keyedMedCen_ = false;
  RowKey keyOf(double nn, TDateTime datP, double cen) const { return {nn, datP, medCen ? 0.0 : cen}; }
  void forgetIndex();
  struct SortKey;
  std::string sortNames_;
  // Each row's sort key as bytes, row i's from sortAt_[i] to sortAt_[i + 1].
  std::string sortBytes_;
  std::vector<uint32_t> sortAt_;
  size_t sortCompared_ = 0;
  // Each row's goods and supplier name in sortNames_, in the rows' order as
  // the last Sort left them: what a print right after it writes.
  using NameBytes = std::vector<std::pair<std::string_view, std::string_view>>;
  NameBytes sortedNames_;
  mutable size_t namesEncoded_ = 0;
  // The rows' goods names, decoded into shared blocks kept from run to run:
  // no heap block a row, and the last run's blocks serve again once its
  // rows are gone.
  CellBlocks nameBlocks_;
  CellTexts nameTexts_{&nameBlocks_};
  // The print, its rows' names taken from names when given (row i's at i).
  QByteArray printBytes(const TRepAlcoCond& c, const NameBytes* names) const;
  std::vector<TRepAlco> sorted_;
};

}  // namespace lmw::alco
