#pragma once
// The comparison of two goods lists ("name;price;quantity;" lines): lines of
// the same name and price are paired side by side, duplicates of the first
// list merged, and a fixed-width report written for printing.
#include <QString>
#include <QStringList>
#include <vector>

#include "model/docs/RecTL.h"

namespace lmw::shell {

struct AssortmentResult {
  std::vector<TRecTL> rows;  // in the grid's order
  double total1 = 0, total2 = 0;
  QString report;  // the report text, lines ending in CR LF
};

// Compares the lines of two files already read.
std::vector<TRecTL> CompareAssortment(const QStringList& lines1, const QStringList& lines2, bool onlyDifferent);
// The rows that the second lists' lines were compared with, in this process:
// a line looks at the row of its name and price, not at every row.
long long AssortmentRowsLookedAt();
// The report of the rows with the two totals (sum of quantity x price).
QString AssortmentReport(const std::vector<TRecTL>& rows, double& total1, double& total2);
// The whole run: reads both files (Windows-1251; a missing one gives an
// empty comparison), compares and writes "TestTl-<name>.txt" in the
// temporary folder. Raises fs::IoError when a file cannot be read or the
// report cannot be written.
AssortmentResult RunAssortmentCompare(const QString& file1, const QString& file2, bool onlyDifferent,
                                      const QString& componentName);
QString AssortmentReportFile(const QString& componentName);

}  // namespace lmw::shell
