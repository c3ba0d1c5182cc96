/*
 * Declares plain value rows with public fields, which a report creates through the static
 * factories and then changes directly. A factory sets the codes and names that identify the row,
 * and in some classes the figures as well; the rest start at zero, so adding to them needs no
 * preparation. The numbers beside the text fields are widths applied by the factories only, so a
 * direct assignment must cut the text itself. Nothing is cached: ratios are recomputed from the
 * current sums at each call.
 */
#pragma once
// Rows of the periodic sales and stock reports made for manufacturers,
// distributors and customer firms, and of the universal sales analyses. The
// report adds the sold quantities and sums into a row while it scans
// documents.
#include <QString>
#include <array>
#include <cstdint>

#include "base/dates/DateTime.h"
#include "store/records/RecordsDocs.h"

namespace lmw {

// One row per document line: the header gives the date, number and client, the line gives the
// goods and prices, and the caller supplies the line's number.
class TRecPelmaxSale {
 public:
  TDateTime Dat = 0;
  int32_t DocNum = 0, StrNum = 0, CodeT = 0;
  QString NameT;                       // 100
  QString EdIsm;                       // 10
  double RCen = 0, ZCen = 0, Kol = 0;  // 6-byte reals
  int32_t CodeKl = 0;
  QString NameKl;  // 100
  double Box = 0;
  static TRecPelmaxSale CreateNew(const Naklad_1& ZRec, int32_t NewStrNum, const Prihod_2& Rec);
};

// The codes come from the caller, and the line gives only the name and Mip2. The three It totals
// start at zero.
class TRecNorvelSale {
 public:
  int32_t CodeMg = 0, CodeKl = 0, CodeT = 0;
  QString NameT;  // 100
  double Mip2 = 0, ItKol = 0, ItSum = 0, ItVes = 0;
  static TRecNorvelSale CreateNew(int32_t NewCodeMg, int32_t NewCodeKl, int32_t NewCodeT, const Prihod_2& Rec);
};

// Sales and returns are summed apart, because the percentages need both.
class TRecXvmSale {
 public:
  int32_t CodeKl = 0, CodeT = 0;
  QString NameT;  // 100
  double SaleKol = 0, SaleSum = 0, RetKol = 0, RetSum = 0;
  static TRecXvmSale CreateNew(int32_t NewCodeKl, const Prihod_2& Rec);
  // Returns against sales in percent; 0 without sales.
  double ProcKol() const;
  double ProcSum() const;
};

// Holds two quantity and sum pairs side by side. Name5 stays empty unless the row is made by
// CreateNew5.
class TRecNeon {
 public:
  int32_t Code = 0;
  double Kol1 = 0, Kol2 = 0, Sum1 = 0, Sum2 = 0;
  QString Name;     // 120
  QString BarCode;  // 20
  QString Name5;    // 20
  static TRecNeon CreateNew(int32_t NewCode, double NewKol1, double NewKol2, const QString& NewName,
                            const QString& NewBarCode, double NewSum1, double NewSum2);
  static TRecNeon CreateNew5(int32_t NewCode, double NewKol1, double NewKol2, const QString& NewName,
                             const QString& NewBarCode, const QString& NewName5, double NewSum1, double NewSum2);
};

class TRecViroSale {
 public:
  int32_t CodeTA = 0;
  QString NameTA;  // 100
  int32_t CodeKl = 0;
  QString NameKl, AdresKl;  // 100
  int32_t CodeT = 0;
  QString NameT;  // 100
  double Mip = 0, Vol = 0, RSum = 0, ZSum = 0, Kol = 0;
  static TRecViroSale CreateNew(int32_t NewCodeTA, int32_t NewCodeKl, int32_t NewCodeT, const QString& NewNameTA,
                                const QString& NewNameKl, const QString& NewAdresKl, const QString& NewNameT,
                                double NewMip, double NewVol, double NewRSum, double NewZSum, double NewKol);
  // Negative when the goods were sold below their purchase sum.
  double GetNac() const { return RSum - ZSum; }
  // Markup over the purchase sum in percent; 0 when ZSum is zero.
  double GetNacProc() const;
};

class TRecYarSale {
 public:
  int32_t Code = 0;
  QString Art, Name, BarCode;                 // 255
  // The index is the period less one, so period 3 is at index 2.
  std::array<double, 7> OstKol{}, SaleKol{};  // periods 1..7 at indexes 0..6
  static TRecYarSale CreateNew(int32_t NewCode, const QString& NewName, const QString& NewArt,
                               const QString& NewBarCode);
};

class TRecDadezRS {
 public:
  QString Shop, Name;  // 255
  double OstKol = 0, SaleKol = 0;
  static TRecDadezRS CreateNew(const QString& NewShop, const QString& NewName, double NewOstKol, double NewSaleKol);
};

class TRecOstSS {
 public:
  QString Code, Name;  // 255
  double OstKol = 0;
  static TRecOstSS CreateNew(const QString& NewCode, const QString& NewName, double NewOstKol);
};

// Name has no width limit, as Create01 stores it whole.
class TRecMVJ {
 public:
  int32_t Kod = 0;
  QString Name;
  double Sum = 0;
  static TRecMVJ Create01(int32_t NewKod, const QString& NewName, double NewSum);
};

// Serves three kinds of row: a goods item from a document line, a grouping level, and goods known
// only by code. Each factory leaves Mip non-zero, while a default-constructed row has Mip 0, so
// rows should come from a factory.
class TRecUnSale {
 public:
  int32_t CodeMr = 0, CodeKl = 0, CodeT = 0;
  QString NameT;  // 100
  QString Name7;  // 20
  double Mip = 0, Mip2 = 0;
  int32_t TypeRec = 0;
  QString NameRec;  // 255
  int32_t LevelRec = 0;
  // No factory sets the document number and date; a report that needs them fills them in
  // afterwards.
  int32_t DocNom = 0;
  TDateTime DocDat = 0;
  // Sales and returns have separate totals for each measure, all starting at zero.
  double KolSale = 0, KolRet = 0, SumSale = 0, SumRet = 0, ZSumSale = 0, ZSumRet = 0, KmpSale = 0, KmpRet = 0,
         Kmp2Sale = 0, Kmp2Ret = 0;
  static TRecUnSale CreateNew(int32_t NewCodeKl, int32_t NewCodeMr, const Prihod_2& Rec);
  static TRecUnSale CreateNewUniver(int32_t NewTypeRec, const QString& NewNameRec, int32_t NewLevelRec);
  // A row for goods the catalogue no longer holds.
  static TRecUnSale CreateZero(int32_t NewCodeKl, int32_t NewCodeMr, int32_t NewCodeT);
};

}  // namespace lmw
