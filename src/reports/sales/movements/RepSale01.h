#pragma once
// Transfers, sales and stock of goods by accounting account: one row per
// goods model with, per account, the quantity received by transfer and the
// quantity sold in the period and the stock at its end; the table of the
// chosen accounts and kinds with their totals. The data folder only. QtCore.
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/reports/stock/MoveRows.h"

namespace lmw::reports {

class TRepSale01Run {
 public:
  // The arrays' slots: accounts 0..101, and the totals over the chosen ones.
  static constexpr int kLastAccount = 101, kTotal = 102;

  std::function<void(int, int)> progress;
  // By goods name, equal names in file order.
  std::vector<TSlElem> StGRep;
  TDateTime DatB = 0, DatE = 0;

  // Gathers the rows from the store; refuses (message 300) in SQL mode.
  void Work();

  // The table's conditions.
  struct Account {
    int32_t code = -1;
    QString name;
  };
  std::vector<Account> ArrayIN;  // the chosen accounts in list order
  bool KindRv = true, KindPr = true, KindOst = true;
  int32_t Sek = -1, SekNot = -1, Gr = -1, GrNot = -1;  // the filter, -1 none

  struct Column {
    QString head;
    int kind = 0;  // 1 transfers, 2 sales, 3 stock
    int index = 0;
  };
  // Columns from 2 on (0 the row number, 1 the name).
  std::vector<Column> Columns;
  std::vector<const TSlElem*> StGVideo;

  int SelShCount() const { return int(ArrayIN.size()); }
  int SubColCount() const { return int(KindRv) + int(KindPr) + int(KindOst); }
  int ColCount() const { return int(Columns.size()) + 2; }
  // Rebuilds the table from the rows: columns, totals, filter.
  void InVideo();
  QString Heading(int col) const;
  QString Cell(int row, int col) const;
  // 1 red, 2 green, 3 blue, 0 the window's text colour.
  int CellKind(int col) const { return col >= 2 && col < ColCount() ? Columns[size_t(col - 2)].kind : 0; }
};

}  // namespace lmw::reports
