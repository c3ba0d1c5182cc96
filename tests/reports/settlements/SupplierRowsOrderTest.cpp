// The supplier reports' goods rows after the run: by name as text (its
// UTF-16 units, not the cp1251 bytes it was read from), the report with
// prices then by receipt date, rows of one name (and date) in the order they
// were made, whether their names share one text or not; rows with nothing
// left out.
#include <gtest/gtest.h>

#include <QString>
#include <stdexcept>
#include <vector>

#include "reports/ReportsFixture.h"
#include "reports/settlements/debts/RepPst.h"
#include "support/HeapMallocCount.h"  // the counting malloc is in StockSalesStructureTest.cpp

namespace lmw {
namespace {

// Rows made as the passes make them, then put in order by the report's own
// step.
template <class Report>
struct RowsProbe : Report {
  TRepObVedDCD& add(const QString& name, int32_t dt, double zcen, double kol) {
    TRepObVedDCD& r = this->addRow(reports::PstRowKey{1, zcen, 0, dt});
    r.name = name, r.dt = dt, r.zcen = zcen, r.pk = kol;
    return r;
  }
  void order() { this->Clear(); }
  std::vector<double> prices() const {
    std::vector<double> v;
    for (const TRepObVedDCD& r : this->StGRep) v.push_back(r.zcen);
    return v;
  }
};

const QString kGoods = QStringLiteral("Товар");

template <class Report>
void addRows(RowsProbe<Report>& p) {
  const QString shared = kGoods;
  p.add(QStringLiteral("№ 5"), 1, 1, 1);          // U+2116: after every letter
  p.add(shared, 5, 2, 1);
  p.add(QStringLiteral("я"), 1, 3, 1);            // cp1251 0xFF, the highest byte
  p.add(shared, 3, 4, 1);
  p.add(QStringLiteral("Ёлка"), 9, 5, 1);         // U+0401, before А
  p.add(QString(kGoods.constData(), kGoods.size()), 3, 6, 1);  // the same text apart
  p.add(QStringLiteral("Zeta"), 2, 7, 1);
  p.add(shared, 3, 8, 0.005);                     // nothing: left out
  p.add(shared, 1, 9, 1);
  p.add(QStringLiteral("Товар "), 0, 10, 1);      // a longer name after its start
  p.add(QStringLiteral("ТОВАР"), 7, 11, 1);
  p.add(shared, -5, 12, 1);  // a day before the calendar's nought: first by date
}

TEST(RepPstDC, RowsGoByNameThenReceiptDateInTheirOrderOfMaking) {
  test::ReportEnv env;
  RowsProbe<reports::TRepPstDC> p;
  addRows(p);
  p.order();
  EXPECT_EQ(p.prices(), (std::vector<double>{7, 5, 11, 12, 9, 4, 6, 2, 10, 3, 1}));
}

TEST(RepPst, RowsGoByNameInTheirOrderOfMaking) {
  test::ReportEnv env;
  RowsProbe<reports::TRepPst> p;
  addRows(p);
  p.order();
  EXPECT_EQ(p.prices(), (std::vector<double>{7, 5, 11, 2, 4, 6, 8, 9, 12, 10, 3, 1}));  // 0.005 is something here
}

// A total past what the report stores stops the ordering with its error,
// every row, moved or not, ended once (names of their own: a row ended
// twice would free its text twice).
TEST(RepPstDC, ATotalTooLargeStopsTheOrderingWithEveryRowEndedOnce) {
  test::ReportEnv env;
  {
    RowsProbe<reports::TRepPstDC> p;
    for (int i = 0; i < 6; ++i) p.add(QStringLiteral("Товар %1").arg(i), i, 1 + i, 1);
    p.add(QStringLiteral("Товар 9"), 3, 1e38, 1e38);
    p.add(QStringLiteral("Товар 10"), 4, 2, 1);
    EXPECT_THROW(p.order(), std::range_error);
  }
}

// The window's grid of the goods rows: each cell as the print writes its
// figure, and a figure met again (the goods' quantities and sums repeat)
// shares the one text made for it instead of a text a cell.
TEST(RepPst, TheGridSharesTheTextOfAFigureMetAgain) {
  test::ReportEnv env;
  RowsProbe<reports::TRepPst> p;
  for (int i = 0; i < 4; ++i) {
    TRepObVedDCD& r = p.add(QStringLiteral("Товар %1").arg(i), 0, 10 + i, i < 3 ? 2 : 1.5);
    r.pzs = i < 3 ? 20 : 7.25;
  }
  p.order();
  p.VideoGrid();
  const reports::RepGrid& g = p.StGrid;
  ASSERT_EQ(g.rows, 5);
  // Columns: 4 the received quantity (12 wide), 5 its sum (11 wide), 9 the
  // closing quantity (10 wide), 2 the opening quantity, nothing here; a
  // quantity with a fraction shows two decimals.
  const struct {
    int col, row;
    const char* text;
  } cells[] = {
      {4, 1, "           2"}, {4, 4, "        1.50"}, {5, 1, "      20.00"}, {5, 4, "       7.25"},
      {9, 1, "         2"},   {9, 4, "      1.50"},   {2, 1, "          - "},
  };
  for (const auto& c : cells) EXPECT_EQ(g.cell(c.col, c.row), QString::fromUtf8(c.text)) << c.col << "," << c.row;
  for (const int col : {2, 4, 5, 9}) {
    EXPECT_EQ(g.cell(col, 1).constData(), g.cell(col, 2).constData()) << "column " << col;
    EXPECT_EQ(g.cell(col, 1).constData(), g.cell(col, 3).constData()) << "column " << col;
  }
  EXPECT_NE(g.cell(4, 1).constData(), g.cell(4, 4).constData());
}

// The print's goods lines, a line a row: each its own text, as the print
// writes it, while the lines' texts are kept in a few shared blocks instead
// of a heap block each (the print has a line for each of tens of thousands
// of rows); a line changed leaves the others as they are.
TEST(RepPst, ThePrintsGoodsLinesShareAFewBlocksAndStayTheirOwn) {
  test::ReportEnv env;
  RowsProbe<reports::TRepPst> p;
  constexpr int kRows = 400;
  for (int i = 0; i < kRows; ++i) p.add(QStringLiteral("Товар %1").arg(i, 3, 10, QLatin1Char('0')), 0, 1, 2);
  p.order();
  QStringList out;
  const long mallocs = test::heap::mallocsOf([&] { p.Print01(out); });
  // The headings' and totals' texts and a few blocks; a block a line would
  // be more than the lines.
  EXPECT_LT(mallocs, kRows / 2);
  QStringList lines;
  for (const QString& l : out)
    if (l.startsWith(QStringLiteral("000000 Товар"))) lines << l;
  ASSERT_EQ(lines.size(), kRows);
  for (int i = 0; i < kRows; ++i) {
    const QString name = QStringLiteral("Товар %1").arg(i, 3, 10, QLatin1Char('0'));
    EXPECT_EQ(lines[i].mid(7, 33), name + QString(33 - name.size(), QLatin1Char('_'))) << i;
    // The figures after the name: "- " for the opening quantity and sum of
    // nought, then the quantity received.
    EXPECT_EQ(lines[i].mid(40, 31), QStringLiteral("        -          -          2")) << i;
  }
  const QString second = lines[1];
  lines[0].replace(0, 6, QStringLiteral("999999"));
  EXPECT_EQ(lines[1], second);
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("000000 Товар 001")));
}

}  // namespace
}  // namespace lmw
