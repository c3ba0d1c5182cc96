#pragma once
// The sales and stock analysis of goods ("hitso-"): on the goods turnover
// sheet of one account, the goods sold in the period with their sales and
// what is left, and the goods that stayed unsold with their stock, ranked by
// revenue, markup or quantity and cut to a number of lines; or the order
// proposal: each sold item whose closing stock is below its sales. Both
// storage modes. QtCore.
#include <QString>

#include "reports/stock/moves/ObVedom.h"

namespace lmw::reports {

class THitSaleOst : public TObVedom {
 public:
  THitSaleOst() { ComponentName = QStringLiteral("FormHitSaleOst"); }

  // The conditions of the window.
  bool CBoxSale = false, CBoxNotSale = false, CBoxZakaz = false, CBoxDivGr = false;
  bool CBoxSelGT = false, CBoxSelPst = false, CBoxName = false, CBoxName5 = false;
  int RGCode = 0;           // 0 revenue, 1 markup, 2 quantity
  QString EdKolStr = QStringLiteral("100");
  int32_t KodGr = -1;       // the chosen goods group (with CBoxSelGT)
  int32_t KodPst = -1;      // the chosen supplier (with CBoxSelPst)

  int CodeSort = 0;
  int MaxStrCount = 1000;

  void Work() override;
  void SetData(const Prihod_2& zt, int8_t OperKod, int8_t DocKod) override;
  // The closing stock into the opening triple, then the kept rows.
  void Clear() override;
  void Sort();
  void Print() override;
  void PrintZakaz();
  bool RowBefore(const TRepObVed& a, const TRepObVed& b) const override;

 protected:
  int32_t openingSupplier() const override { return CBoxSelPst ? KodPst : -1; }

 private:
  QStringList headLines(bool order) const;
  void block(QStringList& out, const std::vector<const TRepObVed*>& rows, bool order) const;
};

}  // namespace lmw::reports
