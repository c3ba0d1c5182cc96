// The total order and the order comparisons over a small store worked out
// by hand: orders, sales and orders that are both, the first and end days,
// unsaved and unnumbered invoices, another client, goods groups, unposted
// receipts; the windows from their menu classes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <vector>

#include "base/text/CodePage.h"
#include "reports/ReportsFixture.h"
#include "reports/stock/orders/RepZItog.h"
#include "reports/stock/OrderTestSupport.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/ui/orders/FormRepZItog.h"
#include "reports/stock/ui/StockReportWindows.h"
#include "shell/WindowRegistry.h"

namespace lmw {
namespace {

using namespace reports;

const char* const kZItogStore = R"({
  "whole": true, "ks": 5,
  "invoices": [
    {"n": 1, "f1": 0, "f4": 1, "kod": 1001, "h": 1, "d": 5, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "kol": 10, "czg": 5, "kmp": 12, "s": 1},
      {"nn": 7002, "name": "Клей", "kol": 2.5, "czg": 4, "kmp": 0, "s": 2}]},
    {"n": 2, "f1": 1, "f2": 1, "kod": 1001, "h": 1, "d": 7, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "kol": 4, "czg": 5, "s": 1},
      {"nn": 7005, "name": "Ручка", "kol": 2, "czg": 3, "s": 1}]},
    {"n": 3, "f1": 1, "f2": 1, "f4": 1, "kod": 1001, "h": 1, "d": 1, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "kol": 3, "czg": 5, "kmp": 6, "s": 1}]},
    {"n": 4, "f1": 0, "f4": 1, "kod": 1002, "h": 2, "d": 10, "m": 3, "g": 24, "lines": [
      {"nn": 7003, "name": "Карандаш", "kol": 7, "czg": 1, "s": 1}]},
    {"n": 5, "f1": 1, "f2": 1, "f4": 1, "kod": 1001, "h": 1, "d": 1, "m": 4, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "kol": 100, "czg": 5, "s": 1}]},
    {"n": 6, "f1": 0, "f2": 0, "f4": 1, "kod": 1001, "h": 1, "d": 8, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "kol": 50, "czg": 5, "s": 1}]},
    {"n": 0, "f1": 0, "f4": 1, "kod": 1001, "h": 1, "d": 8, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "kol": 60, "czg": 5, "s": 1}]}
  ],
  "receipts": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "k_p": 1003, "d": 6, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "kol": 20, "cz": 3, "cen": 4, "s": 1},
      {"nn": 7004, "name": "Линейка", "kol": 1, "cz": 1, "cen": 2, "s": 1}]},
    {"n": 2, "f1": 0, "h": 1, "k_p": 1003, "d": 6, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "kol": 99, "cz": 3, "cen": 4, "s": 1}]},
    {"n": 3, "f1": 1, "f2": 1, "h": 1, "k_p": 1003, "d": 1, "m": 4, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "kol": 99, "cz": 3, "cen": 4, "s": 1}]}
  ]
})";

struct ZItogEnv : test::OrderStore {
  ZItogEnv() : OrderStore(kZItogStore) {}
};

// The grid rows, cells trimmed and joined by "|".
QStringList gridRows(const RepGrid& g) {
  QStringList out;
  for (int r = 1; r < g.rows; ++r) {
    QStringList c;
    for (int i = 1; i < g.cols; ++i) c << g.cell(i, r).trimmed();
    out << c.join('|');
  }
  return out;
}

QStringList textOf(const QString& name) { return test::orderReportLines(name); }

// The first line that begins with head, leading blanks of both aside.
QString lineStarting(const QStringList& t, const QString& head) {
  static const QRegularExpression lead(QStringLiteral("^ +"));
  const QString h = QString(head).remove(lead);
  for (const QString& l : t)
    if (QString(l).remove(lead).startsWith(h)) return l;
  return {};
}

// The reference's rows of a kind ("itog", "sale" or "pr") for the period of
// March 2024 and the client k: [name, ordered, its value, pack, done, its
// value] in name order.
QJsonArray zitogOracle(const QString& desc, const char* kind, int k = -1) {
  const QJsonObject c{{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{1, 4, 24}}, {"kind", kind}, {"k", k}};
  return QJsonDocument::fromJson(test::runFixture({test::reportFixture("reference.py"), "zitog", desc,
                                                   QString::fromUtf8(QJsonDocument(c).toJson(QJsonDocument::Compact))}))
      .array();
}

// The goods lines of a text: the name filled with "_" to 45.
QStringList goodsLines(const QStringList& t) {
  QStringList rows;
  for (const QString& l : t)
    if (l.size() > 45 && l[0].isLetter() && l.mid(0, 45).contains(QLatin1Char('_'))) rows << l;
  return rows;
}

double r2(double v) { return std::round(v * 100) / 100 + 0.0; }

// The comparison's text read back against the reference: per printed row
// the name in 45, then ordered, done and their difference, each as a
// quantity and a value in 11; the totals of the printed rows, and without
// "only unfulfilled" the positive and the other differences summed apart.
void expectComparisonOfOracle(const QStringList& t, const QJsonArray& want, bool plus) {
  const QStringList rows = goodsLines(t);
  std::vector<double> total(6, 0.0), notDone(2, 0.0), overDone(2, 0.0);
  qsizetype i = 0;
  for (const QJsonValue& v : want) {
    const QJsonArray w = v.toArray();
    const double k = w[1].toDouble(), z = w[2].toDouble(), dk = w[4].toDouble(), ds = w[5].toDouble();
    if (plus && !(k - dk > 0)) continue;
    ASSERT_LT(i, rows.size()) << t.join('\n').toStdString();
    const QString& l = rows[i++];
    SCOPED_TRACE(l.toStdString());
    EXPECT_EQ(l.size(), 45 + 6 * 11);
    EXPECT_EQ(l.left(45), (w[0].toString() + QString(45, QLatin1Char('_'))).left(45));
    const std::vector<double> f{k, z, dk, ds, k - dk, z - ds};
    std::vector<double> exp;
    for (size_t j = 0; j < f.size(); ++j) exp.push_back(r2(f[j])), total[j] += f[j];
    EXPECT_EQ(test::cellFigures(l, 45, {11, 11, 11, 11, 11, 11}), exp);
    (k - dk > 0 ? notDone : overDone)[0] += k - dk;
    (z - ds > 0 ? notDone : overDone)[1] += z - ds;
  }
  EXPECT_EQ(i, rows.size());
  const QString sum = lineStarting(t, QStringLiteral("Итого  "));
  std::vector<double> exp;
  for (double x : total) exp.push_back(r2(x));
  EXPECT_EQ(test::cellFigures(sum, 45, {11, 11, 11, 11, 11, 11}), exp) << sum.toStdString();
  const QString nd = lineStarting(t, QStringLiteral("Итого не выполнено "));
  const QString od = lineStarting(t, QStringLiteral("Итого перевыполненно "));
  if (plus) {
    EXPECT_TRUE(nd.isEmpty());
    EXPECT_TRUE(od.isEmpty());
    return;
  }
  EXPECT_EQ(nd.mid(45, 44), QString(44, QLatin1Char(' ')));
  EXPECT_EQ(test::cellFigures(nd, 89, {11, 11}), (std::vector<double>{r2(notDone[0]), r2(notDone[1])}));
  EXPECT_EQ(test::cellFigures(od, 89, {11, 11}), (std::vector<double>{r2(overDone[0]), r2(overDone[1])}));
}

TEST(ZItog, SumsOrdersByGoods) {
  ZItogEnv e;
  TRepZItog r;
  r.Work();
  // Paper: 10 + 3 (the first day counts; the end day, the unsaved and the
  // unnumbered do not), the package of the last line read, 13 / 6 packs.
  EXPECT_EQ(gridRows(r.StGrid).join('\n').toStdString(),
            "Бумага|13|6|2|65.00\n"
            "Карандаш|7|-|7|7.00\n"
            "Клей|2.50|-|3|10.00");
  EXPECT_EQ(r.StGrid.fixedRows, 1);
  EXPECT_TRUE(r.StGRep.empty());
  // The paper's second order line joins its row, looking at that row alone.
  EXPECT_EQ(r.RowsLookedAt(), 1);
  EXPECT_EQ(r.PrintFN, QStringLiteral("zitog-FormRepZItog.txt"));
  test::expectGolden(r.PrintFN, QStringLiteral("zitog-all.txt"));
  const QStringList t = textOf(r.PrintFN);
  EXPECT_TRUE(t.value(2).startsWith(QStringLiteral(" Итоговый заказ  с 01.03.24 по 01.04.24.")));
  EXPECT_EQ(lineStarting(t, QStringLiteral("Бумага")),
            (QStringLiteral("Бумага") + QString(39, '_')) + QStringLiteral("          13           6           2") +
                QStringLiteral("       65.00"));
  EXPECT_EQ(lineStarting(t, QStringLiteral("Клей")).mid(45, 12), QStringLiteral("        2.50"));
  EXPECT_EQ(lineStarting(t, QStringLiteral("Итого  ")),
            QStringLiteral("Итого  ").rightJustified(45) + QStringLiteral("       22.50") + QString(24, ' ') +
                QStringLiteral("       82.00"));
  // Every row against the reference: the name in 45, the quantity, the
  // pack, the packs (the quantity itself for a pack of 0; no decimals) and
  // the value, each in 12; the totals of quantity and value.
  const QJsonArray want = zitogOracle(e.dir.filePath(QStringLiteral("orders.json")), "itog");
  const QStringList rows = goodsLines(t);
  ASSERT_EQ(rows.size(), want.size()) << t.join('\n').toStdString();
  double kol = 0, sum = 0;
  for (qsizetype i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].toStdString());
    const QJsonArray w = want[i].toArray();
    const double k = w[1].toDouble(), mp = w[3].toDouble();
    EXPECT_EQ(rows[i].size(), 45 + 4 * 12);
    EXPECT_EQ(rows[i].left(45), (w[0].toString() + QString(45, QLatin1Char('_'))).left(45));
    EXPECT_EQ(test::cellFigures(rows[i], 45, {12, 12, 12, 12}),
              (std::vector<double>{k, mp, std::round(mp == 0 ? k : k / mp), w[2].toDouble()}));
    kol += k, sum += w[2].toDouble();
  }
  EXPECT_EQ(test::cellFigures(lineStarting(t, QStringLiteral("Итого  ")), 45, {12, 24, 12}),
            (std::vector<double>{r2(kol), 0, r2(sum)}));
}

TEST(ZItog, ClientAndGroupChoice) {
  ZItogEnv e;
  ParamRec().k = 1002;
  TRepZItog a;
  a.Work();
  EXPECT_EQ(gridRows(a.StGrid).join('\n').toStdString(), "Карандаш|7|-|7|7.00");
  ParamRec().k = 1001;
  TRepZItog b;
  b.SetSelGr = {2};
  b.Work();
  EXPECT_EQ(gridRows(b.StGrid).join('\n').toStdString(), "Клей|2.50|-|3|10.00");
  // Nothing matches: titles and zero totals, an empty table.
  ParamRec().k = 1999;
  TRepZItog c;
  c.Work();
  EXPECT_EQ(c.StGrid.rows, 1);
  EXPECT_EQ(c.StGrid.fixedRows, 0);
  EXPECT_TRUE(lineStarting(textOf(c.PrintFN), QStringLiteral("Итого  ")).endsWith(QStringLiteral("        0.00")));
}

TEST(ZakSaleIt, OrderedAgainstShipped) {
  ZItogEnv e;
  TRepZakSaleIt r;
  r.Work();
  // Invoice 3 is an order and a sale: it adds to both sides.
  EXPECT_EQ(gridRows(r.StGrid).join('\n').toStdString(),
            "Бумага|13|65.00|7|35.00|6|30.00\n"
            "Карандаш|7|7.00|-|-|7|7.00\n"
            "Клей|2.50|10.00|-|-|2.50|10.00\n"
            "Ручка|-|-|2|6.00|-2|-6.00");
  EXPECT_EQ(r.PrintFN, QStringLiteral("zs_itog-FormRepZakSaleIt.txt"));
  test::expectGolden(r.PrintFN, QStringLiteral("zs_itog-all.txt"));
  const QStringList t = textOf(r.PrintFN);
  const QJsonArray want = zitogOracle(e.dir.filePath(QStringLiteral("orders.json")), "sale");
  expectComparisonOfOracle(t, want, false);
  EXPECT_EQ(t.value(t.indexOf(QRegularExpression(QStringLiteral(" {52}З.*")))),
            QString(45, ' ') + QStringLiteral("Заказано       ").rightJustified(22) +
                QStringLiteral("Отгружено      ").rightJustified(22) + QStringLiteral("Разница        ").rightJustified(22));
  EXPECT_EQ(lineStarting(t, QStringLiteral("Итого  ")).mid(45),
            QStringLiteral("      22.50      82.00          9      41.00      13.50      41.00"));
  EXPECT_EQ(lineStarting(t, QStringLiteral("          Итого не")).mid(89),
            QStringLiteral("      15.50      47.00"));
  EXPECT_EQ(lineStarting(t, QStringLiteral("        Итого пере")).mid(89), QStringLiteral("         -2      -6.00"));

  TRepZakSaleIt plus;
  plus.CBoxPlus = true;
  plus.Work();
  EXPECT_EQ(gridRows(plus.StGrid).size(), 3);
  const QStringList tp = textOf(plus.PrintFN);
  test::expectGolden(plus.PrintFN, QStringLiteral("zs_itog-plus.txt"));
  expectComparisonOfOracle(tp, want, true);
  EXPECT_EQ(lineStarting(tp, QStringLiteral("Итого  ")).mid(45),
            QStringLiteral("      22.50      82.00          7      35.00      15.50      47.00"));
  EXPECT_TRUE(lineStarting(tp, QStringLiteral("          Итого не")).isEmpty());
  EXPECT_TRUE(lineStarting(tp, QStringLiteral("Ручка")).isEmpty());
}

TEST(ZakPr, OrderedAgainstReceivedOfAnySupplier) {
  ZItogEnv e;
  ParamRec().k = 1002;
  TRepZakPr r;
  r.Work();
  // Orders of the chosen client only; the posted receipt in the period
  // whatever its supplier; the unposted one and the end day left out.
  EXPECT_EQ(gridRows(r.StGrid).join('\n').toStdString(),
            "Бумага|-|-|20|80.00|-20|-80.00\n"
            "Карандаш|7|7.00|-|-|7|7.00\n"
            "Линейка|-|-|1|2.00|-1|-2.00");
  EXPECT_EQ(r.PrintFN, QStringLiteral("zsp-FormRepZakPr.txt"));
  test::expectGolden(r.PrintFN, QStringLiteral("zsp-all.txt"));
  expectComparisonOfOracle(textOf(r.PrintFN), zitogOracle(e.dir.filePath(QStringLiteral("orders.json")), "pr", 1002), false);
  EXPECT_TRUE(textOf(r.PrintFN).value(2).startsWith(QStringLiteral(" Отчет по заказам и приходу  с 01.03.24")));
}

TEST(ZItog, WindowsFromTheirMenuClasses) {
  ZItogEnv e;
  shell::WindowRegistry reg;
  registerStockReportWindows(reg);
  for (const char* cls : {"TFormRepZItog", "TFormRepZakSaleIt", "TFormRepZakPr"}) {
    std::unique_ptr<QObject> o(reg.create({QString::fromLatin1(cls), 20, QString(), nullptr, {}}));
    auto* w = qobject_cast<TFormRepZItog*>(o.get());
    ASSERT_NE(w, nullptr) << cls;
    EXPECT_FALSE(w->CLBoxSelGr->isEnabled());  // DivGrup is off
    w->ButtonWork->click();
    EXPECT_TRUE(e.env.boxes.rec.journal.isEmpty()) << e.env.boxes.rec.journal.value(0).text.toStdString();
    EXPECT_GE(w->StGridData.rows, 4) << cls;
    EXPECT_FALSE(test::readFile(globals().DirTemp + QLatin1Char('/') + w->PrintFN).isEmpty()) << cls;
  }
}

}  // namespace
}  // namespace lmw
