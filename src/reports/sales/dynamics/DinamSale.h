#pragma once
// The sales dynamics: the sales of a period spread over consecutive
// intervals of one length (a day to a year), each with its sales at
// purchase prices, income, gross profit and markup, as a fixed-width text,
// a grid and a chart of bars, lines and two least-squares trend lines. The
// purchase dynamics derives from it with the receipts as its source. QtCore.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <set>
#include <vector>

#include "base/dates/DateTime.h"
#include "clients/KlCondOnce.h"
#include "model/reports/sales/Dinam.h"
#include "platform/chart/ChartModel.h"
#include "reports/framework/FlatIndex.h"
#include "reports/framework/RepGrid.h"

namespace lmw {
struct Prihod_2;
}

namespace lmw::reports {

// The excluded-clients heading of a text: " кроме клиентов " with the
// clients the directory marked, three to a line, else " кроме клиента "
// with the one chosen.
void ExcludedClientLines(QStringList& out, int32_t KodDelKl);

class TDinamSale {
 public:
  TDinamSale();
  virtual ~TDinamSale() = default;

  // Conditions as the window hands them.
  struct Cond {
    int CBoxInt = 3;  // "Интервал": день, неделя, декада, месяц, квартал, год
    bool CBoxSelGT = false, CBoxNotGT = false, CBoxSelKl = false, CBoxTypeOnly = false, CBoxNameOnly = false,
         CBoxNameNot = false, CBoxSelKl2 = false;
    std::set<int> GrChecked, NotGrChecked;
    int32_t TOnlyCode = -1;
    QString TOnlyName;
    QString EdName;
    int32_t MgCode = 1000;
    QString MgText = QStringLiteral("(все)");
    QString StSelModel;
    QStringList ListSelModel;
  } C;

  QString ComponentName = QStringLiteral("FormDinamSale");
  // The run's members.
  std::vector<TDinam> LDinam;
  TDateTime datb = 0, date = 0, Start = 0;
  int32_t KodProv = -1, KodPst = -1, KodDelKl = -1, SelMCode = 1000, sh = -1;
  std::array<uint8_t, 13> h_set{};
  QString SelName, SelNameNot, SetDelGrupKl;
  std::set<int> GrSet, NotGrSet;

  // Results.
  QString PrintFN;
  QStringList Text;
  RepGrid StGrid;
  chart::ChartModel Chart;
  std::function<void(int stage, int percent)> progress;

  void Work();
  virtual void RunWorkFile();
  virtual void RunWorkSQL();
  virtual void VideoGrid();
  void RunWorkSQLDadez();
  // The first bucket holding the date, null when none.
  TDinam* Find(TDateTime d);
  // The trend over the buckets: which 2 fits SumZ, any other the gross profit.
  void WorkLine(double& a, double& b, int which) const;

  // The period labels: of the text (with its filling), of the grid, of the chart.
  QString textLabel(const TDinam& d) const;
  QString gridLabel(const TDinam& d) const;
  QString chartLabel(const TDinam& d) const;

  // The chart menu: bars ("Гистограмма"), lines ("Zazed"), the trend lines.
  void MenuGistClick();
  void MenuLineClick();
  void MenuHiClick();
  bool MenuHiChecked = true;
  enum { kIncomeBars, kProfitBars, kIncomeTrend, kProfitTrend, kIncomeLine, kProfitLine };

 protected:
  virtual void prepare();
  virtual void printText();
  // The values of the bars and lines of index 0/4 and 1/5 of a bucket.
  virtual std::pair<double, double> chartValues(const TDinam& d) const { return {d.SumR, d.SumR - d.SumZ}; }
  void makeBuckets();
  void fillChart();
  bool invoicePasses(int32_t h, int32_t kod) const;
  KlCondOnce klPasses_;  // the run's client condition, asked once a client
  // The run's group alone and its excluded clients, asked once a client.
  KlCondOnce groupPasses_, excluded_;
  template <class H, class Takes>
  void sumDocuments(const QString& z, const QString& t, Takes takes, double (Prihod_2::*value)() const,
                    bool excludesName);
  // The grid: the columns (heading, width) and, after the row number and
  // the period, the cells of a bucket.
  void fillGrid(const std::vector<std::pair<const char*, int>>& columns,
                const std::function<QStringList(const TDinam&)>& cells);
  QStringList conditionLines(bool sales) const;
  bool purchase_ = true;

 private:
  FlatIndex<int64_t, int, SpreadHash> days_;
};

// The purchase dynamics: the receipts of the period.
class TDinamPk : public TDinamSale {
 public:
  TDinamPk();
  void RunWorkFile() override;
  void RunWorkSQL() override;
  void VideoGrid() override;

 protected:
  void prepare() override;
  void printText() override;
  std::pair<double, double> chartValues(const TDinam& d) const override { return {d.SumZ, d.SumR - d.SumZ}; }
  bool receiptPasses(int32_t h, int32_t kp) const;
};

}  // namespace lmw::reports
