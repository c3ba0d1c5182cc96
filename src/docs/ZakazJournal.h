#pragma once
// The customer orders of a shop with delivery, in two journals of their own
// ("mzakaz.dat", "mzakaz2.dat"), file mode only: the list of a period by
// payment state, storing, the changes from the list, the CSV export, and
// the values the delivery form prints.
#include <QString>
#include <QVariant>
#include <array>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/journals/RecordsJournal.h"

namespace lmw {

class TZakazJournal {
 public:
  explicit TZakazJournal(int index) : Index(index == 2 ? 2 : 1) {}
  int Index;
  TDateTime DatB = 0, DatE = 0;            // the first day included, the second not
  std::array<bool, 3> PayFilter{};         // "не оплачено", "оплачено", "частично"
  std::vector<TRecZakaz> Items;            // by date, number and name

  QString FilePath() const;
  static void EnsureFiles();
  // The default period for today: this month from the 10th on, else the
  // previous one too.
  void SetDefaultPeriod(TDateTime today);
  void Load();
  // A new order's defaults.
  static TRecZakaz NewZakaz(TDateTime now);
  // Appends a new order (a negative or unknown Ind) or writes it at its Ind.
  void StoreZakaz(TRecZakaz& z);
  // Writes a listed order back only over the same order (same date and
  // number) at its place; false when the stored one is another.
  bool SaveSelZakaz(size_t row);
  QString CellText(size_t row, int col) const;
  // One quoted line per order: date, sum, name, customer, telephones and
  // address; quotes inside values doubled so the file stays readable.
  void ExportCsv(const QString& path) const;
  // The delivery form's value of a field.
  static QVariant FormValue(const TRecZakaz& z, const QString& field);
};

}  // namespace lmw
