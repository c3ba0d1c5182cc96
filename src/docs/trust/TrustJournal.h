#pragma once
// The journal of powers of attorney without its window: the list from the
// store's "trust.dat" or from FTRUST, saving, deleting, the new, copied and
// edited records, the cell texts, the order and the quick search by number
// or by the barcode printed on the form and its counterfoil.
#include <QString>
#include <optional>
#include <vector>

#include "model/docs/TrustElem.h"

namespace lmw {

class TTrustJournal {
 public:
  std::vector<TTrustElem> Items;
  bool SortDesc = false;  // newest date of issue first

  // The store's file is made when missing, with a hidden first record
  // (number -1) so that real numbers start at 1 and every one can be
  // marked deleted by its sign.
  static void EnsureFiles();
  // File mode: every live record; SQL mode: those issued within 365 days.
  void Load();
  void Sort();
  // Saves z at pos; a negative pos makes a new record. False (with the
  // reason in LastError) when the database refused it.
  bool Accept(const TTrustRec& z, int32_t pos);
  bool DeleteTrust(int32_t pos);
  QString LastError;

  // The working record of "Добавить": today, valid for days (5 when the
  // text is no number), the default buyer and organisation.
  static TTrustRec NewRecord(const QString& days, int32_t prevN);
  static TTrustRec CopyOf(const TTrustRec& src);
  // Whether an edit changed a field the journal compares.
  static bool Changed(const TTrustRec& a, const TTrustRec& b);

  // After the editor's OK: a new one (added or copied) is stored only with a
  // sum, then the list is read again; the row to stand on comes back.
  std::optional<size_t> SaveNew(const TTrustRec& z);
  // An edit is stored only when a compared field changed.
  bool SaveEdit(size_t row, const TTrustRec& edited);

  static QString StatusText(int32_t status);
  QString CellText(size_t row, int col) const;

  // "Удалить" on item row (after the question): SQL removes it; file mode
  // marks it, and a marked one is written back live. False when refused.
  bool ToggleDelete(size_t row);
  // Sets a status and saves the item.
  bool SetStatus(size_t row, int32_t status);
  // The row the quick search stops at, and the status a scanned barcode
  // sets there (already saved).
  struct Found {
    size_t row;
    std::optional<int32_t> status;
  };
  std::optional<Found> QuickSearch(const QString& text);

 private:
  static TTrustElem elem(const TTrustRec& r);
};

}  // namespace lmw
