#pragma once
// The goods turnover sheet with prices: one row per goods item and price
// pair, so that stock held or moved at different prices shows on separate
// rows. The purchase-price switch splits the rows by purchase price, the
// accounting-price switch by accounting price; with neither there is one
// row per goods code. A sale or a transfer at another price and a
// revaluation move the quantity from one price row to the other; values are
// never accumulated, each is a row price times a quantity when shown. QtCore.
#include <unordered_map>
#include <vector>

#include "reports/stock/ObVedom.h"

namespace lmw::reports {

class TObVedomDivCen : public TObVedom {
 public:
  TObVedomDivCen();

  void SetData(const Prihod_2& zt, int8_t OperKod, int8_t DocKod) override;
  void SetOst() override;
  void Clear() override;
  void Print() override;
  void VideoGrid() override;

  // Operations of the family after the base's.
  virtual bool GetFlagUseSek() { return false; }
  // The first row of the code whose prices equal the given ones where the
  // switches split by them; -1 when none.
  virtual int FindDC(uint8_t sek, double nn, double zcen, double rcen);

  TRepObVedDC& RowDC(int i) { return static_cast<TRepObVedDC&>(*StGRep[size_t(i)]); }
  static double Closing(const TRepObVedDC& r) { return r.ok + r.pk - r.rk + r.dk; }

 protected:
  // Adds a row and indexes it under its code; its index.
  int AddRowDC(std::unique_ptr<TRepObVedDC> row);
  // The row of a key, made from the line when missing.
  int RowOf(const Prihod_2& zt, double zcen, double rcen, bool withSek, uint8_t sek);

 private:
  void reindex();
  // The rows of each code in their order (indexes into StGRep).
  std::unordered_map<int32_t, std::vector<int>> byCode_;
};

}  // namespace lmw::reports
