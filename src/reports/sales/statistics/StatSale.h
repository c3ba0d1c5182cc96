#pragma once
// The sales statistics: how the invoices of a period spread over the hours
// of the day and over five sum intervals, averaged over its working days,
// with counts by operator, forwarder and storekeeper; the purchase
// statistics of receipts likewise. QtCore.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "reports/framework/RepGrid.h"

namespace lmw::reports {

class TStatSale {
 public:
  TStatSale() = default;
  virtual ~TStatSale() = default;

  struct Cond {
    bool CBoxTime = true, CBoxOper = false, CBoxCar = false, CBoxNab = false;
    QString EdSek;
    int32_t GrK = -1;  // the chosen client group, -1 none
    QString GrKText = QStringLiteral("(все)");
  } C;

  QString ComponentName = QStringLiteral("FormRepStatSale");
  int32_t sh = -1;
  std::array<uint8_t, 13> h_set{};
  TDateTime datb = 0, date = 0, Start = 0;
  std::array<double, 25> ASum{};
  std::array<int32_t, 25> AKol{}, AKol0{}, AKol200{}, AKol500{}, AKol1000{}, AKol2000{};
  std::vector<int32_t> ListWD;
  int32_t WDCount = 1;
  int32_t SelSek = -1, SelGrK = -1;
  // By operator and staff code; the codes are bytes, so 0..255 covers each.
  static constexpr int kCodes = 256;
  std::vector<int32_t> DocCount, DocStCount;
  std::vector<double> DocSum, DocSumDelta;
  std::vector<int32_t> CarDocCount1, CarDocStCount1, CarDocCount2, CarDocStCount2, NabDocCount, NabDocStCount;
  std::vector<double> CarGravity1, CarGravity2, NabItCount, NabGravity;

  QString PrintFN;
  QStringList Text;
  RepGrid StGrid;
  std::function<void(int stage, int percent)> progress;

  virtual void Work();
  virtual void WorkFile();
  virtual void WorkSQL();
  // One invoice: its header fields, sum S, markup M, lines L, quantity Q,
  // weight W; withSums adds the operator sums (file mode).
  struct Doc {
    double sTime = 0;
    uint8_t d = 0, m = 0, g = 0, oper = 0, st1 = 0, st2 = 0;
    double ppcTime = 0;
  };
  void Count(const Doc& h, double S, double M, int32_t L, double Q, double W, bool withSums);
  bool AccountPasses(int32_t h) const;

 protected:
  void collect();
  void heading(QStringList& out, const QString& title, bool conditions) const;
  void timeSection(QStringList& out, const char* third, bool grid);
  void operSection(QStringList& out, bool purchases) const;
  bool purchases_ = false;
};

class TStatPok : public TStatSale {
 public:
  TStatPok() {
    ComponentName = QStringLiteral("FormRepStatPok");
    purchases_ = true;
  }
  void Work() override;
  void WorkFile() override;
  void WorkSQL() override;
};

}  // namespace lmw::reports
