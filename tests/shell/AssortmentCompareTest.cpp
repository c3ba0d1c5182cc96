#include "shell/AssortmentCompare.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTextEdit>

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

TEST(AssortmentCompare, OnlyDifferencesDropsPairsWhateverTheirQuantities) {
  const auto rows = CompareAssortment(QString::fromUtf8(kFirst).split("\r\n", Qt::SkipEmptyParts),
                                      QString::fromUtf8(kSecond).split("\r\n", Qt::SkipEmptyParts), true);
  EXPECT_EQ(names(rows), (QStringList{"DEL|", "|Кефир", "|Кефир", "Сыр|", "Хлеб|", "Яйцо|", "|молоко"}));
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
