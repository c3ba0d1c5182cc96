// The sales invoice's text views byte for byte against files checked by
// hand (Windows-1251, CR LF): plain, every column with VAT, markup and
// packages, long names with the arrival dates, and the view by sizes; the
// lines merged for printing and the view left out of a too large page.
#include <QFile>
#include <algorithm>
#include <vector>

#include "DocsFixture.h"
#include "base/text/CodePage.h"
#include "common/StGCollect.h"
#include "docs/invoices/Nakl.h"
#include "docs/invoices/NaklPrint.h"
#include "model/docs/NkElem.h"
#include "store/NamedLists.h"
#include "support/TestUtil.h"

namespace lmw::test {

namespace {

// A text right-aligned in its field: a column of the print.
QString printedCol(const QString& t, int w) { return t.rightJustified(w); }
// The store's names as the fixture types them (blanks shown as "_"), cut to
// the name column's width.
QString printedWater(int w) { return (QStringLiteral("Вода минеральная") + QString(120, QLatin1Char('_'))).left(w); }
QString printedBeer(int w) {
  return (QStringLiteral("Пиво светлое нефильтрованное в стеклянных бутылках 0,5 л") + QString(120, QLatin1Char('_')))
      .left(w);
}
const QString kPrintedWords = QStringLiteral("Итого 2077.50 /Две тысячи семьдесят семь руб. 50 коп./");

}  // namespace

class NaklPrintFixture : public DocsFile {
 protected:
  std::unique_ptr<TNakl> nk;
  TNaklPrint* pr = nullptr;

  void SetUp() override {
    DocsFile::SetUp();
    source.add(1005, QStringLiteral("ИП Петров"));
    source.add(3, QStringLiteral("Магазин 3"));
    Globals& g = globals();
    g.FirmName = QStringLiteral("ООО Лисма");
    g.FirmGorod = QStringLiteral("г. Тверь");
    g.FirmAdress = QStringLiteral("ул. Советская, 5");
    g.FlagTime = false;
    g.FlagPrintMP = false;
    g.FlagPrintCom = false;
    g.VideoBox = false;
    g.VideoDate = true;
    g.DocDatR = false;
    g.UseRub = true;
    g.DigCen = 2;
    g.DigitsKol = 3;
    g.FComNDS = false;
    g.ComNDS = 20;
    g.OptDivSC = false;
    namedLists().SizeNames[0].setName(QStringLiteral("S"));
    namedLists().SizeNames[1].setName(QStringLiteral("M"));
    nk = std::make_unique<TNakl>(QStringLiteral("FormNakl"));
    nk->CreateCore();
    pr = &NaklPrint(*nk);
    Naklad_1& z = nk->zn;
    z.setN(57);
    z.setD(14);
    z.setM(3);
    z.setG(24);
    z.setKod(1005);
    z.setH(3);
    z.setOrg_code(-1);  // the firm itself
    z.setFirstOper(7);
    z.setKurs(1);
    add(1013, QStringLiteral("Вода минеральная"), 10, 6, 100, 125, 130, 20, 2, 1);
    add(1012, QStringLiteral("Пиво светлое нефильтрованное в стеклянных бутылках 0,5 л"), 2.5, 0, 0, 50, 55, 10, 0, 2);
    add(1013, QStringLiteral("Вода минеральная"), 4, 6, 100, 125, 130, 20, 0, 2);
    add(1013, QStringLiteral("Вода минеральная"), 1, 6, 100, 125, 120, 20, 0, 2);
  }
  void add(double nn, const QString& name, double kol, double kmp, double cz, double cen, double czg, double pnds,
           int box1, int size) {
    Prihod_2 t;
    t.setNn(nn);
    t.setName(name + QString(120 - name.size(), QLatin1Char('_')));
    t.setName2(QStringLiteral("Сертификат РОСС RU.%1").arg(static_cast<int>(nn)));
    t.setKol(kol);
    t.setKmp(kmp);
    t.setCz(cz);
    t.setCen(cen);
    t.setCzg(czg);
    t.setPnds(pnds);
    t.setBox1(box1);
    t.setSize_code(size);
    t.setTvUID(static_cast<int32_t>(nn));
    t.setDat_real(fromQDate(QDate(2024, 9, 30)));
    nk->StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
  }
  QByteArray printed() const { return readFile(pr->PrintFilePath()); }
  // Beside the golden copy: every rule ("---" or "===") is as wide as the
  // widest line of the table between the first rule and the last.
  static void expectRulesAsWideAsTheTable(const QString& text, const char* name) {
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    auto isRule = [](const QString& l) {
      const QString t = l.trimmed();
      return t.size() > 3 && (t.count(QLatin1Char('-')) == t.size() || t.count(QLatin1Char('=')) == t.size());
    };
    std::vector<qsizetype> rules;
    for (qsizetype i = 0; i < lines.size(); ++i)
      if (isRule(lines[i])) rules.push_back(i);
    ASSERT_GE(rules.size(), 2u) << name;
    qsizetype widest = 0;
    for (qsizetype i = rules.front(); i <= rules.back(); ++i) {
      if (isRule(lines[i])) continue;
      qsizetype n = lines[i].size();
      while (n > 0 && lines[i][n - 1].isSpace()) --n;
      widest = std::max(widest, n);
    }
    for (qsizetype i : rules) EXPECT_EQ(lines[i].size(), widest) << name << ": " << lines[i].toStdString();
  }
  QStringList table() const { return printedTable(cp::fromCp1251(printed()).split(QStringLiteral("\r\n"))); }
  void expectGolden(const char* name) const {
    const QByteArray got = printed();
    expectRulesAsWideAsTheTable(cp::fromCp1251(got), name);
    const QString path = fixturePath(QStringLiteral("docs/fixtures/nakl/") + QString::fromLatin1(name));
    if (qEnvironmentVariableIsSet("LMW_WRITE_GOLDEN")) writeFile(path, got);
    const QByteArray want = readFile(path);
    ASSERT_FALSE(want.isEmpty()) << name;
    EXPECT_EQ(got, want) << name << "\n" << got.toStdString();
  }
};

TEST_F(NaklPrintFixture, PlainView) {
  pr->CBoxZC = false;
  pr->Print();
  expectGolden("plain.txt");
  // By hand: a line's number in 3 and a blank, the name in 35, quantity,
  // price and quantity x price in 12; the totals 17.5 and 2077.50; the VAT
  // within the sums, 1940 at 20 % and 137.50 at 10 %: 323.33 + 12.50.
  EXPECT_EQ(table(), (QStringList{QStringLiteral("  1 ") + printedWater(35) + printedNum(10, 12, 0) +
                                      printedNum(130, 12, 2) + printedNum(1300, 12, 2),
                                  QStringLiteral("  2 ") + printedWater(35) + printedNum(4, 12, 0) +
                                      printedNum(130, 12, 2) + printedNum(520, 12, 2),
                                  QStringLiteral("  3 ") + printedWater(35) + printedNum(1, 12, 0) +
                                      printedNum(120, 12, 2) + printedNum(120, 12, 2),
                                  QStringLiteral("  4 ") + printedBeer(35) + printedNum(2.5, 12, 3) +
                                      printedNum(55, 12, 2) + printedNum(137.5, 12, 2),
                                  QStringLiteral("-"),
                                  QStringLiteral("    ") + printedCol(QStringLiteral("Итого : "), 35) +
                                      printedNum(17.5, 12, 3) + printedNum(2077.5, 24, 2),
                                  QStringLiteral("    ") + printedCol(QStringLiteral("В том числе НДС : "), 35) +
                                      QString(12, ' ') + printedNum(335.83, 24, 2),
                                  QStringLiteral("-"), kPrintedWords}));
  // The page shows the file's lines.
  ASSERT_GT(pr->MemoDoc.size(), 10);
  EXPECT_EQ(pr->MemoDoc[0], QStringLiteral("ООО Лисма #7#  * печать-НЕТ "));
}

// A new folder's defaults: the common VAT on with the rate 0, which is no
// rate; the lines' own VAT is printed (323.33 + 12.50 by hand, as above).
TEST_F(NaklPrintFixture, CommonVatAtRateZeroPrintsTheLinesVat) {
  Globals& g = globals();
  g.FComNDS = true;
  g.ComNDS = 0;
  pr->CBoxZC = false;
  pr->Print();
  const QStringList t = table();
  ASSERT_GE(t.size(), 7);
  EXPECT_EQ(t[6], QStringLiteral("    ") + printedCol(QStringLiteral("В том числе НДС : "), 35) + QString(12, ' ') +
                      printedNum(335.83, 24, 2));
}

TEST_F(NaklPrintFixture, EveryColumnWithVatMarkupPackagesAndContainers) {
  Globals& g = globals();
  g.FlagPrintMP = true;
  g.FlagPrintCom = true;
  g.VideoBox = true;
  pr->CBoxZC = pr->CBoxUC = pr->CBoxRC = pr->CBoxNDS = pr->CBoxNac = true;
  pr->Print();
  expectGolden("all_columns.txt");
  // By hand, each price column's price and sum in 12, its rate in 5 and its
  // VAT in 10: the waters at 100, 125 and 130 (120 the last) at 20 %, the
  // beer at 0, 50 and 55 at 10 %; packs of 6 (the beer's pack 0 counts its
  // units); the containers 8, 4, 4; the markup over the purchase price in 8.
  const auto line = [](int i, const QString& name, double kol, int kd, double mp, int md, double cz, double cen,
                       double czg, int rate, int box, const QString& markup) {
    QString l =
        printedCol(QString::number(i), 3) + QLatin1Char(' ') + name + printedNum(kol, 12, kd) + printedNum(mp, 12, md);
    for (double p : {cz, cen, czg})
      l += printedNum(p, 12, 2) + printedNum(kol * p, 12, 2) + printedNum(rate, 5, 0) +
           printedNum(kol * p * rate / (100 + rate), 10, 2);
    return l + printedNum(box, 8, 0) + printedNum(0, 4, 0) + printedNum(0, 4, 0) + markup.rightJustified(8);
  };
  const QString cert = QStringLiteral("Сертификат РОСС RU.");
  EXPECT_EQ(table(),
            (QStringList{line(1, printedWater(35), 10, 0, 10.0 / 6, 2, 100, 125, 130, 20, 2, QStringLiteral("30.0")),
                         cert + QStringLiteral("1013"),
                         line(2, printedWater(35), 4, 0, 4.0 / 6, 2, 100, 125, 130, 20, 0, QStringLiteral("30.0")),
                         cert + QStringLiteral("1013"),
                         line(3, printedWater(35), 1, 0, 1.0 / 6, 2, 100, 125, 120, 20, 0, QStringLiteral("20.0")),
                         cert + QStringLiteral("1013"),
                         line(4, printedBeer(35), 2.5, 3, 2.5, 2, 0, 50, 55, 10, 0, QStringLiteral("- ")),
                         cert + QStringLiteral("1012"), QStringLiteral("-"),
                         // 15 waters and 2.5 beers: 1500 / 250, 2000 / 312.50 + 11.36,
                         // 2077.50 / 335.83; the markup 577.50 over 1500.
                         QStringLiteral("    ") + printedCol(QStringLiteral("Итого : "), 35) + printedNum(17.5, 12, 3) +
                             printedNum(5, 12, 2) + printedNum(1500, 24, 2) + printedNum(250, 15, 2) +
                             printedNum(2000, 24, 2) + printedNum(323.86, 15, 2) + printedNum(2077.5, 24, 2) +
                             printedNum(335.83, 15, 2) + QString(16, ' ') + printedNum(38.5, 8, 1),
                         QStringLiteral("-"), kPrintedWords}));
}

TEST_F(NaklPrintFixture, LongNamesWithArrivalDatesAndCommonVat) {
  Globals& g = globals();
  g.DocDatR = true;
  g.FComNDS = true;
  nk->ShName[3] = QStringLiteral("Магазин 3");
  pr->ListItems[QStringLiteral("Магазин 3-Вода минеральная")].Dat = fromQDate(QDate(2024, 3, 2));
  nk->zn.setFprint(true);
  nk->zn.setLastPrintTime(fromQDateTime(QDateTime(QDate(2024, 3, 14), QTime(9, 30, 5, 234))));
  pr->CBoxZC = false;
  pr->CBoxLongName = pr->CBoxDPP = true;
  pr->Print();
  expectGolden("long_names_dpp.txt");
  // By hand: the names in 55 under a heading of 35, the sell-by date in 11,
  // the waters' arrival in the shop after two blanks; the common 20 % of
  // 2077.50 is 346.25; the totals line keeps the date column's 11 blanks.
  const QString sold = printedCol(QStringLiteral("30.09.24"), 11), came = QStringLiteral("  02.03.24");
  EXPECT_EQ(table(), (QStringList{QStringLiteral("  1 ") + printedWater(55) + printedNum(10, 12, 0) +
                                      printedNum(130, 12, 2) + printedNum(1300, 12, 2) + sold + came,
                                  QStringLiteral("  2 ") + printedWater(55) + printedNum(4, 12, 0) +
                                      printedNum(130, 12, 2) + printedNum(520, 12, 2) + sold + came,
                                  QStringLiteral("  3 ") + printedWater(55) + printedNum(1, 12, 0) +
                                      printedNum(120, 12, 2) + printedNum(120, 12, 2) + sold + came,
                                  QStringLiteral("  4 ") + printedBeer(55) + printedNum(2.5, 12, 3) +
                                      printedNum(55, 12, 2) + printedNum(137.5, 12, 2) + sold,
                                  QStringLiteral("-"),
                                  QStringLiteral("    ") + printedCol(QStringLiteral("Итого : "), 55) +
                                      printedNum(17.5, 12, 3) + printedNum(2077.5, 24, 2) + QString(11, ' '),
                                  QStringLiteral("    ") + printedCol(QStringLiteral("В том числе НДС : "), 55) +
                                      QString(12, ' ') + printedNum(346.25, 24, 2),
                                  QStringLiteral("-"), kPrintedWords}));
}

TEST_F(NaklPrintFixture, AnAccountOutsideTheNamesShowsNoArrivalDates) {
  nk->zn.setH(250);
  pr->ListItems[QStringLiteral("-Вода минеральная")].Dat = fromQDate(QDate(2024, 3, 2));
  pr->CBoxDPP = true;
  pr->Print();
  EXPECT_FALSE(cp::fromCp1251(printed()).contains(QStringLiteral("02.03.24")));
}

TEST_F(NaklPrintFixture, ViewBySizesMergesSizesAndKeepsAnotherPriceApart) {
  pr->CBoxZC = false;
  pr->CBoxSize = true;
  pr->PrintS();
  expectGolden("sizes.txt");
  // By hand: the waters at 130 of sizes S (10) and M (4) in one row of 14,
  // the water at 120 and the beer (both M) apart; the name in 35, the
  // figures in 12, each size column "|" and 5.
  EXPECT_EQ(table(),
            (QStringList{printedWater(35) + printedNum(14, 12, 0) + printedNum(130, 12, 2) + printedNum(1820, 12, 2) +
                             QStringLiteral("|") + printedNum(10, 5, 0) + QStringLiteral("|") + printedNum(4, 5, 0),
                         printedWater(35) + printedNum(1, 12, 0) + printedNum(120, 12, 2) + printedNum(120, 12, 2) +
                             QStringLiteral("|") + printedNum(0, 5, 0) + QStringLiteral("|") + printedNum(1, 5, 0),
                         printedBeer(35) + printedNum(2.5, 12, 3) + printedNum(55, 12, 2) + printedNum(137.5, 12, 2) +
                             QStringLiteral("|") + printedNum(0, 5, 0) + QStringLiteral("|") + printedNum(2.5, 5, 2),
                         QStringLiteral("-"), kPrintedWords}));
  // With the sale price hidden the third line joins the others.
  pr->CBoxRC = false;
  pr->CBoxUC = true;
  pr->PrintS();
  const QStringList lines = pr->MemoDoc;
  int rows = 0;
  for (const QString& l : lines) rows += l.startsWith(QStringLiteral("Вода минеральная")) ? 1 : 0;
  EXPECT_EQ(rows, 1);
}

TEST_F(NaklPrintFixture, EmptyInvoiceKeepsHeadingTotalsAndSignatures) {
  nk->StGBody().FreeAll();
  pr->CBoxZC = false;
  pr->Print();
  const QString text = cp::fromCp1251(printed());
  EXPECT_TRUE(text.contains(QStringLiteral("Наименование")));
  EXPECT_TRUE(text.contains(QStringLiteral("Итого : ") + QStringLiteral("           0")));
  EXPECT_TRUE(text.contains(QStringLiteral(" Сдал ___________")));
}

TEST_F(NaklPrintFixture, OneOffClientPrintsTheTypedName) {
  nk->zn.setKod(1001);
  nk->zn.setPl(QStringLiteral("Сидоров"));
  pr->Print();
  EXPECT_TRUE(pr->MemoDoc.contains(QStringLiteral(" Получил Сидоров /1001/")));
}

TEST_F(NaklPrintFixture, TooLargeViewStaysOnDiskWithMessage236) {
  pr->MemoLimitBytes = 100;
  pr->Print();
  EXPECT_TRUE(pr->MemoTooLarge);
  EXPECT_TRUE(pr->MemoDoc.isEmpty());
  EXPECT_GT(printed().size(), 100);
  ASSERT_FALSE(boxes.rec.journal.isEmpty());
  EXPECT_TRUE(boxes.rec.journal.back().text.contains(QStringLiteral("Большой документ")));
}

TEST_F(NaklPrintFixture, MergedLinesAddSameGoodsSectionAndPrice) {
  pr->LoadLBS();
  // 1013 at 130 twice merges; 1013 at 120 and 1012 stay apart.
  ASSERT_EQ(pr->LBS.size(), 3u);
  EXPECT_DOUBLE_EQ(pr->LBS[0]->tl.kol(), 14);
  EXPECT_EQ(pr->LBS[0]->tl.cen(), 0);
  EXPECT_EQ(pr->LBS[0]->tl.cz(), 0);
  EXPECT_DOUBLE_EQ(pr->LBS[1]->tl.czg(), 120);  // the lines are kept in name order
  // The standard view prints them when the switch is on.
  nk->FUseLBS = true;
  pr->Print();
  int rows = 0;
  for (const QString& l : pr->MemoDoc) rows += l.contains(QStringLiteral("Вода минеральная")) ? 1 : 0;
  EXPECT_EQ(rows, 2);
}

}  // namespace lmw::test
