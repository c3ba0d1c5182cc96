// The turnover sheet by shipment and payment in both storage modes, the
// goods book of income and expenses with its imputed-tax and wholesale
// variants, the money book with its page sums, and their windows from the
// menu rows; in SQL storage the books that read the files give message 300.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <optional>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "platform/fs/IoError.h"
#include "platform/fs/RecordFile.h"
#include "platform/sys/Clock.h"
#include "platform/sys/KeptThreads.h"
#include "support/WrittenHere.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "reports/settlements/books/BookPMCells.h"
#include "reports/settlements/books/BookPages.h"
#include "reports/settlements/BooksFixture.h"
#include "reports/settlements/books/FirmBooks.h"
#include "reports/settlements/books/ui/FormFirmBooks.h"
#include "reports/settlements/cards/ui/FormRepVedKl.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"

namespace lmw {
namespace {

using reports::TBookMoneyPMRun;
using reports::TBookPMRun;
using reports::TBuhOb;

// Shipments of types 0 and 5 ticked in both sales lists count once, the
// VAT contained at each line's rate; payments of kinds 1 and 2.
void expectSheet() {
  TBuhOb none;
  none.Work();
  const QStringList empty = test::bookPrint(none.PrintFN);
  EXPECT_EQ(empty.filter(QStringLiteral("        0.00|        0.00|")).size(), 3);
  TBuhOb c;
  c.CheckedR1 = {0, 5}, c.CheckedR2 = {0, 5}, c.CheckedP1 = {1}, c.CheckedP2 = {1, 2};
  c.Work();
  EXPECT_NEAR(c.Sum62D, 1046, 1e-9);
  EXPECT_NEAR(c.Sum76K, 136, 1e-9);
  EXPECT_NEAR(c.Sum62K, 920, 1e-9);
  const QStringList lines = test::bookPrint(c.PrintFN);
  EXPECT_EQ(lines.value(4), QStringLiteral("+") + QString(94, '-') + QLatin1Char('+'));
  EXPECT_EQ(lines.value(7), QStringLiteral(" Отгрузка/оплата |            |            |     1046.00|      920.00|            |            |"));
  EXPECT_EQ(lines.value(8), QStringLiteral("             НДС |            |            |        0.00|      136.00|            |            |"));
  EXPECT_EQ(lines.value(2), QStringLiteral(" Оборотно-сальдовая ведомость по отгрузке и оплате с 01.01.19 по 01.02.19."));
}

// A posted invoice of the store taken as it is, numbered and dated anew in
// the period, appended with the lines given (the first one the slot the
// files keep before a document's lines).
void appendInvoiceLike(int32_t number, int day, const std::vector<Prihod_2>& lines) {
  const FileTable& ft = fileTable();
  fs::RecordFile z(ft.nz_a.path, Naklad_1::kSize), t(ft.nt_a.path, Prihod_2::kSize);
  z.open(fs::RecordFile::ReadWrite);
  t.open(fs::RecordFile::ReadWrite);
  Naklad_1 h;
  z.read(0, &h);
  ASSERT_TRUE(h.n() > 0 && h.f1() && h.f2());
  const qint64 bp = t.count();
  t.writeMany(bp, qint64(lines.size()), lines.data());
  h.setN(number);
  h.setD(day), h.setM(1), h.setG(19);
  h.setBp(int32_t(bp));
  h.setEp(int32_t(bp + qint64(lines.size()) - 1));
  z.write(z.count(), &h);
}

class FirmBooks : public ::testing::Test {
 protected:
  test::BooksFiles f;
};

// An invoice's lines (line 0 unused): two names, the later one first, each
// in `units` units of `width` digits, over `codes` goods codes.
std::vector<Prihod_2> twoNamesInUnits(int units, int codes, int width) {
  std::vector<Prihod_2> lines(2 * size_t(units) + 1);
  for (int l = 1; l <= 2 * units; ++l) {
    Prihod_2& x = lines[size_t(l)];
    x.setNn(9000 + l % codes);
    x.setKol(l);
    x.setCz(10);
    x.setCzg(12);
    x.setName(l % 2 ? QStringLiteral("Яблоко") : QStringLiteral("Груша"));
    x.setName7(QStringLiteral("е%1").arg(l / 2, width, 10, QLatin1Char('0')));
  }
  return lines;
}

TEST_F(FirmBooks, TheTurnoverSheetSumsShipmentsAndPayments) { expectSheet(); }

class FirmBooksSql : public test::BooksSql {};
TEST_F(FirmBooksSql, TheTurnoverSheetSumsShipmentsAndPayments) { expectSheet(); }

// The books that read the store's files refuse in SQL storage.
TEST_F(FirmBooksSql, TheFileBooksGiveMessage300) {
  globals().FlagSQL = true;
  TBookPMRun pm;
  EXPECT_FALSE(pm.Work());
  TBookMoneyPMRun money;
  EXPECT_FALSE(money.Work());
  ASSERT_EQ(env->boxes.rec.journal.size(), 2);
}

const TRepBookPM* rowOf(const TBookPMRun& c, int n, const QString& name, int from = 0) {
  int seen = 0;
  for (const auto& r : c.Rows)
    if (r.k3 == n && r.Name == name && seen++ >= from) return &r;
  return nullptr;
}

// Sale rows: column 21 is the income less the cost; a unit with a digit
// prints a blank for it; no "Приход с НДС" takes the VAT out of receipts.
TEST_F(FirmBooks, TheGoodsBookSplitsItsColumns) {
  TBookPMRun c;
  c.CheckedRNDS = {0, 5};
  ASSERT_TRUE(c.Work());
  const auto* bread = rowOf(c, 3, QStringLiteral("Хлеб"));
  ASSERT_TRUE(bread);
  EXPECT_EQ(bread->Mera, QStringLiteral("шт "));
  EXPECT_NEAR(bread->k[11], 100, 1e-9);  // 110 without 10 %
  EXPECT_NEAR(bread->k[12], 10, 1e-9);
  EXPECT_NEAR(bread->k[16], 300, 1e-9);
  EXPECT_NEAR(bread->k[21], bread->k[16] - bread->k[10], 1e-9);
  const auto* receipt = rowOf(c, 2, QStringLiteral("Чай"));
  ASSERT_TRUE(receipt);
  EXPECT_NEAR(receipt->k[6], 120, 1e-9);  // the receipt keeps no VAT
  const QStringList lines = test::bookPrint(c.PrintFN);
  for (const QString& l : lines)
    if (!l.isEmpty()) { EXPECT_EQ(l.size(), 214) << l.toStdString(); }
  const QString total = lines.filter(QStringLiteral("Итого |")).value(0);
  EXPECT_EQ(total.mid(54, 10), QStringLiteral("    X    |"));
  // Rows by date, then name.
  for (size_t i = 1; i < c.Rows.size(); ++i) EXPECT_LE(c.Rows[i - 1].k2, c.Rows[i].k2);
}

// The rows in the order of their dates, then of their names' stored bytes,
// rows of one date and name in the order the files hold them (receipts
// before invoices): the order worked out here from the files' own walk.
TEST_F(FirmBooks, TheGoodsBookOrdersItsRowsByDateThenNameAsTheFilesHoldThem) {
  TBookPMRun c;
  ASSERT_TRUE(c.Work());
  struct Seen {
    TDateTime day;
    QByteArray name;
    int32_t doc;
  };
  std::vector<Seen> want;
  const FileTable& ft = fileTable();
  forEachDocument<Prihod_1>(ft.pz_a.path, ft.pt_a.path, [&](const Prihod_1& h, auto lines) {
    const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
    if (c.Takes(h.n(), h.f1(), h.f2(), h.h(), c.SetP, h.prov(), d))
      for (const Prihod_2& t : lines()) want.push_back({d, cp::toCp1251(t.name().left(50)), h.n()});
  });
  forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& h, auto lines) {
    const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
    if (c.Takes(h.n(), h.f1(), h.f2(), h.h(), c.SetR, h.prov(), d))
      for (const Prihod_2& t : lines()) want.push_back({d, cp::toCp1251(t.name().left(50)), h.n()});
  });
  std::stable_sort(want.begin(), want.end(), [](const Seen& a, const Seen& b) {
    return a.day != b.day ? a.day < b.day : a.name < b.name;
  });
  ASSERT_EQ(c.Rows.size(), want.size());
  ASSERT_GT(want.size(), 3u);
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(c.Rows[i].k2, want[i].day) << i;
    EXPECT_EQ(cp::toCp1251(c.Rows[i].Name), want[i].name) << i;
    EXPECT_EQ(c.Rows[i].k3, want[i].doc) << i;
  }
}

// One name in many units makes a text of its own for each (the read keeps a
// text for each name and unit it meets): the sort ranks the name's bytes
// once, not once a text, and the name's rows keep the order the file holds
// them in, after the rows of a name before it on their day.
TEST_F(FirmBooks, TheGoodsBookRanksANameOnceHoweverManyTextsTheReadMadeOfIt) {
  // A posted invoice taken as it is, dated in the period and given lines of
  // its own: two names, each in a hundred units, the later name's first.
  constexpr int kUnits = 100;
  const std::vector<Prihod_2> lines = twoNamesInUnits(kUnits, 2 * kUnits + 1, 3);
  ASSERT_NO_FATAL_FAILURE(appendInvoiceLike(99001, 10, lines));

  TBookPMRun c;
  const long long before = reports::bookNamesCompared();
  ASSERT_TRUE(c.Work());
  const long long compared = reports::bookNamesCompared() - before;
  // A sort of the two hundred texts would compare at least 199 times; the
  // store holds a dozen names or so.
  EXPECT_LT(compared, 2 * kUnits - 1);
  EXPECT_GT(compared, 0);
  std::vector<const TRepBookPM*> mine;
  for (const TRepBookPM& r : c.Rows)
    if (r.k3 == 99001) mine.push_back(&r);
  ASSERT_EQ(mine.size(), size_t(2 * kUnits));
  for (int i = 0; i < 2 * kUnits; ++i) {
    SCOPED_TRACE(i);
    // "Груша" (0xC3 first) before "Яблоко" (0xDF), each in its lines' order.
    const bool pear = i < kUnits;
    const int line = pear ? 2 * (i + 1) : 2 * (i - kUnits) + 1;
    EXPECT_EQ(mine[size_t(i)]->Name, pear ? QStringLiteral("Груша") : QStringLiteral("Яблоко"));
    EXPECT_EQ(mine[size_t(i)]->k[15], line);
  }
  // The print shows each row under its name.
  const QStringList print = test::bookPrint(c.PrintFN);
  EXPECT_EQ(print.filter(QStringLiteral("|Груша")).size(), kUnits);
  EXPECT_EQ(print.filter(QStringLiteral("|Яблоко")).size(), kUnits);
}

// The book run again empties its print of the run before on a thread
// beside while its rows are put in order: the print's own open finds the
// file empty, and the print is the same as the first.
TEST_F(FirmBooks, TheGoodsBookEmptiesItsPrintOfTheRunBeforeBesideItsSort) {
  sys::ScopedManualTime time;  // the print's stamp holds it
  sys::PartsKeepToTheirThreads kept;
  TBookPMRun c;
  c.CheckedRNDS = {0, 5};
  ASSERT_TRUE(c.Work());
  const QString path = globals().DirTemp + QLatin1Char('/') + c.PrintFN;
  const qint64 first = QFileInfo(path).size();
  ASSERT_GT(first, 0);
  const QStringList printed = test::bookPrint(c.PrintFN);
  const long long between = reports::bookPrintBytesAtOpen();
  ASSERT_TRUE(c.Work());
  EXPECT_EQ(reports::bookPrintBytesAtOpen() - between, 0);
  EXPECT_EQ(QFileInfo(path).size(), first);
  EXPECT_EQ(test::bookPrint(c.PrintFN), printed);
  // The print alone, with no sort beside, empties the file itself.
  c.Print();
  EXPECT_EQ(reports::bookPrintBytesAtOpen() - between, first);
  EXPECT_EQ(test::bookPrint(c.PrintFN), printed);
}

// The read makes each row in the list's own room: a row made by a call, as
// the rows' makers return theirs, and emplaced through MadeBy is neither
// moved nor copied there (push_back of the call's result moves it once).
TEST(BookRowsMade, AreMadeInTheirListsRoomNotMovedIn) {
  struct Counted {
    int moved = 0, copied = 0;
    Counted() = default;
    Counted(Counted&& o) noexcept : moved(o.moved + 1), copied(o.copied) {}
    Counted(const Counted& o) : moved(o.moved), copied(o.copied + 1) {}
  };
  std::vector<Counted> made;
  made.reserve(2);
  made.emplace_back(reports::MadeBy{[] { return Counted(); }});
  made.emplace_back(reports::MadeBy{[] {
    Counted c;
    return c;
  }});
  for (const Counted& c : made) {
    EXPECT_EQ(c.moved, 0);
    EXPECT_EQ(c.copied, 0);
  }
}

// The sort's key is as wide as the distinct names need, not the texts the
// read made of them: two names in 1100 units each (2200 texts, 12 bits)
// among the store's dozen or so names over a few days fit one pass of its
// 11-bit digits, and the rows still come by date, then name, then file order.
TEST_F(FirmBooks, TheGoodsBookSortsByTheDistinctNamesNotTheirTexts) {
  constexpr int kUnits = 1100;
  const std::vector<Prihod_2> lines = twoNamesInUnits(kUnits, 100, 4);
  ASSERT_NO_FATAL_FAILURE(appendInvoiceLike(99003, 12, lines));

  TBookPMRun c;
  const long long before = reports::bookSortPasses();
  ASSERT_TRUE(c.Work());
  EXPECT_EQ(reports::bookSortPasses() - before, 1);
  std::vector<const TRepBookPM*> mine;
  for (const TRepBookPM& r : c.Rows)
    if (r.k3 == 99003) mine.push_back(&r);
  ASSERT_EQ(mine.size(), size_t(2 * kUnits));
  for (int i = 0; i < 2 * kUnits; ++i) {
    const bool pear = i < kUnits;
    const int line = pear ? 2 * (i + 1) : 2 * (i - kUnits) + 1;
    EXPECT_EQ(mine[size_t(i)]->k[15], line) << i;
  }
  for (size_t i = 1; i < c.Rows.size(); ++i) {
    const TRepBookPM &a = c.Rows[i - 1], &b = c.Rows[i];
    ASSERT_TRUE(a.k2 < b.k2 || (a.k2 == b.k2 && cp::toCp1251(a.Name) <= cp::toCp1251(b.Name))) << i;
  }
}

// With "StandartPrint" each page of the goods book ends with its frame and
// "</NP" before the next page's heading; the lines are otherwise those
// printed without it.
TEST_F(FirmBooks, TheGoodsBookMarksItsPagesForTheExtendedPrinting) {
  TBookPMRun c;
  c.CheckedRNDS = {0, 5};
  c.EdCount = QStringLiteral("2");
  ASSERT_TRUE(c.Work());
  const QStringList plain = test::bookPrint(c.PrintFN);
  const bool was = globals().StandartPrint;
  globals().StandartPrint = true;
  ASSERT_TRUE(c.Work());
  globals().StandartPrint = was;
  const QStringList marked = test::bookPrint(c.PrintFN);
  const QString frame = QStringLiteral("+") + QString(212, QLatin1Char('-')) + QLatin1Char('+');
  QStringList rest;
  int marks = 0;
  for (int i = 0; i < marked.size(); ++i) {
    if (marked[i] != QStringLiteral("</NP")) {
      rest += marked[i];
      continue;
    }
    ++marks;
    EXPECT_EQ(marked.value(i - 1), frame) << i;
    EXPECT_EQ(marked.value(i + 1), QString()) << i;
    EXPECT_EQ(marked.value(i + 2), frame) << i;
  }
  ASSERT_GT(c.Rows.size(), 4u);
  EXPECT_EQ(marks, int(c.Rows.size() - 1) / 2);
  EXPECT_EQ(rest, plain);
}

// The grid as it was filled cell by cell: a number (from the first one
// asked for) and a text per cell, the amounts through FmtNumPoint, the empty
// ones left null.
reports::RepGrid referenceGrid(const TBookPMRun& c) {
  reports::RepGrid g;
  g.resize(int(c.Rows.size()) + 1, 21);
  int number = c.EdBegin.toInt();
  for (size_t i = 0; i < c.Rows.size(); ++i) {
    const TRepBookPM& r = c.Rows[i];
    const int row = int(i) + 1;
    g.cell(0, row) = QString::number(number++);
    g.cell(1, row) = DateToShortStr(r.k2);
    g.cell(2, row) = QString::number(r.k3);
    g.cell(3, row) = TrimStrMode(r.Name, 3);
    g.cell(4, row) = r.Mera;
    for (int col = 6; col <= 21; ++col)
      if (r.k[col] != 0) g.cell(col - 1, row) = FmtNumPoint(4, 2, r.k[col]);
  }
  return g;
}

void expectGridRows(const TBookPMRun& c) {
  const reports::RepGrid want = referenceGrid(c);
  ASSERT_EQ(c.StGrid.rows, want.rows);
  ASSERT_EQ(c.StGrid.cols, 21);
  for (int i = 21; i < want.texts.size(); ++i) {
    ASSERT_EQ(c.StGrid.texts[i], want.texts[i]) << i;
    ASSERT_EQ(c.StGrid.texts[i].isNull(), want.texts[i].isNull()) << i;
  }
}

// Each printed row (numbered from 1) holds its row's amounts as each
// amount's own text gives it, every row once; sum, when given, adds the
// printed rows' columns in their order.
void expectPrintedMoney(const TBookPMRun& rows, const QStringList& lines, double* sum = nullptr) {
  int seen = 0;
  for (const QString& l : lines) {
    bool ok = false;
    const int n = l.mid(1, 5).trimmed().toInt(&ok);
    if (!ok || l.mid(6, 1) != QStringLiteral("|") || n < 1 || n > int(rows.Rows.size())) continue;
    const TRepBookPM& r = rows.Rows[size_t(n - 1)];
    QString money;
    for (int col = 6; col <= 21; ++col) {
      money += FmtNumDash(9, 2, r.k[col]) + QLatin1Char('|');
      if (sum) sum[col] += r.k[col];
    }
    EXPECT_EQ(l.mid(54), money) << n;
    ++seen;
  }
  EXPECT_EQ(seen, int(rows.Rows.size()));
}

// The grid the run fills beside its print, and the grid and print filled
// alone, hold every cell as each amount's own text gives it: over the
// fixture, and over rows of awkward amounts (halves, a hair below a half,
// negatives, beyond the exact range, NaN, infinity) with either decimal
// separator of the settings.
TEST_F(FirmBooks, TheGoodsBookGridAndPrintHoldEachAmountsText) {
  TBookPMRun c;
  c.CheckedRNDS = {0, 5};
  ASSERT_TRUE(c.Work());
  ASSERT_GT(c.Rows.size(), 3u);
  expectGridRows(c);
  const QStringList printed = test::bookPrint(c.PrintFN);
  const reports::RepGrid fromRun = c.StGrid;
  c.InGrid();
  expectGridRows(c);
  EXPECT_EQ(c.StGrid.texts, fromRun.texts);
  c.Print();
  EXPECT_EQ(test::bookPrint(c.PrintFN), printed);

  const double odd[] = {0.005, -0.005, 1.005, -1.005, 2.675, 0.125, 999.995, 12345.675, -12345.675, 1e-9, 4.5e13,
                        -4.5e13, 9e13 + 0.005, 1e16, -3e17, 1e20, std::nan(""), HUGE_VAL, -HUGE_VAL, 0.0, -0.0};
  TBookPMRun rows;
  rows.EdCount = QStringLiteral("100000");
  const TRepBookPM base = c.Rows.front();
  for (size_t i = 0; i < std::size(odd); ++i) {
    TRepBookPM r = base;
    for (int col = 6; col <= 21; ++col) r.k[col] = odd[(i + size_t(col)) % std::size(odd)] * (col % 2 ? 1 : 3);
    rows.Rows.push_back(r);
  }
  // Many more amounts than a table of texts kept by value holds, some again
  // after others in between.
  for (int i = 0; i < 700; ++i) {
    TRepBookPM r = base;
    for (int col = 6; col <= 21; ++col) r.k[col] = (i % 350) * 1.01 + col * 0.125 - (i % 7 == 0 ? 500 : 0);
    rows.Rows.push_back(r);
  }
  for (const QChar sep : {QLatin1Char('.'), QLatin1Char(',')}) {
    const QChar was = globals().DecimalSeparator;
    globals().DecimalSeparator = sep;
    rows.InGrid();
    expectGridRows(rows);
    rows.Print();
    expectPrintedMoney(rows, test::bookPrint(rows.PrintFN));
    globals().DecimalSeparator = was;
  }
}

// A row's money columns are looked up once a run for both the print and
// the grid, the grid takes a row's sixteen money cells in one step, not a
// cell at a time, and the references it takes ahead for them all come
// back: once the run has gone, each money text is held by exactly the cells
// that show it.
TEST_F(FirmBooks, TheGoodsBookGridGivesARowsMoneyCellsAtOnceAndKeepsNoReferenceOver) {
  reports::RepGrid kept;
  size_t rows = 0;
  {
    TBookPMRun c;
    c.CheckedRNDS = {0, 5};
    const long long before = reports::bookGridMoneyGives(), looked = reports::bookMoneyLookups();
    ASSERT_TRUE(c.Work());
    rows = c.Rows.size();
    ASSERT_GT(rows, 3u);
    EXPECT_EQ(reports::bookGridMoneyGives() - before, (long long)rows);
    EXPECT_EQ(reports::bookMoneyLookups() - looked, (long long)rows);
    expectGridRows(c);
    expectPrintedMoney(c, test::bookPrint(c.PrintFN));
    kept = c.StGrid;
  }
  ASSERT_EQ(kept.rows, int(rows) + 1);
  std::map<const QChar*, int> held;
  for (int row = 1; row < kept.rows; ++row)
    for (int col = 5; col < 21; ++col)
      if (!kept.cell(col, row).isNull()) ++held[kept.cell(col, row).constData()];
  ASSERT_FALSE(held.empty());
  for (int row = 1; row < kept.rows; ++row)
    for (int col = 5; col < 21; ++col) {
      QString& s = kept.cell(col, row);
      if (s.isNull()) continue;
      SCOPED_TRACE(s.toStdString());
      EXPECT_EQ(s.data_ptr().d_ptr()->ref_.loadRelaxed(), held[s.constData()]);
    }
}

// Rows of more kinds of money columns than the sort numbers for the print
// and the grid, among rows it numbered: each still shows its own amounts,
// and only the rows past the numbered kinds are looked up again.
TEST_F(FirmBooks, TheGoodsBookShowsEachRowsAmountsPastTheMoneyKindsItNumbers) {
  // Every line a quantity of its own, then the first ones' again.
  constexpr int kKinds = 4200, kAgain = 300;
  std::vector<Prihod_2> lines(kKinds + kAgain + 1);
  for (int l = 1; l <= kKinds + kAgain; ++l) {
    Prihod_2& x = lines[size_t(l)];
    x.setNn(7000 + l % 50);
    x.setKol(l <= kKinds ? l : l - kKinds);
    x.setCz(10);
    x.setCzg(12.5);
    x.setName(QStringLiteral("Слива"));
    x.setName7(QStringLiteral("шт"));
  }
  ASSERT_NO_FATAL_FAILURE(appendInvoiceLike(99002, 11, lines));

  TBookPMRun c;
  c.EdCount = QStringLiteral("100000");
  const long long looked = reports::bookMoneyLookups();
  ASSERT_TRUE(c.Work());
  const long long rows = (long long)c.Rows.size();
  ASSERT_GT(rows, kKinds + kAgain);
  const long long again = reports::bookMoneyLookups() - looked - rows;
  // The print and the grid look up the rows past the kinds numbered, each.
  EXPECT_GT(again, 0);
  EXPECT_EQ(again % 2, 0);
  EXPECT_LT(again, 2 * (rows - 4000));
  expectGridRows(c);
  expectPrintedMoney(c, test::bookPrint(c.PrintFN));
}

// The book run again in the same object fills its grid in the table of the
// run before, whether its rows are fewer or as many again, and keeps no
// cell of that run: every cell is as a grid filled afresh holds it.
TEST_F(FirmBooks, TheGoodsBookRunAgainFillsItsGridInTheTableOfTheRunBefore) {
  TBookPMRun c;
  c.CheckedRNDS = {0, 5};
  ASSERT_TRUE(c.Work());
  const size_t all = c.Rows.size();
  ASSERT_GT(all, 3u);
  expectGridRows(c);
  struct Run {
    int d1, m1, y1, d2, m2, y2;
    const char* begin;
  };
  for (const Run& r : {Run{1, 1, 19, 3, 1, 19, "7"}, Run{1, 1, 19, 1, 2, 19, "1"}}) {
    SCOPED_TRACE(r.d2);
    test::booksPeriod(r.d1, r.m1, r.y1, r.d2, r.m2, r.y2);
    c.EdBegin = QString::fromLatin1(r.begin);
    const long long made = reports::RepGrid::tablesMade();
    ASSERT_TRUE(c.Work());
    EXPECT_EQ(reports::RepGrid::tablesMade(), made);
    if (r.d2 == 3) { EXPECT_LT(c.Rows.size(), all); }
    expectGridRows(c);
  }
}

// A print of several blocks is written by the print's own thread, each block
// as it fills, while its bytes are in that core's cache (a kept thread wrote
// them no sooner).
TEST_F(FirmBooks, TheGoodsBookPrintWritesItsBlocksItself) {
  TBookPMRun c;
  c.CheckedRNDS = {0, 5};
  ASSERT_TRUE(c.Work());
  ASSERT_FALSE(c.Rows.empty());
  TBookPMRun rows;
  rows.EdCount = QStringLiteral("100000");
  for (int i = 0; i < 6000; ++i) {
    TRepBookPM r = c.Rows[size_t(i) % c.Rows.size()];
    r.k[8] = 10 + i * 0.25;
    rows.Rows.push_back(r);
  }
  const long long byCaller = test::bytesWrittenHere([&] { rows.Print(); });
  ASSERT_GE(byCaller, 0) << "/proc/thread-self/io gives no count of the bytes written";
  const qint64 size = QFileInfo(globals().DirTemp + QLatin1Char('/') + rows.PrintFN).size();
  ASSERT_GT(size, qint64(1) << 20) << "the print fills several blocks";
  EXPECT_GE(byCaller, size) << "the print written beside the run";
  EXPECT_EQ(test::bookPrint(rows.PrintFN).filter(QStringLiteral("Итого ")).size(), 1);
}

// Rows alike but for one money column (another amount, zero, negative zero)
// among copies of the row they differ from each print and show their own
// amounts, and the totals add every row; the row numbers count on from the
// first number asked for across zero and past five digits.
TEST_F(FirmBooks, TheGoodsBookKeepsRowsApartByEveryColumnAndCountsItsNumbers) {
  TBookPMRun c;
  c.CheckedRNDS = {0, 5};
  ASSERT_TRUE(c.Work());
  ASSERT_FALSE(c.Rows.empty());
  TRepBookPM alike = c.Rows.front();
  for (int col = 6; col <= 21; ++col) alike.k[col] = 10 + col * 1.25;
  TBookPMRun rows;
  rows.EdCount = QStringLiteral("100000");
  for (int col = 6; col <= 21; ++col)
    for (const double x : {alike.k[col] + 0.01, 0.0, -0.0, -alike.k[col]}) {
      rows.Rows.push_back(alike);
      TRepBookPM r = alike;
      r.k[col] = x;
      rows.Rows.push_back(r);
    }
  rows.InGrid();
  expectGridRows(rows);
  rows.Print();
  const QStringList lines = test::bookPrint(rows.PrintFN);
  double sum[22] = {};
  expectPrintedMoney(rows, lines, sum);
  const QString total = lines.filter(QStringLiteral("Итого ")).value(0);
  for (const int col : {8, 12, 13, 14, 16, 17, 18, 19, 20, 21})
    EXPECT_EQ(total.mid(54 + (col - 6) * 10, 10), FmtNumDash(9, 2, sum[col]) + QLatin1Char('|')) << col;

  for (const int first : {-2, 99998}) {
    SCOPED_TRACE(first);
    TBookPMRun numbered;
    numbered.EdBegin = QString::number(first);
    numbered.Rows.assign(5, alike);
    numbered.InGrid();
    numbered.Print();
    const QStringList printed = test::bookPrint(numbered.PrintFN);
    QStringList starts;
    for (const QString& l : printed)
      if (l.endsWith(FmtNumDash(9, 2, alike.k[21]) + QLatin1Char('|')) && !l.contains(QStringLiteral("Итого")))
        starts += l.left(l.indexOf(QLatin1Char('|'), 1) + 1);
    ASSERT_EQ(starts.size(), 5);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(starts[i], QLatin1Char('|') + QString::number(first + i).rightJustified(5) + QLatin1Char('|'));
      EXPECT_EQ(numbered.StGrid.cell(0, i + 1), QString::number(first + i));
    }
  }
}

// An invoice of the period whose lines lie past the end of the lines file,
// put last (the read takes the files' parts at once), stops the book with
// the file's error, as its own read of the lines gives it.
TEST_F(FirmBooks, AnInvoiceWithLinesPastTheFileEndStopsTheGoodsBook) {
  TBookPMRun c;
  ASSERT_TRUE(c.Work());
  const FileTable& ft = fileTable();
  fs::RecordFile heads(ft.nz_a.path, Naklad_1::kSize);
  heads.open(fs::RecordFile::ReadWrite);
  const qint64 n = heads.count();
  ASSERT_GE(n, 2);
  std::optional<Naklad_1> taken;
  for (qint64 i = 0; i < n && !taken; ++i) {
    Naklad_1 h;
    heads.readMany(i, 1, &h);
    if (h.ep() > h.bp() && c.Takes(h.n(), h.f1(), h.f2(), h.h(), c.SetR, h.prov(), EncodeDateSafe(h.d(), h.m(), h.g())))
      taken = h;
  }
  ASSERT_TRUE(taken);
  const qint64 lines = QFileInfo(ft.nt_a.path).size() / Prihod_2::kSize;
  taken->setBp(int32_t(lines + 5));
  taken->setEp(int32_t(lines + 7));
  heads.writeMany(n, 1, &*taken);
  heads.close();
  try {
    c.Work();
    ADD_FAILURE() << "no error";
  } catch (const fs::IoError& e) {
    EXPECT_EQ(e.path(), ft.nt_a.path);
  }
}

// A print that cannot be written (its file a link to a full device) fails
// with the file's error rather than being reported made, whichever of its
// blocks first fails (prints of more than one block), or only its close
// (a one-row print that stays in the buffer).
TEST_F(FirmBooks, AGoodsBookPrintThatCannotBeWrittenFails) {
  // The full disk is the system's /dev/full, which every Linux has.
  ASSERT_TRUE(QFileInfo::exists(QStringLiteral("/dev/full")));
  TBookPMRun c;
  ASSERT_TRUE(c.Work());
  ASSERT_FALSE(c.Rows.empty());
  const QString path = globals().DirTemp + QLatin1Char('/') + c.PrintFN;
  QFile::remove(path);
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), path));
  for (const size_t rows : {size_t(1), size_t(3000), size_t(20000)}) {
    TBookPMRun many;
    many.Rows.assign(rows, c.Rows.front());
    EXPECT_THROW(many.Print(), std::runtime_error) << rows;
  }
  QFile::remove(path);
}

// The imputed-tax book: sold at 120 with a bookkeeping price of 100 at 20 %:
// column 6 is 100, column 11 is 120, no VAT, 20 a unit as the result.
TEST_F(FirmBooks, TheImputedTaxBookTakesBookkeepingPricesWithoutVat) {
  TBookPMRun c(TBookPMRun::Envd);
  ASSERT_TRUE(c.Work());
  EXPECT_EQ(c.PrintFN, QStringLiteral("book_en-FormRepBookENVD.txt"));
  const auto* r = rowOf(c, 4, QStringLiteral("Кофе"));
  ASSERT_TRUE(r);
  EXPECT_NEAR(r->k[6], 100, 1e-9);
  EXPECT_NEAR(r->k[11], 120, 1e-9);
  EXPECT_NEAR(r->k[12], 0, 1e-9);
  EXPECT_NEAR(r->k[21], 40, 1e-9);  // two units
  for (const auto& x : c.Rows) EXPECT_NE(x.k[6], 0) << x.k3;
}

// The wholesale book: a type ticked under both "Перемещение" and "Расход"
// gives a transfer row and a sale row per line; with "Расход" ticked and
// nothing under "Перемещение" no transfer rows; with "Расход" empty the
// transfer rows come from the "Перемещение" types only.
TEST_F(FirmBooks, TheWholesaleBookOffersInvoicesToBothBlocks) {
  const struct {
    std::set<int> m, r;
    int coffee4;  // rows of invoice 4's line
    int salt10;   // rows of invoice 10's line (type 0)
  } cases[] = {{{5}, {5}, 2, 0}, {{}, {5}, 1, 0}, {{5}, {}, 2, 1}, {{}, {}, 1, 1}};
  for (const auto& k : cases) {
    TBookPMRun c(TBookPMRun::Opt);
    c.CheckedM = k.m, c.CheckedR = k.r;
    ASSERT_TRUE(c.Work());
    int coffee = 0, salt = 0;
    for (const auto& x : c.Rows) {
      if (x.k3 == 4 && x.Name == QStringLiteral("Кофе") && x.k[9] != 0 && x.k[7] == 0) ++coffee;
      if (x.k3 == 10 && x.Name == QStringLiteral("Соль") && x.k[7] == 0) ++salt;
    }
    EXPECT_EQ(coffee, k.coffee4) << k.m.size() << k.r.size();
    EXPECT_EQ(salt, k.salt10) << k.m.size() << k.r.size();
  }
}

// Operations between the firm's account and counterparties only, no zero
// sums; a blank comment of income reads "Продажа товаров оптом"; page
// size 2 over five rows: two breaks, each "Итого" summing its own page,
// the last page's and the period's sums at the end.
TEST_F(FirmBooks, TheMoneyBookKeepsPageAndPeriodSums) {
  globals().StandartPrint = true;
  TBookMoneyPMRun c;
  c.EdCount = QStringLiteral("2");
  ASSERT_TRUE(c.Work());
  globals().StandartPrint = false;
  ASSERT_EQ(c.Rows.size(), 5u);
  EXPECT_EQ(c.Rows[0].Info.trimmed(), QStringLiteral("Продажа товаров оптом"));
  EXPECT_EQ(c.Rows[1].Info.trimmed(), QStringLiteral("Оплата по счету 5"));
  EXPECT_EQ(c.Rows[3].Info.trimmed(), QStringLiteral("возврат"));
  EXPECT_EQ(c.Rows[4].Info.trimmed(), QString());
  const QStringList lines = test::bookPrint(c.PrintFN);
  const QStringList page = lines.filter(QStringLiteral("Итого        |"));
  ASSERT_EQ(page.size(), 2);
  EXPECT_TRUE(page[0].endsWith(QStringLiteral("620.00|      620.00|          - |          - |"))) << page[0].toStdString();
  EXPECT_TRUE(page[1].endsWith(QStringLiteral("-40.00|      -40.00|      300.00|      300.00|"))) << page[1].toStdString();
  const QString last = lines.filter(QStringLiteral("Итого              |")).value(0);
  EXPECT_TRUE(last.endsWith(QStringLiteral("- |          - |       75.50|       75.50|"))) << last.toStdString();
  const QString all = lines.filter(QStringLiteral("Итого за период    |")).value(0);
  EXPECT_TRUE(all.endsWith(QStringLiteral("580.00|      580.00|      375.50|      375.50|"))) << all.toStdString();
  EXPECT_EQ(lines.count(QStringLiteral("</NP")), 2);
  // Each break: the page's frame, its sums, a frame, the mark, the next heading.
  const int mark = int(lines.indexOf(QStringLiteral("</NP")));
  EXPECT_TRUE(lines[mark - 2].contains(QStringLiteral("Итого        |")));
  EXPECT_TRUE(lines[mark + 1].contains(QStringLiteral("ДОХОДЫ И РАСХОДЫ")));
  for (const QString& l : lines)
    if (l.startsWith('|') || l.startsWith('+')) { EXPECT_EQ(l.size(), 115) << l.toStdString(); }
}

TEST_F(FirmBooks, APageSizeBelowOneStopsTheBooks) {
  TBookPMRun pm;
  pm.EdCount = QStringLiteral("0");
  EXPECT_THROW(pm.Work(), reports::BookInputError);
  TBookMoneyPMRun money;
  money.EdCount = QStringLiteral("-1");
  EXPECT_THROW(money.Work(), reports::BookInputError);
}


TEST_F(FirmBooks, TheWindowsOpenFromTheirMenuRowsAndRun) {
  reports::registerSettlementWindows(shell::windowRegistry());
  for (const char* item : {"MenuRepBuhOb", "MenuBookPM", "MenuBookENVD", "MenuBookOpt", "MenuBookMoneyPM"}) {
    SCOPED_TRACE(item);
    test::booksPeriod(1, 1, 19, 1, 2, 19);
    auto w = test::openBookRow<reports::TFormRepStandart>(item);
    ASSERT_TRUE(w);
    w->resize(1000, 700);
    test::booksShot(w.get(), QString::fromLatin1(item) + QStringLiteral("-conditions"));
    w->ButtonWorkClick();
    EXPECT_TRUE(f.env.boxes.rec.journal.isEmpty()) << f.env.boxes.rec.journal.value(0).text.toStdString();
    EXPECT_GT(w->MemoPrint->toPlainText().size(), 200);
    test::booksShot(w.get(), QString::fromLatin1(item) + QStringLiteral("-print"));
  }
}

}  // namespace
}  // namespace lmw
