#pragma once
// Cells of the cross-tab sales analyses: a goods item, group or facet
// against a buyer or buyer group with the totals the report accumulates; a
// goods item on a date of the assortment-matrix analysis; a cell of the
// goods-by-buyer grids.
#include <QString>
#include <cstdint>

#include "base/dates/DateTime.h"

namespace lmw {

struct Prihod_2;

class TRecCube {
 public:
  int32_t NN = 0;  // goods code
  int32_t Gr = 0;  // goods group, cluster or facet 1..200
  int32_t CodeKl = 0, GrKl = 0;
  int32_t DocNom = 0;  // the document that opened the cell
  double Mip = 0, Mip2 = 0;
  double Kol = 0, SumZ = 0, Sum = 0;
  QString Name, GrupName, NameKl, NameGrKl;  // up to 80
  // A cell's totals are kept beside the rows (TCubeCell): a run has tens of
  // thousands of cells among hundreds of thousands of rows, each walked
  // whole by the count, so a row holds what every row needs alone.

  // By goods group, by facet, and by facet with the buyer groups named "=="
  // (split by buyer name) and "==2==" (split by buyer note). A goods code
  // outside the 32-bit range throws std::range_error.
  static TRecCube CreateNul(const Prihod_2& tl, int32_t CodeKl_, int32_t DocNom_);
  // The buyer's part of a row (its code, name, group and the group's name),
  // for a run that makes many rows of one buyer to find once.
  struct Buyer {
    int32_t CodeKl = 0, GrKl = 0;
    QString NameKl, NameGrKl;
  };
  static Buyer BuyerOf(int32_t CodeKl_);
  static TRecCube CreateNul(const Prihod_2& tl, const Buyer& buyer, int32_t DocNom_);
  // The same made where it is kept, with the goods item's name (the line's,
  // cut to 80) and its group's name given: a run makes hundreds of
  // thousands of rows, each where it keeps it, and decodes the texts of one
  // item or group once. Its texts are copied in as it is made, not set on
  // a row made empty first. nn is the line's goods code, as TruncInt32 of
  // its nn(), which the caller has found already.
  TRecCube(const Prihod_2& tl, int32_t nn, const Buyer& buyer, int32_t DocNom_, QString name, const QString& grupName);
  TRecCube() = default;
  static TRecCube CreateNulFacet(const Prihod_2& tl, int32_t CodeKl_, int32_t DocNom_);
  static TRecCube CreateNulFacetM(const Prihod_2& tl, int32_t CodeKl_, int32_t DocNom_);

  void SetGrName();
  void SetClusterName();
  void SetFacetName();

 private:
  static TRecCube Cell(const Prihod_2& tl, int32_t gr, const Buyer& buyer, int32_t docNom);
  // Every field but the group's name.
  static TRecCube Cell(const Prihod_2& tl, int32_t gr, const Buyer& buyer, int32_t docNom, const QString& name);
  void fill(const Prihod_2& tl, int32_t gr, const Buyer& buyer, int32_t docNom, QString name);
};

// The totals of a cross-tab cell over its rows, with the packs and the
// weight of the row the cell starts at.
struct TCubeCell {
  int32_t KlCount = 0;
  double MedSKU = 0;
  double ItKol = 0, ItSum = 0, ItSumZ = 0, ItMipPlus = 0, ItMip2Plus = 0;
  int32_t CountSKU = 0, CountDoc = 0;
  double Mip = 0, Mip2 = 0;
  double ItProc() const;  // markup percent
  double ItMip() const;   // packages
  double ItMip2() const;  // weight
};

class TRecCubM {
 public:
  int32_t NN = 0;
  QString Name;  // named by the window
  TDateTime Dat = 0;
  double Kol = 0;
  static TRecCubM CreateNul(const Prihod_2& tl, TDateTime Dat_);
};

class TRecGridTP {
 public:
  double NN = 0;
  int32_t CodeKl = 0;
  QString Name;
  double Mip = 0, Mip2 = 0, Kol = 0, Sum = 0;
  static TRecGridTP CreateNul(int32_t NewCodeKl, double NewNN);
};

}  // namespace lmw
