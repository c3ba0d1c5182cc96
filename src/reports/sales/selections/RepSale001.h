#pragma once
// The sales report (1): per buyer and goods item (or buyer, invoice and
// goods item) the quantity and, by choice, the places, the sums at
// purchase, accounting and sale prices, the delivery address, the
// manufacturer's code and the barcode, in a table; optionally of some goods
// groups and of one supplier or supplier group. Both storage modes. QtCore.
#include <QString>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/sales/RecSelectSale.h"
#include "reports/framework/FlatIndex.h"
#include "reports/framework/RepGrid.h"

namespace lmw {
struct Naklad_1;
struct Prihod_2;
struct Pk;
}  // namespace lmw

namespace lmw::reports {

class TRepSale001Run {
 public:
  std::function<void(int, int)> progress;
  RepGrid Grid;

  // The conditions.
  std::set<int> GrSet;  // empty: every group
  int32_t SelPst = -1;  // a supplier or supplier group, -1 any
  int ComBoxSort = 0;   // 0 by sales, 1 by client group then sales
  bool CBoxMP = false, CBoxZC = false, CBoxUC = false, CBoxRC = false, CBoxDocN = false, CBoxCodePr = false,
       CBoxBarCode = false;

  TDateTime datb = 0, date = 0;
  int SortCode = -1;
  std::vector<TRecSale001> StGRep;

  void Work();
  void WorkFile();
  void WorkSQL();
  TRecSale001& FindRec(int32_t CodeKl, int32_t DocNom, double NN);
  void SortRep();
  void SetGrid();

 private:
  void addLine(const Naklad_1& h, const Pk& buyer, const Prihod_2& t);
  struct Key {
    double nn = 0;
    int32_t kl = 0, doc = 0;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  FlatIndex<Key, uint32_t, KeyHash> index_;
};

}  // namespace lmw::reports
