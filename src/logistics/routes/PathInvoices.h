#pragma once
// The invoices of route sheets: the archive journal's "Накладные" tab with
// the shares of the sales teams and districts, and the print list of one
// sheet with its organisation and document-type filters.
#include <QString>
#include <QStringList>
#include <vector>

#include "model/docs/ZagNkl.h"

namespace lmw {

class TPathInvoices {
 public:
  std::vector<TZagNkl> Items;
  // The invoices whose numbers ";n;m;" holds, with their buyers' names and
  // teams, by date and then number.
  void Load(const QString& text);
  static QString Header(int col);
  QString CellText(int col, size_t row) const { return row < Items.size() ? ItemCell(Items[row], col, row) : QString(); }
  static QString ItemCell(const TZagNkl& z, int col, size_t row);
  // The memo beside the grid: the total, then each team's and each
  // district's sum and share.
  QStringList ShareLines() const;
  // The trimmed part of a buyer's name from its first run of three blanks.
  static QString District(const QString& name);
};

// The invoices of the print list: of the organisation chosen by its client
// code (1000: all) and of the document type (-1: all).
void FilterPrintList(std::vector<TZagNkl>& items, int32_t orgClientCode, int32_t docType);

// "### ##0.00" and "##0.0" of the memo.
QString ShareMoneyText(double v);
QString ShareProcText(double v);

}  // namespace lmw
