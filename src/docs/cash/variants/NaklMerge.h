#pragma once
// Merging of the posted sales invoices of one day that have the same client
// and accounting account into one new invoice per client and account (file
// store only): the old invoices lose their posted flag, the new one copies
// the first of its group with the goods lines of all of them; every step is
// logged in flogunit.dat, and the report of a day is built from that log.
#include <QString>
#include <QStringList>

#include "base/dates/DateTime.h"

namespace lmw {

class TNaklMerge {
 public:
  // The run messages of every run since the window opened.
  QStringList MemoInf;
  // The memo file the last run saved.
  QString MemoFile;

  // Merges the invoices of the day under the store's write lock; false
  // (nothing written) for a day before today.
  bool Run(TDateTime day);
  // Writes the temporary folder's RepUnit.txt for the day and returns its
  // lines.
  QStringList Report(TDateTime day);
  static QString ReportPath();
};

}  // namespace lmw
