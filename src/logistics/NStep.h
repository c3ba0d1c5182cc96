#pragma once
// The journal of sales invoice processing: the invoices of a period with
// their processing steps (writing out, picking, delivery, printing), the
// names of the step codes and the storing of step fields by invoice.
#include <QString>
#include <vector>

#include "base/DateTime.h"
#include "model/docs/RecNCar.h"

namespace lmw {

class TNStep {
 public:
  virtual ~TNStep() = default;
  TDateTime datb = 0, date = 0;  // the period; date not included
  std::vector<TRecNCar> Rows;    // by date, then number
  // Positions of the columns the journal's commands read (0: absent).
  int ColDeliv = 0, ColPrint = 0, ColBox = 0, ColChecks = 0, ColRoute = 0, ColCell = 0, ColPPC = 0;
  virtual void SetColNum() {}

  // The day of today to the next.
  void SetDefaultRange(TDateTime today);
  // Loads the period (file mode under the store's read lock).
  void Load();
  // The name of a step code 1..200; empty for any other.
  static QString NameOf(int code);
  // Stores the named header fields of the row's invoice from the row:
  // SQL mode column by column, file mode in its header record under the
  // store's write lock, the other fields as stored.
  void SaveRec(size_t row, const QString& field1, const QString& field2 = QString());
};

}  // namespace lmw
