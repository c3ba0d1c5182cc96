#pragma once
// The export of sales totals: for a period and an account, one line per
// goods barcode with the quantity sold and the average sale price, written
// twice, in Windows-1251 and in code page 866.
#include <QString>

#include "base/dates/DateTime.h"

namespace lmw {

struct TExpItogSale {
  QString WorkDir;
  TDateTime DtB = 0, DtE = 0;
  int32_t SelSh = -1;
  // The two files' names from the date fields' texts.
  static QString FileName(const QString& dir, const QString& dataB, const QString& dataE, const char* suffix);
  // Runs the export for the date texts; false with `error` set when a date
  // is no date or a file cannot be written (the store lock is released on
  // every way out). Message 244 at the end.
  bool RunExport(const QString& dataB, const QString& dataE, QString* error = nullptr);
};

}  // namespace lmw
