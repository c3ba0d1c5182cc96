#pragma once
// Rows of the sales and purchase analyses and of the size-grid print forms:
// a document line with its header, a goods group with stock and sales sums,
// a goods item by markup, a receipt line of the purchase history, a detailed
// sales line, a pair of sums, an extra income or expense, an invoice of the
// handheld sales history, a line with its quantities by size.
#include <QString>
#include <cstdint>
#include <string_view>

#include "base/dates/DateTime.h"
#include "model/RowHelpers.h"
#include "store/records/RecordsDocs.h"

namespace lmw {

class TRecSelectSale {
 public:
  static constexpr int kPrim = 75;
  // The joined sales notes are kept to 64 characters: the selections' print
  // layouts have been built on that width.
  static constexpr int kSalePrim = 64;

  int32_t N = 0;
  TDateTime Dat = 0;
  QString Prim;  // document notes, up to 75
  Prihod_2 RecT;
  int32_t Kod = 0;
  QString NameKl;   // up to 75
  double ACen = 0;  // price to compare with
  int32_t Oper = 0;
  double ISum = 0, IKol = 0, IMip2 = 0, IMip = 0;

  static TRecSelectSale Create(const Naklad_1& Z, const Prihod_2& T);
  // The control of selling prices: with the price to compare with.
  static TRecSelectSale Create(const Naklad_1& Z, const Prihod_2& T, double NewACen);
  static TRecSelectSale Create(const Prihod_1& Z, const Prihod_2& T);

 private:
  static TRecSelectSale Row(int32_t n, uint8_t d, uint8_t m, uint8_t g, int32_t kod, uint8_t oper, const Prihod_2& T);
};

// The part of a sales or receipt line a selection keeps: its figures
// decoded once and the goods name's bytes, a sixth of the whole record, so
// that a year's lines lie close together for the sort, the text and the
// grid. The accessors read as the line's own do; the setters store what
// the line's would (figures at the record's precision, the name cut).
class TSelSaleLine {
 public:
  static constexpr int kNameLen = 120;

  TSelSaleLine() = default;
  explicit TSelSaleLine(const Prihod_2& t);

  double nn() const { return nn_; }
  double kol() const { return kol_; }
  double kmp() const { return kmp_; }
  double cz() const { return cz_; }
  double czg() const { return czg_; }
  double kmp2() const { return kmp2_; }
  double vol() const { return vol_; }
  int32_t dt_r() const { return dt_r_; }
  int32_t pst() const { return pst_; }
  uint8_t s() const { return s_; }
  uint8_t sub_gr() const { return sub_gr_; }
  std::string_view nameView() const { return {name_, nameLen_}; }
  QString name() const;

  void setNn(double v);
  void setKol(double v);
  void setKmp(double v);
  void setCz(double v);
  void setCzg(double v);
  void setKmp2(double v);
  void setVol(double v);
  void setDt_r(int32_t v) { dt_r_ = v; }
  void setPst(int32_t v) { pst_ = v; }
  void setS(uint8_t v) { s_ = v; }
  void setSub_gr(uint8_t v) { sub_gr_ = v; }
  void setName(const QString& v);

 private:
  double nn_ = 0, kol_ = 0, kmp_ = 0, cz_ = 0, czg_ = 0, kmp2_ = 0, vol_ = 0;
  int32_t dt_r_ = 0, pst_ = 0;
  uint8_t s_ = 0, sub_gr_ = 0, nameLen_ = 0;
  char name_[kNameLen];
};

// A row of the sales and purchase selections: a line's kept part with its
// document's number, date, client and notes.
class TSelSaleRow {
 public:
  int32_t N = 0;
  TDateTime Dat = 0;
  QString Prim;  // document notes
  TSelSaleLine RecT;
  int32_t Kod = 0;
  QString NameKl;  // up to 75
  int32_t Oper = 0;
  double ISum = 0, IKol = 0, IMip2 = 0, IMip = 0;

  // The rows TRecSelectSale::Create makes, with the line's kept part.
  static TSelSaleRow Create(const Naklad_1& Z, const Prihod_2& T);
  static TSelSaleRow Create(const Prihod_1& Z, const Prihod_2& T);
};

class TRecGrupSale {
 public:
  QString NameGr;
  int32_t CodeGr = 0;
  double KolB = 0, ZSumB = 0, RSumB = 0;  // opening stock
  double KolE = 0, ZSumE = 0, RSumE = 0;  // closing stock
  double KolS = 0, ZSumS = 0, RSumS = 0;  // sales
  double SumMoney = 0, SumMoney01 = 0, SumMoney02 = 0;
  static TRecGrupSale Create(const QString& NewNameGr, int32_t NewCodeGr);
  double SumDelta() const;  // markup of the sales
  // Markup in percent of the opening stock at purchase prices.
  double ProcDelta() const;
  // The same over F times the opening stock; 0 for a zero divisor, F = 0
  // included.
  double ProcM(double F) const;
};

class TRepGPS {
 public:
  double NN = 0;
  QString Name;  // up to 80
  double Kol = 0, ZSum = 0, Nac = 0, RSum = 0;
  static TRepGPS Create(const QString& NewName, double NewNN);
  double ProcNac() const;
};

class TRepZakup {
 public:
  double NN = 0;
  QString Name;  // always 50
  double KolS = 0, KolZ = 0, CenZ = 0;
  int32_t PostKod = 0;
  TDateTime DocDat = 0;
  int32_t DocNom = 0;
  static TRepZakup Create(const Prihod_2& NewRec);
};

class TRecSale001 {
 public:
  double NN = 0;
  int32_t CodeKl = 0, GrupKl = 0, DocNom = 0;
  QString Name, NameKl, AdresKl, AdresDost;
  QString Mera;             // up to 10
  QString CodePr, BarCode;  // up to 50
  double Mip = 0, Kol = 0, SumZC = 0, SumUC = 0, SumRC = 0;
  static TRecSale001 CreateNew(int32_t NewCodeKl, double NewNN, int32_t NewDocNom);
};

class TElemSD {
 public:
  double SumZ = 0, SumR = 0;
  static TElemSD Create01(double NewSumZ, double NewSumR);
};

class TRecPlus {
 public:
  int32_t Cell = 0, MType = 0;
  double Sum = 0;
  static TRecPlus Create(int32_t NewCell, int32_t NewMType);
};

class TRecHistPPC {
 public:
  int32_t CodeKl = 0;
  QString NameKl;
  int32_t DocNom = 0;
  TDateTime DocDate = 0;
  double DocSum = 0;
  int32_t DocPos = 0;  // lines
  static TRecHistPPC Create(const Naklad_1& Z, double NewDocSum, int32_t NewDocPos);
};

class TRecNkS {
 public:
  Prihod_2 tl;
  NumArray<double, 1, 200> K;  // quantity per size column
  static TRecNkS Create(const Prihod_2& NewTl);
};

}  // namespace lmw
