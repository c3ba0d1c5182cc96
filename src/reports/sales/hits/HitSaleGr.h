#pragma once
// The sales structure by goods groups: one row per goods group (in the
// database, optionally per cluster of groups) of the posted sales lines of a
// period with its purchase, sale and markup sums, quantity and weight, and
// in the database the sums without VAT; a fixed-width text, a grid and a
// chart. QtCore.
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

namespace lmw::reports {

class THitSaleGr {
 public:
  THitSaleGr();
  virtual ~THitSaleGr() = default;

  struct Cond {
    int RGSort = 0;  // "Показывать на графике": 0 sale sum, 1 markup, 2 quantity
    QString EdKolPos = QStringLiteral("10");
    bool CBoxSortCode = false, CBoxSortName = false, CBoxVideoNul = false, CBoxNDS = false, CBoxCluster = false,
         CBoxNotZeroCen = false, CBoxSelKl = false, CBoxSelKl2 = false;
    int RGValRub = 0;
    int32_t MgCode = 1000;
    QString MgText = QStringLiteral("(все)");
    std::set<int> GrChecked, NotGrChecked;
    QString StSelModel;
    QStringList ListSelModel;
  } C;

  QString ComponentName = QStringLiteral("FormHitSaleGr");
  int CodeSort = 1;
  int32_t sh = -1, KodPst = -1, KodDelKl = -1, SelMCode = 1000;
  std::array<uint8_t, 13> h_set{};
  std::set<int> SetSelGr, SetNotSelGr;
  TDateTime datb = 0, date = 0, Start = 0;
  std::vector<std::unique_ptr<TRepHitSaleKl>> StGRep;

  QString PrintFN;
  QStringList Text;
  RepGrid StGrid;
  chart::ChartModel Chart;
  static constexpr int kPie = 0, kBars = 1;
  std::function<void(int stage, int percent)> progress;

  void Work();
  virtual void RunWorkFile();
  virtual void RunWorkSQL();
  virtual void Print();
  void Sort();
  void VideoGrid();
  void InChart();
  bool StGRepCompXE(const TRepHitSaleKl& a, const TRepHitSaleKl& b) const;
  bool DocumentPasses(int32_t h, int32_t kod) const;
  KlCondOnce klPasses_;  // the run's client condition, asked once a client
  // The run's group alone and its excluded clients, asked once a client.
  KlCondOnce groupPasses_, excluded_;

 protected:
  // The row of a key, made with the name when missing.
  TRepHitSaleKl& rowOf(int32_t code, const QString& name);
  // The text's file prefix, title and the lines naming the accounts,
  // clients and excluded client.
  virtual QString prefix() const { return QStringLiteral("hit_tg-"); }
  virtual QString title() const { return QStringLiteral(" Структура продаж по товарным группам "); }
  virtual void accountLines(QStringList& out) const;
  virtual void excludedLine(QStringList& out) const;
  // The purchases print no sums without VAT and no total markup percent.
  bool receipts_ = false;
  bool purchase_ = true;

 private:
  FlatIndex<int32_t, TRepHitSaleKl*, SpreadHash> index_;
};

// The purchase structure by goods groups: the receipt lines of the period.
class THitPrGr : public THitSaleGr {
 public:
  THitPrGr();
  void RunWorkFile() override;
  void RunWorkSQL() override;

 protected:
  QString prefix() const override { return QStringLiteral("hit_pgr-"); }
  QString title() const override { return QStringLiteral(" Структура покупок по товарным группам "); }
  void accountLines(QStringList& out) const override;
  void excludedLine(QStringList& out) const override;
  bool receiptPasses(int32_t h, int32_t kp) const;
  void addReceiptLine(int32_t s, long double q, long double w, long double r, long double n, long double z,
                      bool clusters);
};

}  // namespace lmw::reports
