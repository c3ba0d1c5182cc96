// The columns of the grids: a title is never cut by a narrow width, a column
// of a few pixels stays hidden, and a width the user drags is kept when the
// grid is filled again (as a tab switch or a new period does).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <memory>

#include "common/StGCollect.h"
#include "common/ui/fields/RussianDates.h"
#include "common/ui/grids/ColumnWidths.h"
#include "common/ui/grids/GridFit.h"
#include "common/ui/grids/StGGrid.h"

using namespace lmw;

namespace {

struct Row {
  int key;
};

class StGGridColumns : public ::testing::Test {
 protected:
  void SetUp() override {
    grid.SetColCount(3);
    grid.SetFixedRows(1);
    grid.SetCells(0, 0, QStringLiteral("Код"));
    grid.SetCells(1, 0, QStringLiteral("Количество"));
    grid.SetCells(2, 0, QStringLiteral("Служебная"));
    grid.SetColWidth(0, 30);
    grid.SetColWidth(1, 40);  // narrower than its title
    grid.SetColWidth(2, 2);   // hidden on purpose
    fill(3);
    grid.resize(500, 200);
    grid.show();
    QApplication::processEvents();
  }
  void fill(int n) {
    grid.FreeAll();
    for (int k = 1; k <= n; ++k) grid.AtInsert(grid.Count(), std::make_unique<Row>(Row{k}));
    grid.BindTexts<Row>([](const Row& r, int col, int) { return QString::number(r.key * 10 + col); });
    grid.GridRefresh();
  }
  int titleWidth(int c) {
    const QString t = grid.model()->headerData(c, Qt::Horizontal).toString();
    return QFontMetrics(grid.horizontalHeader()->font()).horizontalAdvance(t);
  }
  TStGGrid grid;
};

}  // namespace

TEST_F(StGGridColumns, ATitleIsNeverCutAndAHiddenColumnStaysHidden) {
  EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), "Количество");
  EXPECT_GT(grid.columnWidth(1), titleWidth(1));
  EXPECT_GT(grid.columnWidth(0), titleWidth(0));
  EXPECT_LT(grid.columnWidth(2), titleWidth(2));  // not widened to its title
  EXPECT_EQ(grid.ColWidth(1), 40);  // the column's own width is left as set
}

TEST_F(StGGridColumns, ADraggedWidthIsKeptWhenTheGridIsFilledAgain) {
  grid.horizontalHeader()->resizeSection(0, 150);  // as a drag of the title's edge does
  EXPECT_EQ(grid.ColWidth(0), 150);
  fill(7);
  QApplication::processEvents();
  EXPECT_EQ(grid.columnWidth(0), 150);
  grid.SetRowCount(2);
  EXPECT_EQ(grid.columnWidth(0), 150);
}

// A table built anew from its rows, the first row its titles (as the stock
// list's grid is at every visit of its tab).
TEST(ColumnWidths, ARebuiltTableKeepsDraggedWidthsAndShowsWholeTitles) {
  // As in the program, where the first window has given every table its fitter.
  InstallGridFit();
  QTableWidget t;
  TColumnWidths widths(&t);
  const QStringList titles{QStringLiteral("Наименование"), QStringLiteral("Количество"), QStringLiteral("Скрыт")};
  const int given[] = {200, 40, 2};
  auto build = [&] {
    t.clear();
    t.setRowCount(2);
    t.setColumnCount(3);
    for (int c = 0; c < 3; ++c) {
      t.setItem(0, c, new QTableWidgetItem(titles[c]));
      widths.Apply(c, titles[c], given[c]);
    }
  };
  build();
  t.show();
  QApplication::processEvents();
  EXPECT_GE(t.columnWidth(1), QFontMetrics(t.font()).horizontalAdvance(titles[1]));
  EXPECT_EQ(t.columnWidth(0), 200);
  const int hidden = t.columnWidth(2);
  EXPECT_LT(hidden, QFontMetrics(t.font()).horizontalAdvance(titles[2]));  // not widened to its title
  t.horizontalHeader()->resizeSection(0, 120);  // a drag
  build();
  EXPECT_EQ(t.columnWidth(0), 120);
  EXPECT_EQ(t.columnWidth(2), hidden);
  EXPECT_TRUE(t.isColumnHidden(2));
  // Given a width again, the column shows, at least as wide as its title.
  widths.Apply(2, titles[2], 60);
  QApplication::processEvents();
  EXPECT_FALSE(t.isColumnHidden(2));
  EXPECT_GE(t.columnWidth(2), 60);
}

// The print's texts in a grid: figures padded to their width and names
// filled out with "_" (as the lists built from the print view have them),
// in columns of the narrow widths the windows give.
class PaddedTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    grid.SetColCount(3);
    grid.SetFixedRows(1);
    grid.SetCells(0, 0, QStringLiteral("Код"));
    grid.SetCells(1, 0, QStringLiteral("Наименование"));
    grid.SetCells(2, 0, QStringLiteral("Сумма"));
    grid.SetColWidth(0, 40);
    grid.SetColWidth(1, 60);
    grid.SetColWidth(2, 40);
    for (int k : {1002, 1003}) grid.AtInsert(grid.Count(), std::make_unique<Row>(Row{k}));
    grid.BindTexts<Row>([](const Row& r, int col, int) {
      switch (col) {
        case 0: return QStringLiteral("%1").arg(r.key, 7);
        case 1: return QStringLiteral("Кофе в зернах") + QString(40, QLatin1Char('_'));
        default: return QStringLiteral("%1").arg(r.key * 100.0 / 1.67, 12, 'f', 2);
      }
    });
    grid.GridRefresh();
    grid.resize(600, 200);
    grid.show();
    QApplication::processEvents();
  }
  QString shown(int col, int row) const {
    const QModelIndex i = grid.model()->index(row, col);
    return static_cast<QStyledItemDelegate*>(grid.itemDelegateForIndex(i))->displayText(i.data(), grid.locale());
  }
  // Whether the cell's text shows whole: the room the item view leaves.
  bool whole(const QTableView& v, int col, int row, const QString& text) const {
    const int margin = v.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &v) + 1;
    const QRect r = v.visualRect(v.model()->index(row, col));
    return QFontMetrics(v.font()).horizontalAdvance(text) <= r.width() - 2 * margin;
  }
  TStGGrid grid;
};

TEST_F(PaddedTexts, ACellShowsItsTextWithoutThePaddingAndWhole) {
  EXPECT_EQ(shown(0, 0), "1002");
  EXPECT_EQ(shown(1, 0), "Кофе в зернах");
  EXPECT_EQ(shown(2, 1), "60059.88");
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 2; ++r) EXPECT_TRUE(whole(grid, c, r, shown(c, r))) << c << "," << r << " " << grid.columnWidth(c);
  EXPECT_EQ(grid.ColWidth(0), 40);  // the window's width is left as it gave it
  // What the grid exports is the text as the print has it.
  EXPECT_EQ(grid.model()->index(0, 0).data().toString(), "   1002");
}

TEST_F(PaddedTexts, AFigureTheUserNarrowsStaysNarrow) {
  grid.horizontalHeader()->resizeSection(2, 45);  // as a drag of the title's edge does
  grid.GridRefresh();
  QApplication::processEvents();
  EXPECT_EQ(grid.columnWidth(2), std::max(45, grid.horizontalHeader()->sectionSizeHint(2)));
}

// The plain tables of the windows get the same: the report's table view and
// the lists a window fills itself.
TEST(GridFit, APlainTableFitsItsTextsAsTheyComeAndKeepsADrag) {
  InstallGridFit();
  QTableWidget t(2, 3);
  t.setHorizontalHeaderLabels({QStringLiteral("Код"), QStringLiteral("Сумма по учет.ценам"), QStringLiteral("Дата")});
  for (int c = 0; c < 3; ++c) t.setColumnWidth(c, 40);
  t.show();
  QApplication::processEvents();
  t.setItem(0, 0, new QTableWidgetItem(QStringLiteral("   1002")));
  t.setItem(1, 1, new QTableWidgetItem(QStringLiteral("      600.00")));
  t.setItem(1, 2, new QTableWidgetItem(QStringLiteral("30.12.26")));
  QApplication::processEvents();
  const QFontMetrics fm(t.font());
  const int margin = t.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &t) + 1;
  EXPECT_GE(t.visualRect(t.model()->index(0, 0)).width() - 2 * margin, fm.horizontalAdvance(QStringLiteral("1002")));
  EXPECT_GE(t.visualRect(t.model()->index(1, 2)).width() - 2 * margin, fm.horizontalAdvance(QStringLiteral("30.12.26")));
  EXPECT_GE(t.columnWidth(1), t.horizontalHeader()->sectionSizeHint(1));  // the heading whole
  auto* d = static_cast<TTrimDelegate*>(t.itemDelegate());
  EXPECT_EQ(d->displayText(QStringLiteral("      600.00"), t.locale()), "600.00");
  // A width the user drags is kept when the texts change again.
  QWidget* headView = t.horizontalHeader()->viewport();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(headView, &press);
  t.horizontalHeader()->resizeSection(1, 50);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(headView, &release);
  t.setItem(0, 1, new QTableWidgetItem(QStringLiteral("   123456.00")));
  QApplication::processEvents();
  EXPECT_EQ(t.columnWidth(1), 50);
}

TEST(GridFit, ShownTextDropsThePrintsPadding) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"   1002", "1002"}, {"Чай______", "Чай"}, {"  Кофе ____ ", "Кофе"}, {"file_1", "file_1"},
      {"a_", "a_"},       {"", ""},            {"     ", ""},            {"Итого:   ", "Итого:"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShownCellText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// A day picker shows the dates as the documents and lists do (the short
// date of the settings); a month picker keeps its own pattern.
TEST(GridFit, ADayPickerShowsTheProgramsDateStyle) {
  InstallGridFit();
  QWidget w;
  auto* day = new QDateEdit(QDate(2026, 12, 30), &w);
  day->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  auto* month = new QDateEdit(QDate(2026, 12, 30), &w);
  month->setDisplayFormat(QStringLiteral("MM.yyyy"));
  w.show();
  QApplication::processEvents();
  EXPECT_EQ(ProgramDateFormat(), "dd.MM.yy");
  EXPECT_EQ(day->text(), "30.12.26");
  EXPECT_EQ(month->text(), "12.2026");
}

// A long list whose widest figure is its last row (a debts list whose last
// buyer owes the most, a report's "Итого" far below): scrolled to it, the
// figure shows whole, in the collection's grid and in a plain table alike,
// and the column stays wide when the row is scrolled away again.
TEST(GridFit, TheWidestFigureOfTheHundredthRowShowsWholeWhenScrolledTo) {
  InstallGridFit();
  const QString widest = QStringLiteral("  1500000.00");
  auto text = [&](int r) { return r == 99 ? widest : QStringLiteral("%1.00").arg(r + 1, 6); };
  auto room = [](const QTableView& v, int row) {
    const int margin = v.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &v) + 1;
    return v.visualRect(v.model()->index(row, 0)).width() - 2 * margin;
  };
  TStGGrid grid;
  grid.SetColCount(1);
  grid.SetFixedRows(1);
  grid.SetCells(0, 0, QStringLiteral("Долг"));
  grid.SetColWidth(0, 30);
  for (int k = 0; k < 100; ++k) grid.AtInsert(grid.Count(), std::make_unique<Row>(Row{k}));
  grid.BindTexts<Row>([&](const Row& r, int, int) { return text(r.key); });
  grid.GridRefresh();
  QTableWidget table(100, 1);
  table.setHorizontalHeaderLabels({QStringLiteral("Долг")});
  for (int r = 0; r < 100; ++r) table.setItem(r, 0, new QTableWidgetItem(text(r)));
  table.setColumnWidth(0, 30);
  for (QTableView* v : {static_cast<QTableView*>(&grid), static_cast<QTableView*>(&table)}) {
    SCOPED_TRACE(v == &grid ? "the collection's grid" : "a plain table");
    v->resize(300, 200);
    v->show();
    QApplication::processEvents();
    const int need = ShownTextWidth(QFontMetricsF(v->font()), widest.trimmed());
    EXPECT_LT(room(*v, 99), need) << "not yet seen, not yet measured";
    v->scrollToBottom();
    QApplication::processEvents();
    EXPECT_GE(room(*v, 99), need);
    v->scrollToTop();
    QApplication::processEvents();
    EXPECT_GE(room(*v, 99), need);
  }
}
