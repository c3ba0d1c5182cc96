#pragma once
// The journal of sales invoices: the invoices of a period filtered by
// organisation, account, document type and client, with their sums, margins
// and payment debts; edits of the type, notes and dates kept in the rows
// and stored by invoice number; deletion marks of unposted invoices;
// colours and the "+" mark stored at once; invoice-factura numbers; the
// inversion of an unposted invoice; day and month navigation.
#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/docs/ZagNkl.h"
#include "store/index/NumbersTaken.h"

namespace lmw {

class TMagNkl {
 public:
  TDateTime datb = 0, date = 0;  // the period; date not included
  int32_t SelKl = -1;            // -1 all, a client above 1000 or a group
  QString SelList;               // the directory's chosen groups (";"-separated)
  int32_t SelOrg = 1000;         // organisation index as stored; 1000 all
  int32_t SelSh = -1, SelType = -1;
  bool OnlyMark = false;   // "только документы с маркировкой или ЭДО+"
  bool ShowProblem = false;  // "Выделить проблемные документы "
  double ItSum = 0, ItSumZ = 0;
  QString Info;  // the totals label
  std::vector<TZagNkl> Rows;  // by date, then number

  // From the first day of this month (of the previous one before the 10th)
  // to the first day of the next month.
  void SetDefaultRange(TDateTime today);
  // Loads the period (file mode: the caller holds the read lock).
  void SetData();
  // Stores the changed rows (file mode: the caller holds the write lock).
  void SaveData();
  // "Обновить": store and reload under the write lock.
  void Refresh();
  bool IsEdit() const;

  static bool Editable(int col) { return col == 7 || (col >= 9 && col <= 13) || col == 15; }
  void InGrid(int col, size_t row, const QString& text);
  bool CanDel(size_t row) const;
  void MenuDel(size_t row);
  void MenuReSet(size_t row);
  void ClearCell(int col, size_t row);
  // 0 none, 1 red, 2 yellow, 3 green; stored at once.
  void SetColor(size_t row, int color);
  // Toggles the "+" mark (bit 0x08); stored at once.
  void ToggleMark(size_t row);
  // The next invoice-factura number of the row's organisation into NewNSF.
  void AssignNSF(size_t row);
  // Negates the quantities of an unposted, unreserved invoice (file mode);
  // false when the invoice may not be inverted.
  bool Invert(size_t row);
  // Stores flag5 of the row's invoice (every header of that number).
  void StoreFlag5(size_t row);

  size_t BeginDay(size_t cur) const { return begin(cur, false); }
  size_t PrevDay(size_t cur) const { return prev(cur, false); }
  size_t NextDay(size_t cur) const { return next(cur, false); }
  size_t BeginMonth(size_t cur) const { return begin(cur, true); }
  size_t PrevMonth(size_t cur) const { return prev(cur, true); }
  size_t NextMonth(size_t cur) const { return next(cur, true); }
  // The row found from cur by the search (-1 none).
  int Find(size_t cur, int col, const QString& text, bool down, bool matchCase) const;
  // The same over the texts a grid shows (the journal (M)'s columns).
  int FindBy(size_t cur, const std::function<QString(size_t)>& cell, const QString& text, bool down,
             bool matchCase) const;

  // Prints and marks of the cash receipt order and the invoice-factura.
  // The note with a print suffix (" П dd.mm" ...), cut to 20 characters.
  static QString PrimWithSuffix(const QString& prim, const QString& suffix);
  static QString PkoSuffix(TDateTime today, bool markOnly);
  static QString SfSuffix(TDateTime today);
  // The cash receipt order's mark (bit 0x02, once) and, with VAT, the sums
  // without VAT of the 10, 18 and 20 % lines (else 0).
  void MarkPKO(size_t row, bool withNds, bool markOnly, double& s10, double& s18, double& s20);
  // The invoice-factura's mark (bit 0x04); false when nothing was marked
  // (file mode, marked before).
  bool MarkSF(size_t row);
  // The text rows of the order: the receipt part and the registration part.
  QStringList PkoReceiptLines(size_t row, double s10, double s18, double s20, TDateTime today) const;
  QStringList PkoRegistrationLines(size_t row, double s10, double s18, double s20, TDateTime today) const;

  // The marking column: the kinds of the row's goods after the "+" mark.
  static QString MarkText(const TZagNkl& r);
  int ColCount() const;
  QStringList Headers() const;
  QString CellText(int col, size_t row) const;
  QColor TextColor(int col, size_t row) const;       // invalid: the normal colour
  QColor BackColor(int col, size_t row) const;       // invalid: the window colour

 private:
  size_t begin(size_t cur, bool month) const;
  size_t prev(size_t cur, bool month) const;
  size_t next(size_t cur, bool month) const;
  void insertSorted(TZagNkl z);
  void totals();
  NumbersTaken numbers_;  // the numbers a file load listed (its memory kept for the next)

 public:
  // The period from the data folder's files and from the database, the two
  // sides of the journal's storage.
  void loadFile();
  void loadSql();
};

}  // namespace lmw
