// Order fulfilment, day by day: a sale settles the orders placed up to its
// day only; an invoice that is both leaves nothing owed; another client
// and the end day are left out; the 200-day limit.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <vector>

#include "base/text/CodePage.h"
#include "reports/ReportsFixture.h"
#include "reports/stock/orders/RepZakazA.h"
#include "reports/stock/OrderTestSupport.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/ui/orders/FormRepZItog.h"
#include "reports/stock/ui/StockReportWindows.h"
#include "shell/WindowRegistry.h"

namespace lmw {
namespace {

using namespace reports;

// Paper: ordered 10 on the 1st, sold 4 on the 2nd and 8 on the 5th.
// Glue: sold 5 on the 1st, ordered 5 on the 3rd. Pencils: one invoice
// both ordered and sold. Rulers: another client, and the end day.
const char* const kZakazAStore = R"({
  "whole": true, "ks": 5,
  "invoices": [
    {"n": 1, "f1": 0, "f4": 1, "kod": 1001, "d": 1, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "kol": 10, "cen": 2}]},
    {"n": 2, "kod": 1001, "d": 2, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "kol": 4, "cen": 2},
      {"nn": 7002, "name": "Клей", "kol": 5, "cen": 3}]},
    {"n": 3, "kod": 1001, "d": 5, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "kol": 8, "cen": 2}]},
    {"n": 4, "f1": 0, "f4": 1, "kod": 1001, "d": 4, "m": 3, "g": 24, "lines": [
      {"nn": 7002, "name": "Клей", "kol": 5, "cen": 3}]},
    {"n": 5, "f4": 1, "kod": 1001, "d": 6, "m": 3, "g": 24, "lines": [
      {"nn": 7003, "name": "Карандаш", "kol": 3, "cen": 1}]},
    {"n": 6, "f1": 0, "f4": 1, "kod": 1002, "d": 6, "m": 3, "g": 24, "lines": [
      {"nn": 7004, "name": "Линейка", "kol": 3, "cen": 1}]},
    {"n": 7, "f1": 0, "f4": 1, "kod": 1001, "d": 1, "m": 4, "g": 24, "lines": [
      {"nn": 7004, "name": "Линейка", "kol": 3, "cen": 1}]}
  ]
})";

struct ZakazAEnv : test::OrderStore {
  ZakazAEnv() : OrderStore(kZakazAStore) {
    ParamRec().k = 1001;
  }
};

QStringList zakazATextOf(const QString& name) { return test::orderReportLines(name); }

TEST(ZakazA, DayIndex) {
  struct Case {
    int d0, m0, g0, d, m, g, want;
  };
  for (const Case& c : {Case{1, 1, 24, 20, 7, 24, 205}, Case{1, 1, 24, 15, 7, 24, 200}, Case{5, 3, 24, 4, 3, 24, -1},
                        Case{31, 12, 23, 1, 1, 24, 372 - 11 * 31 - 30}, Case{1, 3, 24, 1, 3, 24, 0}})
    EXPECT_EQ(TRepZakazA::DataInd(c.d0, c.m0, c.g0, c.d, c.m, c.g), c.want) << c.d << '.' << c.m;
}

TEST(ZakazA, SalesSettleEarlierOrdersOnly) {
  ZakazAEnv e;
  TRepZakazA r;
  ASSERT_TRUE(r.Work());
  const QStringList t = zakazATextOf(r.PrintFN);
  EXPECT_EQ(r.PrintFN, QStringLiteral("zitog_a-FormRepZakazA.txt"));
  test::expectGolden(r.PrintFN, QStringLiteral("zitog_a-days.txt"));
  // Six lines of three goods: each of the three later lines of paper and
  // glue looks at its own row alone, not at the rows listed before it.
  EXPECT_EQ(r.RowsLookedAt(), 3);
  // Only the glue is still owed: 5 ordered after the 5 sold.
  QStringList rows;
  for (const QString& l : t)
    if (l.contains(QStringLiteral("__"))) rows << l;
  ASSERT_EQ(rows.size(), 1) << t.join('\n').toStdString();
  EXPECT_EQ(rows[0], (QStringLiteral("Клей") + QString(32, '_')) + QStringLiteral("              5          15.00") +
                         QStringLiteral("              5          15.00              5          15.00"));
  const QString total = t.value(int(t.indexOf(rows[0])) + 1);
  EXPECT_EQ(total, QStringLiteral(" Всего : ").rightJustified(36) + QStringLiteral("              5          15.00") +
                       QStringLiteral("              5          15.00              5          15.00"));
  // The rows and the totals against the reference's matching day by day:
  // the name filled with "_" to 36, then ordered, sold and owed, each a
  // quantity and a value in 15.
  const QJsonObject c{{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{1, 4, 24}}, {"k", 1001}};
  const QJsonArray want = QJsonDocument::fromJson(
                              test::runFixture({test::reportFixture("reference.py"), "zakaza",
                                                e.dir.filePath(QStringLiteral("orders.json")),
                                                QString::fromUtf8(QJsonDocument(c).toJson(QJsonDocument::Compact))}))
                              .array();
  ASSERT_EQ(rows.size(), want.size());
  std::vector<double> sums(6, 0.0);
  const std::vector<int> widths(6, 15);
  for (qsizetype i = 0; i < rows.size(); ++i) {
    const QJsonArray w = want[i].toArray();
    EXPECT_EQ(rows[i].size(), 36 + 6 * 15);
    EXPECT_EQ(rows[i].left(36), (w[0].toString() + QString(36, QLatin1Char('_'))).left(36));
    std::vector<double> exp;
    for (int k = 1; k <= 6; ++k) exp.push_back(w[k].toDouble()), sums[size_t(k - 1)] += w[k].toDouble();
    EXPECT_EQ(test::cellFigures(rows[i], 36, widths), exp) << rows[i].toStdString();
  }
  EXPECT_EQ(test::cellFigures(total, 36, widths), sums);
  EXPECT_TRUE(e.env.boxes.rec.journal.isEmpty());
}

TEST(ZakazA, PeriodLimit) {
  ZakazAEnv e;
  TParamRec& p = ParamRec();
  p.db = 1, p.mb = 1, p.gb = 24;
  p.de = 20, p.me = 7, p.ge = 24;
  TRepZakazA r;
  EXPECT_FALSE(r.Work());
  ASSERT_EQ(e.env.boxes.rec.journal.size(), 1);
  EXPECT_EQ(e.env.boxes.rec.journal[0].text, QStringLiteral("Максимальный период 200 дней."));
  p.de = 15;
  EXPECT_TRUE(r.Work());
  EXPECT_EQ(e.env.boxes.rec.journal.size(), 1);
}

TEST(ZakazA, WindowFromItsMenuClass) {
  ZakazAEnv e;
  shell::WindowRegistry reg;
  registerStockReportWindows(reg);
  std::unique_ptr<QObject> o(reg.create({QStringLiteral("TFormRepZakazA"), 20, QString(), nullptr, {}}));
  auto* w = qobject_cast<TFormRepZakazA*>(o.get());
  ASSERT_NE(w, nullptr);
  w->ButtonWork->click();
  EXPECT_TRUE(e.env.boxes.rec.journal.isEmpty());
  EXPECT_TRUE(zakazATextOf(w->PrintFN).join('\n').contains(QStringLiteral("Клей____")));
}

}  // namespace
}  // namespace lmw
