#pragma once
// Sending marked invoices to electronic document exchange from the sales
// invoice journals, and the journal (M)'s own grid: number, date, parties,
// sum, invoice-factura, type, status, marking, the exchange columns, the
// send tick and the connector's states.
#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

#include "docs/cash/journal/MagNkl.h"

namespace lmw {

// The result of a batch of exports.
struct TEdiSendResult {
  int Sent = 0, Failed = 0;
  // "Операция успешно завершена." or how many failed.
  QString Message() const;
};

// The journal's rows that its send commands export: posted, with milk or
// water goods, in list order.
std::vector<size_t> EdiMarkRows(const TMagNkl& m);
// Exports those rows with the code (1 marking codes, 0 volume-sort) into
// the dated folder.
TEdiSendResult SendEdiMark(const TMagNkl& m, int code);

class TMagNklMark {
 public:
  explicit TMagNklMark(TMagNkl& m) : Mag(m) {}
  TMagNkl& Mag;

  int ColCount() const;
  QStringList Headers() const;
  static const int* Widths();
  QString CellText(int col, size_t row) const;
  QColor TextColor(int col, size_t row) const { return Mag.TextColor(col, row); }
  QColor BackColor(int col, size_t row) const;
  // The journal's column that a column of this grid shows (-1 none), for
  // the commands that work by column.
  static int JournalCol(int col);

  void ToggleSend(size_t row);
  int SendCount() const;
  // "Отправить документ в СБИС Коннект": one row into the package folder.
  bool SendOne(size_t row);
  // "Отправить все отмеченные документы в СБИС Коннект": every ticked row,
  // the tick cleared after its export.
  TEdiSendResult SendMarked();
  // Takes the connector's state files (SQL mode) and shows the states on
  // the rows; false in file mode, which keeps no states.
  bool LoadSbisStatus();
  int Find(size_t cur, int col, const QString& text, bool down, bool matchCase) const;
};

}  // namespace lmw
