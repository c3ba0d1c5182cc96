// The distribution over accounts by hand: rows by account name (equal and
// empty names together), the period's end excluded, negative stock left
// out, the total last; the brand cross table with a goods of two brands,
// a brand without goods, the two check boxes and the brand dialog; both
// storage modes; the windows from their classes and the exports read back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <map>

#include "model/clients/KlientLookup.h"
#include "reports/ReportsFixture.h"
#include "reports/stock/OstSh.h"
#include "reports/stock/StockNowTestSupport.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/ui/stock/FormRepOstSh.h"
#include "reports/stock/ui/StockReportWindows.h"
#include "shell/WindowRegistry.h"
#include "store/NamedLists.h"

namespace lmw {
namespace {

const char* const kSh = R"({
  "whole": true, "ks": 5,
  "stock": [
    {"model": 3000, "name": "Запись ноль ЛИПТОН", "z_c": 1, "p_c": 1, "kol": {"1": 100}},
    {"model": 3001, "name": "ЧАЙ ЛИПТОН зеленый__", "z_c": 10, "p_c": 15, "kol": {"1": 2, "2": 1, "3": 4, "4": 0.4}},
    {"model": 3002, "name": "Кофе Нескафе липтон", "z_c": 20, "p_c": 30, "kol": {"2": 1, "5": -1}},
    {"model": 3003, "name": "Сахар", "z_c": 1, "p_c": 2, "kol": {"1": 5}}
  ],
  "invoices": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 10, "m": 3, "g": 24, "lines": [
      {"nn": 3001, "name": "ЧАЙ ЛИПТОН зеленый", "kol": 1, "cz": 10, "czg": 16}]},
    {"n": 2, "f1": 1, "f2": 1, "h": 1, "d": 1, "m": 4, "g": 24, "lines": [
      {"nn": 3001, "name": "ЧАЙ ЛИПТОН зеленый", "kol": 5, "cz": 10, "czg": 16}]},
    {"n": 3, "f1": 1, "f2": 1, "h": 5, "d": 5, "m": 3, "g": 24, "lines": [
      {"nn": 3002, "name": "Кофе Нескафе липтон", "kol": 2, "cz": 20, "czg": 35}]},
    {"n": 4, "f1": 1, "f2": 0, "h": 2, "d": 5, "m": 3, "g": 24, "lines": [
      {"nn": 3002, "name": "Кофе Нескафе липтон", "kol": 7, "cz": 20, "czg": 35}]}
  ]
})";

struct OstShNames : test::AccountNames {
  OstShNames() : AccountNames({
        {1, QStringLiteral("Склад ")}, {2, QStringLiteral("Магазин")}, {3, QStringLiteral(" Магазин")}}) {}
};

struct OstShEnv {
  test::ReportEnv env;
  OstShNames names;
  QTemporaryDir dir;
  OstShEnv() {
    globals().KSMax = 5;
    globals().FlagSQL = false;
    AssignFileNames();
    test::writeStockStore(dir, "sh.json", kSh);
  }
};

reports::OstShPasses march() {
  reports::OstShPasses p;
  p.DatB = 45352;  // 01.03.2024
  p.DatE = 45383;  // 01.04.2024
  return p;
}

QStringList ostShGridRows(const reports::RepGrid& g) {
  QStringList l;
  for (int r = 0; r < g.rows; ++r) {
    QStringList c;
    for (int k = 0; k < g.cols; ++k) c << g.cell(k, r);
    l << c.join('|');
  }
  return l;
}

// The names from the directory: the database of the SQL twin holds no
// accounts of its own here.
reports::TRepOstSh distribution(bool sql) {
  reports::TRepOstSh v;
  v.ShName = reports::LoadShNames(false);
  v.Passes = march();
  v.EdFind = QStringLiteral("  липтон ");
  v.Work(sql);
  return v;
}

const char* const kExpected =
    "||Ост. кол-во|Ост. закуп.сумма|Ост. прод.сумма|Прод. кол-во|Прод. закуп. сумма|Прод. сумма|Наценка\n"
    "1|| 0| 4| 6| 2| 40| 70| 30\n"
    "2|Магазин| 6| 70| 105| 0| 0| 0| 0\n"
    "3|Склад| 2| 20| 30| 1| 10| 16| 6\n"
    "4|Итого| 8| 94| 141| 3| 50| 86| 36";

TEST(OstSh, AccountNamesShareRows) {
  OstShEnv e;
  const auto v = distribution(false);
  EXPECT_EQ(ostShGridRows(v.Grid).join('\n').toStdString(), kExpected);
  ASSERT_EQ(v.StGInfo.size(), 4u);
  EXPECT_NEAR(v.StGInfo[0].OstKol, 0.4, 1e-9);  // unnamed accounts 4 and 5 together
  reports::TRepOstSh empty;
  empty.EdFind = QStringLiteral("   ");
  empty.Work(false);
  EXPECT_TRUE(empty.StGInfo.empty());
}

using OstShSql = test::StockSql;

TEST_F(OstShSql, TheDatabaseGivesTheSameRows) {
  OstShNames names;
  QTemporaryDir dir;
  test::writeStockStore(dir, "sh.json", kSh);
  moveStore();
  // Record 0 is a goods card like any other in the database.
  const auto v = distribution(true);
  const QStringList rows = ostShGridRows(v.Grid);
  ASSERT_EQ(rows.size(), 5) << rows.join('\n').toStdString();
  EXPECT_EQ(rows[2].toStdString(), "2|Магазин| 6| 70| 105| 0| 0| 0| 0");
  EXPECT_EQ(rows[3].toStdString(), "3|Склад| 102| 120| 130| 1| 10| 16| 6");
}

// The stock of every batch by account comes from one reading of them all,
// not a statement a batch: the statements of the stock pass do not grow with
// the batches, each batch gets its own stock, and a batch with an account
// beyond the hundred fails alone, keeping the accounts read before it.
TEST_F(OstShSql, TheStockOfAllBatchesIsReadAtOnce) {
  OstShNames names;
  moveStockStore(kSh);
  const auto pass = [&](long long& ran) {
    QStringList got;
    ran = statementsOf([&] {
      march().stock(true, [&](const QString&, const Baz& b, int a, double kol) {
        got << QStringLiteral("%1|%2|%3").arg(b.model()).arg(a).arg(kol);
      });
    });
    got.sort();
    return got;
  };
  const QStringList four{"3000|1|100", "3001|1|2", "3001|2|1", "3001|3|4", "3001|4|0.4", "3002|2|1", "3003|1|5"};
  long long ranFour = 0, ranTen = 0;
  EXPECT_EQ(pass(ranFour), four);
  for (int i = 1; i <= 5; ++i) addBatch(9000 + i, 4000 + i, QStringLiteral("Мел"), {{i % 3 + 1, double(i)}});
  // An account the stock array has no room for, after one it has.
  addBatch(9006, 4006, QStringLiteral("Мел"), {{1, 6}, {150, 8}});
  const int errors = DataModCore().errorCount();
  QStringList ten = four;
  ten << "4001|2|1" << "4002|3|2" << "4003|1|3" << "4004|2|4" << "4005|3|5" << "4006|1|6";
  ten.sort();
  EXPECT_EQ(pass(ranTen), ten);
  EXPECT_EQ(DataModCore().errorCount(), errors + 1);
  EXPECT_EQ(ranTen, ranFour) << "4 batches ran " << ranFour << " statements, 10 batches " << ranTen;
}

TEST(OstShBrand, BrandWords) {
  EXPECT_EQ(reports::TRepOstShBrand::BrandList(QStringLiteral("ЧАЙ; КОФЕ,\"МЁД; ЛИПА\";;  ")),
            (QStringList{"КОФЕ", "МЁД; ЛИПА", "ЧАЙ"}));
  EXPECT_EQ(reports::TRepOstShBrand::BrandList(QStringLiteral("А;Б")),
            reports::TRepOstShBrand::BrandList(QStringLiteral("Б, А")));
  EXPECT_EQ(reports::TRepOstShBrand::BrandList(QStringLiteral("\"А\"\"Б\"")), (QStringList{"А\"Б"}));
  EXPECT_TRUE(reports::TRepOstShBrand::BrandList(QStringLiteral(";,;")).isEmpty());
  // The lists' order: Latin before Cyrillic, "ё" as an "е".
  EXPECT_EQ(reports::TRepOstShBrand::BrandList(QStringLiteral("Чай;Lipton;ёж;Ель")),
            (QStringList{"Lipton", "ёж", "Ель", "Чай"}));
}

TEST(OstShBrand, CrossTableByHand) {
  OstShEnv e;
  reports::TRepOstShBrand v;
  v.ShName = reports::LoadShNames(false);
  v.Passes = march();
  v.EdFind = QStringLiteral("липтон; кофе ,мёд");
  v.CBoxSale = false;
  v.Work(false);
  // Accounts: the unnamed ones, Магазин (2 and 3), Склад; then the total.
  const QStringList rows = ostShGridRows(v.Grid);
  ASSERT_EQ(rows.size(), 10) << rows.join('\n').toStdString();
  EXPECT_EQ(rows[0].toStdString(), "|||Магазин|Склад|Итого");
  // The coffee names two brands and counts in both blocks.
  EXPECT_EQ(rows[1].toStdString(), "|КОФЕ / Ост. кол-во|0|1||1");
  EXPECT_EQ(rows[2].toStdString(), "|КОФЕ / Ост. закуп.сумма|0|20||20");
  EXPECT_EQ(rows[4].toStdString(), "|ЛИПТОН / Ост. кол-во|0|6|2|8");
  EXPECT_EQ(rows[6].toStdString(), "|ЛИПТОН / Ост. прод.сумма|6|105|30|141");
  // A brand without goods: its block with empty cells and 0 in the total.
  EXPECT_EQ(rows[7].toStdString(), "|МЁД / Ост. кол-во||||0");
  v.CBoxSale = true;
  v.CBoxOst = false;
  v.Work(false);
  EXPECT_EQ(v.Grid.rows, 13);
  EXPECT_EQ(ostShGridRows(v.Grid)[1].toStdString(), "|КОФЕ / Прод. кол-во|2|0||2");
  EXPECT_EQ(ostShGridRows(v.Grid)[4].toStdString(), "|КОФЕ / Наценка|30|0||30");
  v.CBoxSale = false;
  v.Work(false);
  EXPECT_EQ(v.Grid.rows, 1);
}

TEST(OstShBrand, TheDialogTicksExactNames) {
  test::ReportEnv env;
  TGrupNameList& f = namedLists().FacetNames;
  f = {};
  const char* names[] = {"Липтон", "Нескафе", "Ахмад"};
  for (int i = 0; i < 3; ++i) {
    f[size_t(i)].setKod(uint8_t(i + 1));
    f[size_t(i)].setName(QString::fromUtf8(names[i]) + QStringLiteral("  "));
  }
  reports::SelectBrand::SelBrands() = QStringLiteral("Нескафе;липтон");
  reports::TFormSelectBrand d;
  ASSERT_EQ(d.CLBoxBrand->count(), 3);
  EXPECT_EQ(d.CLBoxBrand->item(0)->text(), QStringLiteral("Ахмад"));
  EXPECT_EQ(d.CLBoxBrand->item(1)->checkState(), Qt::Unchecked);  // "липтон" is not written as listed
  EXPECT_EQ(d.CLBoxBrand->item(2)->checkState(), Qt::Checked);
  d.CLBoxBrand->item(0)->setCheckState(Qt::Checked);
  d.ButSelectClick();
  EXPECT_EQ(reports::SelectBrand::SelBrands(), QStringLiteral("Ахмад;Нескафе"));
  f = {};
}

TEST(OstSh, WindowsFromTheirClassesAndExports) {
  OstShEnv e;
  shell::WindowRegistry reg;
  reports::registerStockReportWindows(reg);
  std::unique_ptr<QObject> o(reg.create({QStringLiteral("TFormRepOstSh"), 20, QString(), nullptr, {}}));
  auto* w = qobject_cast<reports::TFormRepOstSh*>(o.get());
  ASSERT_NE(w, nullptr);
  w->EdFind->setText(QStringLiteral("липтон"));
  w->ButRun->click();
  ASSERT_EQ(w->StGInfo->rowCount(), 5);
  EXPECT_EQ(w->StGInfo->item(4, 1)->text(), QStringLiteral("Итого"));
  const QString xlsx = w->MenuExportExcelStGClick(e.dir.filePath(QStringLiteral("sh.xlsx")));
  const QString py = QStringLiteral(
      "import sys, openpyxl\nws = openpyxl.load_workbook(sys.argv[1]).active\n"
      "print('|'.join(str(c.value) for c in ws[5]))\n");
  test::writeFile(e.dir.filePath(QStringLiteral("x.py")), py.toUtf8());
  const QString row =
      QString::fromUtf8(test::runTool(QStringLiteral("/usr/bin/python3"), {e.dir.filePath(QStringLiteral("x.py")), xlsx}));
  EXPECT_TRUE(row.contains(QStringLiteral("Итого"))) << row.toStdString();
  std::unique_ptr<QObject> b(reg.create({QStringLiteral("TFormRepOstShBrand"), 20, QString(), nullptr, {}}));
  auto* bw = qobject_cast<reports::TFormRepOstShBrand*>(b.get());
  ASSERT_NE(bw, nullptr);
  bw->EdFind->setText(QStringLiteral("кофе"));
  bw->ButRun->click();
  EXPECT_EQ(bw->StGInfo->rowCount(), 8);
  EXPECT_EQ(bw->StGInfo->item(1, 1)->text(), QStringLiteral("КОФЕ / Прод. кол-во"));
}

}  // namespace
}  // namespace lmw
