// The order register over a small store: the end day left out, ordinary
// and unsaved invoices skipped, purchase sums only with the right, the
// rate of a foreign-currency order, the account and client conditions,
// both print variants and the double click that opens the order.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <cmath>
#include <vector>

#include "base/text/CodePage.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepSelect.h"
#include "reports/stock/orders/RepListZakaz.h"
#include "reports/stock/OrderTestSupport.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/ui/orders/FormListZakaz.h"
#include "reports/stock/ui/StockReportWindows.h"
#include "shell/WindowRegistry.h"

namespace lmw {
namespace {

using namespace reports;

const char* const kListZakazStore = R"({
  "whole": true, "ks": 5,
  "invoices": [
    {"n": 12, "f1": 0, "f4": 1, "kod": 1001, "h": 1, "d": 5, "m": 3, "g": 24, "kurs": 2,
     "pl": " Плательщик ", "prim": "срочно", "prim2": "второй", "lines": [
      {"nn": 7001, "name": "Бумага", "kol": 10, "cz": 3, "cen": 4, "czg": 5, "box1": 2},
      {"nn": 7002, "name": "Клей__", "kol": 1, "cz": 1, "cen": 1, "czg": 2, "box3": 1}]},
    {"n": 11, "f1": 0, "f4": 1, "kod": 1002, "h": 2, "d": 1, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "kol": 1, "cz": 3, "cen": 4, "czg": 5}]},
    {"n": 13, "f1": 1, "kod": 1001, "h": 1, "d": 6, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "kol": 1, "cz": 3, "cen": 4, "czg": 5}]},
    {"n": 14, "f1": 0, "f2": 0, "f4": 1, "kod": 1001, "h": 1, "d": 6, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "kol": 1, "cz": 3, "cen": 4, "czg": 5}]},
    {"n": 15, "f1": 0, "f4": 1, "kod": 1001, "h": 1, "d": 1, "m": 4, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "kol": 1, "cz": 3, "cen": 4, "czg": 5}]}
  ]
})";

struct ListZakazEnv : test::OrderStore {
  ListZakazEnv() : OrderStore(kListZakazStore) {}
};

QString rowText(const RepGrid& g, int r) {
  QStringList c;
  for (int i = 0; i < g.cols; ++i) c << g.cell(i, r).trimmed();
  return c.join('|');
}

QStringList listZakazTextOf(const QString& name) { return test::orderReportLines(name); }

// The reference's register for March 2024: [n, date, client, account,
// purchase, accounting and retail sums, three container counts, the
// header's texts, the last line's name] by date and number.
QJsonArray listZakazOracle(const QTemporaryDir& dir, QJsonObject c) {
  c["begin"] = QJsonArray{1, 3, 24};
  c["end"] = QJsonArray{1, 4, 24};
  return QJsonDocument::fromJson(test::runFixture({test::reportFixture("reference.py"), "listzakaz",
                                                   dir.filePath(QStringLiteral("orders.json")),
                                                   QString::fromUtf8(QJsonDocument(c).toJson(QJsonDocument::Compact))}))
      .array();
}

// The brief register's rows read back: between rules the number in 5, the
// date, the client and the account each as a name in 18, a blank, the
// code in 4 and a blank, the three sums in 12; the totals in the same
// columns.
void expectBriefOfOracle(const QStringList& t, const QJsonArray& want) {
  QStringList rows;
  static const QRegularExpression row(QStringLiteral("^\\| *\\d+\\|"));
  for (const QString& l : t)
    if (row.match(l).hasMatch()) rows << l;
  ASSERT_EQ(rows.size(), want.size()) << t.join('\n').toStdString();
  std::vector<double> sums(3, 0.0);
  for (qsizetype i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].toStdString());
    const QJsonArray w = want[i].toArray();
    const QStringList c = rows[i].split(QLatin1Char('|'));
    ASSERT_EQ(c.size(), 9);
    EXPECT_EQ(c[1], QString::number(w[0].toInt()).rightJustified(5));
    EXPECT_EQ(c[2], w[1].toString());
    EXPECT_EQ(c[3].size(), 24);
    EXPECT_EQ(c[3].mid(19, 4).trimmed(), QString::number(w[2].toInt()));
    EXPECT_EQ(c[4].size(), 24);
    EXPECT_EQ(c[4].mid(19, 4).trimmed(), QString::number(w[3].toInt()));
    EXPECT_EQ(test::cellFigures(c[5] + c[6] + c[7], 0, {12, 12, 12}),
              (std::vector<double>{w[4].toDouble(), w[5].toDouble(), w[6].toDouble()}));
    for (int k = 0; k < 3; ++k) sums[size_t(k)] += w[4 + k].toDouble();
  }
  const QStringList total = t.filter(QStringLiteral("Итого ")).value(0).split(QLatin1Char('|'));
  ASSERT_EQ(total.size(), 6);
  EXPECT_EQ(total[1], QStringLiteral("Итого ").rightJustified(64));
  for (double& x : sums) x = std::round(x * 100) / 100;
  EXPECT_EQ(test::cellFigures(total[2] + total[3] + total[4], 0, {12, 12, 12}), sums);
}

TEST(ListZakaz, OrdersByDateWithRateAndRight) {
  ListZakazEnv e;
  TRepListZakaz r;
  r.Work();
  // By date: 11 on the first day, then 12; 13 (no order), 14 (unsaved)
  // and 15 (end day) are not listed. Order 12 at rate 2 in roubles.
  ASSERT_EQ(r.StGrid.rows, 3);
  EXPECT_EQ(rowText(r.StGrid, 1).section('|', 0, 1), QStringLiteral("11|01.03.24"));
  EXPECT_EQ(rowText(r.StGrid, 2).section('|', 4, 6), QStringLiteral("62.00|82.00|104.00"));
  EXPECT_EQ(r.PrintFN, QStringLiteral("report6-FormListZakaz.txt"));
  test::expectGolden(r.PrintFN, QStringLiteral("report6-rate.txt"));
  const QStringList t = listZakazTextOf(r.PrintFN);
  EXPECT_EQ(t.value(3), QStringLiteral(" суммы в рублях"));
  EXPECT_EQ(t.value(6).size(), 105);
  const QString total = t.value(t.size() - 5);
  EXPECT_EQ(total, QLatin1Char('|') + QStringLiteral("Итого ").rightJustified(64) +
                       QStringLiteral("|       65.00|       86.00|      109.00|"));
  expectBriefOfOracle(t, listZakazOracle(e.dir, {}));

  test::denyPurchasePrices();
  TRepListZakaz d;
  d.Work();
  EXPECT_EQ(rowText(d.StGrid, 2).section('|', 4, 4), QStringLiteral("0.00"));
  test::allowPurchasePrices();
}

TEST(ListZakaz, ConditionsContainersAndDetail) {
  ListZakazEnv e;
  ParamRec().h = 2;
  TRepListZakaz a;
  a.Work();
  ASSERT_EQ(a.StGrid.rows, 2);
  EXPECT_EQ(a.StGrid.cell(0, 1).trimmed(), QStringLiteral("11"));
  ParamRec().h = -1;
  ParamRec().k = 1001;
  globals().VideoBox = true;
  TRepListZakaz b;
  b.Work();
  ASSERT_EQ(b.StGrid.rows, 2);
  EXPECT_EQ(b.StGrid.cols, 10);
  EXPECT_EQ(rowText(b.StGrid, 1).section('|', 7), QStringLiteral("2|0|1"));
  EXPECT_EQ(listZakazTextOf(b.PrintFN).value(6).size(), 124);
  globals().VideoBox = false;
  // Detailed: the header's texts joined, the last line's name, no rate.
  TRepListZakaz c;
  c.CBoxDetal = true;
  c.Work();
  EXPECT_EQ(c.PrintFN, QStringLiteral("rep7-FormListZakaz.txt"));
  test::expectGolden(c.PrintFN, QStringLiteral("rep7-detail.txt"));
  const QStringList t = listZakazTextOf(c.PrintFN);
  const int at = int(t.indexOf(QRegularExpression(QStringLiteral("\\|   12\\|.*"))));
  ASSERT_GT(at, 0);
  EXPECT_EQ(t[at], QStringLiteral("|   12|  05.03.24|") + (QStringLiteral("Плательщик срочно второй") + QString(75, ' ')).left(75) +
                       QStringLiteral("|       52.00|"));
  EXPECT_TRUE(t[at + 1].startsWith(QStringLiteral("|     |          | Клей ")));
  // Each order's two lines and the total against the reference: the
  // number in 5, the date in 10, the header's texts and then the last
  // line's name in 75, the retail sum in 12.
  const QJsonArray want = listZakazOracle(e.dir, {{"k", 1001}, {"detail", true}});
  QStringList rows;
  static const QRegularExpression row(QStringLiteral("^\\| *\\d+\\|"));
  for (qsizetype i = 0; i < t.size(); ++i)
    if (row.match(t[i]).hasMatch()) rows << t[i] << t.value(i + 1);
  ASSERT_EQ(rows.size(), 2 * want.size()) << t.join('\n').toStdString();
  double sum = 0;
  for (qsizetype i = 0; i < want.size(); ++i) {
    const QJsonArray w = want[i].toArray();
    EXPECT_EQ(rows[2 * i], QLatin1Char('|') + QString::number(w[0].toInt()).rightJustified(5) + QLatin1Char('|') +
                               w[1].toString().rightJustified(10) + QLatin1Char('|') +
                               w[10].toString().leftJustified(75, QLatin1Char(' '), true) + QLatin1Char('|') +
                               QString::number(w[6].toDouble(), 'f', 2).rightJustified(12) + QLatin1Char('|'));
    EXPECT_EQ(rows[2 * i + 1], QStringLiteral("|     |          |") + w[11].toString().leftJustified(75, QLatin1Char(' '), true) +
                                   QLatin1Char('|') + QString(12, QLatin1Char(' ')) + QLatin1Char('|'));
    sum += w[6].toDouble();
  }
  EXPECT_EQ(t.filter(QStringLiteral("Итого ")).value(0),
            QLatin1Char('|') + QStringLiteral("Итого ").rightJustified(92) + QLatin1Char('|') +
                QString::number(sum, 'f', 2).rightJustified(12) + QLatin1Char('|'));
}

TEST(ListZakaz, WindowRunsAndOpensTheOrder) {
  ListZakazEnv e;
  std::vector<QString> opened;
  SetDocOpener(2, [&](QObject*, const DocWindow& w, int nom) { opened.push_back(w.className + QString::number(nom)); });
  shell::WindowRegistry reg;
  registerStockReportWindows(reg);
  std::unique_ptr<QObject> o(reg.create({QStringLiteral("TFormListZakaz"), 20, QString(), nullptr, {}}));
  auto* w = qobject_cast<TFormListZakaz*>(o.get());
  ASSERT_NE(w, nullptr);
  w->ButtonWork->click();
  EXPECT_TRUE(e.env.boxes.rec.journal.isEmpty()) << e.env.boxes.rec.journal.value(0).text.toStdString();
  ASSERT_EQ(w->StGrid->rowCount(), 3);
  w->StGrid->setCurrentCell(2, 1);
  w->StGridDblClick();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(opened[0].endsWith(QStringLiteral("12"))) << opened[0].toStdString();
  SetDocOpener(2, {});
}

}  // namespace
}  // namespace lmw
