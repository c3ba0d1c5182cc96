#pragma once
// The rows of the stock, turnover and goods-distribution reports: a stock
// row holding the whole goods card, the turnover finder's row, the goods and
// client rows of the statement by client groups, the minimum-stock order row,
// the retail sales-and-stock row, the distribution rows and the alcohol
// register's row.
#include <QString>
#include <array>
#include <cstdint>

#include "base/dates/DateTime.h"
#include "store/records/RecordsGoods.h"

namespace lmw {

struct Prihod_2;

class TOstSpecElem {
 public:
  Baz b;
  double KolPr = 0, KolSale = 0, KolReturn = 0;
  bool FDel = false;
  QString Info;  // up to 255

  static TOstSpecElem CreateNew(const Baz& bz);
  // *this = CreateNew(bz), written over this row.
  void AssignNew(const Baz& bz);
  // A card made of the line's goods fields (no stock block, priced).
  static TOstSpecElem CreateNew(const Prihod_2& tl);
  // The card's markup in percent; 0 without a purchase price.
  double ProcNac() const;

 private:
  void tail();
};

// The card's stored name where it lies: its Windows-1251 bytes, as many
// as name() decodes.
struct StoredName {
  const unsigned char* p;
  int n;
};
StoredName storedCardName(const Baz& b);
// Each byte as a round trip through the text gives it back: what
// toCp1251(name()) holds of the stored bytes.
const unsigned char* cp1251RoundTrip();

class TOborotElem {
 public:
  double NN = 0;
  int32_t Sek = 0;
  QString Name;  // up to 80
  double KolP = 0, KolR = 0, Mip = 0;
  static TOborotElem CreateNew(const Prihod_2& tl);
};

class TRepObVedGr {
 public:
  QString name;  // up to 120
  double nn = 0;
  double OstB = 0, PCount = 0, RCount = 0, OstE = 0;
  int32_t Gr = 0, Sek = 0;
  QString name5;  // up to 30
  QString name7;  // up to 10
  static TRepObVedGr Create01(const Prihod_2& tl);
  static TRepObVedGr Create02(const Baz& b);
};

class TRecTK {
 public:
  double nn = 0;
  int32_t KlCode = 0;
  double Count = 0;
  static TRecTK Create01(int32_t KlCode, double nn);
};

class TRecMin {
 public:
  double NN = 0;
  int32_t SizeCode = 0;
  QString Name;  // up to 80
  double Ost = 0, MinOst = 0;
  static TRecMin Create(const QString& Name, double NN, int32_t SizeCode);
};

class TRepSORT {
 public:
  QString Name;  // up to 80
  double NN = 0;
  int32_t Gr = 0, Pst = 0;
  double OstKolB = 0, OstKolE = 0, SaleKol = 0, SaleCen = 0;
  static TRepSORT Create01(const Prihod_2& tl, double cen);
  static TRepSORT Create02(const Baz& bz, double cen);
};

class TRepDistrib {
 public:
  double NN = 0;
  int32_t SizeCode = 0;
  QString Name;  // up to 80
  double Mip = 0;
  int32_t Gr = 0, Sek = 0, Rating = 0;
  std::array<double, 102> K{};  // one per client column, 0..101
  std::array<double, 102> D{};
  static TRepDistrib Create(double NN, double Mip, const QString& Name, int32_t Gr, int32_t SizeCode, int32_t Sek);
};

class TRecKol {
 public:
  double NN = 0;
  std::array<double, 101> m01{}, m02{};
  static TRecKol Create(double NN, const std::array<double, 101>& m01, const std::array<double, 101>& m02);
};

class TRepAlco {
 public:
  double NN = 0;
  QString Name;  // up to 100
  TDateTime DatP = 0;
  double Cen = 0, Kol = 0;
  int32_t DocNom = 0;
  QString PostName;  // up to 24
  double SumSale = 0;
  static TRepAlco Create(const Prihod_2& tl);
  // The same with the line's receipt date already read.
  static TRepAlco Create(const Prihod_2& tl, TDateTime datP);
  // The same with its goods name already made (the first 100 characters
  // of the line's).
  static TRepAlco Create(const Prihod_2& tl, TDateTime datP, QString name);
  // The average price; 0 without a quantity.
  double MedCen() const;
};

}  // namespace lmw
