#pragma once
// The journal of reconciliation acts handed to buyers: the acts of
// "\dat\valid.dat" (record number = act number, a negated number marks a
// deleted act) or of FVALID, the journal's filters, the changes the
// operator makes and the text register "lvalid.txt". The window
// TFormMagValid works on one TValidJournal.
#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/docs/TrustElem.h"

namespace lmw {

// The period a journal opens on: from the first of the month two months
// back (three when today is the 9th or earlier) to the first of the next
// month, exclusive.
std::pair<QDate, QDate> ValidPeriod(const QDate& today);
QString ValidStatusText(int32_t status);
// Status filter item -> status kept (-1 for "(все)"): the list's order
// differs from the status numbers.
int32_t ValidFilterStatus(int item);
// The operator code an act records: codes beyond one byte become 0.
uint8_t ValidOperCode(int32_t oper);

struct ValidFilter {
  TDateTime from = 0, to = 0;  // [from, to)
  int32_t kodDL = -1;          // -1: every sales representative
  int statusItem = 0;          // 0: every status
  int32_t selKl = -1;          // -1: every buyer
};

// The current act, shared by the journal and the act editor.
TTrustRec& CurrentValidAct();

class TValidJournal {
 public:
  std::vector<TTrustElem> StGList;
  bool Descending = false;  // "Сортировка по убыванию даты операции"
  ValidFilter Filter;

  // Makes a missing file (with its hidden record 0) under the write lock.
  static void EnsureFile();
  void Load();
  void Sort();
  // Stores one act at position pos (outside the file: appended); returns its number.
  static int32_t Accept(TTrustRec& rec, int32_t pos);
  static void DeleteTrust(int32_t pos);

  // A new act of today for the default buyer.
  static TTrustRec NewAct();
  static TTrustRec CopyOf(const TTrustRec& r);
  // Appends an edited new act; an act of sum 0 is not stored (false).
  bool Add(TTrustRec act);
  // One act per code of the list, for that buyer; returns how many.
  int Multiply(const TTrustRec& act, const std::vector<QString>& codes);
  // Writes the edited act back when it differs in more than the names.
  bool Edit(int row, const TTrustRec& edited);
  enum class DelResult { Deleted, Restored, Removed, Refused };
  // File mode: marks the act deleted, or restores a row already marked;
  // SQL mode: deletes the row and removes it from the list. An act at
  // record 0 of an old file has no deleted form: Refused.
  DelResult Delete(int row);
  void SetStatus(int row, int32_t status);
  void SetStatus(int first, int last, int32_t status);

  QString CellText(int row, int col) const;
  // The row after (down) or before the current one whose text holds what;
  // -1 when none.
  int Find(const QString& what, int current, bool down, bool matchCase) const;
  // Writes the register to path; header texts as the filters show them.
  void Register(const QString& path, const QString& dlText, const QString& statusText) const;
  // Where the cursor goes after adding.
  int RowAfterAdd() const { return Descending ? 0 : static_cast<int>(StGList.size()) - 1; }
  // The last row of a buyer, -1 when none.
  int LastRowOf(int32_t kodPlat) const;
};

}  // namespace lmw
