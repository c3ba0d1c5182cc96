#pragma once
// The analysis of sales and stock by goods item over a period: stock at the
// start and at the end on the chosen stock accounts, sales on the chosen
// sales accounts, receipts of the period; then the report kind, the order,
// a fixed-width text and a grid. QtCore.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/sales/HitSaleKl.h"
#include "reports/framework/FlatIndex.h"
#include "reports/framework/RepGrid.h"

namespace lmw {
struct Baz;
struct Prihod_2;
class LinesInPlace;
}  // namespace lmw

namespace lmw::reports {

class TSaleA {
 public:
  struct Cond {
    int RGSort = 0;  // 0 revenue .. 5 names
    int RGVid = 0;   // 0 sold, 1 unsold, 2 all, 3 old unsold
    bool CBoxDivGr = false, CBoxDivPst = false, CBoxDivDat = false, CBoxWeek = false;
    bool CBoxKol = true, CBoxSum = true, CBoxNacSum = false, CBoxCen = false, CBoxZCen = false,
         CBoxOstInDay = false, CBoxPst = false, CBoxDat = false, CBoxKOb = false, CBoxMP = false,
         CBoxName5 = false;
    QString EdDay = QStringLiteral("0");
    std::set<int> GrChecked, NotGrChecked;  // the ticked items of the two group lists
    QString StSelModel;                     // ";code;code;" of the goods chosen in the tree
  } C;

  QString ComponentName = QStringLiteral("FormRepSaleA");
  // Stock accounts (sh, h_set) come from the report period's conditions;
  // the sales accounts are the window's own.
  int32_t sh = -1, Rsh = -1, KodSelPst = -1;
  std::array<uint8_t, 13> h_set{}, Rh_set{};
  std::set<int> SetSelGr, SetNotSelGr;
  TDateTime datb = 0, date = 0, Start = 0;
  double DayInt = 0;
  int DayCount = 0;
  bool FSort = false;
  std::vector<std::unique_ptr<TRepSaleA>> StGRep;

  QString PrintFN;
  QStringList Text;
  RepGrid StGrid;
  std::function<void(int stage, int percent)> progress;

  void Work();
  void WorkFile();
  void WorkSQL();
  void RunPostFilter();
  void FilterRows();
  void Sort();
  void Print();
  void VideoGrid();
  // -1 or 1, never equal: a before b.
  int StGRepCompXE(const TRepSaleA& a, const TRepSaleA& b) const;
  TRepSaleA& RowOfLine(const Prihod_2& t);
  TRepSaleA& RowOfGoods(const Baz& b);

  // Days of trade between the two dates, the end day included in the
  // weekend correction as the report counts it.
  static double TradeDays(TDateTime b, TDateTime e, bool weekends);

 private:
  void openingStock();
  bool stockAccount(int32_t a) const;
  bool salesAccount(int32_t a) const;
  bool supplierPasses(int32_t pst) const { return KodSelPst == -1 || KodSelPst == pst; }
  // Quantity q at price p (and the line's purchase price) into the end stock
  // and, for a document before the period, the start stock.
  void addStock(TRepSaleA& r, double q, double cz, double p, bool before);
  bool purchase_ = true;
  int stockSetTop_ = -1, salesSetTop_ = -1;  // the sets' highest accounts in the run
  // The rows by the parts of their key: the goods code, and the supplier and
  // the receipt date where the rows are divided by them.
  struct RowBits {
    int32_t code, pst, dat;
    bool operator==(const RowBits&) const = default;
  };
  struct RowHash {
    size_t operator()(const RowBits& k) const {
      return spreadBits((uint64_t(uint32_t(k.code)) << 32 | uint32_t(k.pst)) ^ spreadBits(uint32_t(k.dat)));
    }
  };
  RowBits rowKey(int32_t pst, int32_t datPr, double nn) const;
  // The lines' rows asked for; lineKeys_ holds each line's key.
  std::span<const Prihod_2> prefetched(const LinesInPlace& lines);
  TRepSaleA& RowOfLine(const Prihod_2& t, RowBits key);
  std::vector<RowBits> lineKeys_;
  FlatIndex<RowBits, TRepSaleA*, RowHash> rowIndex_{4096};
};

}  // namespace lmw::reports
