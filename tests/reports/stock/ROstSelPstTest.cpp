// The supplier's stock with the three newest receipts: the receipt history
// over the archive and the current receipts, the merge of equal batches,
// the print views and the order typed in the grid; the window.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTableWidget>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <utility>
#include <vector>

#include "base/Dates.h"
#include "base/text/CodePage.h"
#include "base/Identity.h"
#include "model/goods/BzElem.h"
#include "platform/fs/MappedFile.h"
#include "platform/fs/RecordFile.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"
#include "support/HeapMallocCount.h"  // the counting malloc is in StockSalesStructureTest.cpp
#include "store/FileTable.h"
#include "support/HeapCount.h"
#include "support/ProcIo.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/stock/ROstSelPst.h"
#include "reports/stock/StockNowTestSupport.h"
#include "reports/stock/OrderTestSupport.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/ui/stock/FormROstSelPst.h"
#include "reports/stock/ui/StockReportWindows.h"
#include "shell/WindowRegistry.h"

namespace lmw {
namespace {

using reports::TOstSelRow;
using reports::TRepROstSelPst;

TEST(LastPrh, KeepsTheThreeNewestNewestFirst) {
  reports::TLastPrh h;
  h.Add(1, 99, DMYToPackDate(1, 1, 24));
  h.Add(1, 10, DMYToPackDate(1, 2, 24));
  h.Add(1, 20, DMYToPackDate(5, 2, 24));
  h.Add(1, 5, DMYToPackDate(5, 2, 24));  // a second line of one receipt
  h.Add(1, 30, DMYToPackDate(1, 3, 24));
  h.Add(1, 77, DMYToPackDate(5, 2, 24));  // not later than the oldest kept
  const reports::LastPrhEntry* e = h.Find(1);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ((std::array<double, 3>{e->kol[1], e->kol[2], e->kol[3]}), (std::array<double, 3>{30, 5, 20}));
  EXPECT_EQ(e->dat[1], DMYToPackDate(1, 3, 24));
  EXPECT_EQ(e->dat[3], DMYToPackDate(5, 2, 24));
  EXPECT_EQ(h.Find(2), nullptr);
}

TEST(LastPrh, KeepsEveryCodeBeyondTheOldTableSize) {
  reports::TLastPrh h;
  for (int i = 1; i <= 20100; ++i) h.Add(i, i, DMYToPackDate(1, 1, 24));
  EXPECT_EQ(h.Count(), 20100u);
  // Every code is found with its own receipt after the table grew.
  int lost = 0;
  for (int i = 1; i <= 20100; ++i)
    if (const reports::LastPrhEntry* e = h.Find(i); !e || e->kol[1] != i) ++lost;
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(h.Find(20101), nullptr);
}

// Room reserved for the codes: the table does not grow (and move what it
// keeps) while they come.
TEST(LastPrh, ReservedRoomKeepsEachCodeInPlace) {
  for (const int parts : {1, 3}) {
    reports::TLastPrh h;
    h.Reserve(20100, parts);
    EXPECT_EQ(h.Parts(), parts);
    h.Add(1, 1, DMYToPackDate(1, 1, 24));
    const reports::LastPrhEntry* first = h.Find(1);
    for (int i = 2; i <= 20100; ++i) h.Add(i, i, DMYToPackDate(1, 1, 24));
    EXPECT_EQ(h.Find(1), first) << parts;
    EXPECT_EQ(h.Count(), 20100u);
    int lost = 0;
    for (int i = 1; i <= 20100; ++i)
      if (const reports::LastPrhEntry* e = h.Find(i); !e || e->kol[1] != i) ++lost;
    EXPECT_EQ(lost, 0) << parts;
  }
}

// Receipts of many lines (more than a round of 65536), taken in pieces and
// rounds and added in parts at once, or read through the file and added
// each as it is read: every code keeps the three lines it keeps when its
// lines are added one by one in the files' order (dates repeat, so the
// order of the lines of one date counts).
TEST(LastPrh, CollectedInPartsAsAddedInOrder) {
  test::ReportEnv env;
  AssignFileNames();
  const FileTable& ft = fileTable();
  QFileInfo(ft.pt_a.path).dir().mkpath(QStringLiteral("."));
  constexpr int kDocs = 3500, kPerDoc = 20, kCodes = 4000;
  reports::TLastPrh want;
  {
    fs::RecordFile z(ft.pz_a.path, Prihod_1::kSize), t(ft.pt_a.path, Prihod_2::kSize);
    z.rewrite();
    t.rewrite();
    std::vector<Prihod_2> lines(kPerDoc + 1);
    uint32_t seed = 11;
    const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    for (int d = 0; d < kDocs; ++d) {
      Prihod_1 h;
      h.setN(d + 1);
      h.setF1(true), h.setF2(d % 97 != 0);  // a few not posted
      h.setD(uint8_t(1 + next() % 5)), h.setM(uint8_t(1 + next() % 3)), h.setG(24);
      h.setK_p(d % 50 == 0 ? 8 : 7);  // a few of another supplier
      h.setBp(int32_t(d * (kPerDoc + 1))), h.setEp(int32_t(d * (kPerDoc + 1) + kPerDoc));
      const bool counted = h.f2() && h.k_p() == 7;
      for (int l = 1; l <= kPerDoc; ++l) {
        lines[size_t(l)] = Prihod_2();
        lines[size_t(l)].setNn(1 + int(next() % kCodes));
        lines[size_t(l)].setKol(1 + int(next() % 50));
        if (counted) want.Add(lines[size_t(l)].nn(), lines[size_t(l)].kol(), DMYToPackDate(h.d(), h.m(), h.g()));
      }
      t.writeMany(qint64(d) * (kPerDoc + 1), kPerDoc + 1, lines.data());
      z.writeMany(d, 1, &h);
    }
  }
  for (const auto& [parts, mapped] : std::vector<std::pair<int, bool>>{{1, true}, {3, true}, {1, false}, {3, false}}) {
    SCOPED_TRACE(testing::Message() << parts << (mapped ? " mapped" : " read"));
    reports::TLastPrh got;
    got.Reserve(kCodes, parts);
    fs::refuseMappings(!mapped);
    size_t largest = 0;
    {
      FlatStoreLocker lock(FlatLockRead);  // the files mapped
      test::heap::blocksOf([&] { got.CollectLastPrh(ft.pz_a.path, ft.pt_a.path, [](int32_t k_p) { return k_p == 7; }); });
      largest = test::heap::largest;
    }
    fs::refuseMappings(false);
    // Read by this thread into one table, each line is added as it is read:
    // no room is taken for the lines between their reading and their adding
    // (their codes, quantities and dates, 20 bytes a line at least, would
    // be the largest block; the file's read window of 1 MB is less).
    if (parts == 1 && !mapped) {
      EXPECT_LT(largest, size_t(kDocs) * kPerDoc * 20);
    }
    ASSERT_EQ(got.Count(), want.Count());
    int differ = 0;
    for (int c = 1; c <= kCodes; ++c) {
      const reports::LastPrhEntry *g = got.Find(c), *w = want.Find(c);
      if (!g || !w) {
        differ += g != w;
        continue;
      }
      differ += g->kol != w->kol || g->dat != w->dat;
    }
    EXPECT_EQ(differ, 0);
  }
}

const char* const kSel = R"({
  "whole": true, "ks": 5,
  "stock": [
    {"model": 5001, "name": "Мука", "ps": 7, "z_c": 2, "opt2": 3, "mip": 12, "dat_r": 1, "kol": {"1": 4}},
    {"model": 5001, "name": "Мука", "ps": 7, "z_c": 2, "opt2": 3, "mip": 12, "dat_r": 2, "kol": {"1": 6}},
    {"model": 5001, "name": "Мука", "ps": 7, "z_c": 2.5, "opt2": 3, "mip": 12, "dat_r": 3, "kol": {"1": 1}},
    {"model": 5002, "name": "Сахар", "ps": 7, "z_c": 1, "kol": {"2": 9}},
    {"model": 5003, "name": "Соль", "ps": 8, "z_c": 1, "kol": {"1": 3}},
    {"model": 5005, "name": "Чай", "ps": 7, "z_c": 10, "kol": {"1": 2}},
    {"model": 5006, "name": "Кекс", "ps": 7, "z_c": 1, "kol": {"1": 8}}
  ],
  "receipts_arh": [
    {"n": 1, "f1": 1, "f2": 1, "k_p": 7, "d": 1, "m": 1, "g": 24,
     "lines": [{"nn": 5001, "kol": 99}, {"nn": 5005, "kol": 7}]}
  ],
  "receipts": [
    {"n": 1, "f1": 1, "f2": 1, "k_p": 7, "d": 1, "m": 2, "g": 24, "lines": [{"nn": 5001, "kol": 10}]},
    {"n": 2, "f1": 1, "f2": 1, "k_p": 7, "d": 5, "m": 2, "g": 24,
     "lines": [{"nn": 5001, "kol": 20}, {"nn": 5001, "kol": 5}]},
    {"n": 3, "f1": 1, "f2": 1, "k_p": 7, "d": 1, "m": 3, "g": 24,
     "lines": [{"nn": 5001, "kol": 30}, {"nn": 5002, "kol": 0}]},
    {"n": 4, "f1": 1, "f2": 1, "k_p": 8, "d": 1, "m": 3, "g": 24, "lines": [{"nn": 5003, "kol": 4}]},
    {"n": 5, "f1": 1, "f2": 0, "k_p": 7, "d": 2, "m": 3, "g": 24, "lines": [{"nn": 5006, "kol": 4}]}
  ]
})";

void prepare(QTemporaryDir& dir) {
  globals().KSMax = 5;
  AssignFileNames();
  test::writeStockStore(dir, "sel.json", kSel);
}

QStringList rOstSelPstGridRows(const reports::RepGrid& g) {
  QStringList l;
  for (int r = 1; r < g.rows; ++r) {
    QStringList cells;
    for (int c = 1; c < g.cols; ++c)
      if (c != 2) cells << g.cell(c, r).trimmed();
    l << cells.join('|');
  }
  return l;
}

// The rows' sort and merge, reached from a report of rows made here.
struct MergeOnly : TRepROstSelPst {
  using TRepROstSelPst::AddRow;
  using TRepROstSelPst::SortAndMerge;
};

// Many batches, each code at two purchase prices and every second one
// twice: each code and price is one row, its stock summed, in name order;
// the merge finds the first of each in a few blocks of the heap, not a
// block a row.
TEST(ROstSelPst, TheMergeOfManyBatchesTakesAFewBlocks) {
  constexpr int kCodes = 1000;
  std::vector<Baz> cards;
  for (int c = kCodes; c >= 1; --c)
    for (int copy = 0; copy < (c % 2 ? 1 : 2); ++copy)
      for (const double price : {2.0, 3.5}) {
        Baz b;
        b.setModel(c);
        b.setName(QStringLiteral("Товар %1").arg(c, 5, 10, QLatin1Char('0')));
        b.setZ_c(price);
        b.setKl(1 + copy);
        // The copy differs from its first by its batch: it is kept to merge.
        b.setDat_r(1 + copy);
        cards.push_back(b);
      }
  // A copy equal to a batch taken before it is left out.
  cards.push_back(cards.front());
  const size_t made = cards.size();
  MergeOnly m;
  for (size_t i = 0; i < cards.size(); ++i) m.AddRow(cards[i], uint32_t(i), cards[i].kl(), nullptr);
  const long blocks =
      test::heap::blocksOf([&] { m.SortAndMerge([&cards](uint32_t at) { return BazIdentity(cards[at]); }); });
  ASSERT_EQ(m.StGRep.size(), size_t(2 * kCodes));
  for (size_t i = 0; i < m.StGRep.size(); ++i) {
    const TOstSelRow& r = m.StGRep[i];
    const int code = int(i / 2) + 1;
    ASSERT_EQ(int(r.model), code) << i;
    ASSERT_EQ(r.z_c, i % 2 ? 3.5 : 2.0) << i;
    ASSERT_EQ(r.kl, code % 2 ? 1 : 3) << i;
    ASSERT_EQ(m.Name(r), QStringLiteral("Товар %1").arg(code, 5, 10, QLatin1Char('0'))) << i;
  }
  EXPECT_LT(blocks, long(made / 8)) << "a block for each of " << made << " rows";
}

TEST(ROstSelPst, StockWithTheLastReceipts) {
  test::ReportEnv env;
  QTemporaryDir dir;
  prepare(dir);
  test::AccountNames names({{7, QStringLiteral("Поставщик")}, {1, QStringLiteral("Склад")}});
  TRepROstSelPst r;
  r.Sh = 1, r.Kl = 7;
  r.DatToday = fromQDate(QDate(2024, 3, 15));
  r.Work();
  test::expectGolden(r.PrintFN, QStringLiteral("ost3-supplier7.txt"));
  EXPECT_EQ(rOstSelPstGridRows(r.StGrid).join('\n').toStdString(),
            "Мука|10|12|2.00|3.00|30|01.03.24|5|05.02.24|20|05.02.24\n"
            "Мука|1|12|2.50|3.00|30|01.03.24|5|05.02.24|20|05.02.24\n"
            "Сахар|0|0|1.00|0.00|-|-|-|-|-|-\n"
            "Чай|2|0|10.00|0.00|7|01.01.24|-|-|-|-");
  EXPECT_EQ(r.MemoPrint[2], QStringLiteral(" Отчет по остаткам товаров поставщика Поставщик/7/"));
  EXPECT_EQ(r.MemoPrint[3], QStringLiteral(" на учетном счете Склад/1/ на ") + DateToShortStr(r.DatToday));
  // The lines at their widths, from the rows above: the number in 3 and
  // ".", the name in 35 (the heading's columns stand over it), the stock in
  // 10, the pack in 5, both prices in 9, then the last three receipts'
  // quantity and date in 10 each ("- " in both without one).
  const auto line = [](int n, const char* name, const char* kl, const char* mip, const char* zc, const char* opt2,
                       std::vector<std::pair<const char*, const char*>> in) {
    QString l = QString::number(n).rightJustified(3) + QLatin1Char('.') + QString::fromUtf8(name).leftJustified(35) +
                QString::fromUtf8(kl).rightJustified(10) + QString::fromUtf8(mip).rightJustified(5) +
                QString::fromUtf8(zc).rightJustified(9) + QString::fromUtf8(opt2).rightJustified(9);
    in.resize(3, {"- ", "- "});
    for (const auto& [k, d] : in) l += QString::fromUtf8(k).rightJustified(10) + QString::fromUtf8(d).rightJustified(10);
    return l;
  };
  const std::vector<std::pair<const char*, const char*>> flour{{"30", "01.03.24"}, {"5", "05.02.24"}, {"20", "05.02.24"}};
  const QStringList lines{line(1, "Мука", "10", "12", "2.00", "3.00", flour), line(2, "Мука", "1", "12", "2.50", "3.00", flour),
                          line(3, "Сахар", "0", "0", "1.00", "0.00", {}),
                          line(4, "Чай", "2", "0", "10.00", "0.00", {{"7", "01.01.24"}})};
  EXPECT_EQ(r.MemoPrint.mid(7, 4).join('\n').toStdString(), lines.join('\n').toStdString());
  EXPECT_EQ(r.MemoPrint[5].indexOf(QStringLiteral("Ост.кол.")) + 8, 3 + 1 + 35 + 10);
  // Every supplier: the other supplier's goods as well.
  r.Kl = -1;
  r.Work();
  EXPECT_EQ(r.StGrid.rows, 6);
  // The order typed in the grid; a cell that is not a number counts 0.
  reports::RepGrid g = r.StGrid;
  g.cell(2, 1) = QStringLiteral("3");
  g.cell(2, 3) = QStringLiteral("x");
  r.Kl = 7;
  r.Print3(g);
  test::expectGolden(QStringLiteral("ost3t.txt"), QStringLiteral("ost3t-typed.txt"));
  ASSERT_EQ(r.MemoPrint3.size(), 12);
  EXPECT_EQ(r.MemoPrint3[7], QStringLiteral("  1.") + QStringLiteral("Мука").leftJustified(35) + QStringLiteral("3").rightJustified(12) +
                                 QStringLiteral("12").rightJustified(12) + QStringLiteral("2.00").rightJustified(12) +
                                 QStringLiteral("6.00").rightJustified(12));
  EXPECT_TRUE(r.MemoPrint3[8].endsWith(QStringLiteral("0.00")));
  EXPECT_EQ(r.MemoPrint3[10], QStringLiteral(" Итого : ").rightJustified(75) + QStringLiteral("6.00").rightJustified(12));
}

// The printed lines past their widths: row numbers of four digits, a name
// cut at 35 characters and one of exactly 35, a quantity with decimals and
// one wider than its 10; each by hand.
TEST(ROstSelPst, PrintedLinesPastTheirWidths) {
  test::ReportEnv env;
  QTemporaryDir dir;
  globals().KSMax = 5;
  AssignFileNames();
  const QString cut = QStringLiteral("Шоколад горький с орехами и изюмом, 100 г");   // 41
  const QString exact = QStringLiteral("Щербет ореховый в коробке 250 грамм");       // 35
  // Each card in the supplier's one receipt, which only the cut name's
  // line took a quantity by.
  QString stock, lines;
  for (int i = 1; i <= 1001; ++i) {
    stock += QStringLiteral(R"({"model": %1, "name": "Товар %2", "ps": 7, "z_c": 1, "kol": {"1": 1}},)")
                 .arg(7000 + i)
                 .arg(i, 4, 10, QLatin1Char('0'));
    lines += QStringLiteral(R"({"nn": %1, "kol": 0},)").arg(7000 + i);
  }
  stock += QStringLiteral(R"({"model": 9001, "name": "%1", "ps": 7, "z_c": 0.5, "opt2": 1234567.25, "mip": 6, "kol": {"1": 2.5}},)")
               .arg(cut);
  stock += QStringLiteral(R"({"model": 9002, "name": "%1", "ps": 7, "z_c": 3, "kol": {"1": 123456789012}})").arg(exact);
  test::writeStockStore(dir, "wide.json",
                        QStringLiteral(R"({"whole": true, "ks": 5, "stock": [%1], "receipts_arh": [], "receipts": [)"
                                       R"({"n": 1, "f1": 1, "f2": 1, "k_p": 7, "d": 9, "m": 3, "g": 24,)"
                                       R"( "lines": [%2{"nn": 9001, "kol": 0.25}, {"nn": 9002, "kol": 0}]}]})")
                            .arg(stock, lines)
                            .toUtf8()
                            .constData());
  TRepROstSelPst r;
  r.Sh = 1, r.Kl = 7;
  r.Work();
  ASSERT_EQ(r.MemoPrint.size(), 7 + 1003 + 2);
  const QString none = QStringLiteral("- ").rightJustified(10) + QStringLiteral("- ").rightJustified(10);
  EXPECT_EQ(r.MemoPrint[7], QStringLiteral("  1.") + QStringLiteral("Товар 0001").leftJustified(35) +
                                QStringLiteral("1").rightJustified(10) + QStringLiteral("0").rightJustified(5) +
                                QStringLiteral("1.00").rightJustified(9) + QStringLiteral("0.00").rightJustified(9) +
                                none + none + none);
  EXPECT_EQ(r.MemoPrint[7 + 999], QStringLiteral("1000.") + QStringLiteral("Товар 1000").leftJustified(35) +
                                      QStringLiteral("1").rightJustified(10) + QStringLiteral("0").rightJustified(5) +
                                      QStringLiteral("1.00").rightJustified(9) + QStringLiteral("0.00").rightJustified(9) +
                                      none + none + none);
  EXPECT_EQ(r.MemoPrint[7 + 1001], QStringLiteral("1002.") + cut.left(35) + QStringLiteral("2.50").rightJustified(10) +
                                       QStringLiteral("6").rightJustified(5) + QStringLiteral("0.50").rightJustified(9) +
                                       QStringLiteral("1234567.25") + QStringLiteral("0.25").rightJustified(10) +
                                       QStringLiteral("09.03.24").rightJustified(10) + none + none);
  EXPECT_EQ(r.MemoPrint[7 + 1002], QStringLiteral("1003.") + exact + QStringLiteral("123456789012") +
                                       QStringLiteral("0").rightJustified(5) + QStringLiteral("3.00").rightJustified(9) +
                                       QStringLiteral("0.00").rightJustified(9) + none + none + none);
  EXPECT_EQ(r.MemoPrint[7 + 1003], QString());
  // The grid's row numbers in 5.
  EXPECT_EQ(r.StGrid.cell(0, 1), QStringLiteral("    1"));
  EXPECT_EQ(r.StGrid.cell(0, 1003), QStringLiteral(" 1003"));
  EXPECT_EQ(r.StGrid.cell(3, 1003), QStringLiteral("123456789012"));
}

// The print file holds the shown lines' Windows-1251 bytes, CR LF after
// each, for names of the page's other letters and signs (Ё, №, quotes,
// dashes) cut at 35 or not, beside figures and dates.
TEST(ROstSelPst, ThePrintFileHoldsTheShownLines) {
  test::ReportEnv env;
  QTemporaryDir dir;
  globals().KSMax = 5;
  AssignFileNames();
  test::writeStockStore(dir, "signs.json", R"j({
    "whole": true, "ks": 5,
    "stock": [
      {"model": 8001, "name": "«Ёлка» №1 — ёжик", "ps": 7, "z_c": 12.5, "opt2": 14, "mip": 3, "kol": {"1": 4}},
      {"model": 8002, "name": "Чай «Зелёный» № 2 – листовой, 100 г (пачка)", "ps": 7, "z_c": 0.75, "kol": {"1": 1.5}}
    ],
    "receipts_arh": [],
    "receipts": [
      {"n": 1, "f1": 1, "f2": 1, "k_p": 7, "d": 2, "m": 3, "g": 24, "lines": [{"nn": 8001, "kol": 6}, {"nn": 8002, "kol": 2.5}]},
      {"n": 2, "f1": 1, "f2": 1, "k_p": 7, "d": 9, "m": 3, "g": 24, "lines": [{"nn": 8001, "kol": 1}]}
    ]
  })j");
  TRepROstSelPst r;
  r.Sh = 1, r.Kl = 7;
  r.Work();
  ASSERT_EQ(r.MemoPrint.size(), 7 + 2 + 2);
  // In the order of the names' bytes: « (AB) before Ч (D7).
  EXPECT_TRUE(r.MemoPrint[7].startsWith(QStringLiteral("  1.«Ёлка» №1 — ёжик").leftJustified(4 + 35) + QStringLiteral("         4    3    12.50    14.00         1  09.03.24         6  02.03.24")));
  const QString tea = QStringLiteral("Чай «Зелёный» № 2 – листовой, 100 г (пачка)");
  EXPECT_TRUE(r.MemoPrint[8].startsWith(QStringLiteral("  2.") + tea.left(35) + QStringLiteral("1.50").rightJustified(10)))
      << r.MemoPrint[8].toStdString();
  QFile f(globals().DirTemp + QLatin1Char('/') + r.PrintFN);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QByteArray want;
  for (const QString& l : r.MemoPrint) want += cp::toCp1251(l) + "\r\n";
  EXPECT_EQ(f.readAll(), want);
  EXPECT_EQ(r.StGrid.cell(1, 2), tea);
}

// A run's rows copy a card's few fields, not the card, and its print's
// lines and the grid's cells lie in shared blocks: the heap gives a few
// blocks a run, not some a row.
TEST(ROstSelPst, ARunTakesAFewBlocksNotSomeARow) {
  test::ReportEnv env;
  QTemporaryDir dir;
  globals().KSMax = 5;
  AssignFileNames();
  constexpr int kCards = 1500;
  QString stock, lines;
  for (int i = 1; i <= kCards; ++i) {
    stock += QStringLiteral(R"({"model": %1, "name": "Товар %2", "ps": 7, "z_c": %3, "kol": {"1": %4}},)")
                 .arg(7000 + i)
                 .arg(i, 4, 10, QLatin1Char('0'))
                 .arg(1 + i % 7)
                 .arg(i % 4);
    lines += QStringLiteral(R"({"nn": %1, "kol": %2},)").arg(7000 + i).arg(1 + i % 3);
  }
  stock.chop(1), lines.chop(1);
  test::writeStockStore(dir, "blocks.json",
                        QStringLiteral(R"({"whole": true, "ks": 5, "stock": [%1], "receipts_arh": [], "receipts": [)"
                                       R"({"n": 1, "f1": 1, "f2": 1, "k_p": 7, "d": 9, "m": 3, "g": 24, "lines": [%2]}]})")
                            .arg(stock, lines)
                            .toUtf8()
                            .constData());
  TRepROstSelPst r;
  r.Sh = 1, r.Kl = 7;
  r.Work();  // the blocks of the texts kept from here on
  const long mallocs = test::heap::mallocsOf([&] { r.Work(); });
  ASSERT_EQ(r.StGrid.rows, kCards + 1);
  EXPECT_EQ(r.StGrid.cell(1, kCards), QStringLiteral("Товар %1").arg(kCards));
  EXPECT_EQ(r.MemoPrint.size(), 7 + kCards + 2);
  EXPECT_LT(mallocs, long(kCards / 4)) << "blocks for each of " << kCards << " rows";
}

// A store with more receipts per code than the report keeps, the grid rows
// against the oracle's long way for several suppliers and accounts.
const char* const kROstSelPstMany = R"({
  "whole": true, "ks": 5,
  "stock": [
    {"model": 6001, "name": "Сок", "z_c": 4, "opt2": 5, "mip": 6, "kol": {"1": 3, "2": 7}},
    {"model": 6002, "name": "Вода", "z_c": 1, "mip": 12, "kol": {"1": 24}},
    {"model": 6001, "name": "Сок", "z_c": 4, "opt2": 5, "mip": 6, "dat_r": 9, "kol": {"1": 2}},
    {"model": 6003, "name": "Квас", "z_c": 2, "kol": {"2": 1}},
    {"model": 6004, "name": "Морс", "z_c": 3, "kol": {"1": 5}},
    {"model": 6001, "name": "Сок", "z_c": 4.5, "opt2": 5, "mip": 6, "kol": {"1": 1}}
  ],
  "receipts_arh": [
    {"n": 1, "f1": 1, "f2": 1, "k_p": 7, "d": 10, "m": 12, "g": 23, "lines": [{"nn": 6001, "kol": 50}, {"nn": 6003, "kol": 2}]}
  ],
  "receipts": [
    {"n": 1, "f1": 1, "f2": 1, "k_p": 7, "d": 5, "m": 1, "g": 24, "lines": [{"nn": 6001, "kol": 11}, {"nn": 6002, "kol": 12}]},
    {"n": 2, "f1": 1, "f2": 1, "k_p": 9, "d": 7, "m": 1, "g": 24, "lines": [{"nn": 6001, "kol": 12}, {"nn": 6004, "kol": 6}]},
    {"n": 3, "f1": 1, "f2": 1, "k_p": 7, "d": 3, "m": 2, "g": 24, "lines": [{"nn": 6001, "kol": 13}, {"nn": 6001, "kol": 14}]},
    {"n": 4, "f1": 1, "f2": 1, "k_p": 7, "d": 4, "m": 1, "g": 24, "lines": [{"nn": 6001, "kol": 15}]},
    {"n": 5, "f1": 1, "f2": 1, "k_p": 7, "d": 9, "m": 3, "g": 24, "lines": [{"nn": 6002, "kol": 0}, {"nn": 6001, "kol": 16}]},
    {"n": 6, "f1": 0, "f2": 1, "k_p": 7, "d": 10, "m": 3, "g": 24, "lines": [{"nn": 6001, "kol": 99}]},
    {"n": 0, "f1": 1, "f2": 1, "k_p": 7, "d": 11, "m": 3, "g": 24, "lines": [{"nn": 6001, "kol": 98}]}
  ]
})";

TEST(ROstSelPst, RowsEqualTheOracle) {
  test::ReportEnv env;
  QTemporaryDir dir;
  globals().KSMax = 5;
  AssignFileNames();
  const QString desc = test::writeStockStore(dir, "many.json", kROstSelPstMany);
  for (const auto& [sh, kl] : std::vector<std::pair<int, int>>{{1, 7}, {2, 7}, {1, 9}, {1, -1}, {0, 8}}) {
    TRepROstSelPst r;
    r.Sh = sh, r.Kl = kl;
    r.Work();
    const QJsonArray want =
        QJsonDocument::fromJson(test::runFixture({test::reportFixture("reference.py"), "ostselpst", desc,
                                                  QStringLiteral(R"({"sh": %1, "kl": %2})").arg(sh).arg(kl)}))
            .array();
    QStringList w;
    for (const QJsonValue& row : want) {
      QStringList cells;
      for (const QJsonValue& c : row.toArray()) cells << c.toString();
      w << cells.join('|');
    }
    EXPECT_EQ(rOstSelPstGridRows(r.StGrid).join('\n').toStdString(), w.join('\n').toStdString()) << sh << " " << kl;
  }
}

// The receipts' lines and the cards are looked at where they lie: mapped, a
// run reads a small part of the bytes it reads when mappings are refused,
// and shows the same rows.
TEST(ROstSelPst, LooksAtTheReceiptsAndCardsWithoutReadingThem) {
  test::ReportEnv env;
  QTemporaryDir dir;
  prepare(dir);
  auto run = [](bool refuse, long long& read) {
    fs::refuseMappings(refuse);
    TRepROstSelPst r;
    r.Sh = 1, r.Kl = 7;
    const long long before = test::bytesReadSoFar();
    r.Work();
    read = test::bytesReadSoFar() - before;
    fs::refuseMappings(false);
    return rOstSelPstGridRows(r.StGrid);
  };
  long long readAll = 0, readMapped = 0;
  const QStringList rows = run(true, readAll);
  ASSERT_GE(readAll, 0) << "/proc/self/io gives no count of the bytes read";
  EXPECT_EQ(run(false, readMapped), rows);
  EXPECT_EQ(rows.size(), 4);
  const FileTable& ft = fileTable();
  const qint64 files = QFileInfo(ft.baza.path).size() + QFileInfo(ft.pt_a.path).size();
  EXPECT_GE(readAll, files);
  EXPECT_LT(readMapped, files / 4) << readMapped << " of " << readAll;
}

TEST(ROstSelPst, TheWindowTakesTheTypedOrder) {
  test::ReportEnv env;
  QTemporaryDir dir;
  prepare(dir);
  test::AccountNames names({{7, QStringLiteral("Поставщик")}});
  globals().FlagSQL = false;
  shell::WindowRegistry reg;
  reports::registerStockReportWindows(reg);
  std::unique_ptr<QObject> o(reg.create({QStringLiteral("TFormROstSelPst"), 20, QString(), nullptr, {}}));
  auto* w = qobject_cast<reports::TFormROstSelPst*>(o.get());
  ASSERT_NE(w, nullptr);
  reports::ParamRec().h = 1;
  reports::ParamRec().k = 7;
  w->ButtonWork->click();
  ASSERT_EQ(w->StGrid->rowCount(), 5);
  w->StGridSelectCell(2, 4);
  EXPECT_NE(w->StGrid->editTriggers(), QAbstractItemView::NoEditTriggers);
  w->StGridSelectCell(3, 4);
  EXPECT_EQ(w->StGrid->editTriggers(), QAbstractItemView::NoEditTriggers);
  w->StGrid->item(4, 2)->setText(QStringLiteral("2"));
  w->ButWork2->click();
  EXPECT_EQ(w->PCReport->currentWidget(), w->SheetPrint3);
  EXPECT_TRUE(w->MemoPrint3->toPlainText().contains(QStringLiteral("  1.Чай")));
  EXPECT_TRUE(w->MemoPrint3->toPlainText().contains(QStringLiteral("20.00")));
  test::PrinterSpy printer;
  w->ButPrint3->click();
  EXPECT_EQ(printer.files, QStringList{globals().DirTemp + QStringLiteral("/ost3t.txt")});
  EXPECT_EQ(printer.modes, std::vector<int>{test::kPrintAsking});  // asks first
}

TEST(ROstSelPstSet, StockOverTheAccountSetAndTheMarkedRows) {
  test::ReportEnv env;
  QTemporaryDir dir;
  prepare(dir);
  test::AccountNames names({{7, QStringLiteral("Поставщик")}, {1, QStringLiteral("Склад")}, {2, QStringLiteral("Зал")}});
  reports::TRepROstSelPstSet r;
  r.Kl = 7;
  r.DatToday = fromQDate(QDate(2024, 3, 15));
  r.Work();  // no account chosen: every stock 0
  EXPECT_EQ(r.StGrid.rows, 5);
  EXPECT_EQ(r.MemoPrint.filter(QStringLiteral("Мука")).size(), 0);
  r.ShSet[0] = 0b110;  // accounts 1 and 2
  r.Opt2 = true;
  r.Work();
  test::expectGolden(r.PrintFN, QStringLiteral("ost4-accounts12.txt"));
  QStringList g;
  for (int row = 1; row < r.StGrid.rows; ++row) g << r.StGrid.cell(1, row) + "=" + r.StGrid.cell(2, row).trimmed();
  EXPECT_EQ(g.join(' '), QStringLiteral("Мука=10 Мука=1 Сахар=9 Чай=2"));
  EXPECT_TRUE(r.MemoPrint.contains(QStringLiteral("  Зал/2/")));
  {
    // Each line worked by hand: the number in 3 and ".", the name in 35,
    // the stock of accounts 1 and 2 in 10, the pack in 5, then each price in
    // 9 and its sum (stock x price) in 10.
    const auto line = [](int n, const char* name, double kl, int mip, double zc, double opt2) {
      const auto f = [](double v, int w) { return QString::number(v, 'f', 2).rightJustified(w); };
      return QString::number(n).rightJustified(3) + QLatin1Char('.') + QString::fromUtf8(name).leftJustified(35) +
             QString::number(kl).rightJustified(10) + QString::number(mip).rightJustified(5) + f(zc, 9) + f(kl * zc, 10) +
             f(opt2, 9) + f(kl * opt2, 10);
    };
    const QStringList want{line(1, "Мука", 10, 12, 2, 3), line(2, "Мука", 1, 12, 2.5, 3), line(3, "Сахар", 9, 0, 1, 0),
                           line(4, "Чай", 2, 0, 10, 0)};
    const qsizetype at = r.MemoPrint.indexOf(want[0]);
    ASSERT_GE(at, 0) << r.MemoPrint.join('\n').toStdString();
    EXPECT_EQ(r.MemoPrint.mid(at, 4).join('\n').toStdString(), want.join('\n').toStdString());
  }
  EXPECT_EQ(r.MemoPrint.filter(QStringLiteral("Итого")).first(),
            QStringLiteral("Итого : ").rightJustified(54) + QStringLiteral("51.50").rightJustified(19) +
                QStringLiteral("33.00").rightJustified(19));
  std::vector<bool> marks(5, false);
  marks[3] = true;  // Сахар
  r.Opt2 = false;
  r.Print2(r.StGrid, marks);
  test::expectGolden(QStringLiteral("ost4t.txt"), QStringLiteral("ost4t-marked.txt"));
  ASSERT_EQ(r.MemoPrint2.filter(QStringLiteral("Сахар")).size(), 1);
  EXPECT_EQ(r.MemoPrint2.filter(QStringLiteral("Сахар")).first(),
            QStringLiteral("  1.") + QStringLiteral("Сахар").leftJustified(35) + QStringLiteral("9").rightJustified(10) + QStringLiteral("0").rightJustified(10) +
                QStringLiteral("1.00").rightJustified(9) + QStringLiteral("9.00").rightJustified(10));
  // A client group or every supplier matches no receipt.
  r.Kl = -1;
  r.Work();
  EXPECT_EQ(r.StGrid.rows, 1);
}

TEST(ROstSelPstSet, TheWindowMarksAndPrintsRows) {
  test::ReportEnv env;
  QTemporaryDir dir;
  prepare(dir);
  test::AccountNames names({{7, QStringLiteral("Поставщик")}});
  globals().FlagSQL = false;
  shell::WindowRegistry reg;
  reports::registerStockReportWindows(reg);
  std::unique_ptr<QObject> o(reg.create({QStringLiteral("TFormROstSelPstSet"), 20, QString(), nullptr, {}}));
  auto* w = qobject_cast<reports::TFormROstSelPstSet*>(o.get());
  ASSERT_NE(w, nullptr);
  reports::ParamRec().k = 7;
  reports::ParamRec().h_set = {};
  reports::ParamRec().h_set[0] = 0b10;
  w->ButtonWork->click();
  ASSERT_EQ(w->StGrid->rowCount(), 5);
  w->StGrid->setCurrentCell(4, 1);
  w->MenuSel->trigger();
  EXPECT_TRUE(w->StGrid->item(4, 0)->text().endsWith(QStringLiteral(" >")));
  w->StGrid->item(4, 2)->setText(QStringLiteral("         5"));  // the typed stock
  w->ButWork2->click();
  EXPECT_EQ(w->PCReport->currentWidget(), w->SheetPrint2);
  const QString text = w->MemoPrint2->toPlainText();
  EXPECT_TRUE(text.contains(QStringLiteral("  1.Чай")));
  EXPECT_TRUE(text.contains(QStringLiteral("50.00"))) << text.toStdString();
  test::PrinterSpy printer;
  w->ButPrint2->click();
  EXPECT_EQ(printer.files, QStringList{globals().DirTemp + QStringLiteral("/ost4t.txt")});
  EXPECT_EQ(printer.modes, std::vector<int>{test::kPrintAsking});  // asks first
  w->MenuNotSel->trigger();
  EXPECT_FALSE(w->StGrid->item(4, 0)->text().endsWith(QStringLiteral(" >")));
}

}  // namespace
}  // namespace lmw
