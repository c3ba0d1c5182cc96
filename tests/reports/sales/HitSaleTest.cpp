// The sales structure by goods and the structure of transfers over a small
// store: a sale and a return of one goods net out, rows ordered by revenue
// with shares, returns only counted as positive, the transfer window from
// its menu class at the document's percent.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>

#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/HitSale.h"
#include "reports/sales/ui/FormHitSale.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/turnover/TurnoverText.h"
#include "shell/WindowRegistry.h"
#include "store/FileTable.h"

namespace lmw {
namespace {

using namespace reports;

// Goods 7001 is sold 4 on 6 March and returned 1 on 7 March through a negative quantity, so it
// nets to 3. Invoice 3 lies on 1 April, the period's end date, to show that this day is excluded.
// Transfer 1 goes from account 1 to 2, while transfer 2 stays within account 1 and must not be
// reported. Changing a figure here changes the literal rows expected below.
const char* const kStore = R"({
  "whole": true, "ks": 5,
  "invoices": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 6, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "s": 1, "kol": 4, "cz": 2, "czg": 3},
      {"nn": 7003, "name": "Ручка", "s": 1, "kol": 1, "cz": 6, "czg": 10}]},
    {"n": 2, "f1": 1, "f2": 1, "h": 1, "d": 7, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "s": 1, "kol": -1, "cz": 2, "czg": 3}]},
    {"n": 3, "f1": 1, "f2": 1, "h": 1, "d": 1, "m": 4, "g": 24, "lines": [
      {"nn": 7002, "name": "Клей", "s": 1, "kol": 5, "cz": 1, "czg": 2}]}
  ],
  "transfers": [
    {"n": 1, "f1": 1, "f2": 1, "hi": 1, "hp": 2, "prov": 1, "d": 5, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "s": 1, "kol": 2, "czg": 10}]},
    {"n": 2, "f1": 1, "f2": 1, "hi": 1, "hp": 1, "prov": 1, "d": 6, "m": 3, "g": 24, "lines": [
      {"nn": 7004, "name": "Линейка", "s": 1, "kol": 1, "czg": 1}]}
  ]
})";

// Declared first in the tests that use it, so the store, rights and period are in place before a
// report runs. The temporary folder lives as long as this object, which must therefore outlast
// each Work call.
struct Env {
  test::ReportEnv env;
  QTemporaryDir dir;
  Env() {
    // Same value as "ks" in the store text.
    globals().KSMax = 5;
    globals().OperGrupRights.fill(0);
    globals().OperGrupRights[0] = 1;
    AssignFileNames();
    test::writeStockStore(dir, "hitsale.json", kStore);
    TParamRec& p = ParamRec();
    // The period runs from 1 March up to, but not including, 1 April 2024.
    p.db = 1, p.mb = 3, p.gb = 24;
    p.de = 1, p.me = 4, p.ge = 24;
    SetRepAccount(p, 1, {});
  }
};

// Builds the start of a printed row: the number right-aligned in 4 places, a blank, and the name
// padded with underscores to 45. The caller's rest must carry its own leading blanks, since whole
// lines are compared.
QString row(int n, const QString& name, const QString& rest) {
  return QString::number(n).rightJustified(4) + QLatin1Char(' ') + name.leftJustified(45, QLatin1Char('_')) + rest;
}

TEST(HitSale, RowsByRevenueWithShares) {
  Env e;
  THitSale s;
  // Adds the last column, each row's share of total revenue; the returns test leaves it off and
  // expects rows ending at the markup.
  s.C.CBoxProc = true;
  s.Work();
  const QStringList m = test::reportLines(QStringLiteral("hit-FormHitSale.txt"));
  ASSERT_GE(m.size(), 12) << m.join('\n').toStdString();
  EXPECT_EQ(m[2], QStringLiteral(" Структура продаж  с 01.03.24 по 01.04.24."));
  const int at = int(m.indexOf(QStringLiteral(" организация (все)")));
  // A missing heading gives -1, so this stops the test before the offsets below pick unrelated
  // lines.
  ASSERT_GT(at, 0);
  // 10 of revenue for the pen, 4 - 1 = 3 sheets for 9: the April glue is out.
  const QString pen = QStringLiteral("           1        6.00       10.00        4.00       66.67        52.6");
  // Paper costs 3 * 2 = 6 and brings 3 * 3 = 9, a profit of 3 or 50 % of cost; its share is 9 / 19
  // = 47.4 %.
  const QString paper = QStringLiteral("           3        6.00        9.00        3.00       50.00        47.4");
  EXPECT_EQ(m[at + 4].toStdString(), row(1, QStringLiteral("Ручка"), pen).toStdString());
  EXPECT_EQ(m[at + 5].toStdString(), row(2, QStringLiteral("Бумага"), paper).toStdString());
  // Totals are 1 + 3 pieces, cost 12, revenue 19 and profit 7; the markup is 7 / 12 = 58.33 %,
  // taken from the sums and not averaged over the rows.
  EXPECT_EQ(m[at + 7].trimmed().toStdString(), QStringLiteral("4       12.00       19.00        7.00       58.33").toStdString());
}

TEST(HitSale, ReturnsOnlyArePositive) {
  Env e;
  THitSale s;
  s.C.CBoxReturn = true;
  s.Work();
  const QStringList m = test::reportLines(QStringLiteral("hit-FormHitSale.txt"));
  const int at = int(m.indexOf(QStringLiteral(" только возвраты ")));
  ASSERT_GT(at, 0) << m.join('\n').toStdString();
  const int first = int(m.indexOf(QStringLiteral(" организация (все)"))) + 4;
  // Only invoice 2 remains: -1 at 2 and 3 is printed as 1, 2.00 and 3.00.
  EXPECT_EQ(m[first].toStdString(),
            row(1, QStringLiteral("Бумага"), QStringLiteral("           1        2.00        3.00        1.00       50.00")).toStdString());
}

TEST(HitSale, WindowsFromTheirMenuClasses) {
  Env e;
  shell::WindowRegistry reg;
  registerSalesWindows(reg);
  std::unique_ptr<QObject> o(reg.create({QStringLiteral("TFormHitSale"), 24, QString(), nullptr, {}}));
  auto* w = qobject_cast<TFormHitSale*>(o.get());
  ASSERT_NE(w, nullptr);
  w->ButtonWork->click();
  EXPECT_GE(test::reportLines(QStringLiteral("hit-FormHitSale.txt")).size(), 10);
  std::unique_ptr<QObject> o2(reg.create({QStringLiteral("TFormHitMove"), 19, QString(), nullptr, {}}));
  auto* mv = qobject_cast<TFormHitMove*>(o2.get());
  ASSERT_NE(mv, nullptr);
  EXPECT_EQ(mv->windowTitle().contains(QStringLiteral("Структура перемещений по товарам")), true);
  mv->ButtonWork->click();
  const QStringList m = test::reportLines(QStringLiteral("hit-FormHitMove.txt"));
  ASSERT_GE(m.size(), 10) << m.join('\n').toStdString();
  EXPECT_TRUE(m[2].startsWith(QStringLiteral(" Структура перемещений  с 01.03.24"))) << m[2].toStdString();
  // Only the transfer to another account: 2 sheets at 10.
  const int at = int(m.indexOf(QStringLiteral(" организация (все)")));
  ASSERT_GT(at, 0);
  EXPECT_TRUE(m[at + 4].startsWith(row(1, QStringLiteral("Бумага"), QStringLiteral("           2")))) << m[at + 4].toStdString();
  EXPECT_TRUE(m[at + 4].contains(QStringLiteral("20.00")));
  EXPECT_FALSE(m.join('\n').contains(QStringLiteral("Линейка")));
}

using HitSaleSql = test::StockSql;

// Both storage modes give the same text (the stamp line aside) over one store.
TEST_F(HitSaleSql, BothModesAgree) {
  QTemporaryDir dir;
  globals().OperGrupRights.fill(0);
  globals().OperGrupRights[0] = 1;
  test::writeStockStore(dir, "hitsale.json", kStore);
  TParamRec& p = ParamRec();
  p.db = 1, p.mb = 3, p.gb = 24;
  p.de = 1, p.me = 4, p.ge = 24;
  SetRepAccount(p, 1, {});
  // Reads the text back into memory at once, because the later run in the other mode uses the same
  // file name.
  auto run = [](THitSale& s, const char* file) {
    s.C.CBoxProc = true;
    s.C.CBoxCode = true;
    s.Work();
    QStringList l = test::reportLines(QString::fromLatin1(file));
    if (!l.isEmpty()) l.removeFirst();
    return l;
  };
  SetRepDataModeSQL(false);
  THitSale fileSale;
  THitMove fileMove;
  const QStringList sale = run(fileSale, "hit-FormHitSale.txt");
  const QStringList move = run(fileMove, "hit-FormHitMove.txt");
  // Guards against two empty reports passing as equal.
  ASSERT_TRUE(sale.join('\n').contains(QStringLiteral("Ручка"))) << sale.join('\n').toStdString();
  // The file-mode runs come first; the store is moved only after their texts are held.
  moveStore();
  ASSERT_TRUE(RepRunsSQL());
  THitSale sqlSale;
  THitMove sqlMove;
  EXPECT_EQ(run(sqlSale, "hit-FormHitSale.txt").join('\n').toStdString(), sale.join('\n').toStdString());
  EXPECT_EQ(run(sqlMove, "hit-FormHitMove.txt").join('\n').toStdString(), move.join('\n').toStdString());
  // The rights are global and would otherwise carry over into later tests.
  globals().OperGrupRights.fill(0);
}

}  // namespace
}  // namespace lmw
