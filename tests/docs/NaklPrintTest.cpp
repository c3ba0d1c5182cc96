// The sales invoice's text views byte for byte against files checked by
// hand (Windows-1251, CR LF): plain, every column with VAT, markup and
// packages, long names with the arrival dates, and the view by sizes; the
// lines merged for printing and the view left out of a too large page.
#include <QFile>
#include <algorithm>
#include <vector>

#include "DocsFixture.h"
#include "base/CodePage.h"
#include "common/StGCollect.h"
#include "docs/invoices/Nakl.h"
#include "docs/invoices/NaklPrint.h"
#include "model/docs/NkElem.h"
#include "store/NamedLists.h"
#include "support/TestUtil.h"

namespace lmw::test {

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
  // The page shows the file's lines.
  ASSERT_GT(pr->MemoDoc.size(), 10);
  EXPECT_EQ(pr->MemoDoc[0], QStringLiteral("ООО Лисма #7#  * печать-НЕТ "));
}

TEST_F(NaklPrintFixture, EveryColumnWithVatMarkupPackagesAndContainers) {
  Globals& g = globals();
  g.FlagPrintMP = true;
  g.FlagPrintCom = true;
  g.VideoBox = true;
  pr->CBoxZC = pr->CBoxUC = pr->CBoxRC = pr->CBoxNDS = pr->CBoxNac = true;
  pr->Print();
  expectGolden("all_columns.txt");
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
