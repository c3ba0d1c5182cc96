#pragma once
// Rows of the stock-now reports: the stock structure row (a goods group or
// supplier), the purchase-order row, the order fulfilment row, the stock by
// shop (and brand) row, the pattern row and the stock scan rows.
#include <QString>
#include <array>
#include <cstdint>

#include "base/dates/DateTime.h"
#include "model/reports/stock/RecScanOstSh.h"

namespace lmw {

struct Baz;
struct Prihod_2;

class TRepOstSt {
 public:
  int32_t Kod = 0;
  QString Name;  // up to 80
  double ZSum = 0, USum = 0, NSum = 0, Kol = 0, Proc = 0;
  double SaleZSum = 0, SaleUSum = 0, SaleNSum = 0, SaleKol = 0, SaleProc = 0;
  double SumMip = 0, SumGrav = 0;
  bool FItog = false;
  static TRepOstSt CreateNul(int32_t NewKod, const QString& NewName);
};

class TRecSimpZ {
 public:
  int32_t NN = 0, Gr = 1;
  QString Name;  // up to 80
  int32_t CodePst = 0;
  double OstKol = 0, SaleKol = 0, SaleNac = 0, DaySaleKol = 0, KolZ = 0, ZCen = 0, UCen = 0, SaleOfDay = 0;
  int32_t Mip = 1;
  QString Name51;  // up to 20
  // Throws std::range_error for a code outside 32 bits.
  static TRecSimpZ CreateNul(double NewNN, const QString& NewName, int32_t NewCodePst);
  double ProcNac() const;
  double OstOfDay() const;  // 1000 without daily sales
  double ZOfDay() const;
};

class TWorkElem {
 public:
  std::array<double, 201> MZak{}, MWork{}, MZakS{}, MWorkS{};
  double Model = 0;
  QString NameModel;  // up to 40
  double Zak = 0, ZakAll = 0, WorkAll = 0, ZakS = 0, ZakAllS = 0, WorkAllS = 0;
  static TWorkElem CreateNul(const QString& Name, double Model);
};

class TRecOstSh {
 public:
  QString Shop, Brand;
  double OstKol = 0, ZSum = 0, RSum = 0, SaleKol = 0, SaleZSum = 0, SaleRSum = 0;
  bool FlagItog = false;
  static TRecOstSh CreateNew(const QString& Shop, double OstKol, double ZSum, double RSum, double SaleKol,
                             double SaleZSum, double SaleRSum, bool FlagItog);
  static TRecOstSh CreateNew(const QString& Shop, const QString& Brand, double OstKol, double ZSum, double RSum,
                             double SaleKol, double SaleZSum, double SaleRSum, bool FlagItog);
};

class TRecPattern {
 public:
  QString Name;
  double Kol = 0, Sum = 0, SumSale = 0;
  static TRecPattern CreateNew(const QString& NewName);
};

class TRecScanOst {
 public:
  QString NN, Name;
  double Kol = 0, SumZ = 0, SumR = 0, SumOpt2 = 0;
  TDateTime Dat = 0;
  static TRecScanOst CreateNul(const Baz& b, double Q, bool FlagName);
  // The same with the card's last receipt date as CreateNul takes it.
  static TRecScanOst CreateNul(const Baz& b, double Q, bool FlagName, TDateTime Dat);
  // The same with the row's goods text made already (ScanGoodsText of the
  // card), which the row shares.
  static TRecScanOst CreateNul(const Baz& b, double Q, bool FlagName, TDateTime Dat, const QString& key);
  static TRecScanOst CreateItog();
};

// The goods text of the scan rows: the name trimmed right, or the code.
QString ScanGoodsText(double model, const QString& name, bool FlagName);

}  // namespace lmw
