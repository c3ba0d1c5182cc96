// The older sales book, the profit and loss, stock and trade reports with
// their code lists, the costs by expense group and the income by manager
// and cell (both storage modes), and their windows from the menu rows.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>

#include "base/text/CodePage.h"
#include "platform/ini/IniFile.h"
#include "reports/ReportsFixture.h"
#include "reports/settlements/books/BookPages.h"
#include "reports/settlements/BooksFixture.h"
#include "reports/settlements/results/CostsIncome.h"
#include "reports/settlements/results/FirmResults.h"
#include "reports/settlements/results/ui/FormFirmResults.h"
#include "reports/settlements/cards/ui/FormRepVedKl.h"
#include "shell/Config.h"
#include "shell/Kurs.h"
#include "store/NamedLists.h"

namespace lmw {
namespace {

using namespace reports;

// Rates of the currency: 1 from 01.10.93, 2 from 01.01.19 (and 0 from a
// day when asked), written to the rate file.
void rates(bool zeroOn15th = false) {
  shell::TVKursList& k = shell::vkursList();
  k.ReadKursAll();
  k.Insert(shell::MakeVKurs(1, 1, 19, 2, 2));
  if (zeroOn15th) k.Insert(shell::MakeVKurs(15, 1, 19, 0, 0));
  k.SaveData();
}

TEST(CodeLists, EachCodeEndsWithASemicolon) {
  const struct {
    const char* text;
    std::set<int> groups;  // 101..200, a bad part 0
    std::set<int> cash;    // 0..255, a bad part -1
  } cases[] = {{"101;103", {101}, {101}},      {"101;103;", {101, 103}, {101, 103}}, {"x;99;", {}, {99}},
               {"", {}, {}},                   {"0;x;", {}, {0}},                     {" 150 ;201;", {150}, {150, 201}},
               {"300;-1;", {}, {}}};
  for (const auto& c : cases) {
    EXPECT_EQ(ReadCodeList(QString::fromLatin1(c.text), 101, 200, 0), c.groups) << c.text;
    EXPECT_EQ(ReadCodeList(QString::fromLatin1(c.text), 0, 255, -1), c.cash) << c.text;
  }
}

class FirmResults : public ::testing::Test {
 protected:
  test::BooksFiles f;
  void SetUp() override {
    globals().FirmName = QStringLiteral("ООО Фирма");
    globals().FirmINN = QStringLiteral("7700000000");
  }
};

// The older book: 20, 10 and 0 % fixed; an 18 % line in the total only;
// the "НСП" column 0; every line 176 wide; invoices of a day by number.
TEST_F(FirmResults, TheOlderSalesBook) {
  test::booksPeriod(31, 12, 18, 1, 2, 19);
  TSaleBookRun c;
  ASSERT_TRUE(c.Work());
  const QStringList lines = test::bookPrint(c.PrintFN);
  EXPECT_EQ(lines.value(1), QStringLiteral(" Налогоплательщик-продавец ООО Фирма"));
  EXPECT_EQ(lines.value(2), QStringLiteral(" ИНН налогоплательщика-продавца7700000000"));
  EXPECT_EQ(lines.value(3), QStringLiteral(" Продажа за период с 31.12.18 по 01.02.19."));
  QStringList rows;
  for (const QString& l : lines) {
    if (l.startsWith('|') || l.startsWith('+')) { EXPECT_EQ(l.size(), 176) << l.toStdString(); }
    if (l.startsWith('|') && l.at(1).isDigit()) rows << l;
  }
  ASSERT_EQ(rows.size(), 7);  // invoices 1 (31.12.18), 3, 4, 5, 9, 10, 8
  // Invoice 1: 118 at 18 % and 2 x 120 at 20 %: total 358, 20 % 200 + 40.
  EXPECT_TRUE(rows[0].startsWith(QStringLiteral("|31.12.18         1|")));
  EXPECT_TRUE(rows[0].endsWith(QStringLiteral("      358.00|      200.00|       40.00|        0.00|        0.00|        0.00|        0.00|        0.00|")));
  // Invoice 9 before invoice 10 on 18.01.19.
  EXPECT_TRUE(rows[4].startsWith(QStringLiteral("|18.01.19         9|")));
  EXPECT_TRUE(rows[5].startsWith(QStringLiteral("|18.01.19        10|")));
  EXPECT_TRUE(c.Rows.empty());  // freed after printing
}

// The profit and loss report over December and January.
TEST_F(FirmResults, TheProfitAndLoss) {
  test::booksPeriod(10, 12, 18, 1, 2, 19);
  TBalans2 c;
  c.Ed06 = QStringLiteral("102;");
  ASSERT_TRUE(c.Work());
  EXPECT_NEAR(c.Sales, 2604, 1e-9);
  EXPECT_NEAR(c.Cost, 2140, 1e-9);
  EXPECT_NEAR(c.Costs, 60, 1e-9);  // 10 of goods, 50 of money to "Реклама"
  EXPECT_NEAR(c.Other, -375.5, 1e-9);
  const QStringList lines = test::bookPrint(c.PrintFN);
  EXPECT_EQ(lines.value(1), QStringLiteral(" Отчет о прибылях и убытках с 10.12.18 по 01.02.19."));
  EXPECT_EQ(lines.value(2), QStringLiteral(" суммы в рублях"));
  EXPECT_EQ(lines.value(6).toStdString(), (QStringLiteral(" Валовая прибыль            ") + QString(18, ' ') + "464.00").toStdString());
  EXPECT_EQ(lines.value(5).toStdString(), (QStringLiteral(" Стоимость проданных товаров") + QString(5, ' ') + "2140.00").toStdString());
  EXPECT_EQ(lines.value(10).toStdString(), (QStringLiteral(" Итоговая прибыль           ") + QString(19, ' ') + "28.50").toStdString());
  // "Процент выхода готовой продукции": costs at the sale value.
  globals().UsePV = true;
  TBalans2 pv;
  ASSERT_TRUE(pv.Work());
  globals().UsePV = false;
  EXPECT_NEAR(pv.Costs, 65, 1e-9);
  // Without right 31 no cost: the gross profit is the income.
  test::NoPurchasePriceRight();
  TBalans2 n;
  ASSERT_TRUE(n.Work());
  EXPECT_NEAR(n.Cost, 0, 1e-9);
  EXPECT_NEAR(n.Costs, 50, 1e-9);
}

// In the currency unit at the rate of each day; a zero rate stops the run
// naming the day.
TEST_F(FirmResults, TheProfitAndLossInCurrency) {
  rates();
  TBalans2 c;
  c.RGValRub = 1;
  ASSERT_TRUE(c.Work());
  EXPECT_NEAR(c.Sales, 1046 / 2.0, 1e-9);
  EXPECT_EQ(test::bookPrint(c.PrintFN).value(2), QStringLiteral(" суммы в валюте"));
  rates(true);
  TBalans2 z;
  z.RGValRub = 1;
  try {
    z.Work();
    ADD_FAILURE() << "no error";
  } catch (const BookInputError& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Курс валюты на 15.01.19 равен нулю"));
  }
}

// The present stock: every document whatever its date, goods at purchase
// prices with their containers, in roubles at today's rate.
TEST_F(FirmResults, TheStockNow) {
  rates();
  globals().BoxKinds[0].Price = 3;
  TBalans3 c;
  c.Ed06 = QStringLiteral("102;"), c.Ed07 = QStringLiteral("101;");
  ASSERT_TRUE(c.Work());
  EXPECT_NEAR(c.Goods, 56, 1e-9);
  EXPECT_NEAR(c.Money, 124.5, 1e-9);
  EXPECT_NEAR(c.Buyers, 1525, 1e-9);
  EXPECT_NEAR(c.Suppliers, -1258.5, 1e-9);
  const QStringList lines = test::bookPrint(c.PrintFN);
  EXPECT_EQ(lines.value(1), QStringLiteral(" Отчет о товарно-денежных запасах на 15.03.24."));
  EXPECT_EQ(lines.value(4), QStringLiteral("     Товары на складе      112.00"));
  EXPECT_EQ(lines.value(11), QStringLiteral(" у.е. курс - 2.00"));
  // Without right 31 the receipts leave the suppliers alone.
  test::NoPurchasePriceRight();
  TBalans3 n;
  n.Ed06 = QStringLiteral("102;"), n.Ed07 = QStringLiteral("101;");
  ASSERT_TRUE(n.Work());
  EXPECT_NEAR(n.Suppliers, 375.5, 1e-9);
}

// At a date: the documents before it, the stock recalculated at its end.
TEST_F(FirmResults, TheStockAtADate) {
  rates();
  test::booksPeriod(1, 1, 19, 1, 1, 19);
  TBalans3 c;
  c.CBoxDat = true;
  c.DTxt = QStringLiteral("01.01.19");
  c.Ed06 = QStringLiteral("102;"), c.Ed07 = QStringLiteral("101;");
  ASSERT_TRUE(c.Work());
  EXPECT_NEAR(c.Rt, 2, 1e-9);
  EXPECT_NEAR(c.Buyers, 1558, 1e-9);  // invoices 1 and 2 of December
  EXPECT_EQ(test::bookPrint(c.PrintFN).value(1), QStringLiteral(" Отчет о товарно-денежных запасах на 01.01.19.(пересчет)"));
}

// The cash of January: a negative amount paid in is a return, a transfer
// from cash to cash is income and expense, one code to itself is nothing.
TEST_F(FirmResults, TheTradeReport) {
  TBalans4 c;
  c.Ed010 = QStringLiteral("0;100;");
  ASSERT_TRUE(c.Work());
  EXPECT_NEAR(c.Opening, -950, 1e-9);
  EXPECT_NEAR(c.Income, 820, 1e-9);
  EXPECT_NEAR(c.Expense, 665.5, 1e-9);
  EXPECT_NEAR(c.Pst, 375.5, 1e-9);  // suppliers through their group 102
  EXPECT_NEAR(c.Returns, 40, 1e-9);
  const QStringList lines = test::bookPrint(c.PrintFN);
  EXPECT_EQ(lines.value(14).toStdString(), (QStringLiteral(" Остаток                      ") + QString(5, ' ') + "-795.50").toStdString());
  EXPECT_EQ(lines.value(4), QStringLiteral(" -------------------------------------------"));
  // Only account 100 as cash: the transfer from 0 is income alone.
  TBalans4 one;
  one.Ed010 = QStringLiteral("100;");
  ASSERT_TRUE(one.Work());
  EXPECT_NEAR(one.Opening, 0, 1e-9);
  EXPECT_NEAR(one.Income, 200, 1e-9);
  EXPECT_NEAR(one.Expense, 75.5, 1e-9);
  EXPECT_NEAR(one.Pst, 75.5, 1e-9);
}

// The balance reports' lists come back from lmw.ini when a window opens
// again; an edit left writes its text.
TEST_F(FirmResults, TheListsAreKeptInTheWorkstationSettings) {
  registerSettlementWindows(shell::windowRegistry());
  {
    auto w = test::openBookRow<TFormRepBalans2>("MenuBalans2");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Ed01->text(), QStringLiteral("101;"));
    w->Ed01->setText(QStringLiteral("101;103;"));
    emit w->Ed01->editingFinished();
  }
  EXPECT_EQ(WorkstationIni().readString(QStringLiteral("Reports"), QStringLiteral("Ed01"), QString()),
            QStringLiteral("101;103;"));
  auto again = test::openBookRow<TFormRepBalans2>("MenuBalans2");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Ed01->text(), QStringLiteral("101;103;"));
  auto stock = test::openBookRow<TFormRepBalans3>("MenuBalans3");
  ASSERT_TRUE(stock);
  EXPECT_EQ(stock->Ed01->text(), QStringLiteral("0;"));  // its own key, "Ed01_03"
  EXPECT_FALSE(stock->MEDataE->isEnabled());
  stock->CBoxDat->setChecked(true);
  EXPECT_TRUE(stock->MEDataE->isEnabled());
}

// Costs by the expense group 103 against the oracle: nested items count
// once in the total, each node holds what lies below it.
void expectCosts(bool right31, const test::ReportEnv& env) {
  (void)env;
  test::booksPeriod(1, 12, 18, 1, 1, 19);
  TRepZatratRun c;
  c.Group = 103;
  c.Work();
  const QJsonObject want = test::booksOracleDoc(
      "zatrat", {{"begin", QJsonArray{1, 12, 18}}, {"end", QJsonArray{1, 1, 19}}, {"group", 103}, {"right31", right31}})
                               .object();
  const QJsonArray rows = want["rows"].toArray();
  ASSERT_EQ(int(c.Rows.size()), rows.size());
  ASSERT_EQ(rows.size(), 4);
  for (int i = 0; i < rows.size(); ++i) {
    const QJsonObject w = rows[i].toObject();
    EXPECT_EQ(c.Rows[size_t(i)].Kod, w["kod"].toInt());
    EXPECT_EQ(c.Rows[size_t(i)].Lev, w["lev"].toInt());
    EXPECT_NEAR(c.Rows[size_t(i)].Sum, w["sum"].toDouble(), 1e-9) << w["kod"].toInt();
  }
  EXPECT_NEAR(c.Total, want["total"].toDouble(), 1e-9);
  EXPECT_NEAR(c.Total, right31 ? 1000 : 950, 1e-9);
  const QStringList lines = test::bookPrint(c.PrintFN);
  EXPECT_EQ(lines.value(2), QStringLiteral(" Затраты по группе Затраты /103/"));
  EXPECT_EQ(lines.value(3), QStringLiteral(" с 01.12.18 по 01.01.19."));
  EXPECT_TRUE(lines.contains(QStringLiteral(" 1007 Склад N 1") + QString(31, ' ') + QString(24, ' ') +
                             (right31 ? QStringLiteral("     1060.00") : QStringLiteral("     1000.00"))));
  EXPECT_TRUE(lines.contains(QStringLiteral("Итого : ").rightJustified(46) +
                             (right31 ? QStringLiteral("     1000.00") : QStringLiteral("      950.00"))));
}

TEST_F(FirmResults, TheCostsOfAnExpenseGroup) {
  expectCosts(true, f.env);
  test::NoPurchasePriceRight();
  expectCosts(false, f.env);
  // A code of 100 or less: nothing, a zero total.
  TRepZatratRun none;
  none.Group = 100;
  none.Work();
  EXPECT_TRUE(none.Rows.empty());
}

void names() {
  namedLists().ManagerNames[0].setName(QStringLiteral("Иванов"));
  namedLists().ManagerNames[1].setName(QStringLiteral("Петров"));
  namedLists().CellNames[1].setName(QStringLiteral("Центр"));
}

// Income by manager and cell against the oracle: accounts 0 and 2 share a
// row, account 1's row prints 0.00, account 3 (no manager) has none.
void expectIncome() {
  names();
  TRepPlusRun c;
  c.Work();
  const QJsonArray want = test::booksOracle("plus", {{"begin", QJsonArray{1, 1, 19}}, {"end", QJsonArray{1, 2, 19}},
                                                     {"ks", globals().KSMax}});
  ASSERT_EQ(int(c.Rows.size()), want.size());
  ASSERT_EQ(want.size(), 2);
  for (int i = 0; i < want.size(); ++i) {
    const QJsonObject w = want[i].toObject();
    EXPECT_EQ(c.Rows[size_t(i)].MType, w["mg"].toInt());
    EXPECT_EQ(c.Rows[size_t(i)].Cell, w["cell"].toInt());
    EXPECT_NEAR(c.Rows[size_t(i)].Sum, w["sum"].toDouble(), 1e-9);
  }
  const QStringList lines = test::bookPrint(c.PrintFN);
  EXPECT_EQ(lines.value(3), QStringLiteral(" за период с 01.01.19 по  01.02.19."));
  EXPECT_TRUE(lines.contains(QStringLiteral("Иванов").rightJustified(20) + QStringLiteral("Центр").rightJustified(20) +
                             QStringLiteral("      627.00")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Итого по всем").rightJustified(40) + QStringLiteral("627.00").rightJustified(24)));
}

TEST_F(FirmResults, TheIncomeByManagerAndCell) { expectIncome(); }

// Names of codes outside the lists' 1..200 are empty.
TEST_F(FirmResults, ACodeOutsideTheListsPrintsNoName) {
  names();
  TRepPlusRun c;
  c.Rows.push_back(TRecPlus::Create(201, 0));
  c.Rows.push_back(TRecPlus::Create(-3, 500));
  c.Print();
  const QStringList lines = test::bookPrint(c.PrintFN);
  EXPECT_TRUE(lines.contains(QString(40, ' ') + QStringLiteral("        0.00")));
}

class FirmResultsSql : public test::BooksSql {};

TEST_F(FirmResultsSql, TheCostsOfAnExpenseGroup) { expectCosts(true, *env); }
TEST_F(FirmResultsSql, TheIncomeByManagerAndCell) {
  globals().FlagSQL = true;
  expectIncome();
}

// In SQL storage the reports of the data folder give message 300.
TEST_F(FirmResultsSql, TheDataFolderReportsGiveMessage300) {
  globals().FlagSQL = true;
  TSaleBookRun s;
  EXPECT_FALSE(s.Work());
  TBalans2 b2;
  EXPECT_FALSE(b2.Work());
  TBalans3 b3;
  EXPECT_FALSE(b3.Work());
  TBalans4 b4;
  EXPECT_FALSE(b4.Work());
  EXPECT_EQ(env->boxes.rec.journal.size(), 4);
}

TEST_F(FirmResults, TheWindowsOpenFromTheirMenuRowsAndRun) {
  registerSettlementWindows(shell::windowRegistry());
  names();
  for (const char* item : {"MenuSaleBook", "MenuBalans2", "MenuBalans3", "MenuBalans4", "MenuRepZatrat", "MenuRepPlus"}) {
    SCOPED_TRACE(item);
    test::booksPeriod(1, 12, 18, 1, 2, 19);
    ParamRec().k = 103;
    auto w = test::openBookRow<TFormRepStandart>(item);
    ASSERT_TRUE(w);
    w->resize(1000, 700);
    test::booksShot(w.get(), QString::fromLatin1(item) + QStringLiteral("-conditions"));
    w->ButtonWorkClick();
    EXPECT_TRUE(f.env.boxes.rec.journal.isEmpty()) << f.env.boxes.rec.journal.value(0).text.toStdString();
    EXPECT_GT(w->MemoPrint->toPlainText().size(), 100);
    test::booksShot(w.get(), QString::fromLatin1(item) + QStringLiteral("-print"));
  }
}

}  // namespace
}  // namespace lmw

namespace lmw {
namespace {

// The key of an expense item runs from the top of the tree down; a chain
// of parents that comes back on itself ends where it repeats.
TEST_F(FirmResults, TheTreeKeyOfAnItem) {
  const TRepZatratElem deep = TRepZatratElem::Create02(1007);
  EXPECT_EQ(deep.KodGr, 1006);
  EXPECT_EQ(deep.Name, QStringLiteral("Склад N 1"));
  EXPECT_TRUE(deep.CodeSt.trimmed().endsWith(QStringLiteral("0103100510061007"))) << deep.CodeSt.toStdString();
  EXPECT_EQ(deep.CodeSt.size(), 40);
  const TRepZatratElem cycle = TRepZatratElem::Create02(1009);
  EXPECT_EQ(cycle.CodeSt.trimmed(), QStringLiteral("100910101009"));
}

}  // namespace
}  // namespace lmw

#include <QDir>
#include <QFile>

#include "reports/settlements/books/FirmBooks.h"
#include "reports/settlements/books/TaxBooks.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {
namespace {

// A store file that cannot be read ends each run with the error naming it,
// and gives back the read lock and the progress window.
TEST(BooksErrors, AFailedFileRunGivesEverythingBack) {
  using Run = std::function<void(std::function<void(int, int)>)>;
  auto with = [](auto make) -> Run {
    return [make](std::function<void(int, int)> p) {
      auto r = make();
      r.progress = p;
      r.Work();
    };
  };
  const struct {
    const char* name;
    const char* file;
    Run run;
  } cases[] = {
      {"purchase ledger", "pt_a", with([] { return reports::TBookPok(); })},
      {"sales ledger", "nz_a", with([] { return reports::TBookProd(); })},
      {"turnover sheet", "balans", with([] { return reports::TBuhOb(); })},
      {"goods book", "nt_a", with([] { return reports::TBookPMRun(); })},
      {"money book", "balans", with([] { return reports::TBookMoneyPMRun(); })},
      {"older sales book", "nt_a", with([] { return reports::TSaleBookRun(); })},
      {"profit and loss", "balans", with([] { return reports::TBalans2(); })},
      {"stock", "az_a", with([] { return reports::TBalans3(); })},
      {"trade report", "balans", with([] { return reports::TBalans4(); })},
      {"costs", "pz_a", with([] { reports::TRepZatratRun r; r.Group = 103; return r; })},
      {"income", "balans", with([] { return reports::TRepPlusRun(); })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::BooksFiles f;
    const QString file = globals().DirBase + QStringLiteral("/dat/") + QLatin1String(c.file) + QStringLiteral(".dat");
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkpath(file));
    int last = 0;
    try {
      c.run([&](int stage, int) { last = stage; });
      ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
      EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String(c.file) + QStringLiteral(".dat"))) << e.what();
    }
    EXPECT_EQ(flatStoreLockDepth(), 0);
    EXPECT_EQ(last, -1);
  }
}

}  // namespace
}  // namespace lmw
