/*
 * Widens a finished dynamics grid, then fills the added columns from the cells' own text.
 * AddDopAColumns must run first, once per grid: its result is the RepRowCount that CalcDopA takes,
 * and its extra last row receives the totals. CalcDopA reads only columns 2 to 4, so it can run
 * again on the same grid with other amounts.
 */
#include "reports/sales/dynamics/DinamSaleDopA.h"

#include <cmath>

#include "base/dates/FormatSettings.h"
#include "base/NumberText.h"

namespace lmw::reports {

double GridNumber(const QString& cell) {
  const TFormatSettings f = DefaultFormatSettings();
  QString t;
  for (QChar c : cell) {
    if (c.isSpace() || c == f.ThousandSeparator || c == QChar(0x00A0) || c == QChar(0x202F)) continue;
    t += c == f.DecimalSeparator ? QLatin1Char('.') : c;
  }
  bool ok = false;
  const double v = t.toDouble(&ok);
  return ok ? v : 0;
}

int AddDopAColumns(RepGrid& g) {
  const int rows = g.rows, cols = g.cols;
  RepGrid n = g;
  n.resize(rows + 1, 12);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < std::min(cols, 12); ++c) n.cell(c, r) = g.cell(c, r);
  const char* heads[] = {"Расходы 1", "Расходы 2", "Доходы 1", "Доходы 2", "Доходы 3", "Итог"};
  for (int c = 6; c < 12; ++c) n.cell(c, 0) = QString::fromUtf8(heads[c - 6]);
  for (int c = 0; c < 12; ++c) n.setWidth(c, c < cols && c < 6 ? g.width(c) : 80);
  g = n;
  // The heading row is not counted: 32 rows come in, 33 go out, 31 is returned.
  return rows - 1;
}

std::array<double, 12> CalcDopA(RepGrid& g, int RepRowCount, DopAmounts& a) {
  std::array<double, 12> it{};
  std::array<double, 5> amount{};
  for (int i = 0; i < 5; ++i) {
    bool ok = false;
    const QString t = a.text[size_t(i)].trimmed();
    amount[size_t(i)] = t.toDouble(&ok);
    if (!ok) {
      amount[size_t(i)] = 0;
      a.text[size_t(i)].clear();
    }
  }
  auto zero = [](double x) { return std::fabs(x) < 1e-12; };
  int n = RepRowCount;
  // Rows with zero gross profit leave the divisor too, so the remaining rows carry the whole
  // amount.
  if (a.skipEmpty)
    for (int r = 1; r <= RepRowCount; ++r)
      if (zero(GridNumber(g.cell(4, r)))) --n;
  auto fmt = [](double x) { return FmtNumPoint(10, 2, x); };
  for (int r = 1; r <= RepRowCount; ++r) {
    const double p = GridNumber(g.cell(2, r)), rv = GridNumber(g.cell(3, r)), gp = GridNumber(g.cell(4, r));
    // Added before the skip below, so a skipped row's purchases and income still reach the totals.
    it[2] += p, it[3] += rv, it[4] += gp;
    if (zero(gp) && a.skipEmpty) {
      for (int c = 6; c < 12; ++c) g.cell(c, r).clear();
      continue;
    }
    double result = gp;
    for (int i = 0; i < 5; ++i) {
      if (!a.on[size_t(i)] || n <= 0) {
        g.cell(6 + i, r).clear();
        continue;
      }
      const double share = amount[size_t(i)] / n;
      g.cell(6 + i, r) = fmt(share);
      result += i < 2 ? -share : share;
    }
    g.cell(11, r) = fmt(result);
  }
  // Whole amounts, not sums of rounded shares: 100 over 3 rows shows 33.33 in each, yet totals
  // 100.00.
  for (int i = 0; i < 5; ++i) it[size_t(6 + i)] = a.on[size_t(i)] ? amount[size_t(i)] : 0;
  it[11] = it[4] - it[6] - it[7] + it[8] + it[9] + it[10];
  const int last = g.rows - 1;
  g.cell(1, last) = QStringLiteral("Итого");
  for (int c : {2, 3, 4, 6, 7, 8, 9, 10, 11}) g.cell(c, last) = fmt(it[size_t(c)]);
  return it;
}

}  // namespace lmw::reports
