// The sales and purchase structures by goods and the sales and purchase
// dynamics against the fixture's own reading (tests/reports/fixture/sales.py)
// over tests/reports/fixture/sales.json: in file mode, with the database
// read by the reports' queries ("Режим SQL") and, in SQL storage, by the
// file readers ("Обычный режим"); the golden texts of the purchases and of
// the dynamics.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>

#include "base/text/CodePage.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/dynamics/DinamSale.h"
#include "reports/sales/hits/HitSale.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/TurnoverTestUtil.h"
#include "store/FileTable.h"
#include "model/journals/OperList.h"
#include "shell/operators/OperStore.h"

namespace lmw {
namespace {

using namespace reports;

QString salesDesc() { return test::reportFixture(QStringLiteral("sales.json")); }

void salesStore() {
  globals().KSMax = 5;
  globals().OperGrupRights.fill(0);
  globals().OperGrupRights[0] = 1;
  AssignFileNames();
  test::runFixture({test::reportFixture("store.py"), globals().DirBase, salesDesc()});
}

void salesPeriod(std::array<int, 3> b, std::array<int, 3> e, int sh = 1) {
  TParamRec& p = ParamRec();
  p.db = b[0], p.mb = b[1], p.gb = b[2];
  p.de = e[0], p.me = e[1], p.ge = e[2];
  SetRepAccount(p, sh, {});
}

using test::WithoutRight31;

// The fixture's seller (code 3, every right but 31) read from the operator
// list the fixture wrote (the store's tab.dat, or OPER_TAB in SQL mode) and
// logged in as the program logs in, with the rights in force.
struct FixtureSeller {
  FixtureSeller() {
    shell::InstallOperStorage();
    operList().Clear();
    operList().SetData();
    ok = operList().Connect(QStringLiteral("Продавец"), QStringLiteral("3"));
    globals().FlagVideoS = true;
  }
  ~FixtureSeller() {
    globals().FlagVideoS = false;
    globals().CurOperDopUR.clear();
    operList().Clear();
  }
  bool ok = false;
};

QJsonValue salesOracle(QJsonObject cond) {
  const QByteArray out = test::runFixture(
      {test::reportFixture("sales.py"), salesDesc(), QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))});
  const QJsonDocument d = QJsonDocument::fromJson(out);
  return d.isArray() ? QJsonValue(d.array()) : QJsonValue(d.object());
}

struct StructureCase {
  const char* what;
  std::array<int, 3> begin, end;
  std::function<void(THitSale::Cond&)> set;
  QJsonObject cond;
  bool fileOnly = false;
};

const std::vector<StructureCase>& structureCases() {
  static const std::vector<StructureCase> cases = {
      {"March by revenue with the last receipts", {1, 3, 24}, {1, 4, 24},
       [](THitSale::Cond& c) { c.CBoxLastPr = true; }, {{"last_pr", true}}},
      {"divided by suppliers, by quantity", {1, 3, 24}, {1, 4, 24},
       [](THitSale::Cond& c) {
         c.CBoxDivPst = true;
         c.RGCode = 2;
       },
       {{"div_pst", true}, {"measure", 3}}},
      {"names merged, by markup", {1, 3, 24}, {1, 4, 24},
       [](THitSale::Cond& c) {
         c.CBoxName = true;
         c.RGCode = 1;
       },
       {{"by_name", true}, {"measure", 2}}},
      {"December to March with the archive and the universal codes", {1, 12, 23}, {1, 4, 24},
       [](THitSale::Cond& c) {
         c.CBoxUseMD = true;
         c.CBoxName = true;
       },
       {{"use_md", true}, {"by_name", true}},
       true},
  };
  return cases;
}

void runStructureCases(bool sql, bool r31) {
  for (const StructureCase& c : structureCases()) {
    if (sql && c.fileOnly) continue;
    SCOPED_TRACE(c.what);
    salesPeriod(c.begin, c.end);
    THitSale s;
    s.C.CBoxProc = true;
    c.set(s.C);
    s.Work();
    QJsonObject cond = c.cond;
    cond["report"] = "hit";
    cond["begin"] = QJsonArray{c.begin[0], c.begin[1], c.begin[2]};
    cond["end"] = QJsonArray{c.end[0], c.end[1], c.end[2]};
    cond["sh"] = 1;
    cond["sql"] = sql;
    cond["r31"] = r31;
    const QJsonArray want = salesOracle(cond).toArray();
    ASSERT_FALSE(want.isEmpty());
    EXPECT_EQ(test::compactJson(test::structureRows(s.StGrid, s.C.CBoxLastPr)), test::compactJson(want))
        << s.Text.join('\n').toStdString();
  }
}

void runPurchaseCase(bool sql) {
  salesPeriod({1, 1, 24}, {1, 4, 24});
  for (bool notNds : {false, true}) {
    SCOPED_TRACE(notNds);
    THitSalePr s;
    s.CBoxNotNDS = notNds;
    s.Work();
    const QJsonArray want = salesOracle({{"report", "hit_pr"}, {"begin", QJsonArray{1, 1, 24}},
                                         {"end", QJsonArray{1, 4, 24}}, {"sh", 1}, {"sql", sql},
                                         {"not_nds", notNds}})
                                .toArray();
    ASSERT_FALSE(want.isEmpty());
    EXPECT_EQ(test::compactJson(test::structureRows(s.StGrid, false)), test::compactJson(want))
        << s.Text.join('\n').toStdString();
  }
}

// The dynamics' buckets [begin, end, SumZ, SumR] from the grid and the two
// trend lines from the chart, against the oracle's.
void checkDynamics(TDinamSale& s, const QJsonObject& want, bool pk) {
  const QJsonArray b = want["buckets"].toArray();
  ASSERT_EQ(s.StGrid.rows, b.size() + 1) << s.Text.join('\n').toStdString();
  for (int i = 0; i < b.size(); ++i) {
    const QJsonArray w = b[i].toArray();
    const double z = test::gridNumber(s.StGrid.cell(2, i + 1));
    const double third = test::gridNumber(s.StGrid.cell(3, i + 1));
    EXPECT_NEAR(z, w[2].toDouble(), 0.005) << i;
    EXPECT_NEAR(third, pk ? w[3].toDouble() - w[2].toDouble() : w[3].toDouble(), 0.005) << i;
  }
  const QJsonArray t = want["trend"].toArray();
  const int n = int(b.size());
  for (int k = 0; k < 2; ++k) {
    const int series = k == 0 ? TDinamSale::kIncomeTrend : TDinamSale::kProfitTrend;
    ASSERT_EQ(s.Chart.pointCount(series), 2);
    const double slope = t[k].toArray()[0].toDouble(), icpt = t[k].toArray()[1].toDouble();
    EXPECT_NEAR(s.Chart.point(series, 0).y, icpt, 1e-6) << k;
    EXPECT_NEAR(s.Chart.point(series, 1).y, slope * (n - 1) + icpt, 1e-6) << k;
  }
}

void runDynamicsCases(bool sql) {
  struct Case {
    std::array<int, 3> b, e;
    int interval;
  };
  const Case cases[] = {{{1, 1, 24}, {1, 4, 24}, 1}, {{31, 1, 24}, {1, 4, 24}, 3}, {{1, 3, 24}, {1, 4, 24}, 0},
                        {{1, 1, 24}, {1, 4, 24}, 2}, {{1, 1, 23}, {1, 4, 24}, 5}};
  for (bool pk : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << (pk ? "purchases " : "sales ") << c.interval);
      salesPeriod(c.b, c.e);
      std::unique_ptr<TDinamSale> s = pk ? std::make_unique<TDinamPk>() : std::make_unique<TDinamSale>();
      s->C.CBoxInt = c.interval;
      s->Work();
      const QJsonObject want = salesOracle({{"report", pk ? "dinam_pk" : "dinam"},
                                            {"begin", QJsonArray{c.b[0], c.b[1], c.b[2]}},
                                            {"end", QJsonArray{c.e[0], c.e[1], c.e[2]}},
                                            {"sh", 1}, {"sql", sql}, {"interval", c.interval}})
                                   .toObject();
      checkDynamics(*s, want, pk);
    }
}

TEST(SalesAnalyses, FileModeAgreesWithTheFixture) {
  test::ReportEnv env;
  globals().RepSQLMode = false;
  salesStore();
  runStructureCases(false, true);
  runPurchaseCase(false);
  runDynamicsCases(false);
}

TEST(SalesAnalyses, WithoutThePurchasePriceRightNoPurchaseSums) {
  test::ReportEnv env;
  globals().RepSQLMode = false;
  salesStore();
  WithoutRight31 op;
  runStructureCases(false, false);
  salesPeriod({1, 3, 24}, {1, 4, 24});
  TDinamSale d;
  d.Work();
  ASSERT_EQ(d.StGrid.rows, 2);
  EXPECT_EQ(test::gridNumber(d.StGrid.cell(2, 1)), 0);
  EXPECT_EQ(d.StGrid.cell(5, 1), QString());  // no markup without purchase sums
  EXPECT_NEAR(d.Chart.point(TDinamSale::kIncomeTrend, 0).y, 0, 1e-9);
}

TEST(SalesAnalyses, TheFixturesSellerWithoutRight31SeesNoPurchaseSums) {
  test::ReportEnv env;
  globals().RepSQLMode = false;
  salesStore();
  FixtureSeller op;
  ASSERT_TRUE(op.ok);
  EXPECT_EQ(globals().CurOperCode, 3);
  EXPECT_FALSE(operList().IsDopRight(31, true));
  EXPECT_TRUE(operList().IsDopRight(30, true));
  runStructureCases(false, false);
}

// The month buckets step from the previous bucket's start, clamped to the
// month's end; an invoice on the end date is out, one on the start date in.
TEST(SalesAnalyses, BucketsAndThePeriodBounds) {
  test::ReportEnv env;
  globals().RepSQLMode = false;
  salesStore();
  salesPeriod({31, 1, 24}, {1, 4, 24});
  TDinamSale s;
  s.C.CBoxInt = 3;
  s.Work();
  ASSERT_EQ(s.StGrid.rows, 4);
  EXPECT_EQ(s.StGrid.cell(1, 1), QStringLiteral("Январь 2024"));
  EXPECT_EQ(s.StGrid.cell(1, 2), QStringLiteral("Февраль 2024"));
  EXPECT_EQ(s.Chart.point(TDinamSale::kIncomeBars, 2).label, QStringLiteral("Март 24"));
  // 29.02 + one month is 29.03: the 18.03 sale falls in the second bucket.
  EXPECT_TRUE(s.Text.join('\n').contains(QStringLiteral("Февраль 2024"))) << s.Text.join('\n').toStdString();
  // A start on the end date gives one empty bucket.
  salesPeriod({1, 4, 24}, {1, 4, 24});
  TDinamSale one;
  one.C.CBoxInt = 1;
  one.Work();
  ASSERT_EQ(one.StGrid.rows, 2);
  EXPECT_EQ(one.StGrid.cell(1, 1), QStringLiteral("01.04.24-08.04.24"));
  EXPECT_EQ(test::gridNumber(one.StGrid.cell(3, 1)), 0);  // the 01.04 invoice lies at the period's end
  for (int series : {TDinamSale::kIncomeTrend, TDinamSale::kProfitTrend}) {
    ASSERT_EQ(one.Chart.pointCount(series), 2);
    EXPECT_EQ(one.Chart.point(series, 0).x, 0);
    EXPECT_EQ(one.Chart.point(series, 1).x, 0);
    EXPECT_EQ(one.Chart.point(series, 1).y, 0);
  }
}

// A purchase bucket of returns only has a negative purchase sum: the text
// prints no markup (it asks for a positive sum), the grid prints one (it
// asks for a sum other than zero), the totals line tests for zero only.
TEST(SalesAnalyses, NegativePurchaseBucket) {
  test::ReportEnv env;
  globals().RepSQLMode = false;
  globals().KSMax = 5;
  globals().OperGrupRights.fill(0);
  globals().OperGrupRights[0] = 1;
  AssignFileNames();
  QTemporaryDir dir;
  test::writeStockStore(dir, "back.json", R"({"whole": true, "ks": 5, "receipts": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 5, "m": 3, "g": 24, "lines": [{"nn": 1, "name": "Соль", "kol": -2, "cz": 10, "cen": 15}]}]})");
  salesPeriod({1, 3, 24}, {1, 4, 24});
  TDinamPk pk;
  pk.Work();
  const QStringList rows = pk.Text.filter(QStringLiteral("Март 2024"));
  ASSERT_EQ(rows.size(), 1) << pk.Text.join('\n').toStdString();
  EXPECT_TRUE(rows[0].endsWith(QStringLiteral("       -20.00        -10.00              - "))) << rows[0].toStdString();
  EXPECT_EQ(pk.StGrid.cell(4, 1).trimmed(), QStringLiteral("50.0"));
  EXPECT_TRUE(pk.Text.filter(QStringLiteral("Итого : ")).value(0).endsWith(QStringLiteral("           50.00")));
  // Without the purchase-price right the profit is the receipts at sale prices.
  WithoutRight31 op;
  TDinamPk no;
  no.Work();
  EXPECT_EQ(test::gridNumber(no.StGrid.cell(2, 1)), 0);
  EXPECT_EQ(test::gridNumber(no.StGrid.cell(3, 1)), -30);
  EXPECT_EQ(no.StGrid.cell(4, 1), QString());
}

// The file passes move the progress window by the headers read; the run
// ends with it hidden.
TEST(SalesAnalyses, ProgressByHeadersRead) {
  test::ReportEnv env;
  globals().RepSQLMode = false;
  salesStore();
  salesPeriod({1, 1, 24}, {1, 4, 24});
  std::vector<std::pair<int, int>> seen;
  TDinamSale d;
  d.progress = [&](int stage, int percent) { seen.emplace_back(stage, percent); };
  d.Work();
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.back().first, -1);
  EXPECT_EQ(seen[seen.size() - 2], std::make_pair(1, 100));  // 9 headers: 11, 22, ... 100
  for (size_t i = 2; i + 1 < seen.size(); ++i) EXPECT_GT(seen[i].second, seen[i - 1].second);
  seen.clear();
  THitSale s;
  s.progress = [&](int stage, int percent) { seen.emplace_back(stage, percent); };
  s.Work();
  // The current invoices are the first of seven stages.
  EXPECT_TRUE(std::find(seen.begin(), seen.end(), std::make_pair(1, 14)) != seen.end());
}

QStringList analysesLines(const QString& printFN) {
  return cp::fromCp1251(test::readFile(globals().DirTemp + QLatin1Char('/') + printFN)).split(QStringLiteral("\r\n"));
}

double analysesRound2(double v) { return std::round(v * 100) / 100 + 0.0; }

// The purchase structure's rows read back against the reference's (its
// sums unrounded, as the percents and averages come from them): the
// number in 4, a blank, the name filled with "_" to 30; the quantity, the
// purchase and sale sums, the markup and its percent over the purchase,
// the average purchase price (a field of "-" for no positive quantity)
// and the goods code in 12 each. The totals after 35 blanks: quantity,
// sums, markup and its percent.
void expectPurchasesOfOracle(const QStringList& t, const QJsonArray& want) {
  const qsizetype head = t.indexOf(QRegularExpression(QStringLiteral("^ +Наименование .*Код товара$")));
  ASSERT_GT(head, 0) << t.join('\n').toStdString();
  ASSERT_GT(t.size(), head + 2 + want.size() + 2);
  std::vector<double> sums(4, 0.0);
  for (qsizetype i = 0; i < want.size(); ++i) {
    const QString& l = t[head + 2 + i];
    SCOPED_TRACE(l.toStdString());
    const QJsonArray w = want[i].toArray();
    const double k = w[2].toDouble(), z = w[3].toDouble(), r = w[4].toDouble();
    EXPECT_EQ(l.size(), 35 + 7 * 12);
    EXPECT_EQ(test::cellFigures(l, 0, {4}), std::vector<double>{double(i + 1)});
    EXPECT_EQ(l.mid(4, 31), QLatin1Char(' ') + (w[1].toString() + QString(30, QLatin1Char('_'))).left(30));
    EXPECT_EQ(test::cellFigures(l, 35, {12, 12, 12, 12, 12}),
              (std::vector<double>{k, analysesRound2(z), analysesRound2(r), analysesRound2(r - z),
                                   z == 0 ? 0 : analysesRound2((r - z) * 100 / z)}));
    if (k > 0)
      EXPECT_EQ(test::cellFigures(l, 95, {12}), std::vector<double>{analysesRound2(z / k)});
    else
      EXPECT_EQ(l.mid(95, 12), QString(12, QLatin1Char('-')));
    EXPECT_EQ(test::cellFigures(l, 107, {12}), std::vector<double>{w[0].toDouble()});
    sums[0] += k, sums[1] += z, sums[2] += r, sums[3] += r - z;
  }
  EXPECT_TRUE(t[head + 2 + want.size()].isEmpty());
  const QString total = t[head + 3 + want.size()];
  EXPECT_EQ(total.left(35), QString(35, QLatin1Char(' ')));
  EXPECT_EQ(test::cellFigures(total, 35, {12, 12, 12, 12, 12}),
            (std::vector<double>{analysesRound2(sums[0]), analysesRound2(sums[1]), analysesRound2(sums[2]), analysesRound2(sums[3]),
                                 analysesRound2(sums[3] * 100 / sums[1])}))
      << total.toStdString();
}

// A dynamics text's buckets read back against the reference's, between
// frames of 57 (purchases) or 75 characters: a blank, the period (its
// month's name right-aligned in 17, else "begin-end"), then the purchase
// sum, for sales the sale sum, the profit in 14 each, and the markup over
// the purchase sum in 14 (16 for purchases), "- " for no purchase sum; the
// totals after "Итого : " in 18.
void expectDynamicsOfOracle(const QStringList& t, const QJsonObject& want, bool pk, bool months) {
  static const char* const kMonths[] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                        "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
  const QString frame = QLatin1Char('+') + QString(pk ? 55 : 73, QLatin1Char('-')) + QLatin1Char('+');
  const qsizetype top = t.indexOf(frame);
  ASSERT_GT(top, 0) << t.join('\n').toStdString();
  ASSERT_EQ(t.value(top + 3), frame);
  const QJsonArray b = want["buckets"].toArray();
  ASSERT_EQ(t.value(top + 4 + b.size()), frame) << t.join('\n').toStdString();
  const int pw = pk ? 16 : 14;
  // A bucket of purchases shows its markup for a positive sum, the totals
  // and the sales for any sum but 0.
  const auto pct = [&](double z, double p, bool row) {
    return (pk && row ? z > 0 : z != 0) ? QString::number(p * 100 / z, 'f', 2).rightJustified(pw)
                                        : QStringLiteral("- ").rightJustified(pw);
  };
  const auto m = [](double v) { return QString::number(v, 'f', 2).rightJustified(14); };
  double z = 0, r = 0;
  QStringList expected, got = t.mid(top + 4, b.size());
  for (const QJsonValue& v : b) {
    const QJsonArray w = v.toArray();
    const double bz = w[2].toDouble(), br = w[3].toDouble();
    const QString begin = w[0].toString();
    const QString label = months ? (QString::fromUtf8(kMonths[begin.mid(3, 2).toInt() - 1]) + QStringLiteral(" 20") + begin.right(2))
                                       .rightJustified(17)
                                 : begin + QLatin1Char('-') + w[1].toString();
    expected << QLatin1Char(' ') + label + m(bz) + (pk ? QString() : m(br)) + m(br - bz) + pct(bz, br - bz, true);
    z += bz, r += br;
  }
  EXPECT_EQ(got.join('\n').toStdString(), expected.join('\n').toStdString());
  EXPECT_EQ(t.value(top + 5 + b.size()).toStdString(),
            (QStringLiteral("Итого : ").rightJustified(18) + m(z) + (pk ? QString() : m(r)) + m(r - z) + pct(z, r - z, false)).toStdString());
}

// The texts byte for byte: the purchases where 120 at 20 % VAT counts as
// 100, the weekly dynamics from 01.01.24 and the monthly from 31.01.24.
TEST(SalesAnalyses, GoldenTexts) {
  test::ReportEnv env;
  globals().RepSQLMode = false;
  salesStore();
  const auto golden = test::salesGolden;
  salesPeriod({1, 1, 24}, {1, 4, 24});
  THitSalePr pr;
  pr.CBoxNotNDS = true;
  pr.C.CBoxCen = true;
  pr.C.CBoxCode = true;
  pr.Work();
  EXPECT_EQ(pr.PrintFN, QStringLiteral("hit_pr-FormHitSalePr.txt"));
  golden(pr.PrintFN, QStringLiteral("hit_pr-notnds.txt"));
  expectPurchasesOfOracle(analysesLines(pr.PrintFN),
                          salesOracle({{"report", "hit_pr"}, {"begin", QJsonArray{1, 1, 24}}, {"end", QJsonArray{1, 4, 24}},
                                       {"sh", 1}, {"sql", false}, {"not_nds", true}, {"precise", true}})
                              .toArray());
  EXPECT_TRUE(pr.Text.filter(QStringLiteral("Клей_")).value(0).contains(QStringLiteral("      400.00      500.00")))
      << pr.Text.join('\n').toStdString();
  TDinamSale week;
  week.C.CBoxInt = 1;
  week.Work();
  EXPECT_EQ(week.PrintFN, QStringLiteral("dinams-FormDinamSale.txt"));
  EXPECT_TRUE(week.Text.filter(QStringLiteral(" 01.01.24-08.01.24")).size() == 1) << week.Text.join('\n').toStdString();
  golden(week.PrintFN, QStringLiteral("dinams-week.txt"));
  const auto dynamics = [](const char* report, std::array<int, 3> b, int interval) {
    return salesOracle({{"report", report}, {"begin", QJsonArray{b[0], b[1], b[2]}}, {"end", QJsonArray{1, 4, 24}},
                        {"sh", 1}, {"sql", false}, {"interval", interval}})
        .toObject();
  };
  expectDynamicsOfOracle(analysesLines(week.PrintFN), dynamics("dinam", {1, 1, 24}, 1), false, false);
  salesPeriod({31, 1, 24}, {1, 4, 24});
  TDinamSale month;
  month.Work();
  golden(month.PrintFN, QStringLiteral("dinams-month.txt"));
  expectDynamicsOfOracle(analysesLines(month.PrintFN), dynamics("dinam", {31, 1, 24}, 3), false, true);
  TDinamPk pk;
  pk.Work();
  EXPECT_EQ(pk.PrintFN, QStringLiteral("dinams_p-FormDinamPk.txt"));
  golden(pk.PrintFN, QStringLiteral("dinams_p-month.txt"));
  expectDynamicsOfOracle(analysesLines(pk.PrintFN), dynamics("dinam_pk", {31, 1, 24}, 3), true, true);
}

class SalesAnalysesSql : public test::StockSql {};

TEST_F(SalesAnalysesSql, DatabaseAndFileReadersAgreeWithTheFixture) {
  salesStore();
  moveStore();
  ASSERT_TRUE(RepRunsSQL());
  {
    SCOPED_TRACE("Режим SQL");
    runStructureCases(true, true);
    runPurchaseCase(true);
    runDynamicsCases(true);
  }
  // A line filter leaves the totals path: the lines give the same sums.
  salesPeriod({1, 3, 24}, {1, 4, 24});
  TDinamSale byLines;
  byLines.C.CBoxSelGT = true;
  byLines.C.GrChecked = {1, 2};
  byLines.Work();
  TDinamSale byTotals;
  byTotals.Work();
  EXPECT_EQ(byLines.StGrid.texts, byTotals.StGrid.texts);
  SetRepDataModeSQL(false);
  ASSERT_FALSE(RepRunsSQL());
  {
    SCOPED_TRACE("Обычный режим");
    runStructureCases(false, true);
    runPurchaseCase(false);
    runDynamicsCases(false);
  }
}

// The seller loaded into the database by the fixture's loader: the
// structures read by the reports' queries show no purchase sums either.
TEST_F(SalesAnalysesSql, TheFixturesSellerFromTheDatabaseSeesNoPurchaseSums) {
  salesStore();
  moveStore();
  QJsonObject ops;
  ops["operators"] = QJsonDocument::fromJson(test::readFile(salesDesc())).object()["operators"];
  QTemporaryDir dir;
  const QString json = dir.filePath(QStringLiteral("operators.json"));
  test::writeFile(json, QJsonDocument(ops).toJson());
  DataMod().DisConnectDB();  // the loader opens the database file itself
  loadStore(json);
  FixtureSeller op;
  ASSERT_TRUE(op.ok);
  EXPECT_FALSE(operList().IsDopRight(31, true));
  ASSERT_TRUE(RepRunsSQL());
  runStructureCases(true, false);
}

}  // namespace
}  // namespace lmw
