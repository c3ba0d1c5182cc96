#include "shell/AssortmentCompare.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <algorithm>

#include "ShellFixture.h"
#include "base/text/CodePage.h"
#include "base/NumberText.h"
#include "common/ui/grids/StGGrid.h"
#include "shell/ui/service/FormTestTL.h"

using namespace lmw;
using namespace lmw::shell;

namespace {

const char* const kFirst =
    "Молоко;50;2;\r\nХлеб;30;1;\r\nМолоко;50;3;\r\nСыр;200;1;\r\nDEL;0;0;\r\nСыр;210;1;\r\nЯйцо;10;1;\r\nЯйцо;10;2;"
    "\r\n";
const char* const kSecond = "Молоко;50;4;\r\nмолоко;50;1;\r\nСыр;210;2;\r\nКефир;40;1;\r\nКефир;40;1;\r\n";

struct Files {
  test::StoreFolder folder;
  test::ShellTime time;
  QString a = folder.tmp.path() + "/a.txt", b = folder.tmp.path() + "/b.txt";
  Files() {
    test::writeFile(a, cp::toCp1251(QString::fromUtf8(kFirst)));
    test::writeFile(b, cp::toCp1251(QString::fromUtf8(kSecond)));
  }
};

// One report line, written out independently of the report's own code.
QString line(const QString& n1, double c1, double k1, const QString& n2, double c2, double k2) {
  auto n = [](double x) { return QString::number(x, 'f', x == static_cast<long long>(x) ? 0 : 2).rightJustified(12); };
  return n1.leftJustified(50) + " " + n(c1) + n(k1) + "   " + n2.leftJustified(50) + " " + n(c2) + n(k2) + "\r\n";
}

QStringList names(const std::vector<TRecTL>& rows) {
  QStringList out;
  for (const TRecTL& r : rows) out << r.Name1 + "|" + r.Name2;
  return out;
}

}  // namespace

TEST(AssortmentCompare, PairsNameAndPriceMergesDuplicatesAndWritesTheReportByteForByte) {
  Files f;
  const AssortmentResult res = RunAssortmentCompare(f.a, f.b, false, "FormTestTL");
  EXPECT_EQ(names(res.rows),
            (QStringList{"DEL|", "|Кефир", "|Кефир", "Молоко|Молоко", "Сыр|", "Сыр|Сыр", "Хлеб|", "Яйцо|", "|молоко"}));
  const QString expected = "Сравнение ассортимента " + NowToStr() + "\r\n\r\n" + line("DEL", 0, 0, "", 0, 0) +
                           line("", 0, 0, "Кефир", 40, 1) + line("", 0, 0, "Кефир", 40, 1) +
                           line("Молоко", 50, 5, "Молоко", 50, 4) + line("Сыр", 200, 1, "", 0, 0) +
                           line("Сыр", 210, 1, "Сыр", 210, 2) + line("Хлеб", 30, 1, "", 0, 0) +
                           line("Яйцо", 10, 3, "", 0, 0) + line("", 0, 0, "молоко", 50, 1) + "\r\n" + QString(63, ' ') +
                           "      720.00" + "   " + QString(63, ' ') + "      750.00\r\n";
  QFile out(f.folder.tmp.path() + "/temp/TestTl-FormTestTL.txt");
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  EXPECT_EQ(out.readAll(), cp::toCp1251(expected));
  EXPECT_DOUBLE_EQ(res.total1, 720);
  EXPECT_DOUBLE_EQ(res.total2, 750);
}

// A second list's line of no name and price 0 pairs with no row the second
// list made alone: the rows of "Кефир" keep their name and price.
TEST(AssortmentCompare, ASecondLineOfNoNameIsNoPairForARowOfTheSecondListAlone) {
  const auto rows = CompareAssortment({QStringLiteral("Хлеб;30;1;")},
                                      {QStringLiteral("Кефир;40;1;"), QStringLiteral(";0;2;"), QStringLiteral(";0;3;")}, false);
  EXPECT_EQ(names(rows), (QStringList{"|", "|", "|Кефир", "Хлеб|"}));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[2].Cen2, 40);
  EXPECT_EQ(rows[2].Kol2, 1);
  EXPECT_EQ(rows[0].Kol2 + rows[1].Kol2, 5);
}

TEST(AssortmentCompare, OnlyDifferencesDropsPairsWhateverTheirQuantities) {
  const auto rows = CompareAssortment(QString::fromUtf8(kFirst).split("\r\n", Qt::SkipEmptyParts),
                                      QString::fromUtf8(kSecond).split("\r\n", Qt::SkipEmptyParts), true);
  EXPECT_EQ(names(rows), (QStringList{"DEL|", "|Кефир", "|Кефир", "Сыр|", "Хлеб|", "Яйцо|", "|молоко"}));
}

// A line of the second list looks at the one row of its name and price, not
// at every row: here Молоко 50 and Сыр 210 pair, the others pair with none
// (25 rows looked at when each line walks the grid up to its pair).
TEST(AssortmentCompare, ASecondListLineLooksAtItsOwnRowOnly) {
  const long long before = AssortmentRowsLookedAt();
  CompareAssortment(QString::fromUtf8(kFirst).split("\r\n", Qt::SkipEmptyParts),
                    QString::fromUtf8(kSecond).split("\r\n", Qt::SkipEmptyParts), false);
  EXPECT_EQ(AssortmentRowsLookedAt() - before, 2);
}

// The grid's order and figures are those of the rows inserted one by one
// and looked for one by one, as written out here by hand: on lists with
// names that are prefixes of each other (a paired row's key grows by its
// second name and may pass the next row's), duplicates on both sides, empty
// names and prices that do not read.
TEST(AssortmentCompare, TheGridIsThatOfInsertingAndSearchingRowByRow) {
  const QStringList pool{"A", "AA", "A0", "AB", "", "B", "BA", "Ab"};
  const QStringList prices{"1", "2", "0", "x", "1.5"};
  QStringList l1, l2;
  uint32_t seed = 7;
  const auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 16) % uint32_t(n));
  };
  for (int i = 0; i < 300; ++i) {
    QStringList& l = next(2) ? l1 : l2;
    l << pool[next(pool.size())] + ";" + prices[next(prices.size())] + ";" + QString::number(next(5) + 1) + ";";
  }
  // The rows one by one: each after the equal keys, each second line paired
  // with the first list's row of its name and price (a row of the second
  // list alone pairs with none).
  struct Row {
    TRecTL r;
    bool first;  // made from the first list
  };
  const auto keyOf = [](const TRecTL& r) { return r.Name1 + r.Name2; };
  const auto insert = [&](std::vector<Row>& rows, Row r) {
    const QString k = keyOf(r.r);
    rows.insert(std::upper_bound(rows.begin(), rows.end(), k, [&](const QString& a, const Row& b) { return a < keyOf(b.r); }),
                std::move(r));
  };
  const auto check = [&](const QStringList& l1, const QStringList& l2) {
    std::vector<Row> rows;
    for (const QString& l : l1) insert(rows, {TRecTL::Create1(l), true});
    std::vector<bool> merged(rows.size(), false);
    for (size_t i = 0; i < rows.size(); ++i) {
      if (merged[i]) continue;
      for (size_t j = i + 1; j < rows.size(); ++j)
        if (!merged[j] && rows[j].r.Name1 == rows[i].r.Name1 && rows[j].r.Cen1 == rows[i].r.Cen1) {
          rows[i].r.Kol1 += rows[j].r.Kol1;
          merged[j] = true;
        }
    }
    for (size_t i = rows.size(); i-- > 0;)
      if (merged[i]) rows.erase(rows.begin() + std::ptrdiff_t(i));
    for (const QString& l : l2) {
      TRecTL r = TRecTL::Create2(l);
      auto it = std::find_if(rows.begin(), rows.end(),
                             [&](const Row& x) { return x.first && x.r.Name1 == r.Name2 && x.r.Cen1 == r.Cen2; });
      if (it == rows.end()) {
        insert(rows, {std::move(r), false});
        continue;
      }
      it->r.Name2 = r.Name2;
      it->r.Cen2 = r.Cen2;
      it->r.Kol2 += r.Kol2;
    }
    std::vector<TRecTL> want;
    for (Row& x : rows) want.push_back(std::move(x.r));
    // The fixture has a paired row whose key passed the next row's.
    bool unsorted = false;
    for (size_t i = 1; i < want.size(); ++i) unsorted = unsorted || keyOf(want[i]) < keyOf(want[i - 1]);
    ASSERT_TRUE(unsorted);
    const std::vector<TRecTL> got = CompareAssortment(l1, l2, false);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].Name1 + "|" + got[i].Name2, want[i].Name1 + "|" + want[i].Name2) << i;
      EXPECT_EQ(got[i].Cen1, want[i].Cen1) << i;
      EXPECT_EQ(got[i].Cen2, want[i].Cen2) << i;
      EXPECT_EQ(got[i].Kol1, want[i].Kol1) << i;
      EXPECT_EQ(got[i].Kol2, want[i].Kol2) << i;
    }
  };
  check(l1, l2);
  // Without an empty name in the first list, a second line of an empty name
  // and price 0 is a row of its own, as any line the first list lacks.
  QStringList named;
  for (const QString& l : l1)
    if (!l.startsWith(';')) named << l;
  check(named, l2);
}

TEST(AssortmentCompare, AMissingFileGivesAnEmptyComparison) {
  Files f;
  const AssortmentResult res = RunAssortmentCompare(f.a, f.folder.tmp.path() + "/none.txt", false, "X");
  EXPECT_TRUE(res.rows.empty());
  EXPECT_EQ(res.report, "Сравнение ассортимента " + NowToStr() + "\r\n\r\n\r\n" + QString(63, ' ') + "        0.00   " +
                            QString(63, ' ') + "        0.00\r\n");
}

TEST(AssortmentCompare, WindowShowsTheGridWithOneSidedRowsInYellowAndTheTotals) {
  Files f;
  TFormTestTL w;
  w.EdFile1->setText(f.a);
  w.EdFile2->setText(f.b);
  w.ButRunClick();
  ASSERT_EQ(w.StGList->Count(), 9);
  EXPECT_EQ(w.StGList->Cells(0, 1), "DEL");
  EXPECT_EQ(w.StGList->Cells(1, 4), "     50.00");
  EXPECT_EQ(w.StGList->Cells(2, 4), "         5");
  EXPECT_EQ(w.StGList->BackColor(0, 2), QColor(Qt::yellow));  // second list only
  EXPECT_EQ(w.StGList->BackColor(0, 5), QColor(Qt::yellow));  // first list only
  EXPECT_NE(w.StGList->BackColor(0, 4), QColor(Qt::yellow));  // a pair
  EXPECT_EQ(w.LabInfo1->text(), "      720.00");
  EXPECT_EQ(w.LabInfo2->text(), "      750.00");
  EXPECT_TRUE(w.REdit->toPlainText().startsWith("Сравнение ассортимента"));
  EXPECT_EQ(w.PrintFN, "TestTl-FormTestTL.txt");
  w.CBoxE->setChecked(true);
  w.ButRunClick();
  EXPECT_EQ(w.StGList->Count(), 7);
}
