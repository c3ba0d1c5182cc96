// The sales structures by buyers and by goods groups against the fixture's
// own reading (tests/reports/fixture/sales.py) over
// tests/reports/fixture/sales.json in file mode and in SQL storage with both
// report sources; the currency conversions and the zero-rate guard, the
// invoice count of a returns-only invoice, the rating bounds, the charts and
// the golden texts.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>

#include "base/text/CodePage.h"
#include "clients/KlientDir.h"
#include "db/DataMod.h"
#include "db/upkeep/StoreTransfer.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/hits/HitSaleGr.h"
#include "reports/sales/hits/HitSaleKl.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/TurnoverTestUtil.h"
#include "shell/Kurs.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "base/Dates.h"

namespace lmw {
namespace {

using namespace reports;

QString salesJson() { return test::reportFixture(QStringLiteral("sales.json")); }

using Directory = test::KlientDirectory;

void prepareStore() {
  globals().KSMax = 5;
  globals().OperGrupRights.fill(0);
  globals().OperGrupRights[0] = 1;
  AssignFileNames();
}

void period(std::array<int, 3> b, std::array<int, 3> e, int sh = 1) {
  TParamRec& p = ParamRec();
  p.db = b[0], p.mb = b[1], p.gb = b[2];
  p.de = e[0], p.me = e[1], p.ge = e[2];
  SetRepAccount(p, sh, {});
}

// The fixture's store in file mode with its client directory, March 2024.
struct MarchStore {
  test::ReportEnv env;
  std::unique_ptr<Directory> d;
  MarchStore() {
    globals().RepSQLMode = false;
    test::writeSalesStore("sales.json");
    d = std::make_unique<Directory>();
    period({1, 3, 24}, {1, 4, 24});
  }
};

void golden(const QString& printFN, const char* name) { test::salesGolden(printFN, QString::fromLatin1(name)); }

double structuresRound2(double v) { return std::round(v * 100) / 100 + 0.0; }

// A printed text of the temporary folder, line by line.
QStringList structuresLines(const QString& printFN) {
  return cp::fromCp1251(test::readFile(globals().DirTemp + QLatin1Char('/') + printFN)).split(QStringLiteral("\r\n"));
}

// The reference's rows over the fixture's store.
QJsonArray structuresOracle(const QJsonObject& cond) {
  return QJsonDocument::fromJson(test::runFixture({test::reportFixture("sales.py"), salesJson(),
                                                   QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))}))
      .array();
}

void allColumns(THitSaleKl::Cond& c) {
  c.CBoxNac = c.CBoxZSum = c.CBoxMip2 = c.CBoxKol = c.CBoxStat = c.CBoxStatSum = c.CBoxR = true;
}

double number(const QString& s) {
  const QString t = s.trimmed();
  return t == QStringLiteral("-") || t.isEmpty() ? 0 : t.toDouble();
}

// The grid rows as the oracle writes them (every numeric column shown).
QJsonArray gridRows(const RepGrid& g) {
  QJsonArray out;
  for (int r = 1; r < g.rows; ++r)
    out.append(QJsonArray{g.cell(1, r).toInt(), g.cell(2, r), number(g.cell(3, r)), number(g.cell(4, r)),
                          number(g.cell(6, r)), number(g.cell(7, r)), number(g.cell(8, r)), g.cell(9, r).trimmed().toInt(),
                          number(g.cell(10, r)), g.cell(11, r).trimmed().toInt()});
  return out;
}

struct Case {
  const char* what;
  std::function<void(THitSaleKl::Cond&)> set;
  QJsonObject cond;
};

void runCases(bool sql) {
  const Case cases[] = {
      {"buyers", [](THitSaleKl::Cond&) {}, {}},
      {"client groups with zero rows", [](THitSaleKl::Cond& c) { c.ComBoxGrup = 1, c.CBoxNil = true; },
       {{"grouping", 1}, {"nil", true}}},
      {"managers", [](THitSaleKl::Cond& c) { c.ComBoxGrup = 2; }, {{"grouping", 2}}},
      {"channels", [](THitSaleKl::Cond& c) { c.ComBoxGrup = 3; }, {{"grouping", 3}}},
      {"returns only", [](THitSaleKl::Cond& c) { c.CBoxReturn = true; }, {{"returns", true}}},
      {"buyers with zero rows", [](THitSaleKl::Cond& c) { c.CBoxNil = true; }, {{"nil", true}}},
  };
  for (const auto& [b, e] : {std::pair{std::array{1, 3, 24}, std::array{1, 4, 24}},
                             std::pair{std::array{1, 4, 24}, std::array{1, 5, 24}}})
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.what << " from " << b[1]);
      period(b, e);
      THitSaleKl s;
      allColumns(s.C);
      c.set(s.C);
      s.Work();
      QJsonObject cond = c.cond;
      cond["report"] = "hitkl";
      cond["begin"] = QJsonArray{b[0], b[1], b[2]};
      cond["end"] = QJsonArray{e[0], e[1], e[2]};
      cond["sh"] = 1;
      cond["sql"] = sql;
      const QByteArray out = test::runFixture(
          {test::reportFixture("sales.py"), salesJson(), QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))});
      const QJsonArray want = QJsonDocument::fromJson(out).array();
      EXPECT_EQ(test::compactJson(gridRows(s.StGrid)), test::compactJson(want)) << s.Text.join('\n').toStdString();
      const int n = s.StGrid.rows - 1;
      for (int r = 1; r <= n; ++r) {
        const int rk = s.StGrid.cell(11, r).trimmed().toInt();
        EXPECT_GE(rk, 4);
        EXPECT_LE(rk, 4 * n);
      }
    }
}

// The group rows as the oracle writes them, from the 10-column grid.
QJsonArray groupRows(const RepGrid& g) {
  QJsonArray out;
  for (int r = 1; r < g.rows; ++r)
    out.append(QJsonArray{g.cell(1, r).toInt(), number(g.cell(3, r)), number(g.cell(4, r)), number(g.cell(5, r)),
                          number(g.cell(7, r)), number(g.cell(8, r)), number(g.cell(9, r))});
  return out;
}

void runGroupCases(bool sql) {
  for (int kind : {0, 1, 2}) {
    const bool notZero = kind == 1, receipts = kind == 2;
    SCOPED_TRACE(kind);
    period(receipts ? std::array{1, 1, 24} : std::array{1, 3, 24}, {1, 4, 24});
    std::unique_ptr<THitSaleGr> run = receipts ? std::make_unique<THitPrGr>() : std::make_unique<THitSaleGr>();
    THitSaleGr& s = *run;
    s.C.CBoxNDS = true;
    s.C.CBoxNotZeroCen = notZero;
    s.Work();
    const QJsonObject cond{{"report", "hit_tg"}, {"begin", QJsonArray{1, receipts ? 1 : 3, 24}},
                           {"end", QJsonArray{1, 4, 24}}, {"sh", 1}, {"sql", sql}, {"not_zero_cen", notZero},
                           {"receipts", receipts}};
    const QByteArray out = test::runFixture(
        {test::reportFixture("sales.py"), salesJson(), QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))});
    const QJsonArray want = QJsonDocument::fromJson(out).array();
    ASSERT_FALSE(want.isEmpty());
    EXPECT_EQ(test::compactJson(groupRows(s.StGrid)), test::compactJson(want)) << s.Text.join('\n').toStdString();
  }
}

TEST(HitSaleKl, FileModeAgreesWithTheFixture) {
  MarchStore st;
  runCases(false);
  runGroupCases(false);
}

class HitSaleKlSql : public test::StockSql {};

TEST_F(HitSaleKlSql, DatabaseAndFileReadersAgreeWithTheFixture) {
  test::writeSalesStore("sales.json");
  test::moveClientsWithoutAccounts();
  moveStore();
  Directory d;
  ASSERT_TRUE(RepRunsSQL());
  {
    SCOPED_TRACE("Режим SQL");
    runCases(true);
    runGroupCases(true);
  }
  SetRepDataModeSQL(false);
  ASSERT_FALSE(RepRunsSQL());
  {
    SCOPED_TRACE("Обычный режим");
    runCases(false);
    runGroupCases(false);
  }
}

// A store of one buyer: an invoice at rate 2 whose lines came in at the
// receipt-date rate 1.5, and an invoice of returns only.
constexpr const char* kCurrencyStore = R"({"whole": true, "ks": 5,
  "client_cards": {"1001": {"name": "ИВАНОВ"}},
  "invoices": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 5, "m": 3, "g": 24, "kod": 1001, "kurs": 2, "lines": [
      {"nn": 1, "name": "Соль", "s": 1, "kol": 2, "cz": 10, "czg": 15, "kmp2": 0.5, "dt_pr": %1}]},
    {"n": 2, "f1": 1, "f2": 1, "h": 1, "d": 6, "m": 3, "g": 24, "kod": 1001, "kurs": %2, "lines": [
      {"nn": 1, "name": "Соль", "s": 1, "kol": -1, "cz": 10, "czg": 15, "dt_pr": %1}]}]})";

struct CurrencyStore {
  test::ReportEnv env;
  QTemporaryDir dir;
  std::unique_ptr<Directory> d;
  explicit CurrencyStore(double secondRate = 1) {
    globals().RepSQLMode = false;
    prepareStore();
    const QByteArray json =
        QString::fromUtf8(kCurrencyStore).arg(DMYToPackDate(1, 2, 24)).arg(secondRate).toUtf8();
    test::writeStockStore(dir, "kurs.json", json.constData());
    d = std::make_unique<Directory>();
    shell::vkursList().Clear();
    shell::vkursList().Insert(shell::MakeVKurs(1, 10, 93, 1, 1));
    shell::vkursList().Insert(shell::MakeVKurs(1, 2, 24, 1.5, 1));
    shell::vkursList().Insert(shell::MakeVKurs(5, 3, 24, 3, 1));
    period({1, 3, 24}, {1, 4, 24});
  }
  ~CurrencyStore() {
    shell::vkursList().Clear();
    globals().UseRub = false;
  }
};

// The four conversions of the currency table on the first invoice, and the
// returns-only invoice: in the sums, never in the invoice count.
TEST(HitSaleKl, CurrencyTableAndReturnsOnlyInvoice) {
  CurrencyStore st;
  struct Row {
    int val;
    bool rub;
    double sale, markup, cost;
  };
  // kol 2, czg 15, cz 10, kurs 2, rate of the receipt date 1.5, of the
  // invoice date 3; then the return of 1 at the second invoice's rate 1.
  const Row rows[] = {
      {0, true, 30 - 15, 10 - 5, 20 - 10},
      {0, false, 60 - 15, 60 - 30 - (15 - 15), 30 - 15},
      {1, true, 15 - 15, 5 - 5, 10 - 10},
      {1, false, 30 - 15, (30.0 / 3 - 15.0 / 3) * 2 - (15.0 / 3 - 15.0 / 3), 10 - 5},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.val << r.rub);
    globals().UseRub = r.rub;
    THitSaleKl s;
    allColumns(s.C);
    s.C.RGValRub = r.val;
    s.Work();
    ASSERT_EQ(s.StGrid.rows, 2) << s.Text.join('\n').toStdString();
    EXPECT_NEAR(number(s.StGrid.cell(3, 1)), r.sale, 1e-9);
    EXPECT_NEAR(number(s.StGrid.cell(4, 1)), r.markup, 1e-9);
    EXPECT_NEAR(number(s.StGrid.cell(6, 1)), r.cost, 1e-9);
    EXPECT_EQ(s.StGrid.cell(9, 1).trimmed(), QStringLiteral("1"));  // the return is no invoice
    EXPECT_NEAR(number(s.StGrid.cell(7, 1)), 1.0, 1e-9);            // weight 2 x 0.5, the return none
  }
}

// A zero rate the conversion divides by stops the run naming the invoice
// and the rate; the lock and the progress window are given back.
TEST(HitSaleKl, ZeroRateStopsTheRun) {
  CurrencyStore st(0);
  globals().UseRub = true;
  THitSaleKl s;
  s.C.RGValRub = 1;
  std::vector<int> stages;
  s.progress = [&](int stage, int) { stages.push_back(stage); };
  try {
    s.Work();
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(QString::fromStdString(e.what()),
              QStringLiteral("Накладная №2 от 06.03.24: курс накладной равен 0, суммы в валюте не пересчитать."));
  }
  EXPECT_EQ(flatStoreLockDepth(), 0);
  ASSERT_FALSE(stages.empty());
  EXPECT_EQ(stages.back(), -1);
  // In roubles the rate multiplies: no division, no error.
  THitSaleKl rub;
  rub.Work();
  EXPECT_EQ(rub.StGrid.rows, 2);
}

// Twelve rows with ten on the chart: eleven slices, "Прочие" holding rows
// 11 and 12, bars "Прочие" then rows 10 to 1; "0" shows every row.
TEST(HitSaleKl, ChartOfTheLeadingRows) {
  THitSaleKl s;
  auto fill = [&] {
    s.StGRep.clear();
    for (int i = 0; i < 12; ++i) {
      auto r = std::make_unique<TRepHitSaleKl>();
      r->Kod = 1001 + i;
      r->Name = QStringLiteral("Покупатель номер %1").arg(i + 1, 2, 10, QLatin1Char('0'));
      r->RSum = 120 - 10 * i;
      s.StGRep.push_back(std::move(r));
    }
  };
  fill();
  s.C.EdKolPos = QStringLiteral("10");
  s.CodeSort = 1;
  s.InChart();
  ASSERT_EQ(s.Chart.pointCount(THitSaleKl::kPie), 11);
  EXPECT_EQ(s.Chart.point(THitSaleKl::kPie, 10).label, QStringLiteral("Прочие"));
  EXPECT_EQ(s.Chart.point(THitSaleKl::kPie, 10).y, 20 + 10);
  EXPECT_EQ(s.Chart.point(THitSaleKl::kPie, 0).label, QStringLiteral("Покупатель н"));
  ASSERT_EQ(s.Chart.pointCount(THitSaleKl::kBars), 11);
  EXPECT_EQ(s.Chart.point(THitSaleKl::kBars, 0).label, QStringLiteral("Прочие"));
  EXPECT_EQ(s.Chart.point(THitSaleKl::kBars, 1).label, QStringLiteral("Покупатель номер 10"));
  EXPECT_EQ(s.Chart.point(THitSaleKl::kBars, 10).label, QStringLiteral("Покупатель номер 01"));
  s.Chart.clearPoints();
  s.C.EdKolPos = QStringLiteral("0");
  s.InChart();
  EXPECT_EQ(s.Chart.pointCount(THitSaleKl::kPie), 12);
  EXPECT_EQ(s.Chart.pointCount(THitSaleKl::kBars), 12);
}

// Equal criteria take adjacent places, the lower code first; two rows of one
// sale sum are ordered by their code.
TEST(HitSaleKl, RatingAndOrderOfTies) {
  THitSaleKl s;
  for (int k : {1003, 1001, 1002}) {
    auto r = std::make_unique<TRepHitSaleKl>();
    r->Kod = k;
    r->RSum = k == 1003 ? 50 : 100;
    r->DocCount = 1;
    r->DocSum = r->RSum;
    s.StGRep.push_back(std::move(r));
  }
  s.SetR();
  // Markup percent all 0 (3, 2, 1 by code); sale 100, 100, 50; count all 1;
  // average 100, 100, 50.
  std::map<int, int> rk;
  for (const auto& r : s.StGRep) rk[r->Kod] = r->RK;
  EXPECT_EQ(rk[1001], 3 + 3 + 3 + 3);
  EXPECT_EQ(rk[1002], 2 + 2 + 2 + 2);
  EXPECT_EQ(rk[1003], 1 + 1 + 1 + 1);
  s.Sort();
  EXPECT_EQ(s.StGRep[0]->Kod, 1001);
  EXPECT_EQ(s.StGRep[1]->Kod, 1002);
  s.C.CBoxSortR = true;
  s.Sort();
  EXPECT_EQ(s.RealCodeSort, 100);
  EXPECT_EQ(s.StGRep[2]->Kod, 1003);
}

// The text byte for byte with every column: row markup percent with two
// decimals, the total's with one.
TEST(HitSaleKl, GoldenText) {
  MarchStore st;
  THitSaleKl s;
  allColumns(s.C);
  s.Work();
  EXPECT_EQ(s.PrintFN, QStringLiteral("hitkl-FormHitSaleKl.txt"));
  golden(s.PrintFN, "hitkl-all.txt");
  // The rows read back against the reference's buyers: the number and the
  // code in 5 each, a blank, the name in 30; the sale, the markup in 12 and
  // its percent over the cost in 10 (2 decimals), the purchase, the weight,
  // the quantity (no decimals), the invoices, the average invoice and the
  // rating in 12 each. The totals after 41 blanks: the sums, the markup
  // over the purchase with 1 decimal, the invoices and their average.
  const QJsonArray want = structuresOracle({{"report", "hitkl"}, {"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{1, 4, 24}},
                                      {"sh", 1}, {"sql", false}});
  const QStringList t = structuresLines(s.PrintFN);
  const qsizetype head = t.indexOf(QRegularExpression(QStringLiteral("^ NN  .*Рейтинг$")));
  ASSERT_GT(head, 0) << t.join('\n').toStdString();
  const std::vector<int> widths{12, 12, 10, 12, 12, 12, 12, 12, 12};
  std::vector<double> sums(8, 0.0);
  ASSERT_GT(t.size(), head + 2 + want.size() + 2);
  for (qsizetype i = 0; i < want.size(); ++i) {
    const QString& l = t[head + 2 + i];
    SCOPED_TRACE(l.toStdString());
    const QJsonArray w = want[i].toArray();
    const double r = w[2].toDouble(), n = w[3].toDouble(), z = w[4].toDouble(), m = w[5].toDouble(), k = w[6].toDouble(),
                 dc = w[7].toDouble(), med = w[8].toDouble();
    EXPECT_EQ(l.size(), 41 + 106);
    EXPECT_EQ(test::cellFigures(l, 0, {5, 5}), (std::vector<double>{double(i + 1), w[0].toDouble()}));
    EXPECT_EQ(l.mid(10, 31), QLatin1Char(' ') + w[1].toString().leftJustified(30, QLatin1Char(' '), true));
    EXPECT_EQ(test::cellFigures(l, 41, widths),
              (std::vector<double>{r, n, structuresRound2(std::fabs(r - n) < 0.001 ? 0 : n * 100 / (r - n)), z, m, std::round(k), dc, med,
                                   w[9].toDouble()}));
    const double add[] = {r, n, z, m, k, dc, med * dc};
    for (size_t j = 0; j < 7; ++j) sums[j] += add[j];
  }
  EXPECT_TRUE(t[head + 2 + want.size()].isEmpty());
  const QString total = t[head + 3 + want.size()];
  EXPECT_EQ(total.left(41), QString(41, QLatin1Char(' ')));
  EXPECT_EQ(test::cellFigures(total, 41, {12, 12, 10, 12, 12, 12, 12, 12}),
            (std::vector<double>{structuresRound2(sums[0]), structuresRound2(sums[1]), std::round(sums[1] * 1000 / sums[2]) / 10, structuresRound2(sums[2]),
                                 structuresRound2(sums[3]), std::round(sums[4]), sums[5], structuresRound2(sums[6] / sums[5])}))
      << total.toStdString();
}

// The groups' currency table follows the buyers' (one table serves both);
// a zero rate stops the run; ties by sale sum go by code; the name order
// charts nothing.
TEST(HitSaleGr, CurrencyZeroRateAndOrder) {
  {
    CurrencyStore st;
    globals().UseRub = false;
    THitSaleGr s;
    s.C.RGValRub = 1;
    s.Work();
    ASSERT_EQ(s.StGrid.rows, 2) << s.Text.join('\n').toStdString();
    EXPECT_NEAR(number(s.StGrid.cell(3, 1)), 10 - 5, 1e-9);
    EXPECT_NEAR(number(s.StGrid.cell(4, 1)), 30 - 15, 1e-9);
  }
  {
    CurrencyStore st(0);
    globals().UseRub = true;
    THitSaleGr s;
    s.C.RGValRub = 1;
    EXPECT_THROW(s.Work(), std::runtime_error);
    EXPECT_EQ(flatStoreLockDepth(), 0);
  }
  THitSaleGr s;
  for (int k : {3, 1, 2}) {
    auto r = std::make_unique<TRepHitSaleKl>();
    r->Kod = k;
    r->Name = QString::number(4 - k);
    r->RSum = k == 3 ? 5 : 9;
    s.StGRep.push_back(std::move(r));
  }
  s.Sort();
  EXPECT_EQ(s.StGRep[0]->Kod, 1);
  EXPECT_EQ(s.StGRep[1]->Kod, 2);
  s.C.CBoxSortCode = s.C.CBoxSortName = true;
  s.Sort();
  EXPECT_EQ(s.CodeSort, 5);
  EXPECT_EQ(s.StGRep[0]->Kod, 3);  // name "1"
  s.InChart();
  EXPECT_EQ(s.Chart.pointCount(THitSaleGr::kPie), 0);
}

// "hit_tg-" byte for byte with the sums without VAT (file mode: the full
// sums).
TEST(HitSaleGr, GoldenText) {
  MarchStore st;
  THitSaleGr s;
  s.C.CBoxNDS = true;
  s.Work();
  EXPECT_EQ(s.PrintFN, QStringLiteral("hit_tg-FormHitSaleGr.txt"));
  golden(s.PrintFN, "hit_tg-nds.txt");
  // The rows read back against the reference's groups: the group in 5, a
  // blank, its name in 30; the purchase, the sale and the markup in 12, the
  // markup over the cost in 7 (1 decimal), the quantity and both sums
  // without VAT in 12. The totals after 36 blanks, the markup over the
  // purchase.
  const QJsonArray want = structuresOracle({{"report", "hit_tg"}, {"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{1, 4, 24}},
                                      {"sh", 1}, {"sql", false}});
  const QStringList t = structuresLines(s.PrintFN);
  const qsizetype head = t.indexOf(QRegularExpression(QStringLiteral("^  Код .*Р.с.без НДС$")));
  ASSERT_GT(head, 0) << t.join('\n').toStdString();
  const std::vector<int> widths{12, 12, 12, 7, 12, 12, 12};
  std::vector<double> sums(6, 0.0);
  ASSERT_GT(t.size(), head + 2 + want.size() + 2);
  const auto round1 = [](double v) { return std::round(v * 10) / 10; };
  for (qsizetype i = 0; i < want.size(); ++i) {
    const QString& l = t[head + 2 + i];
    SCOPED_TRACE(l.toStdString());
    const QJsonArray w = want[i].toArray();
    const double z = w[1].toDouble(), r = w[2].toDouble(), n = w[3].toDouble();
    EXPECT_EQ(l.size(), 36 + 79);
    EXPECT_EQ(test::cellFigures(l, 0, {5}), std::vector<double>{w[0].toDouble()});
    EXPECT_EQ(l[5], QLatin1Char(' '));
    EXPECT_EQ(test::cellFigures(l, 36, widths),
              (std::vector<double>{z, r, n, round1(std::fabs(r - n) < 0.001 ? 0 : n * 100 / (r - n)), w[4].toDouble(),
                                   w[5].toDouble(), w[6].toDouble()}));
    const double add[] = {z, r, n, w[4].toDouble(), w[5].toDouble(), w[6].toDouble()};
    for (size_t j = 0; j < 6; ++j) sums[j] += add[j];
  }
  EXPECT_TRUE(t[head + 2 + want.size()].isEmpty());
  const QString total = t[head + 3 + want.size()];
  EXPECT_EQ(total.left(36), QString(36, QLatin1Char(' ')));
  EXPECT_EQ(test::cellFigures(total, 36, widths),
            (std::vector<double>{structuresRound2(sums[0]), structuresRound2(sums[1]), structuresRound2(sums[2]), round1(sums[2] * 100 / sums[0]),
                                 structuresRound2(sums[3]), structuresRound2(sums[4]), structuresRound2(sums[5])}))
      << total.toStdString();
}

}  // namespace
}  // namespace lmw
