#pragma once
// The output rules the turnover statements share: the number forms, the
// name cell and a table of columns (condition, two header texts, width, row
// value, total) that writes the header lines, the rows and the totals line.
// Totals are kept as 6-byte reals, stored back after each addition.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "model/reports/stock/RepObVed.h"

namespace lmw::reports {

// In rows: zero as "- ", a whole number without decimals, else 2 decimals;
// quantities width 10 (Q), sums width 11 (S).
QString ObQ(double x);
QString ObS(double x);
// In totals: a quantity in width 10 with its decimals, a sum in width 11
// with 2 decimals; zeros as numbers.
QString ObQT(double x);
QString ObST(double x);
// N and M: as QT and ST, for rows too.
inline QString ObN(double x) { return ObQT(x); }
inline QString ObM(double x) { return ObST(x); }
// The name followed by underscores, cut to the width.
QString ObNameCell(const QString& name, int width);
// A whole number of an edit; -1 when the text is none.
int ObWholeOrMinus1(const QString& text);

// The twelve figures summed over the printed rows.
struct ObTotals {
  double pk = 0, pzs = 0, prs = 0, rk = 0, rzs = 0, rrs = 0, ok = 0, ozs = 0, ors = 0, dk = 0, dzs = 0, drs = 0;
  void add(const TRepObVed& r);
  double ck() const { return ok + pk - rk; }
  double czs() const { return ozs + pzs - rzs + dzs; }
  double crs() const { return ors + prs - rrs + drs; }
};

struct ObColumn {
  bool show = true;
  QString head1, head2;  // written right-aligned in the width
  int width = 10;
  std::function<QString(const TRepObVed&)> row;
  std::function<QString(const ObTotals&)> total;  // empty: blanks
};

// The two header lines (the second only when any column has one).
QStringList ObHeaderLines(const std::vector<ObColumn>& cols, bool secondLine = true);
QString ObRowLine(const std::vector<ObColumn>& cols, const TRepObVed& r);
QString ObTotalsLine(const std::vector<ObColumn>& cols, const ObTotals& t);

// The body of a printed view after its title lines: two empty lines, the
// header lines, an empty line, the rows the filter lets through, an empty
// line, the totals of those rows and two empty lines.
void ObAppendBody(QStringList& out, const std::vector<ObColumn>& cols,
                  const std::vector<std::unique_ptr<TRepObVed>>& rows,
                  const std::function<bool(const TRepObVed&)>& shown, bool secondHeaderLine = true);

// The columns of opening, receipts, disposals, revaluation and closing with
// the switches of the conditions; q and s are the row forms, qt and st the
// totals forms. Groups left out by their flags are not added.
struct ObGroups {
  bool opening = true, receipts = true, disposals = true, revaluation = true, closing = true;
};
void ObAddMoveColumns(std::vector<ObColumn>& cols, const ObGroups& g, bool dopKol, bool zc, bool rc,
                      QString (*q)(double), QString (*s)(double), QString (*qt)(double), QString (*st)(double));

}  // namespace lmw::reports
