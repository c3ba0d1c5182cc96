// "Анализ показателей рентабельности товаров" on a data folder the program
// made itself: the month the calculation wrote for the main warehouse,
// with a receipt of today at purchase prices, loaded, filtered, ordered and
// printed, against the profitability reference over the folder read back
// (fixture/analytics.py) and figures worked by hand. Both windows belong to
// the file store alone.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <cmath>

#include "base/NumberText.h"
#include "reports/ProgramFolder.h"
#include "reports/analytics/OLAP.h"

namespace lmw::test {
namespace {

using ProgramFolderOlapMonths = ProgramFolder;

// A report line of a reference record, as the analysis lays it out: the
// name in 45, the three sums in 12, the two percents ("- " without a
// divisor), the turnover coefficient and the share of stock days in 8.
QString olapMonthLineOf(const QJsonObject& r) {
  const double ost = r["SumOst"].toDouble(), prod = r["SumProd"].toDouble(), nac = r["SumNac"].toDouble();
  QString l = r["Name"].toString().leftJustified(45, QLatin1Char(' '), true);
  l += QString::asprintf("%12.2f%12.2f%12.2f", ost, prod, nac);
  l += prod == 0 ? QStringLiteral("- ").rightJustified(8) : QString::asprintf("%8.2f", nac * 100 / prod);
  l += ost == 0 ? QStringLiteral("- ").rightJustified(8) : QString::asprintf("%8.2f", nac * 100 / ost);
  l += QString::asprintf("%8.2f%8.2f", r["KOb"].toDouble(), r["ProcTrust"].toDouble());
  return l;
}

// The printed lines of the view: those after the heading and its empty
// line, up to the closing empty lines.
QStringList olapMonthRowsOf(const QStringList& m) {
  QStringList out;
  for (int i = 6; i < m.size(); ++i)
    if (!m[i].isEmpty()) out << m[i];
  return out;
}

TEST_F(ProgramFolderOlapMonths, TheMonthOfTheMainWarehouseHoldsTheFirstCard) {
  ASSERT_NO_FATAL_FAILURE(receive(
      {{1001, {QStringLiteral("10"), QStringLiteral("60")}}, {1002, {QStringLiteral("5"), QStringLiteral("150")}}}));
  {
    reports::TRepOLAPRun run;
    run.Month = 3;
    run.EdYear = QStringLiteral("2024");
    run.Accounts = {0};
    ASSERT_TRUE(run.Work());
  }
  const QJsonObject cond{{"month", 3}, {"year", 2024}, {"accounts", QJsonArray{0}}};
  const QJsonArray recs = reference("reference.py", {QStringLiteral("olap"), description()}, cond)["records"].toArray();
  ASSERT_EQ(recs.size(), 2) << QJsonDocument(recs).toJson().toStdString();
  QJsonObject tea, coffee;
  for (const QJsonValue& v : recs) (v["NN"].toDouble() == 1001 ? tea : coffee) = v.toObject();
  // By hand: the tea is in stock 18 of the month's 31 days, valued by
  // today's 10 at 60 from the 15th on; the coffee the same days, by
  // today's 5 at 150.
  EXPECT_NEAR(tea["SumOst"].toDouble(), 17 * 600.0 / 18, 1e-9);
  EXPECT_NEAR(tea["ProcTrust"].toDouble(), 1800.0 / 31, 1e-9);
  EXPECT_NEAR(coffee["SumOst"].toDouble(), 17 * 750.0 / 18, 1e-9);

  reports::TRepOLAPA a;
  a.FillMonthList();
  EXPECT_EQ(a.LBoxRes, QStringList{QStringLiteral("Март_2024")});
  ASSERT_EQ(a.Selected, 0);
  ASSERT_TRUE(a.Work());
  // Every row of the month in name order: coffee before tea.
  ASSERT_GE(a.MemoPrint.size(), 7);
  EXPECT_EQ(a.MemoPrint[2], QStringLiteral(" Показатели рентабельности Март_2024"));
  EXPECT_EQ(olapMonthRowsOf(a.MemoPrint).join('\n').toStdString(),
            (QStringList{olapMonthLineOf(coffee), olapMonthLineOf(tea)}).join('\n').toStdString())
      << a.MemoPrint.join('\n').toStdString();
  ASSERT_EQ(a.Video.size(), 2u);
  EXPECT_EQ(a.Cell(2, 1), QStringLiteral("001001"));
  // The name as the goods list pads it.
  EXPECT_EQ(a.Cell(3, 1).toStdString(), tea["Name"].toString().toStdString());
  EXPECT_TRUE(a.Cell(3, 1).startsWith(QStringLiteral("Чай_")));
  // The share of the tea in the view's average stock.
  const double total = tea["SumOst"].toDouble() + coffee["SumOst"].toDouble();
  EXPECT_EQ(a.SumHint(4, 1).toStdString(),
            (QStringLiteral("Сумма  ") + FmtNumN(4, 2, total) + QStringLiteral(" (") +
             FmtNumN(4, 2, tea["SumOst"].toDouble() * 100 / total) + QStringLiteral("%)"))
                .toStdString());

  // Largest average stock first: the coffee's 708.33 before the tea's.
  a.SortBy(4, -1);
  ASSERT_EQ(a.Video.size(), 2u);
  EXPECT_EQ(a.Video[0].Rec.NN(), 1002);
  EXPECT_EQ(a.Video[1].Rec.NN(), 1001);
  a.SortBy(2, 1);
  EXPECT_EQ(a.Video[0].Rec.NN(), 1001);

  // The filter: a name (case counts) or an average stock bound keeps the
  // first card alone or nothing.
  struct Case {
    const char* name;
    double ostMax;
    QStringList rows;
  };
  const Case cases[] = {
      {"Чай", 1.7e38, {olapMonthLineOf(tea)}},
      {"чай", 1.7e38, {}},
      {"", 600, {olapMonthLineOf(tea)}},
      {"Кофе", 600, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.name << "\" up to " << c.ostMax);
    a.FRec = reports::TFilter{};
    a.FRec.FUse = true;
    a.FRec.Name = QString::fromUtf8(c.name);
    a.FRec.Ost.Max = c.ostMax;
    a.SortCode = 3, a.SortFlag = 1;
    a.InVideo();
    a.Print();
    EXPECT_EQ(olapMonthRowsOf(a.MemoPrint).join('\n').toStdString(), c.rows.join('\n').toStdString());
  }
}

}  // namespace
}  // namespace lmw::test
