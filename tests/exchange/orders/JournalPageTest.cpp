// The journal page's grid: what each cell of a few awkward records shows
// (text, alignment, colours, written out by hand), and a grid shown again
// after the journal changed.
#include <gtest/gtest.h>

#include <QBrush>
#include <QItemSelectionModel>
#include <QPalette>
#include <QSignalSpy>
#include <QTableView>

#include "base/dates/DateTime.h"
#include "exchange/orders/OrderJournal.h"
#include "exchange/orders/ui/JournalPage.h"

namespace lmw::test {

using namespace lmw::orders;

namespace {

TLogPPCRec journalRow(int32_t ind, int status, double sumZ, double sumDoc, double sale, const char* uid, int32_t doc) {
  TLogPPC r;
  r.setDT(fromQDateTime(QDateTime(QDate(2024, 3, 14), QTime(9, 5, 30 + ind))));
  r.setDocNom(doc);
  r.setKlCode(1001);
  r.setKlName(QStringLiteral("Магазин №%1").arg(ind));
  r.setSumZ(sumZ);
  r.setSumDoc(sumDoc);
  r.setProcSale(sale);
  r.setStatus(status);
  r.setUID(QString::fromUtf8(uid));
  r.setPrim(QStringLiteral(" Накладная"));
  return TLogPPCRec::Create01(r, ind);
}

}  // namespace

TEST(JournalPage, CellsShowTheirTextAlignmentAndColours) {
  OrderJournal j(QStringLiteral("99"));
  // A sum of ten characters without a blank before it, nothing ordered (done in full).
  j.Items.push_back(journalRow(0, 0, 0, 1234567.89, 0, "A", 7));
  // Marked and blocked, three quarters done, a discount.
  j.Items.push_back(journalRow(1, 11, 200, 150, 12.4, "B", 8));
  // A notice without a document, of the first row's id and client.
  j.Items.push_back(journalRow(2, 2, 100, 100, 0, "A", 0));
  // Blocked, sent without an id.
  j.Items.push_back(journalRow(3, 1, 100, 10, 0, "(нет)", 9));
  j.MarkDoubles();
  j.Row = 1;
  QTableView grid;
  QPalette pal = grid.palette();
  const QColor text(10, 20, 30), window(200, 210, 220);
  pal.setColor(QPalette::Text, text);
  pal.setColor(QPalette::Base, window);
  grid.setPalette(pal);
  FillJournalGrid(&grid, j);
  const QAbstractItemModel* m = grid.model();
  ASSERT_EQ(m->rowCount(), 4);
  ASSERT_EQ(m->columnCount(), 12);
  auto shown = [m](int r, int c) { return m->index(r, c).data().toString(); };
  auto colour = [m](int r, int c, int role) { return m->index(r, c).data(role).value<QBrush>().color(); };

  const std::vector<std::vector<QString>> texts = {
      {QStringLiteral(" 1"), QStringLiteral("14.03.2024 09:05:30"), QStringLiteral(" 7"), QStringLiteral("A"),
       QStringLiteral("Магазин №0"), QStringLiteral("1234567.89"), QStringLiteral("    100"), QStringLiteral("     - "),
       QStringLiteral(" Накладная")},
      {QStringLiteral(" 2"), QStringLiteral("14.03.2024 09:05:31"), QStringLiteral(" 8"), QStringLiteral("B"),
       QStringLiteral("Магазин №1"), QStringLiteral("    150.00"), QStringLiteral("     75"), QStringLiteral("     12"),
       QStringLiteral(" Накладная")},
      {QStringLiteral(" 3"), QStringLiteral("14.03.2024 09:05:32"), QStringLiteral(" 0"), QStringLiteral("A"),
       QStringLiteral("Магазин №2"), QStringLiteral("    100.00"), QStringLiteral("    100"), QStringLiteral("     - "),
       QStringLiteral(" Накладная")},
      {QStringLiteral(" 4"), QStringLiteral("14.03.2024 09:05:33"), QStringLiteral(" 9"), QStringLiteral("(нет)"),
       QStringLiteral("Магазин №3"), QStringLiteral("     10.00"), QStringLiteral("     10"), QStringLiteral("     - "),
       QStringLiteral(" Накладная")},
  };
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 9; ++c) EXPECT_EQ(shown(r, c), texts[size_t(r)][size_t(c)]) << r << "," << c;

  // Figures to the right; times and texts as the grid puts them.
  for (int c = 0; c < 12; ++c) {
    const QVariant a = m->index(0, c).data(Qt::TextAlignmentRole);
    if (c == 0 || c == 2 || c == 5 || c == 6 || c == 7)
      EXPECT_EQ(a.toInt(), int(Qt::AlignRight | Qt::AlignVCenter)) << c;
    else
      EXPECT_FALSE(a.isValid()) << c;
  }

  // Text: the window's, blue below 80 % done, red when blocked, purple for a notice.
  const QColor blue(0, 0, 255), red(255, 0, 0), purple(128, 0, 128), yellow(255, 255, 0), marked(192, 220, 192);
  const QColor wantText[] = {text, blue, purple, red};
  for (int r = 0; r < 4; ++r)
    for (int c : {0, 3, 11}) EXPECT_EQ(colour(r, c, Qt::ForegroundRole), wantText[r]) << r << "," << c;
  // Background: the window's, green for a marked row, the id cell of a double yellow.
  for (int c = 0; c < 12; ++c) {
    EXPECT_EQ(colour(0, c, Qt::BackgroundRole), c == 3 ? yellow : window) << c;
    EXPECT_EQ(colour(1, c, Qt::BackgroundRole), marked) << c;
    EXPECT_EQ(colour(2, c, Qt::BackgroundRole), c == 3 ? yellow : window) << c;
    EXPECT_EQ(colour(3, c, Qt::BackgroundRole), c == 3 ? yellow : window) << c;
  }
  EXPECT_EQ(m->headerData(4, Qt::Horizontal).toString(), QStringLiteral("   Клиент"));
  EXPECT_EQ(m->headerData(0, Qt::Vertical).toInt(), 1);
  EXPECT_EQ(grid.currentIndex().row(), 1);
  EXPECT_TRUE(grid.selectionModel()->isRowSelected(1, QModelIndex()));
}

// The grid shown again takes the journal as it is now in one reset: a new
// row, a changed status, the row the journal selects.
TEST(JournalPage, ShownAgainTheGridTakesTheJournalAsItIsNow) {
  OrderJournal j(QStringLiteral("99"));
  j.Items.push_back(journalRow(0, 0, 100, 100, 0, "A", 7));
  j.Items.push_back(journalRow(1, 0, 100, 100, 0, "B", 8));
  j.MarkDoubles();
  j.Row = 1;
  QTableView grid;
  FillJournalGrid(&grid, j);
  const QAbstractItemModel* m = grid.model();
  QSignalSpy resets(m, &QAbstractItemModel::modelReset);
  j.Items.push_back(journalRow(2, 0, 100, 100, 0, "A", 9));
  j.Items[0].Rec.setStatus(10);
  j.MarkDoubles();
  j.Row = 2;
  FillJournalGrid(&grid, j);
  EXPECT_EQ(grid.model(), m);
  EXPECT_EQ(resets.count(), 1);
  ASSERT_EQ(m->rowCount(), 3);
  EXPECT_EQ(m->index(2, 2).data().toString(), QStringLiteral(" 9"));
  EXPECT_EQ(m->index(0, 3).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 255, 0));
  EXPECT_EQ(m->index(0, 4).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(192, 220, 192));
  EXPECT_EQ(grid.currentIndex().row(), 2);
  // Another journal shown in the same grid is that journal's.
  OrderJournal other(QStringLiteral("98"));
  FillJournalGrid(&grid, other);
  EXPECT_EQ(grid.model()->rowCount(), 0);
}

}  // namespace lmw::test
