// The ОПТИМУМ export in SQL mode on the embedded engine, the fixture moved
// into the database by the program's own transfer: the same files as in
// file mode but for the mode's own rules (documents of every client, the
// withdrawn invoices, the group only for the ticked clients), and the daily
// stock report of each distinct branch account.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

#include "base/text/CodePage.h"
#include "support/TestUtil.h"

#include "exchange/salesforce/shared/AnswerFiles.h"
#include "exchange/salesforce/shared/SfaTestEnv.h"
#include "clients/KlientDir.h"
#include "db/DataMod.h"
#include "db/upkeep/StoreTransfer.h"
#include "exchange/salesforce/agentplus/AgentPlus.h"
#include "exchange/salesforce/optimum/Optimum.h"
#include "exchange/salesforce/shared/OrderPackage.h"
#include "exchange/salesforce/shared/SalesForceStorage.h"
#include "exchange/salesforce/shared/ui/FormSfa.h"
#include "support/SqlFixture.h"

namespace lmw {
namespace {

using namespace sfa;

// Builds the flat-file store, moves it into the embedded database and runs the export and the
// import there, comparing the files they leave in the environment's folder. SetUp depends on its
// order: the environment first, then the database, then the transfer from one to the other, and
// last the client directory. Each test takes a fresh state, runs one exchange and reads the
// results through env. The expected rows follow from one small set of documents, so the debts,
// item lines and daily stock must agree with each other.
class CdcSql : public test::SqlFixture {
 protected:
  // A pointer, so that SetUp and TearDown choose when the environment is made and destroyed,
  // rather than the fixture's own construction.
  std::unique_ptr<test::SfaEnv> env;
  void SetUp() override {
    env = std::make_unique<test::SfaEnv>();
    SqlFixture::SetUp();
    QStringList memo;
    TStoreTransfer t(DataMod(), memo);
    t.MoveKlient();
    t.MoveBalans();
    t.MoveInitBaza();
    t.MoveBaza();
    t.MoveDoc();
    // The transfer reports its errors as text in the memo, so the text is searched. A fatal
    // failure in SetUp keeps the test body from running on a half-filled database.
    ASSERT_FALSE(memo.join('\n').contains(QStringLiteral("Ошибок"))) << memo.join('\n').toStdString();
    KlientDir().ClearReadFlags();
    KlientDir().Init();
    // Without this check the tests could read the flat files and still pass, since both modes give
    // much the same output.
    ASSERT_EQ(salesForceStorage().side(), StoreSide::Sql);
  }
  void TearDown() override {
    // The connection is closed before the environment goes.
    DataMod().DisConnectDB();
    env.reset();
  }
  // Branches 1 and 3 share account 1. That repeats rows in the stock and store files but must not
  // repeat a daily report.
  CdcState state() const { return env->cdcState({1, 2, 1}, {"Север", "Юг", "Третий"}); }
  QStringList sorted(const QString& name) const {
    QStringList l = env->lines(name);
    l.sort();
    return l;
  }
};

TEST_F(CdcSql, SameSetByTheModesRules) {
  CdcState s = state();
  CdcExport(s).ExportAll();
  EXPECT_EQ(env->lines("DMT_Set_ItemsEx.txt"),
            QStringList({"0|2001|Чай черный новый|Чай черный новый|1|0|0|0|20|0|1|", "0|2002|Кофе|Кофе|1|0|0|0|10|0|2|",
                         "0|2003|Сахар|Сахар|1|0|0|0|10|0|3|"}));
  // Three rows for each item, in branch order: 2001 has 5 on account 1, 1 on account 2, then 5
  // again for the third branch.
  EXPECT_EQ(env->lines("DMT_Set_StockEx.txt"),
            QStringList({"2001|5.000|1|", "2001|1.000|2|", "2001|5.000|1|", "2002|5.000|1|", "2002|0.000|2|",
                         "2002|5.000|1|", "2003|0.000|1|", "2003|0.000|2|", "2003|0.000|1|"}));
  EXPECT_EQ(env->lines("DMT_Set_StoreEx.txt"),
            QStringList({"1|1|Склад основной|Склад основной|", "2|1|Склад филиала|Склад филиала|",
                         "1|1|Склад основной|Склад основной|"}));
  const QString firm = QStringLiteral("101|1|ООО Ромашка|ООО Ромашка|г. Воронеж|101|г. Воронеж|3601|1|||||||");
  EXPECT_EQ(env->lines("DMT_Set_FirmEx.txt"), QStringList({firm, firm}));
  EXPECT_EQ(env->lines("DMT_Set_DocumentDebtEx.txt"),
            QStringList({"1001|10|2024-03-01|40.50|30.50|2024-03-01|1|", "1002|14|2024-03-10|7.00|7.00|2024-03-10|1|",
                         "1002|17|2024-03-02|10.01|1.01|2024-03-02|1|"}));
  // Every client's documents, the withdrawn invoice in the deletions.
  EXPECT_EQ(sorted("DMT_Set_DocumentEx.txt"), QStringList({"10|2|10|1|1001|2024-03-01|40.50|||2024-03-01||||",
                                                           "11|11|11|1|1001|2024-03-05|10.00|||2024-03-05||||",
                                                           "12|2|12|2|1003|2024-03-06|60.00|||2024-03-06||||",
                                                           "14|2|14|0|1002|2024-03-10|7.00|||2024-03-10||||",
                                                           "17|2|17|0|1002|2024-03-02|10.01|||2024-03-02||||"}));
  // The lines add up to the document sums above: document 10 is 2 x 10.00 + 1 x 20.50 = 40.50, and
  // document 12 is 3 x 20.00 = 60.00.
  EXPECT_EQ(sorted("DMT_Set_DocItemEx.txt"),
            QStringList({"10|2001|2.000|10.00||", "10|2002|1.000|20.50||", "11|2001|1.000|10.00||",
                         "12|2002|3.000|20.00||", "14|2003|1.000|7.00||", "17|2002|1.000|10.01||"}));
  EXPECT_EQ(env->lines("DMT_Del_Document.txt"), QStringList({"13"}));
  // A client of the documents only: no group in SQL mode.
  EXPECT_EQ(env->lines("DMT_Set_ClientEx.txt"),
            QStringList({"1001|101|1|ИВАНОВ|ИВАНОВ|ул. Ленина, 1|7701|9|1001|||||||||",
                         "1002|102|1|ПЕТРОВ   и сын|ПЕТРОВ   и сын|||9|1002|||||||||",
                         "1003||1|СИДОРОВ|СИДОРОВ|пр. Мира|5001|9|1003|||||||||"}));
}

// Every file against the fixture's oracle by SQL mode's rules: the
// documents' files in any order (the database keeps none), the rest byte
// for byte.
TEST_F(CdcSql, EveryFileEqualsTheOracle) {
  CdcState s = state();
  CdcExport(s).ExportAll();
  // These values must mirror state() and the environment's dates and groups, or the oracle
  // describes another run. The time is fixed for the same reason.
  const QJsonObject run{{"sh", QJsonArray{1, 2, 1}},
                        {"org", 101},
                        {"org_text", "ООО Ромашка"},
                        {"client_groups", QJsonArray{101, 102}},
                        {"goods_groups", QJsonArray{}},
                        {"begin", "2024-03-01"},
                        {"end", "2024-03-15"},
                        {"now", "2024-03-15T10:20:30"},
                        {"not_name5", true},
                        {"names", QJsonArray{"Север", "Юг", "Третий"}},
                        {"sql", true}};
  const QJsonObject want =
      QJsonDocument::fromJson(test::runFixture({test::reportFixture(QStringLiteral("optimum.py")), test::sfaJson(),
                                                QString::fromUtf8(QJsonDocument(run).toJson(QJsonDocument::Compact))}))
          .object();
  // Output that is not valid JSON gives an empty object, and the loop below would then pass
  // without comparing anything.
  ASSERT_EQ(want.size(), 30);
  // The loop visits only the oracle's names, so this count is what catches an extra file.
  EXPECT_EQ(QDir(env->out).entryList({"DMT_*.txt"}, QDir::Files).size(), 30);
  const QStringList unordered = {"DMT_Set_DocumentEx.txt", "DMT_Set_DocItemEx.txt", "DMT_Confirm_Document.txt",
                                 "DMT_Del_Document.txt"};
  for (auto it = want.begin(); it != want.end(); ++it) {
    // The oracle sends the files as base64 because JSON cannot carry raw Windows-1251 bytes.
    const QByteArray bytes = QByteArray::fromBase64(it.value().toString().toLatin1());
    if (unordered.contains(it.key())) {
      QStringList w = cp::fromCp1251(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
      w.sort();
      EXPECT_EQ(sorted(it.key()), w) << it.key().toStdString();
    } else {
      // Bytes are compared here, so the encoding and the line ends count as well as the text.
      EXPECT_EQ(test::readFile(env->out + QLatin1Char('/') + it.key()), bytes) << it.key().toStdString();
    }
  }
}

TEST_F(CdcSql, DailyStockReportPerDistinctAccount) {
  CdcState s = state();
  CdcExport(s).ExportAll();
  // Branch 3 shares branch 1's account: two reports.
  QStringList reports = QDir(env->out).entryList({"DMT_Set_ReportStock_*.txt"}, QDir::Files, QDir::Name);
  EXPECT_EQ(reports, QStringList({"DMT_Set_ReportStock_Север.txt", "DMT_Set_ReportStock_Юг.txt"}));
  const QStringList l = env->lines("DMT_Set_ReportStock_Север.txt");
  // Lines per item from 14.02 to 14.03: 2001 has all 30 days; 2002 has 21, up to 05.03, since
  // document 12 takes the last 3 on 06.03; 2003 has 25, up to 09.03.
  EXPECT_EQ(l.size(), 30 + 21 + 25);
  EXPECT_EQ(l.front(), QStringLiteral("2001|-1.000|1|2024-02-14"));
  // Today's sale changes nothing: yesterday closes at -2.
  EXPECT_TRUE(l.contains(QStringLiteral("2001|-2.000|1|2024-03-14")));
  // Document 10 sells 2 on this day, which takes -1 to -3. Stock below zero is still reported,
  // unlike stock of zero.
  EXPECT_TRUE(l.contains(QStringLiteral("2001|-3.000|1|2024-03-01")));
  // Sold out on 10.03: the day before still 1, from that day no line.
  EXPECT_TRUE(l.contains(QStringLiteral("2003|1.000|1|2024-03-09")));
  EXPECT_TRUE(l.filter(QRegularExpression("^2003\\|.*\\|2024-03-1[0-4]$")).isEmpty());
  EXPECT_TRUE(l.contains(QStringLiteral("2002|5.000|1|2024-02-29")));
  // From 5, documents 10 and 17 each sell 1, on 01.03 and 02.03, which leaves 3.
  EXPECT_TRUE(l.contains(QStringLiteral("2002|3.000|1|2024-03-05")));
  // The second account still gets its file, though it has no lines.
  EXPECT_TRUE(env->lines("DMT_Set_ReportStock_Юг.txt").isEmpty());
}

// The answers into packages with the goods names of the database.
TEST_F(CdcSql, AnswersIntoPackagesFromTheDatabase) {
  CdcState s = state();
  // No export runs in this test, so the folder is made here before the answers are written.
  QDir().mkpath(env->out);
  ASSERT_TRUE(test::writeCdcAnswers(
      env->out, QJsonArray{QJsonObject{{"id", "9"}, {"agent", "101"}, {"client", "1001"}, {"date", "2024-03-18"}}},
      QJsonArray{QJsonObject{{"code", "2001"}, {"kol", "1"}, {"price", "10"}, {"doc", "9"}, {"agent", "101"}}}));
  CdcImport(s).ProcessIncoming();
  const QList<QStringList> rows =
      test::packageRows(env->out + QStringLiteral("/CDC_zakaz/1001_9_101.zz"), "Baza", OrderPackage::BazaFields());
  ASSERT_EQ(rows.size(), 1);
  // The answer line carries only the code 2001, so the name must come from a lookup.
  EXPECT_EQ(rows[0][0], QStringLiteral("Чай черный новый"));
}

TEST_F(CdcSql, CaptionSaysTheMode) {
  TFormCDC cdc;
  EXPECT_TRUE(cdc.windowTitle().startsWith(QStringLiteral("(SQL) "))) << cdc.windowTitle().toStdString();
  TFormAgentPlus ap;
  // The whole title is compared, which also shows that this window has no mode prefix.
  EXPECT_EQ(ap.windowTitle(), QStringLiteral("Обмен данными с системой \"Агент+\""));
}

TEST_F(CdcSql, AgentPlusThroughTheDatabase) {
  AgentState s;
  s.MobDir = env->out;
  s.Sh = 1;
  s.SetGrK = QStringLiteral("101;102;");
  s.DatBegin = fromQDate(QDate(2024, 3, 1));
  s.DatEnd = fromQDate(QDate(2024, 3, 15));
  // The lists stay in the state after the run, so the checks read them instead of the written
  // files.
  AgentExport(s).ExportAll();
  EXPECT_EQ(s.ListB.size(), 3u);
  // The same 5 that the other export writes for 2001 on account 1.
  EXPECT_EQ(s.ListB.at("2001").OstCount, 5);
  EXPECT_EQ(s.ListB.at("2002").OstCount, 5);
  EXPECT_EQ(s.ListDolg.size(), 4u);
  // 1003 is expected although only groups 101 and 102 are chosen.
  EXPECT_EQ(s.ListCodeKl, (std::set<QString>{"1001", "1002", "1003"}));
}

}  // namespace
}  // namespace lmw
