#pragma once
// The standing orders of finished products by buyer ("\dat\zfood.dat"):
// product entries (rows), buyer entries (columns) and order cells, all
// TRecZFood records in list order. The window edits them in memory and
// writes the whole file back when it closes. The feasibility check expands
// the ordered products through each one's newest saved norm into raw
// materials and sets them against the stock of the default goods account.
#include <QString>
#include <QStringList>
#include <vector>

#include "model/exchange/ElemZFood.h"

namespace lmw {

class TZFood {
 public:
  std::vector<TRecZFood> ZList;
  // The grid: rows by product (sorted by name) and buyer columns from 2 on.
  std::vector<TGElemZF> Rows;
  std::vector<TElemZKl> KList;
  int ColCount = 2;

  // Reads the file (created empty when missing) and builds the grid.
  void LoadZakaz();
  // Rewrites the file whole, written aside first: a failed write leaves
  // the old orders.
  void SaveZakaz() const;
  void BuildGrid();

  int32_t KlOfCol(int col) const;
  double GetKolKl(int col, double nn) const;
  double GetItKol(double nn) const;
  // The cell's text, as the grid shows it.
  QString CellText(int col, int row) const;
  // The typed text as the quantity of the cell; false when nothing changed.
  bool SetKol(int col, int row, const QString& text);
  // A product or buyer already in the table is ignored (false).
  bool InsTov(double nn, const QString& name);
  bool InsKl(int32_t code);
  void DelTov(int row);
  void DelKl(int col);
  void ClearTov(int row);
  void ClearKl(int col);
  void ClearAll();
  // The records of the column's buyer with a quantity above 0, in list order.
  std::vector<TRecZFood> OrderOf(int col) const;
};

// The raw materials short for the orders of one buyer (all when codeKl is
// -1), under the read lock: stock of the default account summed by code
// (cards without stock left out), need by each product's newest saved norm
// (the one the invoice by recipe applies); sorted by name.
std::vector<TElemZR> TestZakaz(const std::vector<TRecZFood>& orders, int32_t codeKl);
// The text of "Печать" of the feasibility report.
QStringList ZFoodRepText(const std::vector<TElemZR>& rows);

}  // namespace lmw
