// The text print views of transfers and revaluation acts over small
// documents, compared character for character with the expected files, and
// the rounding, rate and size rules that shape them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "DocsFixture.h"
#include "TransferFixture.h"
#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "common/StGCollect.h"
#include "docs/transfers/VNkl.h"
#include "model/docs/NkElem.h"
#include "print/forms/BlankContext.h"
#include "print/forms/BlankRegister.h"
#include "store/NamedLists.h"
#include "support/TestUtil.h"

namespace lmw::test {

namespace {

QString goldenPath(const QString& name) { return fixturePath(QStringLiteral("docs/fixtures/vnkl_print/") + name); }

}  // namespace

class VNklPrint : public DocsFile {
 protected:
  void SetUp() override {
    DocsFile::SetUp();
    Globals& g = globals();
    g.DigCen = 2;
    g.DigitsKol = 3;
    g.FirmName = QStringLiteral("ООО Ромашка");
    g.FirmGorod = QStringLiteral("Тверь");
    g.FirmAdress = QStringLiteral("ул. Лесная 5");
    g.FlagPrintMP = true;
    g.FlagPrintCom = true;
    g.FlagTime = false;
    g.UseRub = true;
    g.ComNDS = 20;
    g.FComNDS = true;
    g.ConfigCode.clear();
    source.add(1, QStringLiteral("Магазин"));
    QDir().mkpath(g.DirTemp);
  }
  void TearDown() override {
    namedLists().SizeNames = {};  // the program-wide lists outlive a test
    DocsFile::TearDown();
  }

  void header(TVNkl& v, int hi, int hp, double kurs = 1) {
    v.PrintFN = QStringLiteral("vnaklad-FormVNkl.txt");
    v.zv = Vdok_1();
    v.zv.setN(7);
    v.zv.setD(5);
    v.zv.setM(3);
    v.zv.setG(24);
    v.zv.setHi(static_cast<int16_t>(hi));
    v.zv.setHp(static_cast<int16_t>(hp));
    v.zv.setKurs(kurs);
    v.zv.setOper(3);
    v.zv.setF2(true);
    v.zv.setS_time(EncodeDateSafe(5, 3, 24) + 0.5);
  }
  static Prihod_2 tl(double nn, const QString& name, double kol, double cen, double czg, double cz = 0,
                     double kmp = 0) {
    Prihod_2 t = transferLine(nn, name, kol, cen, czg, cz);
    t.setKmp(kmp);
    t.setSek(1);
    t.setSek_n(1);
    return t;
  }
  static void add(TVNkl& v, const Prihod_2& t) { addLine(v, t); }
  // The print file as the page shows it.
  static QString printed(TVNkl& v) {
    QFile f(v.PrintFilePath());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return cp::fromCp1251(f.readAll());
  }
  void expectGolden(TVNkl& v, const QString& name) {
    const QString got = printed(v);
    QFile f(goldenPath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    EXPECT_EQ(got.toStdString(), cp::fromCp1251(f.readAll()).toStdString()) << name.toStdString();
  }
};

TEST_F(VNklPrint, TransferBetweenAccountsWithAllColumns) {
  TVNkl v(QStringLiteral("FormVNkl"));
  header(v, 0, 1);
  Prihod_2 a = tl(1001, QStringLiteral("Чай черный"), 3, 10.004, 12.5, 6.25, 6);
  a.setName2(QStringLiteral("Цейлон"));
  a.setPnds(20);
  add(v, a);
  add(v, tl(1002, QStringLiteral("Сахар"), 1.5, 80, 90, 70));
  v.PrintZC = v.PrintUC = v.PrintRC = true;
  v.Print();
  expectGolden(v, QStringLiteral("standart.txt"));
  // The accounting price 10.004 is rounded before the sum: 3 × 10.00.
  EXPECT_TRUE(printed(v).contains(QStringLiteral("       10.00       30.00")));
  // By hand: the number in 3 and a blank, the name as typed, the pack of 6
  // in 6 and the packs (3 / 6) in 12, the quantity in 12, each price and sum
  // in 12; the certificate's line, empty for the sugar; "Итого : " in 49,
  // 4.5 and the packs' 18 blanks, the sums 123.75, 150 and 172.50 in 24; the
  // common 20 % of 172.50 is 28.75.
  EXPECT_EQ(
      printedTable(printed(v).split(QStringLiteral("\r\n"))),
      (QStringList{
          QStringLiteral("  1 Чай черный") + printedNum(6, 6, 0) + printedNum(0.5, 12, 2) + printedNum(3, 12, 0) +
              printedNum(6.25, 12, 2) + printedNum(18.75, 12, 2) + printedNum(10, 12, 2) + printedNum(30, 12, 2) +
              printedNum(12.5, 12, 2) + printedNum(37.5, 12, 2),
          QStringLiteral("Цейлон"),
          QStringLiteral("  2 Сахар") + printedNum(0, 6, 0) + printedNum(1.5, 12, 2) + printedNum(1.5, 12, 3) +
              printedNum(70, 12, 2) + printedNum(105, 12, 2) + printedNum(80, 12, 2) + printedNum(120, 12, 2) +
              printedNum(90, 12, 2) + printedNum(135, 12, 2),
          QString(), QStringLiteral("-"),
          QStringLiteral("Итого : ").rightJustified(49) + printedNum(4.5, 12, 3) + QString(18, ' ') +
              printedNum(123.75, 24, 2) + printedNum(150, 24, 2) + printedNum(172.5, 24, 2),
          QStringLiteral("В том числе НДС ").rightJustified(49) + QString(12 + 18 + 48, ' ') + printedNum(28.75, 24, 2),
          QStringLiteral("-"), QStringLiteral("Итого 172.50 /Сто семьдесят два руб. 50 коп./")}));
}

TEST_F(VNklPrint, PackagesAndNotesOffAndRateApplied) {
  Globals& g = globals();
  g.FlagPrintMP = false;
  g.FlagPrintCom = false;
  g.UseRub = false;
  g.FComNDS = false;
  TVNkl v(QStringLiteral("FormVNkl"));
  header(v, 0, 1, 2);
  Prihod_2 a = tl(1001, QStringLiteral("Чай черный"), 3, 10, 12.5);
  a.setPnds(10);
  add(v, a);
  v.PrintRC = true;
  v.Print();
  expectGolden(v, QStringLiteral("standart_rate.txt"));
  // 3 × 12.50 × 2, and the VAT of the line at its own rate.
  EXPECT_TRUE(printed(v).contains(QStringLiteral("       25.00       75.00")));
  // By hand: no packs; the VAT within 75 at 10 % is 6.82.
  EXPECT_EQ(printedTable(printed(v).split(QStringLiteral("\r\n"))),
            (QStringList{
                QStringLiteral("  1 Чай черный") + printedNum(3, 12, 0) + printedNum(25, 12, 2) + printedNum(75, 12, 2),
                QStringLiteral("-"),
                QStringLiteral("Итого : ").rightJustified(49) + printedNum(3, 12, 0) + printedNum(75, 24, 2),
                QStringLiteral("В том числе НДС :").rightJustified(49) + QString(12, ' ') + printedNum(6.82, 24, 2),
                QStringLiteral("-"), QStringLiteral("Итого 75.00 /Семьдесят пять руб. 00 коп./")}));
}

// The common VAT on with the rate 0 (a new folder's defaults) is no rate:
// the line's own 10 % is printed, 6.82 within 75 by hand.
TEST_F(VNklPrint, CommonVatAtRateZeroPrintsTheLinesVat) {
  Globals& g = globals();
  g.FlagPrintMP = false;
  g.FlagPrintCom = false;
  g.UseRub = false;
  g.FComNDS = true;
  g.ComNDS = 0;
  TVNkl v(QStringLiteral("FormVNkl"));
  header(v, 0, 1, 2);
  Prihod_2 a = tl(1001, QStringLiteral("Чай черный"), 3, 10, 12.5);
  a.setPnds(10);
  add(v, a);
  v.PrintRC = true;
  v.Print();
  const QStringList t = printedTable(printed(v).split(QStringLiteral("\r\n")));
  ASSERT_GE(t.size(), 4);
  EXPECT_EQ(t[3], QStringLiteral("В том числе НДС :").rightJustified(49) + QString(12, ' ') + printedNum(6.82, 24, 2));
}

TEST_F(VNklPrint, RevaluationKeepsTheUnroundedPrice) {
  globals().FlagTime = true;
  TVNkl v(QStringLiteral("FormVNkl"));
  header(v, 1, 1);
  add(v, tl(1001, QStringLiteral("Чай черный"), 3, 8, 10.004));
  v.PrintUC = v.PrintRC = true;
  v.Print();
  const QString text = printed(v);
  EXPECT_TRUE(text.contains(QStringLiteral(" Акт переоценки N 7-В  Дата 05.03.24")));
  EXPECT_TRUE(text.contains(QStringLiteral("       10.00       30.01")));
  // The stamp line carries the time of the run: compare from the title on.
  const QString fromTitle = text.mid(text.indexOf(QStringLiteral(" Акт переоценки")));
  QFile f(goldenPath(QStringLiteral("movesh.txt")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(fromTitle.toStdString(), cp::fromCp1251(f.readAll()).toStdString());
  // By hand: the new price 10.004 kept unrounded, shown 10.00 with the sum
  // 30.012; the change 2.004 a unit and 6.012 in all; totals in 24.
  EXPECT_EQ(
      printedTable(text.split(QStringLiteral("\r\n"))).mid(0, 5),
      (QStringList{QStringLiteral("  1 Чай черный") + printedNum(3, 12, 0) + printedNum(8, 12, 2) +
                       printedNum(24, 12, 2) + printedNum(10, 12, 2) + QStringLiteral("30.01").rightJustified(12) +
                       printedNum(2, 12, 2) + QStringLiteral("6.01").rightJustified(12),
                   QStringLiteral("-"),
                   QStringLiteral("Итого : ").rightJustified(49) + printedNum(3, 12, 0) + printedNum(24, 24, 2) +
                       QStringLiteral("30.01").rightJustified(24) + QStringLiteral("6.01").rightJustified(24),
                   QStringLiteral("-"), QStringLiteral("Переоценка на сумму 6.01 /Шесть руб. 01 коп./")}));
  // The head: firm, state stamp, then an empty line.
  const QStringList lines = text.split(QStringLiteral("\r\n"));
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("ООО Ромашка  ")));
  EXPECT_TRUE(lines[0].contains(QStringLiteral(" * 05.03.2024 12:00:00 * 3")));
  EXPECT_EQ(lines[1], QString());
}

TEST_F(VNklPrint, SectionsAndBroskLayouts) {
  {
    TVNkl v(QStringLiteral("FormVNkl"));
    header(v, 1, 1);
    Prihod_2 a = tl(1001, QStringLiteral("Чай черный"), 2, 10, 10);
    a.setSek_n(3);
    add(v, a);
    v.PrintRC = true;
    v.Print();
    expectGolden(v, QStringLiteral("movesek.txt"));
  }
  globals().ConfigCode = QStringLiteral("Brosk");
  TVNkl v(QStringLiteral("FormVNkl"));
  header(v, 1, 1, 2);
  Prihod_2 a = tl(1001, QStringLiteral("Чай черный"), 2, 10, 12);
  a.setOpt2(8);
  a.setOpt2_n(9);
  add(v, a);
  add(v, tl(1002, QStringLiteral("Сахар"), 1, 0, 5));  // no old price: no per cent
  v.PrintUC = v.PrintRC = true;
  v.Print();
  expectGolden(v, QStringLiteral("moveshbrosk.txt"));
}

TEST_F(VNklPrint, BySizesFoldsLinesAndCountsOddSizes) {
  for (int i = 0; i < 3; ++i) namedLists().SizeNames[static_cast<size_t>(i)].setName(QStringLiteral("S%1").arg(i + 1));
  TVNkl v(QStringLiteral("FormVNkl"));
  header(v, 0, 1);
  Prihod_2 a = tl(1001, QStringLiteral("Футболка"), 2, 100, 150);
  a.setSize_code(1);
  Prihod_2 b = a;
  b.setKol(3);
  b.setSize_code(3);
  Prihod_2 odd = a;  // goods without a size
  odd.setKol(4);
  odd.setSize_code(0);
  Prihod_2 beyond = a;
  beyond.setKol(1);
  beyond.setSize_code(500);
  for (const Prihod_2& t : {a, b, odd, beyond}) add(v, t);
  v.PrintRC = true;
  v.PrintSize = true;
  v.PrintS();
  expectGolden(v, QStringLiteral("sizes.txt"));
  // One row of 10 units; only sizes 1 and 3 get columns.
  const QString text = printed(v);
  EXPECT_TRUE(text.contains(QStringLiteral("|   S1|   S3")));
  EXPECT_FALSE(text.contains(QStringLiteral("|   S2")));
  EXPECT_TRUE(text.contains(QStringLiteral("      10.000")) || text.contains(QStringLiteral("          10")));
}

TEST_F(VNklPrint, AnEmptyDocumentPrintsZeroTotals) {
  TVNkl v(QStringLiteral("FormVNkl"));
  header(v, 1, 1);
  v.PrintRC = true;
  v.Print();
  const QString text = printed(v);
  EXPECT_TRUE(text.contains(QStringLiteral(" Акт переоценки N 7-В")));
  EXPECT_TRUE(text.contains(QStringLiteral("Переоценка на сумму 0.00 /")));
}

TEST_F(VNklPrint, PurchaseColumnsNeedTheRight) {
  globals().FlagVideoS = true;  // operator rights apply; this one holds none
  TVNkl v(QStringLiteral("FormVNkl"));
  header(v, 0, 1);
  add(v, tl(1001, QStringLiteral("Чай"), 1, 10, 12, 5));
  v.PrintZC = true;
  v.Print();
  EXPECT_FALSE(printed(v).contains(QStringLiteral("Зак.цена")));
}

TEST_F(VNklPrint, PrintFormOfTheTransferKindGetsTheDocument) {
  globals().DirFdir = globals().DirTemp;
  globals().BlankComDir.clear();
  print::CurBlankKind() = kBlankVnk;
  print::TBlankRec e = print::AddBlankEntry(false, 1);
  e.BRec.BName = QStringLiteral("Перемещение");
  e.BRec.FName = globals().DirFdir + QStringLiteral("/vnk.txt");
  print::WriteBlankEntry(e);
  {
    QFile f(e.BRec.FName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(cp::toCp1251(QStringLiteral("Перемещение #N:4\r\nНАЧАЛО N = ДОК_НОМ(0); КОНЕЦ")));
  }
  TVNkl v(QStringLiteral("FormVNkl"));
  header(v, 0, 1);
  add(v, tl(1001, QStringLiteral("Чай"), 1, 10, 12));
  print::CurBlankKind() = kBlankPrh;  // another kind was current before
  ASSERT_EQ(TVNkl::BlankNames(), QStringList{QStringLiteral("Перемещение")});
  v.BlankIndex = 0;
  v.PrintBlank();
  EXPECT_EQ(print::CurBlankKind(), kBlankVnk);
  EXPECT_TRUE(v.BlankText.join(QLatin1Char('\n')).contains(QStringLiteral("Перемещение    7")))
      << v.BlankText.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(QFile::exists(globals().DirTemp + QStringLiteral("/vnaklad-FormVNkl.bln")));
}

TEST_F(VNklPrint, UniversalCodesPrintTheMergedLines) {
  globals().FlagPrintMP = false;
  globals().FlagPrintCom = false;
  TVNkl v(QStringLiteral("FormVNkl"));
  header(v, 0, 1);
  add(v, tl(1001, QStringLiteral("Чай"), 2, 10, 12));
  add(v, tl(1002, QStringLiteral("Сахар"), 1, 5, 7));
  add(v, tl(1001, QStringLiteral("Чай"), 3, 10, 12));
  add(v, tl(1001, QStringLiteral("Чай"), 1, 10, 13));  // another price
  v.PrintRC = true;
  v.FUseLBS = true;
  v.Print();
  const QStringList lines = printed(v).split(QStringLiteral("\r\n"));
  QStringList rows;
  for (const QString& l : lines)
    if (QRegularExpression(QStringLiteral("^ *\\d+ \\S")).match(l).hasMatch()) rows << l;
  ASSERT_EQ(rows.size(), 3) << printed(v).toStdString();
  EXPECT_TRUE(rows[0].contains(QStringLiteral("           5       12.00       60.00")));
  EXPECT_TRUE(rows[2].contains(QStringLiteral("           1       13.00       13.00")));
  EXPECT_EQ(v.StGBody().Count(), 4);  // the document keeps its lines
}

}  // namespace lmw::test
