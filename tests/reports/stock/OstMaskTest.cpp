// Stock by name mask and by the pattern list by hand: first mask typed
// wins, blanks kept in masks, goods without a mask first, merged cards of
// one price, negative stock; the pattern's first line wins, empty lines,
// the discount price, "Кроме нулевых строк", the SQL-mode codes below 1000,
// and the shared file replaced whole while another process reads it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <sys/wait.h>
#include <unistd.h>

#include "base/text/CodePage.h"
#include "reports/ReportsFixture.h"
#include "reports/stock/OstMask.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/ui/stock/FormRepOstMask.h"
#include "reports/stock/ui/StockReportWindows.h"
#include "shell/WindowRegistry.h"

namespace lmw {
namespace {

// The figures are chosen so that each rule shows in a total. On account 1 the tea has two cards at
// price 10 (3 + 2) and one at 12, so rows merge by price and not by code alone. "Кофе и чай" fits
// two masks and has negative stock, 4004 lies only on account 2, and code 100 separates file mode
// from SQL mode. Changing any number here changes the expected sums in the tests below.
const char* const kMask = R"({
  "whole": true, "ks": 5,
  "stock": [
    {"model": 100, "name": "Пустышка", "p_c": 1, "kol": {"1": 1}},
    {"model": 4001, "name": "Чай черный", "p_c": 10, "opt2": 9, "kol": {"1": 3}},
    {"model": 4001, "name": "Чай черный", "p_c": 10, "kol": {"1": 2}},
    {"model": 4001, "name": "Чай черный", "p_c": 12, "kol": {"1": 1}},
    {"model": 4002, "name": "Кофе и чай", "p_c": 20, "kol": {"1": -2}},
    {"model": 4003, "name": "Сахар", "p_c": 5, "kol": {"1": 4}},
    {"model": 4004, "name": "Молоко", "p_c": 7, "kol": {"2": 3}}
  ]
})";

// Members are built in order, so the report environment stands before the constructor body sets
// the globals and writes the store. KSMax repeats the "ks" of the store.
struct OstMaskEnv {
  test::ReportEnv env;
  QTemporaryDir dir;
  OstMaskEnv() {
    globals().KSMax = 5;
    AssignFileNames();
    test::writeStockStore(dir, "mask.json", kMask);
  }
};

// The name column ends at 1 + 10 + 1 + 50 = 62 characters; quantity and price take 12 each.
QString ostMaskRow(const char* mask, const char* name, const char* kol, const char* cen) {
  return QLatin1Char(' ') + QString::fromUtf8(mask).leftJustified(10) + QLatin1Char(' ') +
         QString::fromUtf8(name).leftJustified(50) + QString::fromUtf8(kol).rightJustified(12) +
         QString::fromUtf8(cen).rightJustified(12);
}
// The label is padded to 62, the width of blank, mask, blank and name in a goods row, so totals
// stand under the same columns.
QString group(const char* label, const char* kol, const char* sum) {
  return QString::fromUtf8(label).rightJustified(62) + QString::fromUtf8(kol).rightJustified(12) +
         QString::fromUtf8(sum).rightJustified(12);
}

TEST(OstMask, MaskList) {
  // Masks are upper-cased, but the blank after the semicolon stays part of the mask.
  EXPECT_EQ(reports::TRepOstMask::MaskList(QStringLiteral("чай; кофе")), (QStringList{"ЧАЙ", " КОФЕ"}));
  // An empty mask between two semicolons is kept, while the closing semicolon adds none.
  EXPECT_EQ(reports::TRepOstMask::MaskList(QStringLiteral("а;;б;")), (QStringList{"А", "", "Б"}));
  // Empty input still gives one mask, the empty one, not an empty list.
  EXPECT_EQ(reports::TRepOstMask::MaskList(QString()), (QStringList{""}));
  reports::TRepOstMask m;
  m.ListMask = reports::TRepOstMask::MaskList(QStringLiteral("чай; кофе"));
  // The name begins with the coffee word, so the mask with the leading blank does not fit it and
  // only the tea mask does.
  EXPECT_EQ(m.FindMask(QStringLiteral("Кофе и чай")), QStringLiteral("ЧАЙ"));
  EXPECT_EQ(m.FindMask(QStringLiteral("Напиток кофейный")), QStringLiteral(" КОФЕ"));
  EXPECT_EQ(m.FindMask(QStringLiteral("Кофейный напиток")), QString());  // no blank before the word
}

TEST(OstMask, GroupsByTheFirstMaskTyped) {
  OstMaskEnv e;
  reports::TRepOstMask v;
  v.Sh = 1;
  // Coffee is typed first here, so "Кофе и чай" goes to that group and its -2 stays out of the tea
  // total.
  v.EdMask = QStringLiteral("кофе;чай");
  v.Work();
  EXPECT_EQ(v.PrintFN, QStringLiteral("ost_msk-FormRepOstMask.txt"));
  const QStringList l =
      cp::fromCp1251(test::readFile(globals().DirTemp + QStringLiteral("/") + v.PrintFN)).split("\r\n");
  EXPECT_EQ(l[2], QStringLiteral(" Остатки товаров по маске наименования 15.03.24"));
  EXPECT_EQ(l[6], QStringLiteral("     Маска ") + QString(29, ' ') + QStringLiteral("Наименование          ") +
                      QStringLiteral("      Кол-во        Цена"));
  // Tea gives 5 * 10 + 1 * 12 = 62 for 6 pieces, and the grand total is 20 - 40 + 62 = 42 for 4 -
  // 2 + 6 = 8. Code 100 has stock on this account but no row. The last empty string comes from
  // splitting after the final line end, not from a printed line.
  const QStringList expected{ostMaskRow("", "Сахар", "4", "5"),
                             QString(),
                             group(" Итого по группе : ", "4", "20"),
                             QStringLiteral("-----------"),
                             ostMaskRow("КОФЕ", "Кофе и чай", "-2", "20"),
                             QString(),
                             group(" Итого по группе : ", "-2", "-40"),
                             QStringLiteral("-----------"),
                             ostMaskRow("ЧАЙ", "Чай черный", "5", "10"),
                             ostMaskRow("ЧАЙ", "Чай черный", "1", "12"),
                             QString(),
                             group(" Итого по группе : ", "6", "62"),
                             QStringLiteral("-----------"),
                             QString(),
                             group(" Итого : ", "8", "42"),
                             QString(),
                             QString(),
                             QString()};
  EXPECT_EQ(l.mid(7).join('\n').toStdString(), expected.join('\n').toStdString());
  // Of the six cards in stock only the second tea at 10 joins a row, and it
  // looks at that row alone, not at the rows listed before it.
  EXPECT_EQ(v.RowsLookedAt(), 1);
}

// A run without goods still prints one group total and the grand total, with a dash for each zero.
// MemoPrint is compared directly, so it ends with one empty string fewer than the split file
// above.
TEST(OstMask, NoMasksOneGroupAndNoRows) {
  OstMaskEnv e;
  reports::TRepOstMask v;
  v.Sh = 3;  // nothing there
  v.Work();
  const QStringList& m = v.MemoPrint;
  EXPECT_EQ(m.mid(7).join('\n').toStdString(),
            (QStringList{QString(), group(" Итого по группе : ", "- ", "- "), QStringLiteral("-----------"), QString(),
                         group(" Итого : ", "- ", "- "), QString(), QString()})
                .join('\n')
                .toStdString());
}

QStringList patternRows(reports::TRepOstPattern& v) {
  QStringList l;
  for (const TRecPattern& r : v.StGRep) l << QStringLiteral("%1|%2|%3|%4").arg(r.Name).arg(r.Kol).arg(r.Sum).arg(r.SumSale);
  return l;
}

// The blanks around the last pattern are there to show that matching and the printed name trim
// them, while the saved file keeps them.
const QStringList kPatterns{QStringLiteral("пусты"), QStringLiteral("чай"), QString(), QStringLiteral("кофе"),
                            QStringLiteral(" сахар ")};

TEST(OstPattern, FirstLineWinsAndTheFile) {
  OstMaskEnv e;
  reports::TRepOstPattern v;
  v.SelSh = 1;
  v.MemoPattern = kPatterns;
  // Tea takes 3 + 2 + 1 - 2 = 4 pieces for 30 + 20 + 12 - 40 = 22. In the last sum only the first
  // card has a discount price, so it counts 3 * 9 = 27 and the others keep their own price: 27 +
  // 20 + 12 - 40 = 19. The empty line matches nothing; otherwise it would take the sugar, which
  // comes after it.
  v.Work(false);
  // The coffee names tea too and counts for the earlier line.
  EXPECT_EQ(patternRows(v).join('\n').toStdString(),
            "пусты|1|1|1\nчай|4|22|19\n|0|0|0\nкофе|0|0|0\nсахар|4|20|20");
  // The run itself stores the list, so the test never calls SavePatternFile.
  EXPECT_EQ(reports::LoadPatternFile(), kPatterns);
  EXPECT_EQ(test::readFile(reports::PatternFilePath()), cp::toCp1251(kPatterns.join("\r\n") + "\r\n"));
  const QStringList& m = v.MemoPrint;
  EXPECT_EQ(m[2], QStringLiteral("Наименование").rightJustified(40) + QStringLiteral("Количество").rightJustified(15) +
                      QStringLiteral("Сумма").rightJustified(15) + QStringLiteral("Сумма с уч.ск.").rightJustified(15));
  EXPECT_EQ(m[5], QStringLiteral("чай").leftJustified(40) + QStringLiteral("4").rightJustified(15) +
                      QStringLiteral("22.00").rightJustified(15) + QStringLiteral("19.00").rightJustified(15));
  EXPECT_EQ(m[6], QString(40, ' ') + QStringLiteral("0").rightJustified(15) + QStringLiteral("- ").rightJustified(15) +
                      QStringLiteral("- ").rightJustified(15));
  // Print works again from the rows of the last run and starts the text anew. The empty and the
  // coffee rows drop out, leaving 4 heading lines, 3 rows and 3 closing lines.
  v.CBoxNull = true;
  v.Print();
  EXPECT_EQ(v.MemoPrint.size(), 4 + 3 + 3);
  EXPECT_EQ(v.MemoPrint[8], QStringLiteral("Итого").rightJustified(40) + QStringLiteral("9").rightJustified(15) +
                                QStringLiteral("43.00").rightJustified(15) + QStringLiteral("40.00").rightJustified(15));
}

using OstPatternSql = test::StockSql;

// The same goods and patterns as in file mode; only code 100 is missing, so the first line falls
// from 1 to 0.
TEST_F(OstPatternSql, TheDatabaseLeavesOutCodesBelow1000) {
  QTemporaryDir dir;
  test::writeStockStore(dir, "mask.json", kMask);
  moveStore();
  reports::TRepOstPattern v;
  v.SelSh = 1;
  v.MemoPattern = kPatterns;
  v.Work(true);
  EXPECT_EQ(patternRows(v).join('\n').toStdString(),
            "пусты|0|0|0\nчай|4|22|19\n|0|0|0\nкофе|0|0|0\nсахар|4|20|20");
}

TEST(OstPattern, AnotherProcessRewritingTheListIsSeenWholeOrNotAtAll) {
  OstMaskEnv e;
  QStringList a, b;
  for (int i = 0; i < 400; ++i) a << QStringLiteral("образец А %1").arg(i);
  for (int i = 0; i < 900; ++i) b << QStringLiteral("образец Б %1").arg(i);
  // The first list is saved before the fork, so the reader finds a complete list even if the child
  // has not written yet.
  ASSERT_TRUE(reports::SavePatternFile(a));
  const pid_t pid = fork();
  if (pid == 0) {
    // The last pass has i = 149, an odd number, so the child ends on list a, which the window is
    // expected to show.
    for (int i = 0; i < 150; ++i) reports::SavePatternFile(i % 2 ? a : b);
    // The child must leave here: going on, it would run the rest of the test and remove the
    // temporary folder the parent still reads.
    _exit(0);
  }
  int seen = 0;
  for (int i = 0; i < 300; ++i) {
    const QStringList l = reports::LoadPatternFile();
    // The lists differ in length and in every line, so a mixture or a cut list equals neither.
    if (l != a && l != b) {
      ADD_FAILURE() << "a partial list of " << l.size() << " lines";
      break;
    }
    ++seen;
  }
  int status = 0;
  // Waiting comes before the window is opened, since only a finished child guarantees which list
  // is last.
  waitpid(pid, &status, 0);
  EXPECT_EQ(seen, 300);
  EXPECT_TRUE(WIFEXITED(status));
  // A window opened afterwards shows the last list.
  reports::TFormRepOstPattern w;
  EXPECT_EQ(w.MemoPattern->toPlainText().split('\n'), a);
}

TEST(OstMask, WindowsFromTheirClasses) {
  OstMaskEnv e;
  globals().FlagSQL = false;
  shell::WindowRegistry reg;
  reports::registerStockReportWindows(reg);
  std::unique_ptr<QObject> o(reg.create({QStringLiteral("TFormRepOstMask"), 20, QString(), nullptr, {}}));
  auto* w = qobject_cast<reports::TFormRepOstMask*>(o.get());
  ASSERT_NE(w, nullptr);
  reports::ParamRec().h = 1;
  w->EdMask->setText(QStringLiteral("чай"));
  w->ButtonWork->click();
  EXPECT_TRUE(e.env.boxes.rec.journal.isEmpty());
  // The mask is padded to 10 characters and followed by one blank, which makes the eight blanks
  // before the name.
  EXPECT_TRUE(w->MemoPrint->toPlainText().contains(QStringLiteral(" ЧАЙ        Чай черный")));
  std::unique_ptr<QObject> p(reg.create({QStringLiteral("TFormRepOstPattern"), 20, QString(), nullptr, {}}));
  auto* pw = qobject_cast<reports::TFormRepOstPattern*>(p.get());
  ASSERT_NE(pw, nullptr);
  pw->MemoPattern->setPlainText(QStringLiteral("сахар\nчай"));
  pw->ButtonWork->click();
  EXPECT_TRUE(pw->MemoPrint->toPlainText().contains(QStringLiteral("сахар")));
  // The click saves the typed patterns, just as a direct run does.
  EXPECT_EQ(reports::LoadPatternFile(), (QStringList{"сахар", "чай"}));
}

}  // namespace
}  // namespace lmw
