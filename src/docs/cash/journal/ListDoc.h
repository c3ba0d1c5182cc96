#pragma once
// The register of receipts and sales invoices of a period of document dates
// whose last change falls within a second period (SQL mode: the change time
// is kept by the database headers).
#include <QString>
#include <QStringList>
#include <vector>

#include "base/dates/DateTime.h"
#include "model/docs/TrustElem.h"

namespace lmw {

class TListDoc {
 public:
  TDateTime DatB = 0, DatE = 0;    // document dates, end excluded
  TDateTime DatBE = 0, DatEE = 0;  // change dates, end excluded
  int32_t OrgCode = 1000;          // an own organisation's client code; 1000 all
  bool Prh = true, Nkl = true;
  std::vector<TRecListDoc> Rows;   // by document date, then number

  // Documents of the previous month changed in the current one.
  void SetDefaults(TDateTime today);
  void Load();
  static QStringList Headers();
  static const int* Widths();
  QString CellText(int col, size_t row) const;
  // The editor class that opens a row ("TFormNaklNal", "TFormPrh"), empty
  // when the settings give none.
  QString EditorOf(size_t row) const;
};

}  // namespace lmw
