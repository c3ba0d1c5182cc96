#pragma once
// The journal of internal transfers and revaluation acts: the documents of
// a date range with their sums, edits of date, type and note, deletion
// marks for unposted documents, storing them in place, day and month
// navigation; and the pickers of a document ("Ответственные за набор").
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/docs/ZagNkl.h"

namespace lmw {

struct Naklad_1;

class TMagVnk {
 public:
  TDateTime datb = 0, date = 0;  // the range; date not included
  std::vector<TZagVnk> Rows;     // by packed date, then number

  static bool Varnet();  // the picker column (database, "Varnet")
  // This and the next month; before the 10th from the previous month.
  void SetDefaultRange(TDateTime today);
  // Loads the range (the caller holds the store's lock in file mode).
  void SetData();
  // Stores every changed row (the caller holds the write lock).
  void SaveData();
  // The two sides of the load and the store, as the storage picks them.
  void SetDataFile();
  void SetDataSQL();
  void SaveDataFile();
  void SaveDataSQL();
  // "Обновить": the changes stored and the list reloaded under the write lock.
  void Refresh();
  bool IsEdit() const;
  // The end of a cell entry of column col (2 date, 6 type, 8 note).
  void InGrid(int col, size_t row, const QString& text);
  static bool Editable(int col) { return col == 2 || col == 6 || col == 8; }
  bool CanDel(size_t row) const;
  void MenuDel(size_t row);
  void MenuReSet(size_t row);
  // Navigation: the row the cursor moves to.
  size_t BeginDay(size_t cur) const { return begin(cur, false); }
  size_t PrevDay(size_t cur) const { return prev(cur, false); }
  size_t NextDay(size_t cur) const { return next(cur, false); }
  size_t BeginMonth(size_t cur) const { return begin(cur, true); }
  size_t PrevMonth(size_t cur) const { return prev(cur, true); }
  size_t NextMonth(size_t cur) const { return next(cur, true); }

  QStringList Headers() const;
  QString CellText(int col, size_t row) const;
  // 0 the window colour, 1 red (marked for deletion), 2 green (changed).
  int RowColor(size_t row) const;
  // After the picker dialog: the stored picker of the row's transfer.
  void ReadNab(size_t row);

 private:
  size_t begin(size_t cur, bool month) const;
  size_t prev(size_t cur, bool month) const;
  size_t next(size_t cur, bool month) const;
  // A row kept unless a row of its number is (the first stays); putRows
  // orders the kept ones once the load ends.
  void keepRow(TZagVnk z);
  void putRows();
  std::unordered_set<int32_t> numbers_;
};

// The picker assignment of an invoice (four positions, kind 1) or a
// transfer (one position, kind 2) in NABOR.
class TSelNab {
 public:
  int SelDocCode = 2;
  int32_t SelDocNom = 0;
  Naklad_1* SelRec = nullptr;  // the invoice's header (not owned)
  std::array<int32_t, 4> Codes{};

  void SetRec(Naklad_1& rec);
  void SetVnk(int32_t docNom);
  // The pickers offered: code and name, "[М]" names left out.
  static std::vector<std::pair<int32_t, QString>> Pickers();
  // The stored codes; a picker not offered shows as none (0).
  void Load();
  // Writes the codes in one transaction; false (the old rows kept) on error.
  bool Save();
  // What the database said of the last refused Save.
  static QString LastError();
  int32_t DocNom() const;
};

QString NabName(int32_t code);

}  // namespace lmw
