/*
 * Checks the lookups over the shared name lists, the filling of combo boxes and check lists from
 * such lists, and small helpers for texts, grids and report notices. The lookup tests write
 * entries with setEntry into the lists namedLists() hands out, under a ListsGuard, and read them
 * back by code. Tests that change settings hold a ScopedGlobals while they write to globals().
 */
#include <gtest/gtest.h>

#include "common/QtPrint.h"

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "common/office/ReportFrame.h"
#include "common/StGCollect.h"
#include "common/Utilities.h"
#include "common/ui/fields/NamedListFill.h"
#include "platform/sys/Clock.h"
#include "store/NamedLists.h"
#include "support/SharedState.h"

using namespace lmw;

namespace {
// Codes count from 1 and elements from 0, so code 3 goes to element 2. A code of 0 would turn into
// a huge index, and one above 255 would not fit the uint8_t.
void setEntry(TGrupNameList& l, int code, const QString& name, int nom = 1) {
  auto& e = l[static_cast<size_t>(code - 1)];
  e.setKod(static_cast<uint8_t>(code));
  e.setNom(nom);
  e.setName(name);
}
using ListsGuard = test::ScopedSharedLists;
}  // namespace

TEST(NamedLists, LookupsOfCodes) {
  ListsGuard guard;
  auto& l = namedLists();
  setEntry(l.ManagerNames, 3, QStringLiteral("Петров  "));
  setEntry(l.GrupNames, 3, QStringLiteral("Пиво [5]"));
  setEntry(l.ClusterNames, 7, QStringLiteral(" Напитки "));
  setEntry(l.ProvNames, 1, QString(30, QLatin1Char('x')));
  setEntry(l.ProvNames, 2, QStringLiteral("Акт"));
  l.ClusterOfGrup[2] = 7;  // group 3
  // Index 4 is group 5, so cluster 7 has two groups, while group 4 (index 3) has none.
  l.ClusterOfGrup[4] = 7;

  EXPECT_EQ(MagNameStr(3), QStringLiteral("Петров  "));  // as stored
  EXPECT_EQ(MagNameStr(0), QStringLiteral("(нет)"));
  // The special codes differ by list: 1000 is "(все)" for MagNameStr but "(нет)" for CarNameStr,
  // and 0 is "(нет)" here but an empty text for GrupNameStr.
  EXPECT_EQ(MagNameStr(1000), QStringLiteral("(все)"));
  EXPECT_EQ(MagNameStr(201), QString());
  EXPECT_EQ(GrupNameStr(0), QString());
  EXPECT_EQ(CarNameStr(1000), QStringLiteral("(нет)"));
  EXPECT_EQ(MagNameOrStr(0, QStringLiteral("-")), QStringLiteral("-"));
  // Unlike the manager's name above, a cluster's name comes without its outer blanks.
  EXPECT_EQ(ClusterNameStr(7), QStringLiteral("Напитки"));
  EXPECT_EQ(ClusterNameOfGrup(3), QStringLiteral("Напитки"));
  EXPECT_EQ(ClusterNameOfGrup(4), QStringLiteral("(нет)"));
  EXPECT_EQ(ClusterGrupCount(7), 2);
  // The result is 15 characters wide in each case: 30 are cut to 15, three get 12 blanks, and code
  // 0 gives 15 blanks.
  EXPECT_EQ(ProvNameStr15(1), QString(15, QLatin1Char('x')));
  EXPECT_EQ(ProvNameStr15(2), QStringLiteral("Акт") + QString(12, QLatin1Char(' ')));
  EXPECT_EQ(ProvNameStr15(0), QString(15, QLatin1Char(' ')));
}

TEST(NamedLists, CoefficientFromGroupName) {
  ListsGuard guard;
  ScopedGlobals g;
  auto& l = namedLists().GrupNames;
  setEntry(l, 3, QStringLiteral("Пиво [5]"));
  setEntry(l, 4, QStringLiteral("Молоко [12,5]"));
  setEntry(l, 5, QStringLiteral("Молоко ]5["));
  setEntry(l, 6, QStringLiteral("Сок [пять]"));
  // The bracketed number is a percentage taken off 1: [5] gives 1 - 5/100 = 0.95, and [12,5] gives
  // 0.875 once the comma is the separator.
  EXPECT_DOUBLE_EQ(GrupCoefFromName(3), 0.95);
  EXPECT_DOUBLE_EQ(GrupCoefFromName(4), 1);  // "," is no separator here
  globals().DecimalSeparator = QLatin1Char(',');
  EXPECT_DOUBLE_EQ(GrupCoefFromName(4), 0.875);
  // Brackets in the wrong order, a word between them and code 0 all give the neutral 1.
  EXPECT_DOUBLE_EQ(GrupCoefFromName(5), 1);
  EXPECT_DOUBLE_EQ(GrupCoefFromName(6), 1);
  EXPECT_DOUBLE_EQ(GrupCoefFromName(0), 1);
}

TEST(NamedLists, FillingAndSelectingComboItems) {
  TGrupNameList l{};
  setEntry(l, 1, QStringLiteral(" Молоко "));
  setEntry(l, 2, QStringLiteral("архив: кефир"));
  setEntry(l, 3, QStringLiteral("   "));
  setEntry(l, 4, QStringLiteral("Сыр"), -1);  // free entry
  setEntry(l, 5, QStringLiteral("Масло"));
  QComboBox all, trim, except;
  FillComboGrup(&all, l, QStringLiteral("  "));
  // Codes 1, 2, 3 and 5: the name made of blanks still counts here, the free entry does not.
  EXPECT_EQ(all.count(), 4);
  EXPECT_EQ(all.itemText(0), QStringLiteral(" Молоко "));
  FillComboGrupTrim(&trim, l, QString());
  // The trimming fill also drops code 3, whose name is empty once trimmed.
  EXPECT_EQ(trim.count(), 3);
  EXPECT_EQ(trim.itemText(0), QStringLiteral("Молоко"));
  FillComboGrupExcept(&except, l, QStringLiteral("архив"));
  // Codes 1 and 5 are left: "архив: кефир" goes out by the given text, the blank name as well.
  ASSERT_EQ(except.count(), 2);
  EXPECT_EQ(except.itemText(1), QStringLiteral("Масло"));

  QComboBox empty;
  // Without items there is nothing to select, and the code read back is 0.
  SetComboKod(&empty, 5);
  EXPECT_EQ(empty.currentIndex(), -1);
  EXPECT_EQ(GetComboKod(&empty), 0);
  SetComboKod(&except, 5);
  EXPECT_EQ(GetComboKod(&except), 5);
  SetComboKod(&except, 77);
  // A code that is not in the list selects the first item, not none.
  EXPECT_EQ(except.currentIndex(), 0);
  // The blank at the end does not keep the text from matching "Масло".
  SetComboText(&all, QStringLiteral("Масло "));
  EXPECT_EQ(GetComboKod(&all), 5);

  QListWidget checks;
  FillCheckListGrupExcept(&checks, l, QStringLiteral("архив"));
  ASSERT_EQ(checks.count(), 2);
  // The second argument is a row counted from 0, the result a code.
  EXPECT_EQ(CheckListKod(&checks, 1), 5);
  EXPECT_EQ(checks.item(0)->checkState(), Qt::Unchecked);
}

TEST(Utilities, StampsCaptionsPricesAndMarks) {
  ScopedGlobals g;
  // A clock set by hand lets the stamps be compared to the second.
  sys::ScopedManualTime time{QDateTime(QDate(2026, 12, 15), QTime(10, 5, 33))};
  globals().FirmName = QStringLiteral("Ромашка");
  globals().CurOperCode = 5;
  EXPECT_EQ(LogStampOperator(0), QStringLiteral(" Ромашка 15.12.26 10:05:33 #5"));
  // The argument is a start time in days, so 1.5 / 24 before now shows as 1:30:00; 0 leaves the
  // duration out.
  EXPECT_EQ(LogStampOperator(fromQDateTime(time.clock.now()) - 1.5 / 24),
            QStringLiteral(" Ромашка 15.12.26 10:05:33 (1:30:00) #5"));

  globals().NetUserNum = 7;
  globals().FlagNetWork = true;
  globals().DirProgram = QStringLiteral("/opt/lmw/Rab3");
  // The call also sets WorkPlaceNum, so the number is read after it. A nonzero NetUserNum wins
  // over the 3 of the folder Rab3; a folder without a number gives no caption and 1000.
  EXPECT_EQ(WorkPlaceCaption(), QStringLiteral(" /рабочее место 7/"));
  EXPECT_EQ(globals().WorkPlaceNum, 7);
  globals().NetUserNum = 0;
  EXPECT_EQ(WorkPlaceCaption(), QStringLiteral(" /рабочее место 3/"));
  EXPECT_EQ(globals().WorkPlaceNum, 3);
  globals().DirProgram = QStringLiteral("C:\\Prog\\EXE");
  EXPECT_EQ(WorkPlaceCaption(), QString());
  EXPECT_EQ(globals().WorkPlaceNum, 1000);

  // Half a kopeck goes to the even neighbour: 12.5 becomes 12 and, below, 37.5 becomes 38.
  EXPECT_EQ(CenToRubKopStr(false, 12.125), QStringLiteral("12 р.12 к."));
  EXPECT_EQ(CenToRubKopStr(true, 12.375), QStringLiteral("12 руб. 38 коп."));
  EXPECT_EQ(CenToRubKopStr(false, 12.05), QStringLiteral("12 р.05 к."));
  // The kopecks are dropped, not rounded (.8 leaves 567), and the thousands are parted by no-break
  // spaces.
  EXPECT_EQ(CenToRubStr(true, 1234567.8), QStringLiteral("1\u00A0234\u00A0567 руб."));
  EXPECT_EQ(SNFlagsMark(3), QStringLiteral("Д.К.+Д.М."));
  EXPECT_EQ(SNFlagsMark(2), QStringLiteral("Д.М."));
  EXPECT_EQ(SNFlagsMark(0), QString());
  // The second argument names a single flag, so 3 is answered false although both bits are set.
  EXPECT_FALSE(HasSNFlag(3, 3));
  EXPECT_TRUE(HasSNFlag(MakeSNFlags(true, false), 1));

  globals().UseServerR = true;
  globals().DiscountServer = QStringLiteral("main");
  globals().DiscountServerR = QStringLiteral("reserve");
  EXPECT_EQ(GetDiscountServer(), QStringLiteral("reserve"));

  QTemporaryDir tmp;
  globals().DirMobSyn = tmp.path();
  // The folder is named after CurOperCode, and the call creates it, as tmp starts empty.
  EXPECT_EQ(GetPPCWorkDir(), tmp.path() + QStringLiteral("/5"));
  EXPECT_TRUE(QDir(tmp.path() + QStringLiteral("/5")).exists());
}

TEST(Utilities, SwapRowsAndColumnsOfTheGrid) {
  TStGCollect grid;
  grid.SetColCount(2);
  grid.SetRowCount(3);
  grid.SetCells(0, 1, QString(300, QLatin1Char('a')));
  grid.SetCells(1, 1, QStringLiteral("b"));
  grid.SetCells(0, 2, QStringLiteral("c"));
  // A row swapped with itself must keep its cells.
  SwapGridRows(grid, 1, 1);
  EXPECT_EQ(grid.Cells(1, 1), QStringLiteral("b"));
  SwapGridRows(grid, 1, 2);
  EXPECT_EQ(grid.Cells(0, 1), QStringLiteral("c"));
  EXPECT_EQ(grid.Cells(0, 2).size(), 255);  // the first row's cell passes through 255 characters
  // Cells take the column first. Row 1 now holds "c" in column 0, and this swap moves it to column
  // 1.
  SwapGridCols(grid, 0, 1);
  EXPECT_EQ(grid.Cells(1, 1), QStringLiteral("c"));
}

TEST(Utilities, SupplierNoticesAtTheEndOfTheReport) {
  QTemporaryDir tmp;
  const QString path = tmp.path() + QStringLiteral("/rep.txt");
  RepTextFile().assign(path);
  RepTextFile().rewrite();
  WriteNoticePst(0);
  WriteNoticePst(12);
  RepTextFile().close();
  WriteNoticePst(5);  // the report is closed: nothing written, nothing thrown
  QFile f(path);
  // Opened without the Text flag, so Qt leaves the CR LF pairs for the split below.
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QStringList lines = cp::fromCp1251(f.readAll()).split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 10);  // 3 + 6 lines and the empty rest after the last CR LF
  EXPECT_EQ(lines[0],
            QStringLiteral(" ***** Уважаемые господа поставщики ! Сверку по долгам бухгалтерия производит в течение 1 месяца."));
  EXPECT_EQ(lines[3], lines[0]);
  EXPECT_EQ(lines[6], QString());
  EXPECT_EQ(lines[7], QStringLiteral(" Цена товарной позиции 12"));
  EXPECT_EQ(lines[8], QString());
}
