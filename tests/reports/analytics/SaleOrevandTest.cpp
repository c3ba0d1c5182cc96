// The manufacturer's sales report against the fixture (analytics.py
// orevand) and its golden texts; new arrivals and last sales against the
// turnover sheets of the fixture (analytics.py newlast) and their goldens,
// in file mode and on the embedded engine; their printed texts also line for
// line as the fixture lays out its rows (analytics_print.py).
#include <gtest/gtest.h>

#include <cmath>

#include <QDir>

#include "base/Globals.h"
#include "db/DataMod.h"
#include "reports/analytics/AnalyticsTestSupport.h"
#include "reports/analytics/SaleOrevand.h"
#include "reports/settlements/LaidOut.h"
#include "reports/stock/TurnoverTestUtil.h"
#include "reports/turnover/NewLast.h"
#include "store/NamedLists.h"
#include "support/SqlFixture.h"
#include "support/SharedState.h"

namespace lmw {
namespace {

using reports::TRepSaleOrevand;

// Managers 10 and 2 (10 sorts before 2 as text), a client without one;
// a return, a zero quantity, a name cut of its underscores, the same goods
// under two names (the last one read wins), an invoice on the end date.
const char* const kOrevandStore = R"({
  "whole": true, "ks": 3,
  "clients": {"1001": [101, "Альфа"], "1002": [101, "Бета"], "1003": [102, "Гамма"]},
  "names": {"101": "Покупатели", "102": "Опт"},
  "invoices": [
    {"n": 1, "h": 1, "d": 1, "m": 3, "g": 24, "kod": 1001, "lines": [
      {"nn": 5, "name": "abc", "s": 2, "kol": 3, "kmp": 2, "czg": 10},
      {"nn": 17, "name": "ABD", "s": 3, "kol": -1, "kmp": 4, "czg": 12}]},
    {"n": 2, "h": 1, "d": 5, "m": 3, "g": 24, "kod": 1002, "lines": [
      {"nn": 7, "name": "Соль___ ", "s": 2, "kol": 4, "czg": 5}]},
    {"n": 3, "h": 2, "d": 6, "m": 3, "g": 24, "kod": 1003, "lines": [
      {"nn": 9, "name": "Мука", "s": 2, "kol": 2.5, "czg": 3},
      {"nn": 11, "name": "Пусто", "s": 2, "kol": 0, "czg": 3}]},
    {"n": 4, "h": 1, "d": 15, "m": 3, "g": 24, "kod": 1001, "lines": [
      {"nn": 5, "name": "abc", "s": 2, "kol": 100, "czg": 10}]},
    {"n": 5, "h": 1, "d": 2, "m": 3, "g": 24, "kod": 1001, "lines": [
      {"nn": 5, "name": "abc новый", "s": 2, "kol": 1, "kmp": 2, "czg": 11}]}
  ]
})";

struct OrevandStore {
  test::ReportEnv env;
  test::AnalyticsNames names{kOrevandStore};
  test::ScopedSharedLists keep;
  QTemporaryDir dir;
  QString desc;
  std::map<int32_t, int32_t> managers{{1001, 10}, {1002, 2}, {1003, 0}};
  OrevandStore() {
    globals().KSMax = 3;
    AssignFileNames();
    desc = test::writeAnalyticsStore(dir, kOrevandStore);
    for (auto [code, name] : {std::pair{10, "Орлова"}, std::pair{2, "Белов"}}) {
      namedLists().ManagerNames[size_t(code - 1)].setName(QString::fromUtf8(name));
      namedLists().ManagerNames[size_t(code - 1)].setNom(code);
    }
  }
  void wire(TRepSaleOrevand& r) const {
    r.managerOf = [this](int32_t kod) { return managers.count(kod) ? managers.at(kod) : 0; };
    r.hasManager = [this](int32_t kod, int32_t code) { return (managers.count(kod) ? managers.at(kod) : 0) == code; };
  }
  QJsonObject cond(int endDay, int mcode = 1000) const {
    QJsonObject m;
    for (auto [k, v] : managers) m[QString::number(k)] = v;
    return {{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{endDay, 3, 24}}, {"managers", m}, {"mcode", mcode}};
  }
};

void setPeriod(int endDay) {
  test::setMarch2024();
  TParamRec& p = reports::ParamRec();
  p.de = uint16_t(endDay);
  p.me = 3;
  p.k = -1;
  p.k_set.clear();
}

// The goods rows of the grid: name and the six numbers.
QJsonArray goodsRows(const reports::RepGrid& g) {
  QJsonArray out;
  for (int r = 1; r < g.rows; ++r) {
    const QString name = g.cell(1, r);
    if (g.cell(2, r).isEmpty() || name.endsWith(QStringLiteral("Итого"))) continue;
    QJsonArray row{name};
    for (int c = 2; c <= 7; ++c) row.append(g.cell(c, r).toDouble());
    out.append(row);
  }
  return out;
}

QJsonArray expectedRows(const QJsonArray& ref) {
  QJsonArray out;
  for (const auto& v : ref) {
    const QJsonArray r = v.toArray();
    const double mip = r[4].toDouble();
    const auto two = [](double x) { return std::round(x * 100) / 100; };
    out.append(QJsonArray{r[3], two(r[7].toDouble() / mip), r[7], two(r[8].toDouble()), two(r[5].toDouble() / mip),
                          r[5], two(r[6].toDouble())});
  }
  return out;
}

TEST(SaleOrevand, RowsAgreeWithTheFixture) {
  OrevandStore s;
  for (int mcode : {1000, 10, 0}) {
    SCOPED_TRACE(mcode);
    setPeriod(15);
    TRepSaleOrevand r;
    s.wire(r);
    r.SelMCode = mcode;
    r.Work();
    const QJsonArray ref = test::analyticsReference(QStringLiteral("orevand"), s.desc, s.cond(15, mcode)).array();
    EXPECT_EQ(test::compactJson(goodsRows(r.StGrid)), test::compactJson(expectedRows(ref)));
  }
}

// The text's goods lines (eight blanks and the name in the 58-character
// label, six numbers in 12) and its grand total as numbers.
QJsonArray textRows(const QStringList& lines, QJsonArray* total) {
  QJsonArray out;
  for (const QString& l : lines) {
    if (l.size() != 59 + 6 * 12) continue;
    QJsonArray row{l.left(58).trimmed()};
    bool figures = true;
    for (int c = 0; c < 6 && figures; ++c) row.append(l.mid(59 + 12 * c, 12).trimmed().toDouble(&figures));
    if (!figures) continue;  // the column heading
    if (l.startsWith(QStringLiteral("*** Итого"))) *total = row;
    else if (l.startsWith(QStringLiteral("        ")) && !l.left(58).trimmed().isEmpty()) out.append(row);
  }
  return out;
}

TEST(SaleOrevand, GoldenTexts) {
  OrevandStore s;
  setPeriod(15);
  TRepSaleOrevand r;
  s.wire(r);
  r.Work();
  EXPECT_EQ(r.PrintFN, QStringLiteral("saleOrevand-FormRepSaleOrevand.txt"));
  test::expectAnalyticsGolden(r.PrintFN, QStringLiteral("saleOrevand-all.txt"));
  // The goods lines' figures against the fixture's rows, and the grand
  // total their sum.
  const QJsonArray want = expectedRows(test::analyticsReference(QStringLiteral("orevand"), s.desc, s.cond(15)).array());
  QJsonArray total;
  const QJsonArray got = textRows(r.MemoPrint, &total);
  EXPECT_EQ(test::compactJson(got), test::compactJson(want));
  QJsonArray sum{QStringLiteral("*** Итого"), 0, 0, 0, 0, 0, 0};
  for (const QJsonValue& v : want)
    for (int c = 1; c <= 6; ++c) sum[c] = std::round((sum[c].toDouble() + v[c].toDouble()) * 100) / 100;
  EXPECT_EQ(test::compactJson(total), test::compactJson(sum));
  ASSERT_GE(want.size(), 5);
  // Every line from the first manager down: the managers' and clients'
  // names, their totals and the six figures in their columns.
  QJsonObject cond = s.cond(15);
  cond["mnames"] = QJsonObject{{"10", QStringLiteral("Орлова")}, {"2", QStringLiteral("Белов")}};
  test::expectLaidOut(r.PrintFN, QStringLiteral("^ +Менеджер/Клиент/Товар.*"), 2, "analytics_print.py", "orevand_print", s.desc,
                      cond);
  // An empty period: the headings and the grand total of zeros.
  setPeriod(1);
  TRepSaleOrevand e;
  s.wire(e);
  e.Work();
  test::expectAnalyticsGolden(e.PrintFN, QStringLiteral("saleOrevand-empty.txt"));
  test::expectLaidOut(e.PrintFN, QStringLiteral("^ +Менеджер/Клиент/Товар.*"), 2, "analytics_print.py", "orevand_print", s.desc,
                      s.cond(1));
  ASSERT_EQ(e.StGrid.rows, 2);
  EXPECT_EQ(e.StGrid.cell(1, 1), QStringLiteral("*** Итого"));
}

TEST(SaleOrevand, SqlStorageRefuses) {
  OrevandStore s;
  globals().FlagSQL = true;
  setPeriod(15);
  TRepSaleOrevand r;
  s.wire(r);
  r.Work();
  EXPECT_TRUE(r.PrintFN.isEmpty());
  ASSERT_EQ(s.env.boxes.rec.journal.size(), 1);
  EXPECT_TRUE(s.env.boxes.rec.journal[0].text.contains(QStringLiteral("не поддерживается")));
  globals().FlagSQL = false;
}

// ---- new arrivals and last sales ----

// The day before 15.03.2024: goods sold out (a last sale), goods received
// (a new arrival), stock without movement (2.5 and 4), goods received and
// sold out the same day (neither), goods at two sale prices and sold at a
// third (a row of negative stock, which no other-prices text names).
const char* const kNewLastStore = R"({
  "whole": true, "ks": 3,
  "opening": [
    {"model": 5001, "name": "Сахар", "s": 2, "sek": 1, "z_c": 8, "p_c": 10, "kol": {"1": 10}},
    {"model": 5003, "name": "Крупа", "s": 2, "sek": 2, "z_c": 8, "p_c": 10, "kol": {"1": 2.5}},
    {"model": 5005, "name": "Бумага", "s": 2, "sek": 1, "z_c": 8, "p_c": 10, "kol": {"1": 4}},
    {"model": 5006, "name": "Чай", "s": 2, "sek": 1, "z_c": 5, "p_c": 10, "kol": {"1": 3}}
  ],
  "receipts": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 14, "m": 3, "g": 24, "k_p": 1020, "lines": [
      {"nn": 5002, "name": "Новинка", "s": 2, "sek": 1, "kol": 5, "cz": 8, "cen": 10},
      {"nn": 5004, "name": "Однодневка", "s": 2, "sek": 2, "kol": 3, "cz": 8, "cen": 10},
      {"nn": 5006, "name": "Чай", "s": 2, "sek": 1, "kol": 2, "cz": 5, "cen": 12}]}
  ],
  "invoices": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 14, "m": 3, "g": 24, "kod": 1001, "lines": [
      {"nn": 5001, "name": "Сахар", "s": 2, "sek": 1, "kol": 10, "cz": 8, "cen": 10, "czg": 10},
      {"nn": 5004, "name": "Однодневка", "s": 2, "sek": 2, "kol": 3, "cz": 8, "cen": 10, "czg": 10},
      {"nn": 5006, "name": "Чай", "s": 2, "sek": 1, "kol": 1, "cz": 5, "cen": 14, "czg": 14}]}
  ]
})";

void setYesterday() {
  TParamRec& p = reports::ParamRec();
  p.db = 14, p.mb = 3, p.gb = 24;
  p.de = 15, p.me = 3, p.ge = 24;
  p.h = -1;
  p.h_set.fill(0);
}

// The printed rows of the text: [section, code, opening, closing(, price)].
QJsonArray printedRows(const QStringList& lines, bool prices) {
  QJsonArray out;
  for (const QString& l : lines) {
    if (l.size() < 90 || l.startsWith(QLatin1Char('+')) || l.startsWith(QStringLiteral("Сек."))) continue;
    auto num = [](const QString& s) { return s.trimmed() == QStringLiteral("-") ? 0.0 : s.trimmed().toDouble(); };
    QJsonArray r{l.left(3).trimmed().toInt(), l.mid(4, 6).trimmed().toInt(), num(l.mid(71, 10)), num(l.mid(81, 10))};
    if (prices) r.append(num(l.mid(91, 10)));
    out.append(r);
  }
  return out;
}

template <class Rep>
void runNewLastCases(const QString& desc, bool prices, bool goldens) {
  for (int kind = 0; kind <= 2; ++kind) {
    SCOPED_TRACE(kind);
    setYesterday();
    Rep r;
    r.ComBoxType = kind;
    r.Work();
    const QJsonObject cond{{"begin", QJsonArray{14, 3, 24}}, {"end", QJsonArray{15, 3, 24}}, {"kind", kind},
                           {"prices", prices}};
    const QJsonArray ref = test::analyticsReference(QStringLiteral("newlast"), desc, cond).array();
    EXPECT_EQ(test::compactJson(printedRows(r.MemoPrint, prices)), test::compactJson(ref));
    // The names, the other prices' stock, the section headings and frames.
    test::expectLaidOut(r.PrintFN, QStringLiteral("^Сек\\..*"), 0, "analytics_print.py", "newlast_print", desc, cond);
    if (goldens)
      test::expectAnalyticsGolden(r.PrintFN, QStringLiteral("%1-kind%2.txt")
                                  .arg(prices ? QStringLiteral("newlastcen") : QStringLiteral("newlast"))
                                  .arg(kind));
  }
}

struct NewLastStore {
  test::ReportEnv env;
  // The store names no accounts: a directory an earlier test of the process
  // installed would name account -1 in the heading.
  test::TableKlients names;
  QTemporaryDir dir;
  QString desc;
  NewLastStore() {
    globals().KSMax = 3;
    globals().RepSQLMode = false;
    AssignFileNames();
    desc = test::writeAnalyticsStore(dir, kNewLastStore);
  }
};

TEST(NewLast, FileModeRowsAndGoldens) {
  NewLastStore s;
  runNewLastCases<reports::TRepNewLast>(s.desc, false, true);
  runNewLastCases<reports::TRepNewLastCen>(s.desc, true, true);
}

class NewLastSql : public test::AnalyticsSql {
 protected:
  test::TableKlients names;  // as in file mode
  void SetUp() override {
    load(kNewLastStore);
    globals().RepSQLMode = true;
  }
};

TEST_F(NewLastSql, TheDatabaseGivesTheSameRows) {
  // The same texts as the files give.
  runNewLastCases<reports::TRepNewLast>(desc, false, true);
  runNewLastCases<reports::TRepNewLastCen>(desc, true, true);
}

}  // namespace
}  // namespace lmw
