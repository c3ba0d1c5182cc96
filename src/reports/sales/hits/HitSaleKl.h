#pragma once
// The sales structure by buyers: one row per buyer (or client group,
// manager or sales channel) of the posted sales invoices of a period with
// its sale, markup and purchase sums, weight, quantity, invoice count and a
// rating of four criteria; a fixed-width text, a grid and a chart. QtCore.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "base/dates/DateTime.h"
#include "clients/KlCondOnce.h"
#include "model/reports/sales/HitSaleKl.h"
#include "platform/chart/ChartModel.h"
#include "reports/framework/FlatIndex.h"
#include "reports/framework/RepGrid.h"

namespace lmw {
struct Naklad_1;
struct Prihod_2;
}  // namespace lmw

namespace lmw::reports {

// The sale, markup and purchase sums of one invoice line by the currency
// choice (0 roubles, 1 currency) and "UseRub": kurs is the invoice's rate,
// rateD the rate of its date; the line's receipt-date rate is looked up.
// Throws naming the invoice when a rate it divides by is zero.
struct RatedLineSums {
  long double sale = 0, markup = 0, cost = 0;
};
class CurrencyTable {
 public:
  CurrencyTable(int valRub, bool useRub) : inCurrency_(valRub == 1), rub_(useRub) {}
  // The invoice's rates, checked where they divide.
  void invoice(const Naklad_1& h);
  RatedLineSums line(const Prihod_2& t) const;

 private:
  bool inCurrency_, rub_;
  double kurs_ = 1, rateD_ = 1;
};

class THitSaleKl {
 public:
  THitSaleKl();
  virtual ~THitSaleKl() = default;

  enum Grouping { None, ByClientGroup, ByManager, ByChannel };
  // Conditions as the window hands them.
  struct Cond {
    int RGCode = 0;  // "Показывать на графике": 0 sale sum, 1 markup, 2 weight
    QString EdKolPos = QStringLiteral("10");
    int ComBoxGrup = None;
    bool CBoxNac = false, CBoxZSum = false, CBoxMip2 = false, CBoxKol = false, CBoxStat = false,
         CBoxStatSum = false, CBoxR = false, CBoxAdres = false, CBoxPrim = false, CBoxMg = false,
         CBoxSortName = false, CBoxSortR = false, CBoxNil = false, CBoxReturn = false, CBoxSelKl = false,
         CBoxSelKl2 = false;
    int RGValRub = 0;  // 0 "суммы в рублях", 1 "суммы в валюте"
    int32_t ChanCode = 1000, MgCode = 1000;
    QString ChanText = QStringLiteral("(все)"), MgText = QStringLiteral("(все)");
    std::set<int> GrChecked, NotGrChecked;
    QString EdName;
    QString StSelModel;
    QStringList ListSelModel;
  } C;

  QString ComponentName = QStringLiteral("FormHitSaleKl");
  int CodeSort = 1, RealCodeSort = 1;
  int32_t sh = -1, KodPst = -1, KodDelKl = -1, SelMCode = 1000, SelChanCode = 1000;
  std::array<uint8_t, 13> h_set{};
  std::set<int> SetSelGr, SetNotSelGr;
  QString SelName;
  TDateTime datb = 0, date = 0, Start = 0;
  std::vector<std::unique_ptr<TRepHitSaleKl>> StGRep;

  // Results of the last run.
  QString PrintFN;
  QStringList Text;
  RepGrid StGrid;
  chart::ChartModel Chart;
  static constexpr int kPie = 0, kBars = 1;
  std::function<void(int stage, int percent)> progress;

  void Work();
  void RunWork();
  void RunWorkSQL();
  void SetR();
  void Sort();
  void Print();
  void InChart();
  void VideoGrid();
  // The row order; a tie never reports equal (A first).
  bool StGRepCompXE(const TRepHitSaleKl& a, const TRepHitSaleKl& b) const;
  // The buyer tests of an invoice header.
  bool BuyerPasses(int32_t h, int32_t kod) const;
  KlCondOnce klPasses_;  // the run's client condition, asked once a client
  KlCondOnce excluded_;  // the excluded clients, asked once a client
  // The line tests.
  bool LinePasses(const Prihod_2& t) const;
  // The row of an invoice by the grouping, made when missing.
  TRepHitSaleKl& RowOf(int32_t kod);

 private:
  void addZeroRows();
  FlatIndex<int32_t, TRepHitSaleKl*, SpreadHash> index_;
  bool purchase_ = true;
};

}  // namespace lmw::reports
