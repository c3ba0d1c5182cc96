/*
 * Tests the list that owns its items and also serves as the data of a grid. The first part covers
 * ownership and order: what an insert takes or refuses, sorting again, removal and freeing, with a
 * global count of live elements to show leaks. The second part covers display, where the texts and
 * colours of cells come from callbacks and a refresh should ask for no more rows than it needs.
 * The last part types into a real grid widget and follows the edited text back into the item.
 */
#include <gtest/gtest.h>

#include "common/QtPrint.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSet>
#include <QTest>

#include "base/Globals.h"
#include "common/StGCollect.h"
#include "common/ui/grids/StGGrid.h"

using namespace lmw;

namespace {

// Kept by the constructor and destructor of Elem. A copy of an Elem would be destroyed without
// having been counted, so the tests hold elements by pointer.
int g_alive = 0;
struct Elem {
  explicit Elem(int k, QString n = {}) : key(k), name(std::move(n)) { ++g_alive; }
  ~Elem() { --g_alive; }
  int key;
  QString name;
};

struct AliveGuard {
  // Declare the guard before the collection: locals are destroyed in reverse order, so the
  // collection has freed its items when the count is checked.
  AliveGuard() { g_alive = 0; }
  ~AliveGuard() { EXPECT_EQ(g_alive, 0) << "items leaked or freed twice"; }
};

std::vector<int> stGCollectKeys(const TStGCollect& c) {
  std::vector<int> out;
  for (int i = 0; i < c.Count(); ++i) out.push_back(c.As<Elem>(i)->key);
  return out;
}

void byKey(TStGCollect& c) {
  // Negative, zero or positive as for a usual comparison; zero makes two items equal, and a sorted
  // insert then refuses the second.
  c.BindCompare<Elem>([](const Elem& a, const Elem& b) { return a.key - b.key; });
}

// Records which item indices the owner was asked for.
struct Asked {
  QSet<int> rows;
  int calls = 0;
  void bind(TStGCollect& c) {
    // The callback keeps a pointer to this object, which must therefore exist whenever the
    // collection asks for a text. The text is "key:column", so a cell shows which item it came
    // from.
    c.AsStringXE = [this](TStGCollect* g, int col, int row) {
      rows.insert(row);
      ++calls;
      return QStringLiteral("%1:%2").arg(g->As<Elem>(row)->key).arg(col);
    };
  }
};

}  // namespace

struct InsertCase {
  friend void PrintTo(const InsertCase& c, std::ostream* os) { *os << c.name; }
  const char* name;
  bool sorted;
  std::vector<int> input;
  std::vector<int> expected;
  int refused;
};

class StGInsert : public ::testing::TestWithParam<InsertCase> {};

TEST_P(StGInsert, SortedInsertRefusesEqualAndLeavesItWithTheCaller) {
  AliveGuard guard;
  const auto& tc = GetParam();
  int refused = 0;
  {
    TStGCollect c;
    if (tc.sorted) byKey(c);
    for (int k : tc.input) {
      auto e = std::make_unique<Elem>(k);
      // std::move only offers the element. Insert empties the pointer when it accepts the item and
      // leaves it untouched when it refuses.
      if (!c.Insert(std::move(e))) {
        ASSERT_NE(e, nullptr);  // still the caller's
        ++refused;
      } else {
        ASSERT_EQ(e, nullptr);
      }
    }
    EXPECT_EQ(stGCollectKeys(c), tc.expected);
    EXPECT_EQ(refused, tc.refused);
  }
}

// In the last case the second 2 and the second 7 are refused and 4 goes between the others, giving
// 2, 4, 7 with two refusals. Without a comparison nothing counts as equal, so both 1s stay.
INSTANTIATE_TEST_SUITE_P(
    Cases, StGInsert,
    ::testing::Values(InsertCase{"append_without_comparison", false, {3, 1, 2, 1}, {3, 1, 2, 1}, 0},
                      InsertCase{"sorted", true, {5, 1, 3, 9, 0}, {0, 1, 3, 5, 9}, 0},
                      InsertCase{"equal_refused", true, {2, 7, 2, 7, 4}, {2, 4, 7}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StGCollect, InsertPlusReSortsAndReportsDuplicate) {
  AliveGuard guard;
  TStGCollect c;
  int sortKey = 0;  // the window's sort order: 0 by key, 1 by key descending
  // The comparison reads sortKey by reference, so changing the variable changes the order wanted
  // without touching the items already placed.
  c.BindCompare<Elem>([&](const Elem& a, const Elem& b) { return sortKey == 0 ? a.key - b.key : b.key - a.key; });
  for (int k : {1, 2, 3}) c.Insert(std::make_unique<Elem>(k));
  sortKey = 1;  // changed without ReInsert: InsertPlus brings the whole list to the new order
  // The list stands as 1, 2, 3 while the comparison now asks for descending order; it becomes 3,
  // 2, 1 and the new 0 goes last.
  EXPECT_TRUE(c.InsertPlus(std::make_unique<Elem>(0)));
  EXPECT_EQ(stGCollectKeys(c), (std::vector<int>{3, 2, 1, 0}));
  auto dup = std::make_unique<Elem>(2);
  EXPECT_FALSE(c.InsertPlus(std::move(dup)));
  EXPECT_NE(dup, nullptr);

  // With no comparison bound, InsertPlus simply accepts both equal items.
  TStGCollect plain;
  EXPECT_TRUE(plain.InsertPlus(std::make_unique<Elem>(5)));
  EXPECT_TRUE(plain.InsertPlus(std::make_unique<Elem>(5)));
  EXPECT_EQ(plain.Count(), 2);
}

TEST(StGCollect, ReInsertKeepsFirstOfEqualItemsAndFreesTheRest) {
  AliveGuard guard;
  TStGCollect c;
  for (auto [k, n] : std::vector<std::pair<int, const char*>>{{1, "a"}, {2, "b"}, {3, "a"}, {4, "c"}})
    c.Insert(std::make_unique<Elem>(k, QString::fromLatin1(n)));
  c.BindCompare<Elem>([](const Elem& a, const Elem& b) { return a.name.compare(b.name); });
  // Keys 1 and 3 share the name "a", so 3 is freed and the call returns 1. The last item put back
  // is "c", at index 2.
  EXPECT_EQ(c.ReInsert(), 1);
  EXPECT_EQ(stGCollectKeys(c), (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(g_alive, 3);
  EXPECT_EQ(c.IndLastIns(), 2);
}

TEST(StGCollect, PositionalErrorsAndIterators) {
  AliveGuard guard;
  TStGCollect c;
  EXPECT_THROW(c.At(0), EListError);
  for (int k : {4, 5, 6}) c.Insert(std::make_unique<Elem>(k));
  EXPECT_THROW(c.At(3), EListError);
  EXPECT_THROW(c.Free(nullptr), EListError);
  auto* five = c.As<Elem>(1);
  EXPECT_EQ(c.IndexOf(five), 1);
  EXPECT_EQ(static_cast<Elem*>(c.FirstThat([](void* p) { return static_cast<Elem*>(p)->key > 4; }))->key, 5);
  EXPECT_EQ(static_cast<Elem*>(c.LastThat([](void* p) { return static_cast<Elem*>(p)->key > 4; }))->key, 6);
  EXPECT_EQ(c.FirstThat([](void*) { return false; }), nullptr);
  // Ownership passes to the returned item, so the element stays alive outside the list and can be
  // put back at another place.
  TStGItem taken = c.Delete(five);  // removed, not freed
  EXPECT_EQ(g_alive, 3);
  c.AtInsert(0, std::move(taken));
  EXPECT_EQ(stGCollectKeys(c), (std::vector<int>{5, 4, 6}));
  // Keys 4 and 6 are even and get freed; 5 stays.
  c.IsDel = [](TStGCollect*, void* p) { return static_cast<Elem*>(p)->key % 2 == 0; };
  c.FreeNil();
  EXPECT_EQ(stGCollectKeys(c), (std::vector<int>{5}));
}

TEST(StGCollect, FlagNotFreeAllLeavesItemsAlive) {
  g_alive = 0;
  auto* kept = new Elem(1);
  {
    TStGCollect c;
    c.FlagNotFreeAll = true;
    // The collection is given ownership here, but with the flag set its destructor leaves the
    // element alone, so the test deletes it below.
    c.Insert(TStGItem(std::unique_ptr<Elem>(kept)));
  }
  EXPECT_EQ(g_alive, 1);
  delete kept;
}

TEST(StGCollect, EmptyCollectionShowsOneBlankRowAfterEveryRefresh) {
  using Refresh = void (TStGCollect::*)();
  for (Refresh r : {&TStGCollect::GridRefresh, &TStGCollect::SelRefresh, &TStGCollect::SelRowRefresh,
                    &TStGCollect::LastRowRefresh}) {
    TStGCollect c;
    c.SetColCount(3);
    c.Insert(std::make_unique<Elem>(1));
    c.Insert(std::make_unique<Elem>(2));
    c.AsStringXE = [](TStGCollect*, int, int) { return QStringLiteral("x"); };
    c.GridRefresh();
    // The selection is moved off the first item so that SelInd has to come back to 0 once the list
    // is empty.
    c.GoToEnd();
    c.FreeAll();
    (c.*r)();
    // Two rows are the header and one blank row. The model counts data rows alone, hence 1 further
    // down.
    EXPECT_EQ(c.RowCount(), 2);
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(c.SelInd(), 0);
    for (int col = 0; col < 3; ++col) EXPECT_EQ(c.Cells(col, 1), QString());
    EXPECT_EQ(c.Model()->rowCount(), 1);
  }
}

TEST(StGCollect, SelRefreshAsksOnlyTheVisibleWindow) {
  AliveGuard guard;
  TStGCollect c;
  for (int k = 0; k < 500; ++k) c.Insert(std::make_unique<Elem>(k));
  Asked asked;
  asked.bind(c);
  c.GridRefresh();
  EXPECT_EQ(asked.calls, 0);  // nothing asked until rows are seen
  // Grid rows start at 1 below the header, so top row 300 shows item 299. The refresh covers 101
  // items, 299 to 399, and asks for each cell once.
  c.SetTopRow(300);
  c.SelRefresh();
  ASSERT_EQ(asked.rows.size(), 101);
  EXPECT_TRUE(asked.rows.contains(299));
  EXPECT_TRUE(asked.rows.contains(399));
  EXPECT_FALSE(asked.rows.contains(298));
  EXPECT_FALSE(asked.rows.contains(400));
  EXPECT_EQ(asked.calls, 101 * c.ColCount());
}

TEST(StGCollect, SelRowRefreshFallsBackToWindowAfterInsert) {
  AliveGuard guard;
  TStGCollect c;
  byKey(c);
  for (int k = 0; k < 10; ++k) c.Insert(std::make_unique<Elem>(k * 2));
  Asked asked;
  asked.bind(c);
  c.GridRefresh();
  EXPECT_FALSE(c.FlagDelAddSet());
  c.GoToInd(4);
  c.SelRowRefresh();
  EXPECT_EQ(asked.rows, QSet<int>{4});
  asked.rows.clear();
  // Key 5 goes after 0, 2 and 4, at index 3, which is grid row 4. The rows below it have moved, so
  // refreshing the selected row alone would leave them stale, and all 11 items are asked for.
  c.Insert(std::make_unique<Elem>(5));
  c.SelRowRefresh();
  EXPECT_EQ(c.RowCount(), 12);
  EXPECT_EQ(asked.rows.size(), 11);
  EXPECT_EQ(c.Cells(1, 4), QStringLiteral("5:1"));  // the new item at its sorted place
}

TEST(StGCollect, LongListOpensWithoutAskingEveryRow) {
  AliveGuard guard;
  TStGCollect c;
  c.SetCapacity(100000);
  for (int k = 0; k < 100000; ++k) c.AtInsert(c.Count(), std::make_unique<Elem>(k));
  Asked asked;
  asked.bind(c);
  c.GridRefresh();
  EXPECT_EQ(c.Model()->rowCount(), 100000);
  // Model rows leave out the header, so model row 76543 is item 76543. Reading one cell must ask
  // for that item alone.
  EXPECT_EQ(c.Model()->data(c.Model()->index(76543, 2), Qt::DisplayRole).toString(), QStringLiteral("76543:2"));
  EXPECT_EQ(asked.rows, QSet<int>{76543});
}

TEST(StGCollect, IndexRowOfFixedAndPastRowsIsZero) {
  AliveGuard guard;
  TStGCollect c;
  for (int k = 0; k < 3; ++k) c.Insert(std::make_unique<Elem>(k));
  c.GridRefresh();
  // A data row gives its number less one, so row 3 is item 2. The 0 for the header and for rows
  // past the end looks the same as item 0; callers can't tell them apart by the result.
  EXPECT_EQ(c.IndexRow(0), 0);
  EXPECT_EQ(c.IndexRow(3), 2);
  EXPECT_EQ(c.IndexRow(4), 0);
  EXPECT_THROW(c.GoToInd(3), EListError);
}

TEST(StGCollect, ColoursOnlyForDataCells) {
  AliveGuard guard;
  TStGCollect c;
  c.Insert(std::make_unique<Elem>(7));
  c.BindColorBk<Elem>([](const Elem& e, int) { return e.key == 7 ? QColor(Qt::red) : QColor(Qt::white); });
  // Both text colour callbacks are set to different colours, so the blue found below shows that
  // AsColor was used and not AsColorXE.
  c.AsColor = [](TStGCollect*, int, int, TColor& res) { res = Qt::blue; };
  c.AsColorXE = [](TStGCollect*, int, int) { return QColor(Qt::green); };  // the procedure shape wins
  c.GridRefresh();
  auto* m = c.Model();
  EXPECT_EQ(m->data(m->index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
  EXPECT_EQ(m->data(m->index(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
  EXPECT_FALSE(m->data(m->index(0, 0), Qt::ForegroundRole).isValid());  // fixed column
  c.FreeAll();
  c.GridRefresh();
  // The blank row of an empty list has no item behind it, so the item callback has nothing to be
  // called with and no colour is given.
  EXPECT_FALSE(m->data(m->index(0, 1), Qt::BackgroundRole).isValid());
}

TEST(StGCollect, EditStartCharacters) {
  // The Cyrillic characters are the ends of the range U+0410 to U+044F. The letters U+0401 and
  // U+0451 lie outside it and are refused below.
  for (QChar ch : QStringLiteral(" \"(),-./09AZaz\u0410\u042F\u0430\u044F"))
    EXPECT_TRUE(TStGCollect::IsEditStartChar(ch)) << int(ch.unicode());
  for (QChar ch : QStringLiteral("+*!\u0401\u0451_"))
    EXPECT_FALSE(TStGCollect::IsEditStartChar(ch)) << int(ch.unicode());
}

class StGGridEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    grid.SetColCount(3);
    for (int k = 1; k <= 3; ++k) grid.Insert(std::make_unique<Elem>(k, QStringLiteral("имя %1").arg(k)));
    grid.BindTexts<Elem>([](const Elem& e, int col, int) { return col == 2 ? e.name : QString::number(e.key); });
    grid.TestEdit = [](TStGCollect*, int col, int) { return col == 2; };
    // Each edit is recorded as column/item index/text and also written into the item, because the
    // redrawn row takes its text from there.
    grid.InGrid = [this](QObject*, int col, int row, const QString& st) {
      got.append(QStringLiteral("%1/%2/%3").arg(col).arg(row).arg(st));
      grid.As<Elem>(row)->name = st;
    };
    grid.GridRefresh();
    grid.resize(400, 200);
    grid.show();
    // Selects the item with key 2, which stands in grid row 2; column 2 is the one TestEdit
    // allows.
    grid.GoToInd(1);
    grid.SetCol(2);
  }
  ScopedGlobals g;
  // Members are destroyed in reverse order, so the guard must stay above the grid to count after
  // the grid has freed its items.
  AliveGuard guard;
  TStGGrid grid;
  QStringList got;
};

TEST_F(StGGridEdit, TypedLetterOpensEditorAndCommaBecomesSeparator) {
  QTest::keyClick(&grid, Qt::Key_1, Qt::NoModifier);
  ASSERT_NE(grid.Editor(), nullptr);
  // The typed character starts the text afresh and does not add to the old name.
  EXPECT_EQ(grid.Editor()->text(), QStringLiteral("1"));
  QTest::keyClicks(grid.Editor(), QStringLiteral(",5"));
  QTest::keyClick(grid.Editor(), Qt::Key_Return);
  EXPECT_EQ(grid.Editor(), nullptr);
  EXPECT_EQ(got, QStringList{QStringLiteral("2/1/1.5")});
  EXPECT_EQ(grid.Cells(2, 2), QStringLiteral("1.5"));  // the row was redrawn

  // With the comma as separator the change goes the other way: a typed point becomes a comma.
  globals().DecimalSeparator = QLatin1Char(',');
  grid.BeginEdit(QStringLiteral("2"));
  QTest::keyClicks(grid.Editor(), QStringLiteral(".25"));
  grid.EndEdit();
  EXPECT_EQ(got.last(), QStringLiteral("2/1/2,25"));
}

TEST_F(StGGridEdit, OtherKeysAndColumnsDoNotOpenEditorButF2Does) {
  QTest::keyClick(&grid, Qt::Key_Plus, Qt::NoModifier);
  QTest::keyClick(&grid, Qt::Key_Asterisk, Qt::NoModifier);
  EXPECT_EQ(grid.Editor(), nullptr);
  QTest::keyClick(&grid, Qt::Key_F2);
  ASSERT_NE(grid.Editor(), nullptr);
  // F2 opens the editor on the text already in the cell, unlike a typed character.
  EXPECT_EQ(grid.Editor()->text(), QStringLiteral("имя 2"));
  grid.EndEdit();
  grid.SetCol(1);
  // The letter is one that may start an edit, so the refusal here comes from TestEdit for column
  // 1. The event is built by hand to carry the letter as text without a key code.
  QKeyEvent zhe(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("Ж"));
  QApplication::sendEvent(&grid, &zhe);
  EXPECT_EQ(grid.Editor(), nullptr);
}
