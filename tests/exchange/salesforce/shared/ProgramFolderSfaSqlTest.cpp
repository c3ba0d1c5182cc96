// The ОПТИМУМ set and the SalesWorks tables in SQL mode: a data folder the
// program made itself (goods from 1001, the first card in stock, documents
// of yesterday and today, a second account) moved into a new embedded
// database by the program's own store transfer, the ОПТИМУМ files against
// its reference by SQL mode's rules over the folder read back by folder.py,
// the SalesWorks tables read by python3-dbfread against figures worked by
// hand from the folder's documents.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <map>

#include "exchange/salesforce/shared/ProgramFolderSfa.h"
#include "exchange/ProgramFolderMoney.h"
#include "exchange/salesforce/shared/SalesForceStorage.h"
#include "platform/fb/Query.h"
#include "store/records/RecordsDocs.h"
#include "support/FbTempDb.h"

namespace lmw::test {
namespace {

class ProgramFolderSfaSql : public ProgramFolderSfa {};

// Both accounts as branches (the third the first's), the buyer's group 101
// ticked, March to today, on the database.
TEST_F(ProgramFolderSfaSql, TheOptimumSetEqualsTheReferenceByTheDatabasesRules) {
  const int32_t org = enterOwnOrganisation();
  const QString desc = description();
  const QJsonObject numbers = toDatabase();
  ASSERT_EQ(numbers.size(), 3);
  MoveMoneyAsTheWindowDoes();
  ASSERT_EQ(sfa::salesForceStorage().side(), StoreSide::Sql);
  KlientDir().Init();
  sfa::CdcState s = optimum(org, {0, 1, 0}, {"Главный", "Второй", "Третий"});
  sfa::CdcExport(s).ExportAll();
  const QJsonObject run{{"sh", QJsonArray{0, 1, 0}},
                        {"org", org},
                        {"org_text", "Фирма"},
                        {"client_groups", QJsonArray{101}},
                        {"goods_groups", QJsonArray{}},
                        {"begin", "2024-03-01"},
                        {"end", "2024-03-16"},
                        {"now", "2024-03-15T10:20:30"},
                        {"not_name5", true},
                        {"names", QJsonArray{"Главный", "Второй", "Третий"}},
                        {"sql", true}};
  const QJsonObject want = QJsonDocument::fromJson(runFixture({reportFixture(QStringLiteral("optimum.py")), desc,
                                                               QString::fromUtf8(QJsonDocument(run).toJson(
                                                                   QJsonDocument::Compact))}))
                               .object();
  ASSERT_EQ(want.size(), 30);
  EXPECT_EQ(QDir(out).entryList({"DMT_*.txt"}, QDir::Files).size(), 30);
  // The database keeps its documents in no order of the folder's.
  const QStringList unordered = {"DMT_Set_DocumentEx.txt", "DMT_Set_DocItemEx.txt", "DMT_Confirm_Document.txt",
                                 "DMT_Del_Document.txt"};
  for (auto it = want.begin(); it != want.end(); ++it) {
    QStringList w = cp::fromCp1251(QByteArray::fromBase64(it.value().toString().toLatin1()))
                        .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QStringList got = lines(it.key());
    if (unordered.contains(it.key())) {
      w.sort();
      got.sort();
    }
    EXPECT_EQ(got, w) << it.key().toStdString();
  }
  // By hand: the tea 7 on the main warehouse and 4 on the second; the
  // buyer's invoices of yesterday (500) and today (700), the one-time
  // buyer's of today (100); 300 of yesterday's still owed.
  EXPECT_EQ(lines(QStringLiteral("DMT_Set_StockEx.txt")),
            QStringList({"1001|7.000|0|", "1001|4.000|1|", "1001|7.000|0|", "1002|18.000|0|", "1002|0.000|1|",
                         "1002|18.000|0|"}));
  QStringList docs = lines(QStringLiteral("DMT_Set_DocumentEx.txt"));
  for (QString& d : docs) d = d.section(QLatin1Char('|'), 4, 6);
  docs.sort();
  EXPECT_EQ(docs, QStringList({"1001|2024-03-15|100.00", "1002|2024-03-14|500.00", "1002|2024-03-15|700.00"}));
  const int first = numbers[QStringLiteral("2024-03-14/1002")].toInt();
  EXPECT_EQ(lines(QStringLiteral("DMT_Set_DocumentDebtEx.txt")).value(0),
            QStringLiteral("1002|%1|2024-03-14|500.00|300.00|2024-03-14|1|").arg(first));
  // The main warehouse's day stock: 20 teas received yesterday, none before;
  // the report's days end before today, so the 14th shows the receipt
  // before yesterday's sale (the stock at the start of the 15th is 15).
  const QStringList day = lines(QStringLiteral("DMT_Set_ReportStock_Главный.txt"));
  EXPECT_TRUE(day.contains(QStringLiteral("1001|15.000|0|2024-03-14"))) << day.join('\n').toStdString();
  EXPECT_TRUE(day.contains(QStringLiteral("1002|20.000|0|2024-03-14"))) << day.join('\n').toStdString();
  EXPECT_EQ(day.size(), 2) << day.join('\n').toStdString();
}

// The SalesWorks tables of the main warehouse from the database, the
// buyer's group ticked.
TEST_F(ProgramFolderSfaSql, TheSalesWorksTablesHoldTheFolder) {
  const QJsonObject numbers = toDatabase();
  ASSERT_EQ(numbers.size(), 3);
  MoveMoneyAsTheWindowDoes();
  KlientDir().Init();
  sfa::SwState s;
  QStringList memo;
  salesWorks(s, memo);
  sfa::SwExport(s).ExportAll();
  auto pick = [&](const char* table, std::initializer_list<int> cols) {
    QList<QStringList> rows;
    for (const QStringList& r : dbfRows(s.OutBox() + QLatin1Char('/') + QString::fromLatin1(table))) {
      QStringList p;
      for (int c : cols) p << r.value(c);
      rows << p;
    }
    std::sort(rows.begin(), rows.end());
    return rows;
  };
  // Both goods at their prices, the first card among them, the main
  // warehouse's stock of each: the tea 20 − 5 − 3 − 1 − 4 = 7, the coffee 18.
  EXPECT_EQ(pick("LOCLPROD.DBF", {0, 2}), (QList<QStringList>{{"1001", "Чай"}, {"1002", "Кофе"}}));
  EXPECT_EQ(pick("INISTOCK.DBF", {0, 2, 4}),
            (QList<QStringList>{{"VRN-1", "1001", "7.000"}, {"VRN-1", "1002", "18.000"}}));
  // The three sales of the main warehouse, numbered as the database gave
  // them, and their four lines at their prices.
  const auto rn = [&](const char* key, const char* date) {
    return QStringLiteral("RN-%1-2-%2").arg(QString::fromLatin1(date)).arg(numbers[QString::fromLatin1(key)].toInt());
  };
  QList<QStringList> heads{{rn("2024-03-14/1002", "20240314")}, {rn("2024-03-15/1001", "20240315")},
                           {rn("2024-03-15/1002", "20240315")}};
  std::sort(heads.begin(), heads.end());
  EXPECT_EQ(pick("SALOUTH.DBF", {4}), heads);
  EXPECT_EQ(pick("SALOUTLD.DBF", {1, 2, 3}),
            (QList<QStringList>{{"1001", "100.00000000", "1.000"}, {"1001", "100.00000000", "3.000"},
                                {"1001", "100.00000000", "5.000"}, {"1002", "200.00000000", "2.000"}}));
  // Yesterday's receipt: 20 of each.
  EXPECT_EQ(pick("SALINLD.DBF", {1, 3}), (QList<QStringList>{{"1001", "20.000"}, {"1002", "20.000"}}));
  // The buyer owes 300 of yesterday's 500 after the payment and all of
  // today's 700; the one-time buyer (of the same group) its 100.
  EXPECT_EQ(pick("OLDEBTS.DBF", {0, 1}), (QList<QStringList>{{"1001", "100.00"}, {"1002", "1000.00"}}));
}

// Every invoice with its lines whole, the lines a window of neighbouring
// invoices in a statement: as many statements with 3 invoices added as with
// 30.
TEST_F(ProgramFolderSfaSql, EveryInvoicesLinesComeOverRangesNotOneAnInvoice) {
  ASSERT_EQ(toDatabase().size(), 3);
  // Added invoice k: 1 + k of the tea at 10, then 2 of the coffee at 20.
  const auto add = [&](int from, int to) {
    for (int k = from; k < to; ++k) {
      execOn(fdb->params, QStringLiteral("INSERT INTO NZ (NZ_ID, NZ_N, NZ_KOD, NZ_H, NZ_DAT, NZ_F1, NZ_F2) "
                                         "VALUES (%1, %2, 1002, 1, '2024-03-15', 1, 1)")
                              .arg(9000 + k)
                              .arg(800 + k));
      execOn(fdb->params, QStringLiteral("INSERT INTO NT (ID, NN, S, KOL, CZG) VALUES (%1, 1001, 1, %2, 10)")
                              .arg(9000 + k)
                              .arg(1 + k));
      execOn(fdb->params, QStringLiteral("INSERT INTO NT (ID, NN, S, KOL, CZG) VALUES (%1, 1002, 1, 2, 20)").arg(9000 + k));
    }
  };
  const auto run = [&](int added, long long& ran) {
    std::map<int, QStringList> got, want;  // by number: its lines in order
    QStringList fixture;
    const long long before = fb::Query::statementsRun();
    sfa::salesForceStorage().SaleInvoices([&](const Naklad_1& z, const std::vector<Prihod_2>& lines) {
      for (const Prihod_2& t : lines)
        (z.n() >= 800 ? got[z.n()] : fixture) << QStringLiteral("%1 %2 %3").arg(t.nn()).arg(t.kol()).arg(t.czg());
    });
    ran = fb::Query::statementsRun() - before;
    for (int k = 0; k < added; ++k) want[800 + k] = {QStringLiteral("1001 %1 10").arg(1 + k), QStringLiteral("1002 2 20")};
    EXPECT_EQ(got, want);
    return fixture.size();
  };
  add(0, 3);
  long long three = 0, thirty = 0;
  EXPECT_EQ(run(3, three), 4);  // the folder's four sales lines
  add(3, 30);
  EXPECT_EQ(run(30, thirty), 4);
  EXPECT_EQ(thirty, three);
}

}  // namespace
}  // namespace lmw::test
