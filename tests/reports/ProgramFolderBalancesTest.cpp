// "Отчеты по остаткам" and "Отчеты по оборотам" on a data folder the program
// made itself: the balances of every organisation at the end date, the clients' debts with
// their groups one level up and the accounts' stock, against the
// reference (fixture/analytics.py analost over the folder read back) and
// figures worked by hand, in file mode and on the folder moved into a new
// database, and the blank the user writes reading them.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <map>
#include <utility>

#include "base/text/CodePage.h"
#include "reports/Cents.h"
#include "reports/ProgramFolderAnalytics.h"
#include "reports/analytics/AnalitBlanks.h"
#include "reports/stock/TurnoverTestUtil.h"

namespace lmw::test {
namespace {

class ProgramFolderBalances : public ProgramFolderAnalyticsBase {
 protected:
  // The folder's description with the clients' groups as its directory
  // holds them, for the reference.
  QString describedWithGroups() {
    QJsonObject d = QJsonDocument::fromJson(readFile(description())).object();
    QJsonObject clients;
    for (const QJsonValue& x : d["directory"].toObject()["clients"].toArray())
      clients[QString::number(x["kod"].toInt())] = x["gr"].toInt();
    groups = clients;
    const QString path = tmp.path() + QStringLiteral("/balances.json");
    writeFile(path, QJsonDocument(d).toJson());
    return path;
  }
  QJsonObject groups;
};

// Yesterday 20 teas and 20 coffees came from the supplier and the one-time
// buyer took 5 teas; today the one-time buyer took 3 teas and 2 coffees,
// 4 teas went to the shop, the directory's buyer took 2 teas of a batch
// received today at 60 and 3 coffees; the one-time buyer paid 300 of
// invoice 1 and the firm paid the supplier 200.
TEST_F(ProgramFolderBalances, TheBalancesCountTheFirstCardAndTodaysDocuments) {
  ASSERT_NO_FATAL_FAILURE(buyAndSellToday());
  ASSERT_NO_FATAL_FAILURE(payToday(300, 1));
  ASSERT_NO_FATAL_FAILURE(moneyToday(0, 1002, 200));
  const QString desc = describedWithGroups();
  // The 16th again on the folder moved whole into a new database.
  for (auto [end, sql] : {std::pair{15, false}, std::pair{16, false}, std::pair{16, true}}) {
    SCOPED_TRACE(testing::Message() << end << (sql ? ", SQL" : ""));
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toWholeDatabase());
    }
    TParamRec& p = march();
    p.de = uint16_t(end);
    reports::TAnalitOst a;
    a.WorkAdd();
    QJsonArray got;
    for (const TOstAnalit& r : a.LstOst) got.append(QJsonArray{r.Code, cents(r.OstZ), cents(r.OstR)});
    QJsonArray want;
    const QJsonObject cond{{"end", QJsonArray{end, 3, 24}}, {"r31", true}, {"clients", groups}, {"sql", sql}};
    for (const QJsonValue& v :
         QJsonDocument::fromJson(runFixture({reportFixture(QStringLiteral("reference.py")), QStringLiteral("analost"),
                                             desc, QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))}))
             .array()) {
      const QJsonArray r = v.toArray();
      want.append(QJsonArray{r[0].toInt(), cents(r[1].toDouble()), cents(r[2].toDouble())});
    }
    EXPECT_EQ(compactJson(got), compactJson(want));
    // By hand, at the sale prices (tea 100, coffee 200) and the cards'
    // purchase prices (none but today's batch at 60).
    std::map<int, std::pair<double, double>> rows;
    for (const TOstAnalit& r : a.LstOst) rows[r.Code] = {r.OstZ, r.OstR};
    if (end == 15) {
      // Yesterday only: the supplier is owed nothing at purchase prices
      // (the cards had none), the one-time buyer owes the 500 of 5 teas,
      // the main warehouse keeps 15 teas and 20 coffees.
      ASSERT_TRUE(rows.count(1001));
      EXPECT_EQ(cents(rows[1001].second), cents(500));
      ASSERT_TRUE(rows.count(1002));
      EXPECT_EQ(cents(rows[1002].first), 0);
      ASSERT_TRUE(rows.count(0));
      EXPECT_EQ(cents(rows[0].second), cents(15 * 100 + 20 * 200));
      EXPECT_FALSE(rows.count(1)) << "nothing reached the shop yesterday";
    } else {
      // The one-time buyer: 500 + 300 + 400 less the 300 paid; the
      // directory's buyer 2 x 100 + 3 x 200, a debt at the sale prices in
      // both columns.
      ASSERT_TRUE(rows.count(1001));
      EXPECT_EQ(cents(rows[1001].second), cents(900));
      ASSERT_TRUE(rows.count(buyer));
      EXPECT_EQ(cents(rows[buyer].second), cents(800));
      EXPECT_EQ(cents(rows[buyer].first), cents(800));
      // Its group one level up takes the same.
      ASSERT_TRUE(rows.count(buyerGroup));
      EXPECT_EQ(cents(rows[buyerGroup].second), cents(800));
      // The supplier: today's 10 teas at 60 owed, 200 of it paid.
      ASSERT_TRUE(rows.count(1002));
      EXPECT_EQ(cents(rows[1002].first), cents(-600 + 200));
      // The main warehouse keeps 20 + 10 - 5 - 3 - 4 - 2 = 16 teas and
      // 20 - 2 - 3 = 15 coffees, and the money it took in (300) less what
      // it paid out (200); the shop the 4 teas.
      ASSERT_TRUE(rows.count(0));
      EXPECT_EQ(cents(rows[0].second), cents(16 * 100 + 15 * 200 + 300 - 200));
      ASSERT_TRUE(rows.count(1));
      EXPECT_EQ(cents(rows[1].second), cents(400));
    }
  }
}

// A list of the turnover analysis as code -> its figures in cents, the rows
// with every figure 0 left out (a pass may touch a row it adds nothing to).
std::string obRows(const TObAnalitList& l) {
  QJsonObject o;
  for (const auto& [key, r] : l) {
    const QJsonArray v = {cents(r.ObKZ), cents(r.ObDZ), cents(r.ObKR),      cents(r.ObDR),     cents(r.ObKU),
                       cents(r.ObDU), cents(r.ObKDeltaU), cents(r.ObDDeltaU), cents(r.TovObR), cents(r.TovObZ)};
    if (std::any_of(v.begin(), v.end(), [](const QJsonValue& x) { return x.toDouble() != 0; })) o[key] = v;
  }
  return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}
std::string obRows(const QJsonObject& l) {
  QJsonObject o;
  for (auto it = l.begin(); it != l.end(); ++it) {
    QJsonArray v;
    for (const char* f : {"ObKZ", "ObDZ", "ObKR", "ObDR", "ObKU", "ObDU", "ObKDeltaU", "ObDDeltaU", "TovObR", "TovObZ"})
      v.append(cents(it.value().toObject()[QLatin1String(f)].toDouble()));
    if (std::any_of(v.begin(), v.end(), [](const QJsonValue& x) { return x.toDouble() != 0; })) o[it.key()] = v;
  }
  return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}
std::string ostRows(const TOstAnalitList& l) {
  QJsonObject o;
  for (const auto& [key, r] : l)
    if (cents(r.OstZ) != 0 || cents(r.OstR) != 0) o[key] = QJsonArray{cents(r.OstZ), cents(r.OstR)};
  return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}
std::string ostRows(const QJsonObject& l) {
  QJsonObject o;
  for (auto it = l.begin(); it != l.end(); ++it) {
    const QJsonArray v{cents(it.value().toObject()["OstZ"].toDouble()), cents(it.value().toObject()["OstR"].toDouble())};
    if (v[0].toDouble() != 0 || v[1].toDouble() != 0) o[it.key()] = v;
  }
  return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

// "Отчеты по оборотам" over the same documents and 50 the shop paid the
// supplier, from the 15th: its four lists
// and its invoice count against the reference (analytics.py analob), in
// file mode and with the folder moved whole into a new database; the
// accounts' rows and the balances by hand.
TEST_F(ProgramFolderBalances, TheTurnoversCountTheFirstCardInBothModes) {
  ASSERT_NO_FATAL_FAILURE(buyAndSellToday());
  ASSERT_NO_FATAL_FAILURE(payToday(300, 1));
  ASSERT_NO_FATAL_FAILURE(moneyToday(0, 1002, 200));
  ASSERT_NO_FATAL_FAILURE(moneyToday(1, 1002, 50));  // the shop pays the supplier too
  const QString desc = describedWithGroups();
  for (bool sql : {false, true}) {
    SCOPED_TRACE(sql ? "SQL" : "files");
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toWholeDatabase());
    }
    // The four lists and the count of the account condition `sh` (-1 every
    // account) against the reference.
    const auto sameAsReference = [&](reports::TAnalitOborot& a, int32_t sh) {
      SCOPED_TRACE(testing::Message() << "account " << sh);
      TParamRec& p = march();
      p.db = 15;
      reports::SetRepAccount(p, sh, {});
      a.Compute();
      const QJsonObject cond{{"begin", QJsonArray{15, 3, 24}}, {"end", QJsonArray{16, 3, 24}}, {"r31", true},
                             {"clients", groups}, {"sql", sql}, {"sh", sh}};
      const QJsonObject ref =
          QJsonDocument::fromJson(runFixture({reportFixture(QStringLiteral("reference.py")), QStringLiteral("analob"),
                                              desc, QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))}))
              .object();
      ASSERT_FALSE(ref.isEmpty());
      EXPECT_EQ(obRows(a.LstOb), obRows(ref["ob"].toObject()));
      EXPECT_EQ(obRows(a.LstOb2), obRows(ref["ob2"].toObject()));
      EXPECT_EQ(ostRows(a.LstOst0), ostRows(ref["ost0"].toObject()));
      EXPECT_EQ(ostRows(a.LstOst1), ostRows(ref["ost1"].toObject()));
      EXPECT_EQ(a.NklCount, ref["count"].toInt());
    };
    for (int32_t sh : {0, 1}) {
      reports::TAnalitOborot one;
      sameAsReference(one, sh);
    }
    reports::TAnalitOborot a;
    sameAsReference(a, -1);
    // By hand, at accounting and sale prices (tea 100, coffee 200): the
    // main warehouse opens the 15th with 15 teas and 20 coffees, takes in
    // today's 10 teas and the 300 paid once, gives out the 3 + 2 teas and
    // 2 + 3 coffees sold and the 200 paid to the supplier once; the 4 teas
    // moved to the shop are a transfer at one price, no turnover of either
    // account. The accounts have no group: their money reaches the row of
    // the unknown group (-1) beside their own.
    const TObAnalit* main = a.Find(0);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(cents(main->ObDR), cents(10 * 100 + 300));
    EXPECT_EQ(cents(main->ObKU), cents(5 * 100 + 5 * 200));
    EXPECT_EQ(cents(main->ObKR), cents(5 * 100 + 5 * 200 + 200));
    const TObAnalit* cash = a.Find(100000);  // money of kind 1 of account 0
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(cents(cash->ObDR), cents(300));
    EXPECT_EQ(cents(cash->ObKR), cents(200));
    const TObAnalit* shopMoves = a.Find(1);
    ASSERT_NE(shopMoves, nullptr);
    EXPECT_EQ(cents(shopMoves->ObKR), cents(50));
    EXPECT_EQ(a.NklCount, 2);
    const TOstAnalit* open = a.FindOst0(0);
    const TOstAnalit* close = a.FindOst1(0);
    ASSERT_NE(open, nullptr);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(cents(open->OstR), cents(15 * 100 + 20 * 200));
    EXPECT_EQ(cents(close->OstR), cents(16 * 100 + 15 * 200 + 300 - 200));
    const TOstAnalit* shop = a.FindOst1(1);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(cents(shop->OstR), cents(400 - 50));
  }
}

// The user's blank of the kind reads the rows by code: the first card's
// buyer and both accounts.
TEST_F(ProgramFolderBalances, TheBlankReadsTheFolderBalances) {
  ASSERT_NO_FATAL_FAILURE(buyAndSellToday());
  ASSERT_NO_FATAL_FAILURE(payToday(300, 1));
  march();
  const QString blank = globals().DirTemp + QStringLiteral("/kind22.bln");
  writeFile(blank, cp::toCp1251(QStringLiteral("#A:12:2\r\n#B:12:2\r\n#C:12:2\r\n#D:12:2\r\nНАЧАЛО A = ОСТ(1001); "
                                               "B = ОСТ(0); C = ОСТ(1); D = ОСТЗ(1003); КОНЕЦ")));
  reports::TAnalitOst a;
  const QString out = globals().DirTemp + QStringLiteral("/analost.txt");
  ASSERT_TRUE(a.Work(blank, out));
  const QStringList printed = cp::fromCp1251(readFile(out)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  QStringList values;
  for (const QString& l : printed) values << l.trimmed();
  // By hand, as in the test above, the 300 paid in on the main warehouse
  // and the directory's buyer's debt at sale prices.
  EXPECT_EQ(values.join('|').toStdString(), "900.00|4900.00|400.00|800.00") << printed.join('\n').toStdString();
}

}  // namespace
}  // namespace lmw::test
