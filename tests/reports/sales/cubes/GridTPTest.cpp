// The goods-by-buyer chessboard over tests/reports/fixture/selsale.json in
// file mode and in SQL storage: its cells, totals and shape, the sorts, the
// text export, the Excel export with its heading, the landscape print and
// the window from its menu row.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "base/text/CodePage.h"
#include "clients/KlientDir.h"
#include "db/DataMod.h"
#include "platform/PyCheck.h"
#include "platform/report/Export.h"
#include "platform/report/Report.h"
#include "reports/ReportsFixture.h"
#include "reports/sales/SalesShots.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/cubes/GridTP.h"
#include "reports/sales/hits/ui/FormHitSale.h"
#include "reports/sales/cubes/ui/FormRepGridTP.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/TurnoverTestUtil.h"
#include "reports/turnover/ObVedomGr.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"
#include "store/FileTable.h"
#include "support/HeapCount.h"  // the counting operator new is in ObVedomDopTest.cpp
#include "platform/sys/Cores.h"
#include "support/ScopedKlientDir.h"

namespace lmw {
namespace gridtp_test {

using namespace reports;

QString desc() { return test::reportFixture(QStringLiteral("selsale.json")); }

struct Directory {
  TKlientDir dir;
  Directory() {
    dir.Init();
    SetKlientDir(&dir);
  }
  ~Directory() { test::uninstallKlientDir(); }
};

void prepareStore() {
  globals().KSMax = 5;
  globals().OperGrupRights.fill(0);
  globals().OperGrupRights[0] = 1;
  AssignFileNames();
}

void period(std::array<int, 3> b, std::array<int, 3> e) {
  TParamRec& p = ParamRec();
  p.db = b[0], p.mb = b[1], p.gb = b[2];
  p.de = e[0], p.me = e[1], p.ge = e[2];
  SetRepAccount(p, 1, {});
  p.k = -1;
  p.k_set.clear();
}

struct FileStore {
  test::ReportEnv env;
  std::unique_ptr<Directory> d;
  FileStore() {
    globals().RepSQLMode = false;
    prepareStore();
    test::runFixture({test::reportFixture("store.py"), globals().DirBase, desc()});
    d = std::make_unique<Directory>();
    period({1, 3, 24}, {1, 4, 24});
  }
};

// The March chessboard: goods 3, 2, 1 by buyers 1003, 1002, 1001 (the order
// of first appearance from the last row).
void checkMarch(bool sql) {
  SCOPED_TRACE(sql ? "SQL" : "files");
  struct Case {
    const char* what;
    bool units, sum, cen, nil;
    // buyer 1001 x goods 1, 1001 x goods 2, 1002 x goods 1, 1003 x goods 3
    const char *c11, *c12, *c21, *c33;
    const char *packs1001, *weight1001, *total1;
  };
  const Case cases[] = {
      {"packs", false, false, false, false, "2.50", "6", "", "0", "8.50", "42", "2.50"},
      {"packs and sums", false, true, false, false, "2.50 / 1500.00", "6 / 48.00", "", "0 / - ", "8.50", "42", "2.50"},
      {"units and prices", true, false, true, true, "30 * 50.00", "6 * 8.00", "0", "0 * - ", "36", "42", "30"},
      {"units, zeros shown", true, false, false, true, "30", "6", "0", "0", "36", "42", "30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TGridTP s;
    s.C.CBoxNotMip = c.units, s.C.CBoxSum = c.sum, s.C.CBoxCen = c.cen, s.C.CBoxNil = c.nil;
    s.Work();
    const RepGrid& g = s.StGrid;
    ASSERT_EQ(g.cols, 3 + 5);
    ASSERT_EQ(g.rows, 3 + 4);
    EXPECT_EQ(g.fixedRows, 3);
    EXPECT_EQ(g.cell(3, 0), QStringLiteral("Пиво"));
    EXPECT_EQ(g.cell(4, 0), QStringLiteral("Крупа"));
    EXPECT_EQ(g.cell(5, 0), QStringLiteral("Вино белое"));
    EXPECT_EQ(g.cell(5, 1), QStringLiteral("1.20"));  // unit weight
    EXPECT_EQ(g.cell(5, 2), QStringLiteral("12"));    // pack
    EXPECT_EQ(g.cell(4, 2), QStringLiteral("1"));     // pack size 0 keeps 1
    EXPECT_EQ(g.cell(1, 3), QStringLiteral("ПЕТРОВ"));
    EXPECT_EQ(g.cell(1, 5), QStringLiteral("ИВАНОВ"));
    EXPECT_EQ(g.cell(0, 5), QStringLiteral(" 3"));
    EXPECT_EQ(g.cell(5, 5), QString::fromUtf8(c.c11));
    EXPECT_EQ(g.cell(4, 5), QString::fromUtf8(c.c12));
    EXPECT_EQ(g.cell(5, 4), QString::fromUtf8(c.c21));
    EXPECT_EQ(g.cell(3, 3), QString::fromUtf8(c.c33));
    EXPECT_EQ(g.cell(6, 0), c.units ? QStringLiteral("Итого") : QStringLiteral("Итого упаковок"));
    EXPECT_EQ(g.cell(6, 5), QString::fromUtf8(c.packs1001));
    EXPECT_EQ(g.cell(7, 5), QString::fromUtf8(c.weight1001));  // 30 x 1.2 + 6 x 1
    EXPECT_EQ(g.cell(1, 6), QStringLiteral("         Итого"));
    EXPECT_EQ(g.cell(5, 6), QString::fromUtf8(c.total1));
  }
}

TEST(GridTP, CellsAndTotalsInFileMode) {
  FileStore st;
  checkMarch(false);
  // No rows: the 5 x 4 grid with zero totals.
  period({1, 1, 23}, {2, 1, 23});
  TGridTP s;
  s.Work();
  EXPECT_EQ(s.StGrid.cols, 5);
  EXPECT_EQ(s.StGrid.rows, 4);
  EXPECT_EQ(s.StGrid.cell(1, 3), QStringLiteral("         Итого"));
  EXPECT_EQ(s.StGrid.cell(3, 3), QStringLiteral("0"));
  EXPECT_EQ(s.StGrid.cell(4, 3), QStringLiteral("0"));
}

class GridTPSql : public test::StockSql {};

TEST_F(GridTPSql, DatabaseAndFileReadersGiveTheSameBoard) {
  prepareStore();
  test::runFixture({test::reportFixture("store.py"), globals().DirBase, desc()});
  {
    test::writeFile(globals().DirBase + QStringLiteral("/dat/bz_pk.dat"), QByteArray());
    QStringList memo;
    TStoreTransfer t(DataMod(), memo);
    t.MoveKlient();
  }
  moveStore();
  Directory d;
  period({1, 3, 24}, {1, 4, 24});
  ASSERT_TRUE(RepRunsSQL());
  checkMarch(true);
  SetRepDataModeSQL(false);
  checkMarch(false);
}

RepGrid board(std::initializer_list<std::initializer_list<const char*>> rows) {
  RepGrid g;
  g.resize(int(rows.size()), int(rows.begin()->size()));
  int r = 0;
  for (const auto& row : rows) {
    int c = 0;
    for (const char* v : row) g.cell(c++, r) = QString::fromUtf8(v);
    ++r;
  }
  return g;
}

QStringList column(const RepGrid& g, int c) {
  QStringList out;
  for (int r = 0; r < g.rows; ++r) out << g.cell(c, r);
  return out;
}

TEST(GridTP, SortsKeepTotalsAndEqualOrder) {
  auto make = [] {
    return board({{"", "t", "", "Б", "А", "Итого", "вес"},
                  {"", "", "", "", "", "", ""},
                  {"", "", "", "", "", "", ""},
                  {" 1", "ЯКОВ", "", "1 / 5.00", "3", "4", "4"},
                  {" 2", "АННА", "", "2 / 9.00", "1", "3", "3"},
                  {" 3", "БОРИС", "", "x", "7", "7", "7"},
                  {"", "Итого", "", "3", "11", "14", "14"}});
  };
  RepGrid g = make();
  TGridTP::SortRowsByColumn(g, 3);  // " / " texts count as 0: order kept
  EXPECT_EQ(column(g, 0), (QStringList{"", "", "", " 1", " 2", " 3", ""}));
  TGridTP::SortRowsByColumn(g, 4);
  EXPECT_EQ(column(g, 1), (QStringList{"t", "", "", "БОРИС", "ЯКОВ", "АННА", "Итого"}));
  TGridTP::SortBuyersByName(g);
  EXPECT_EQ(column(g, 1), (QStringList{"t", "", "", "АННА", "БОРИС", "ЯКОВ", "Итого"}));
  TGridTP::SortGoodsByName(g);
  EXPECT_EQ(g.cell(3, 0), QStringLiteral("А"));
  EXPECT_EQ(g.cell(5, 0), QStringLiteral("Итого"));
  TGridTP::SortColumnsByRow(g, 3);  // АННА: А 1, Б "2 / 9.00" = 0
  EXPECT_EQ(g.cell(3, 0), QStringLiteral("А"));
  TGridTP::SortColumnsByRow(g, 4);  // БОРИС: А 7, Б "x" = 0
  EXPECT_EQ(g.cell(3, 0), QStringLiteral("А"));
  TGridTP::SortColumnsByRow(g, 5);  // ЯКОВ: А 3, Б 0 (" / ")
  EXPECT_EQ(g.cell(3, 0), QStringLiteral("А"));
  // One buyer: nothing to sort.
  RepGrid one = board({{"", "", "", "А", "Итого", "вес"}, {"", "", "", "", "", ""}, {"", "", "", "", "", ""},
                       {" 1", "Я", "", "1", "1", "1"}, {"", "Итого", "", "1", "1", "1"}});
  const RepGrid before = one;
  TGridTP::SortRowsByColumn(one, 3);
  TGridTP::SortBuyersByName(one);
  EXPECT_EQ(one.texts, before.texts);
}

// A board of thousands of cells built twice in one grid, as the window
// builds it again: the second run makes no new table, the cells' texts lie
// in a few shared blocks, and a pair listed twice shows its last row.
TEST(GridTP, ABoardBuiltAgainKeepsItsTableAndItsCellsShareBlocks) {
  constexpr int kBuyers = 40, kGoods = 150;
  TGridTP s;
  s.C.CBoxSum = true;
  for (int b = 0; b < kBuyers; ++b)
    for (int g = 1; g <= kGoods; ++g) {
      auto r = std::make_unique<TRecGridTP>(TRecGridTP::CreateNul(1001 + b, g));
      r->Name = QStringLiteral("Т%1").arg(g);
      r->Mip = 12, r->Mip2 = 0.5, r->Kol = 12 * (1 + (b + g) % 5), r->Sum = 100 * (1 + g % 7);
      s.StGRep.push_back(std::move(r));
    }
  auto again = std::make_unique<TRecGridTP>(TRecGridTP::CreateNul(1001, 1));
  again->Name = QStringLiteral("Т1");
  again->Mip = 12, again->Kol = 6, again->Sum = 7.5;
  s.StGRep.push_back(std::move(again));
  s.PrintGrid();
  const long long tables = RepGrid::tablesMade();
  s.PrintGrid();
  EXPECT_EQ(RepGrid::tablesMade(), tables);
  const RepGrid& g = s.StGrid;
  ASSERT_EQ(g.cols, kGoods + 5);
  ASSERT_EQ(g.rows, kBuyers + 4);
  // From the last row: goods 1, then 150 down to 2; buyer 1001, then 1040
  // down to 1002.
  EXPECT_EQ(g.cell(3, 0), QStringLiteral("Т1"));
  EXPECT_EQ(g.cell(4, 0), QStringLiteral("Т150"));
  EXPECT_EQ(g.cell(3, 3), QStringLiteral("0.50 / 7.50"));
  EXPECT_EQ(g.cell(4, 3), QStringLiteral("1 / 400.00"));  // 1001 x 150: 12 x (1 + 150 % 5), 100 x (1 + 150 % 7)
  EXPECT_EQ(g.cell(3, 4), QStringLiteral("1 / 200.00"));  // 1040 x 1: 12 x (1 + 40 % 5), 100 x 2
  EXPECT_EQ(g.cell(4, 4), QStringLiteral("5 / 400.00"));  // 1040 x 150: 12 x (1 + 189 % 5)
  std::set<const void*> blocks;
  int cells = 0;
  for (int r = 3; r < 3 + kBuyers; ++r)
    for (int c = 3; c < 3 + kGoods; ++c) {
      const QString& t = g.cell(c, r);
      ASSERT_FALSE(t.isEmpty()) << c << " " << r;
      blocks.insert(t.data_ptr().d);
      ++cells;
    }
  EXPECT_EQ(cells, kBuyers * kGoods);
  // The figures of the heads and the totals share them too.
  EXPECT_EQ(g.cell(4, 1), QStringLiteral("0.50"));
  EXPECT_EQ(g.cell(4, 2), QStringLiteral("12"));
  // Goods 1's packs: 6 / 12 for 1001, then 1 + (b + 1) % 5 for b = 1..39.
  EXPECT_EQ(g.cell(3, 3 + kBuyers), QStringLiteral("118.50"));
  for (int c = 3; c < 3 + kGoods; ++c)
    for (const int r : {1, 2, 3 + kBuyers}) blocks.insert(g.cell(c, r).data_ptr().d);
  for (int r = 3; r <= 3 + kBuyers; ++r)
    for (const int c : {kGoods + 3, kGoods + 4}) blocks.insert(g.cell(c, r).data_ptr().d);
  // 6,000 texts of about 12 units and 532 figures around them: a few
  // blocks, not one each.
  EXPECT_LT(blocks.size(), 20u);
}

// The rows of a board of buyers 1001.. by goods 1.., buyer b taking goods g
// where (b + g) % step is not 0, in packs of 4 and 4 + (b * g) % 9 units.
std::vector<std::unique_ptr<TRecGridTP>> boardRows(int buyers, int goods, int step) {
  std::vector<std::unique_ptr<TRecGridTP>> rows;
  for (int b = 0; b < buyers; ++b)
    for (int g = 1; g <= goods; ++g) {
      if ((b + g) % step == 0) continue;
      auto r = std::make_unique<TRecGridTP>(TRecGridTP::CreateNul(1001 + b, g));
      r->Name = QStringLiteral("Т%1").arg(g);
      r->Mip = 4, r->Mip2 = 0.25, r->Kol = 4 + (b * g) % 9, r->Sum = 10.5 * g;
      rows.push_back(std::move(r));
    }
  return rows;
}

// A large board is filled in parts at once, and whatever their count, and
// whatever board the grid held before, it is the board one part makes in a
// fresh grid, its totals summed in the same order.
// The first cell where two grids' texts differ, -1 where none.
qsizetype firstDifference(const QStringList& a, const QStringList& b) {
  for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) return i;
  return a.size() == b.size() ? -1 : std::min(a.size(), b.size());
}

TEST(GridTP, ALargeBoardFilledInPartsIsTheBoardOfOnePart) {
  auto build = [](TGridTP& s, int buyers, int goods, int step, int parts) {
    s.StGRep = boardRows(buyers, goods, step);
    // The last buyer's pairs of goods 1..30 listed first as well: the rows
    // at the end, in another part, are their cells.
    std::vector<std::unique_ptr<TRecGridTP>> before;
    for (int g = 1; buyers > 0 && g <= 30; ++g) {
      if ((buyers - 1 + g) % step == 0) continue;
      auto r = std::make_unique<TRecGridTP>(TRecGridTP::CreateNul(1000 + buyers, g));
      r->Name = QStringLiteral("Т%1").arg(g);
      r->Mip = 4, r->Mip2 = 0.25, r->Kol = 40, r->Sum = 1;
      before.push_back(std::move(r));
    }
    s.StGRep.insert(s.StGRep.begin(), std::make_move_iterator(before.begin()), std::make_move_iterator(before.end()));
    s.fillParts = parts;
    s.PrintGrid();
    return s.StGrid.texts;
  };
  TGridTP one;
  one.C.CBoxSum = true;
  const QStringList large = build(one, 400, 200, 3, 1);
  EXPECT_EQ(one.FilledInParts(), 1);
  // From the last row: buyer 1400 first, goods 200 first; 1400 x 200 is
  // 4 + 79,800 % 9 = 10 units, 2.5 packs, 2,100.
  ASSERT_EQ(one.StGrid.cols, 205);
  ASSERT_EQ(one.StGrid.rows, 404);
  EXPECT_EQ(one.StGrid.cell(3, 3), QStringLiteral("2.50 / 2100.00"));
  // Goods 200's packs: 4 + 200b % 9 units of each b with b % 3 != 1, 267
  // buyers: 1,068 units and 21 in each 9 b (2b % 9 of b % 9 = 0, 2, 3, 5,
  // 6, 8) 44 times, 10 in b = 396..399: 2,002 units, 500.5 packs.
  EXPECT_EQ(one.StGrid.cell(3, 403), QStringLiteral("500.50"));
  // Buyer 1400 takes the 134 goods not of 3, from 200 down: goods 1 is in
  // column 136, its own row's 4 + 399 % 9 = 7 units and 10.50, not the 40
  // units listed before it.
  EXPECT_EQ(one.StGrid.cell(136, 0), QStringLiteral("Т1"));
  EXPECT_EQ(one.StGrid.cell(136, 3), QStringLiteral("1.75 / 10.50"));
  const QStringList smaller = build(one, 300, 180, 4, 1);
  for (const int parts : {0, 2, 3, 7}) {
    SCOPED_TRACE(parts);
    TGridTP s;
    s.C.CBoxSum = true;
    EXPECT_EQ(firstDifference(build(s, 400, 200, 3, parts), large), -1);
    // Every part fills buyers' rows, the heads' part too: a part with the
    // heads alone leaves one core of two with all the rows.
    if (parts > 1) {
      EXPECT_EQ(s.PartsWithBuyers(), parts);
    }
    if (parts == 0 && sys::usableCores() > 1) {
      EXPECT_GT(s.FilledInParts(), 1);
    }
    // The same grid again, its kept table holding the large board's texts.
    EXPECT_EQ(firstDifference(build(s, 300, 180, 4, parts), smaller), -1);
  }
  // No rows: the heads and totals alone, in parts or not.
  TGridTP none, parted;
  const QStringList empty = build(none, 0, 0, 2, 1);
  EXPECT_EQ(build(parted, 0, 0, 2, 3), empty);
  EXPECT_EQ(parted.StGrid.rows, 4);
}

// A board built again in its grid takes the rooms of the last one: its
// rows' copies, each part's goods and buyers, the cells' places (about 70
// blocks of the heap in four parts; 290 with each room made afresh).
TEST(GridTP, ABoardBuiltAgainAsksTheHeapForAFewBlocks) {
  TGridTP s;
  s.C.CBoxSum = true;
  s.StGRep = boardRows(400, 200, 3);
  s.fillParts = 4;
  s.PrintGrid();
  const QStringList first = s.StGrid.texts;
  const long blocks = test::heap::blocksOf([&] { s.PrintGrid(); });
  EXPECT_EQ(s.StGrid.texts, first);
  EXPECT_LT(blocks, 150) << blocks;
}

// A cell's text as the board writes it, from its figures: packs whole
// without decimals, otherwise with two; the sum with two, "- " for none.
QString packsText(double v) {
  return v == std::floor(v) ? QString::number(qint64(v)) : QString::number(v, 'f', 2);
}
QString sumText(double v) { return v == 0 ? QStringLiteral("- ") : QString::number(v, 'f', 2); }

// The cells' texts are made once a figure and given again where the same
// figures come back: every cell still shows its own pair, though pairs of
// many kinds fall on the same places of the texts kept, and in any count
// of parts.
TEST(GridTP, EveryCellShowsItsOwnFiguresWhereTheyRepeat) {
  constexpr int kBuyers = 120, kGoods = 90;
  for (const int parts : {1, 3}) {
    SCOPED_TRACE(parts);
    TGridTP s;
    s.C.CBoxSum = true;
    s.fillParts = parts;
    // Packs of 4: a quarter of 1..40 units; sums in halves, 0 among them.
    const auto kol = [](int b, int g) { return double(1 + (b * 7 + g * 3) % 40); };
    const auto sum = [](int b, int g) { return 0.5 * ((b * g) % 97); };
    for (int b = 0; b < kBuyers; ++b)
      for (int g = 1; g <= kGoods; ++g) {
        auto r = std::make_unique<TRecGridTP>(TRecGridTP::CreateNul(1001 + b, g));
        r->Mip = 4, r->Mip2 = 1, r->Kol = kol(b, g), r->Sum = sum(b, g);
        s.StGRep.push_back(std::move(r));
      }
    s.PrintGrid();
    const RepGrid& grid = s.StGrid;
    ASSERT_EQ(grid.cols, kGoods + 5);
    ASSERT_EQ(grid.rows, kBuyers + 4);
    // From the last row: buyer 1001 + kBuyers - 1 first, goods kGoods first.
    int wrong = 0;
    for (int i = 0; i < kBuyers; ++i)
      for (int c = 0; c < kGoods; ++c) {
        const int b = kBuyers - 1 - i, g = kGoods - c;
        const QString want = packsText(kol(b, g) / 4) + QStringLiteral(" / ") + sumText(sum(b, g));
        if (grid.cell(c + 3, i + 3) != want && wrong++ < 5)
          ADD_FAILURE() << "buyer " << 1001 + b << " goods " << g << ": " << grid.cell(c + 3, i + 3).toStdString()
                        << ", not " << want.toStdString();
      }
    EXPECT_EQ(wrong, 0);
    // Up to 3,880 pairs (40 quantities by 97 sums): more than the texts
    // kept, so pairs did take each other's places.
    EXPECT_GT(s.CellFiguresMade(), 1000);
  }
}

// A board whose cells repeat a few figures formats each of them about once
// a block of texts, not once a cell: 53,000 cells of nine quantities.
TEST(GridTP, ABoardOfRepeatedFiguresFormatsEachFewTimes) {
  for (const int parts : {1, 4}) {
    SCOPED_TRACE(parts);
    TGridTP s;
    s.StGRep = boardRows(400, 200, 3);  // 4 + (b * g) % 9 units in packs of 4
    s.fillParts = parts;
    s.PrintGrid();
    int cells = 0;
    for (int r = 3; r < s.StGrid.rows - 1; ++r)
      for (int c = 3; c < s.StGrid.cols - 2; ++c) cells += s.StGrid.cell(c, r).isEmpty() ? 0 : 1;
    ASSERT_GT(cells, 50000);
    EXPECT_EQ(s.StGrid.cell(3, 3), QStringLiteral("2.50"));  // 1400 x 200: 10 units
    // Nine figures again in each block of a part's texts (a block gives
    // some thousands): a few hundred at most.
    EXPECT_LT(s.CellFiguresMade(), 300) << s.CellFiguresMade();
  }
}

TEST(GridTP, ExportsAndLandscapePrint) {
  FileStore st;
  TGridTP s;
  s.C.CBoxSum = true;
  s.Work();
  QTemporaryDir dir;
  const QString exp = dir.filePath(QStringLiteral("_1.exp"));
  TGridTP::ExportTXT(s.StGrid, exp);
  const QStringList lines = cp::fromCp1251(test::readFile(exp)).split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), s.StGrid.cols + 1);
  EXPECT_EQ(lines[1], QStringLiteral("НАИМЕНОВАНИЕ ТОВАРОВ;ВЕС ЕДИНИЦЫ;ПОКУПАТЕЛИ \\ КОЛ-ВО В УПАКОВКЕ;ПЕТРОВ;АБРАМОВ;ИВАНОВ;ИТОГО;"));
  EXPECT_EQ(lines[5], QStringLiteral("ВИНО БЕЛОЕ;1.20;12;;;2.50 / 1500.00;2.50;"));
  EXPECT_TRUE(lines.last().isEmpty());
  // A folder that cannot be written raises, and the old file stays whole.
  EXPECT_THROW(TGridTP::ExportTXT(s.StGrid, dir.filePath(QStringLiteral("none/_1.exp"))), std::exception);

  const QString heading = QStringLiteral("Шахматка товар/покупатель с 01.03.24 по 01.04.24");
  const QString xlsx = ExportGridExcel(s.StGrid, 1.0, heading, dir.filePath(QStringLiteral("grid.xlsx")));
  const QJsonObject x = test::runPythonJson(QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(json.dumps({'a1': ws['A1'].value, 'b3': ws['B3'].value, 'f8': str(ws['F8'].value)}))
)"),
                                            {xlsx})
                            .object();
  EXPECT_EQ(x["a1"].toString(), heading);
  EXPECT_EQ(x["b3"].toString().trimmed(), QStringLiteral("Наименование товаров"));

  QString error;
  std::unique_ptr<report::Report> r = BuildGridReport(s.StGrid, heading, true, &error);
  ASSERT_TRUE(r) << error.toStdString();
  const QString pdf = dir.filePath(QStringLiteral("grid.pdf"));
  ASSERT_TRUE(r->exportTo(report::ExportFormat::Pdf, pdf)) << r->lastError().toStdString();
  const QString info = QString::fromUtf8(test::runTool(QStringLiteral("pdfinfo"), {pdf}));
  const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(info);
  ASSERT_TRUE(size.hasMatch()) << info.toStdString();
  EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble()) << info.toStdString();
  const QString text = QString::fromUtf8(test::runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
  EXPECT_TRUE(text.contains(QStringLiteral("Страница 1 из 1"))) << text.toStdString();
  const int a = text.indexOf(QStringLiteral("ПЕТРОВ")), b = text.indexOf(QStringLiteral("АБРАМОВ")),
            c = text.indexOf(QStringLiteral("ИВАНОВ"));
  EXPECT_TRUE(a >= 0 && a < b && b < c) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("2.50 / 1500.00")));
}

TEST(GridTPWindow, FromItsMenuRow) {
  FileStore st;
  QTemporaryDir exp;
  globals().DirExport = exp.path();
  shell::WindowRegistry reg;
  registerSalesWindows(reg);
  const shell::MenuRow* row = shell::FindMenuRow(QStringLiteral("MenuRepGridTP"));
  ASSERT_NE(row, nullptr);
  std::unique_ptr<QObject> o(reg.create({QString::fromLatin1(row->cls), row->subsystem, QString(), nullptr, {}}));
  auto* w = qobject_cast<TFormRepGridTP*>(o.get());
  ASSERT_NE(w, nullptr) << row->cls;
  EXPECT_EQ(w->ButtonWork->text(), QStringLiteral("Показать табличный вид"));
  EXPECT_FALSE(w->PCReport->isTabVisible(w->PCReport->indexOf(w->SheetPrint)));
  w->CBoxCen->setChecked(true);
  w->CBoxSum->setChecked(true);
  EXPECT_FALSE(w->CBoxCen->isChecked());
  w->ButtonWork->click();
  EXPECT_EQ(w->PCReport->currentWidget(), w->SheetGrid);
  EXPECT_EQ(w->StGrid->rowCount(), 7);
  EXPECT_EQ(w->StGrid->item(5, 5)->text(), QStringLiteral("2.50 / 1500.00"));
  w->MenuSortKl->trigger();
  test::SalesShot(w, w->PCReport, QStringLiteral("gridtp"));
  EXPECT_EQ(w->StGrid->item(3, 1)->text(), QStringLiteral("АБРАМОВ"));
  w->MenuExport->trigger();
  EXPECT_TRUE(QFile::exists(exp.filePath(QStringLiteral("_1.exp"))));
  EXPECT_TRUE(w->PrintFR(1));
  EXPECT_EQ(w->PCReport->currentWidget(), w->SheetFastReport);
  globals().DirExport.clear();
}

}  // namespace gridtp_test
}  // namespace lmw
