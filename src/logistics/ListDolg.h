#pragma once
// "Накладные с долгами": a client's invoices that still carry a debt, and
// the cheque list of the delivered invoice: what the forwarder collects for
// each of them ("number^amount#" entries, at most 80 characters as stored).
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "model/reports/RepDolgNk.h"

namespace lmw {

// The stored length of a cheque list.
inline constexpr int kChequeListWidth = 80;

class TListDolg {
 public:
  std::vector<TRecDogList> Rows;
  int32_t KlCode = 0;

  // The client's invoices with a debt of 0.01 or more, with the amounts of
  // the cheque list set on them.
  void LoadDolg(int32_t kl, const QString& cheques);
  // The readable entries of a cheque list: number and amount.
  static std::vector<std::pair<int32_t, double>> ParseCheques(const QString& cheques);
  // The list of the rows with an amount to collect, in row order.
  QString ChInStr() const;
  // The list as it can be stored: whole entries while they fit in 80
  // characters; the numbers of the invoices left out, if any.
  static QString FitCheques(const QString& cheques, QStringList* leftOut);

  static QStringList Headers();
  QString CellText(int col, size_t row) const;
  // Column 5 typed: a number in the program's format; other text ignored.
  void SetChSum(size_t row, const QString& text);
  // A double click: the whole debt to collect.
  void DblClick(size_t row);
};

}  // namespace lmw
