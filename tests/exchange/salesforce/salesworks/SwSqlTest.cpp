// The SalesWorks export and processing in SQL mode on the embedded engine,
// sw.json moved into the database by the program's own transfer: the same
// tables as in file mode but for the mode's own rules (the sales header's
// type by the invoice's notes, the outlets' logicals "FALSE", the first
// batch of a code in the query's order).
#include <gtest/gtest.h>

#include <QDir>

#include "exchange/salesforce/shared/AnswerFiles.h"
#include "SwTestEnv.h"
#include "exchange/salesforce/shared/OrderPackage.h"
#include "clients/KlientDir.h"
#include "db/DataMod.h"
#include "db/upkeep/StoreTransfer.h"
#include "exchange/salesforce/shared/SalesForceStorage.h"
#include "support/SqlFixture.h"

namespace lmw {
namespace {

using namespace sfa;
using Rows = QList<QStringList>;

// Runs the SalesWorks export and order processing with the database as the store, and compares the
// files they leave with literal values. SetUp lays down the file store, moves it through
// TStoreTransfer and initialises the client directory again, so both tests start with the Sql side
// active. The tests hand env->s to SwExport or SwImport, and the same state gives the folders in
// which the results are looked up. TearDown closes the database connection before it releases env.
class SwSql : public test::SqlFixture {
 protected:
  std::unique_ptr<test::SwEnv> env;
  void SetUp() override {
    env = std::make_unique<test::SwEnv>();
    SqlFixture::SetUp();
    QStringList memo;
    TStoreTransfer t(DataMod(), memo);
    t.MoveKlient();
    t.MoveBalans();
    t.MoveInitBaza();
    t.MoveBaza();
    t.MoveDoc();
    // The moves return nothing that is checked here. Their outcome is read from memo, and the
    // whole text is printed if it mentions errors.
    ASSERT_FALSE(memo.join('\n').contains(QStringLiteral("Ошибок"))) << memo.join('\n').toStdString();
    KlientDir().ClearReadFlags();
    KlientDir().Init();
    // File mode gives many of the same tables, so without this check a run on the wrong store
    // could pass unnoticed.
    ASSERT_EQ(salesForceStorage().side(), StoreSide::Sql);
  }
  void TearDown() override {
    DataMod().DisConnectDB();
    env.reset();
  }
  Rows rows(const char* table) const { return test::dbfRows(env->outFile(QLatin1String(table))); }
};

// Keeps the listed columns, in the order listed. QList::value gives an empty string for an index
// past the end, so a short row shows up as a mismatch and does not stop the run.
Rows pick(const Rows& rows, std::initializer_list<int> cols) {
  Rows out;
  for (const QStringList& r : rows) {
    QStringList x;
    for (int c : cols) x << r.value(c);
    out << x;
  }
  return out;
}

TEST_F(SwSql, SameTablesByTheModesRules) {
  SwExport(env->s).ExportAll();
  EXPECT_EQ(pick(rows("LOCLPROD.DBF"), {0, 1}),
            Rows({{"10010", "K-10"}, {"1002", "A-2"}, {"2001", "OLD-5"}, {"2002", "S-3"}}));
  EXPECT_EQ(pick(rows("INISTOCK.DBF"), {2, 4}),
            Rows({{"10010", "0.000"}, {"1002", "7.000"}, {"2001", "0.000"}, {"2002", "13.000"}}));
  const Rows debts = rows("OLDEBTS.DBF");
  ASSERT_EQ(debts.size(), 1);
  EXPECT_EQ(debts[0].mid(0, 2), QStringList({"1001", "140.00"}));
  // The details add up to the one total above: 40.00 + 10.00 + 90.00 = 140.00.
  EXPECT_EQ(pick(rows("OLDEBDET.DBF"), {2, 3}), Rows({{"накл. N 10", "40.00"}, {"накл. N 12", "10.00"},
                                                     {"накл. N 14", "90.00"}}));
  // "sale " in the note gives 3, "n+1" in the second note 9.
  EXPECT_EQ(pick(rows("SALOUTH.DBF"), {0, 4, 13}), Rows({{"501", "RN-20240301-2-10", "2"},
                                                        {"777", "RN-20240305-2-11", "2"},
                                                        {"777", "RN-20240305-4-11", "4"},
                                                        {"2800010", "RN-20240306-2-13", "3"},
                                                        {"501", "RN-20240307-2-14", "9"}}));
  EXPECT_EQ(pick(rows("SALOUTLD.DBF"), {1, 2, 3}), Rows({{"1002", "10.00000000", "3.000"},
                                                        {"2002", "10.00000000", "2.000"},
                                                        {"1002", "10.00000000", "5.000"},
                                                        {"1002", "12.00000000", "-5.000"},
                                                        {"2002", "90.00000000", "1.000"},
                                                        {"10010", "90.00000000", "1.000"}}));
  EXPECT_EQ(pick(rows("SALINH.DBF"), {1, 5}), Rows({{"PN-20240304-1-30", "1"}, {"PN-20240304-4-30", "4"}}));
  EXPECT_EQ(pick(rows("SALINLD.DBF"), {1, 3}), Rows({{"2002", "5.000"}, {"1002", "-1.000"}}));
  const Rows ar = rows("ARSTOCK.DBF");
  ASSERT_EQ(ar.size(), 3 * 14);
  QStringList sugar;
  // The third block of 14 rows, indexes 28 to 41, belongs to goods 2002. Its stock follows the
  // quantities of 2002 in the line tables above: 10 less 2 sold is 8, plus 5 received is 13, less
  // 1 sold is 12.
  for (int j = 28; j < 42; ++j) sugar << ar[j][3];
  EXPECT_EQ(ar[28][1], QStringLiteral("2002"));
  EXPECT_EQ(sugar, QStringList({"10.000", "8.000", "8.000", "8.000", "13.000", "13.000", "12.000", "12.000",
                                "12.000", "12.000", "12.000", "12.000", "12.000", "12.000"}));
  // Column 29 is the merchandiser. 1002 is listed under 777 in kSwConf2, while 1003 falls back to
  // DefMerchID, 2800010.
  EXPECT_EQ(pick(rows("OUTLETS.DBF"), {1, 29, 37, 38}),
            Rows({{"1001", "501", "F", "F"}, {"1002", "777", "F", "F"}, {"1003", "2800010", "F", "F"}}));
  // Four goods in the main list, then two rows for each of the two slots set to "opt": 4 + 2 * 2 =
  // 8. The third slot has a name but is set to "(нет)", so it adds nothing.
  EXPECT_EQ(rows("PRLIST.DBF").size(), 8);
}

// The processing run names the goods from the database's batches.
TEST_F(SwSql, OrdersIntoPackages) {
  const QString in = env->s.InBox();
  QDir().mkpath(in);
  // Header and lines are joined by ORDER_NO, so "5" has to be the same in both tables.
  test::writeDbf(in + QStringLiteral("/OLORDERH.DBF"),
                 QJsonArray{QJsonArray{"ORDER_NO", "C", 20, 0}, QJsonArray{"MERCH_ID", "C", 11, 0},
                            QJsonArray{"OL_CODE", "C", 25, 0}, QJsonArray{"EXEC_DATE", "D", 8, 0}},
                 QJsonArray{QJsonArray{"5", "501", "1001", "20240318"}});
  test::writeDbf(in + QStringLiteral("/OLORDERD.DBF"),
                 QJsonArray{QJsonArray{"ORDER_NO", "C", 20, 0}, QJsonArray{"LOCALCODE", "C", 20, 0},
                            QJsonArray{"QTY", "N", 14, 3}, QJsonArray{"PRICE", "N", 15, 8}},
                 QJsonArray{QJsonArray{"5", "2002", "1.000", "27.27272727"}});
  SwImport(env->s).ProcessIncoming();
  // The path is built from the order: the merchandiser's folder 501, then client 1001, order 5 and
  // merchandiser 501 again.
  const QString pkg = env->s.SWDir() + QStringLiteral("/501/1001_5_501.zz");
  ASSERT_TRUE(test::xmllintOk(pkg));
  const QList<QStringList> r = test::packageRows(pkg, QStringLiteral("Baza"), OrderPackage::BazaFields());
  ASSERT_EQ(r.size(), 1);
  // The incoming lines carry only the code 2002 and no name, so this text has to come from the
  // store.
  EXPECT_EQ(r[0][0], QStringLiteral("Сахар"));
  EXPECT_EQ(r[0][2], QStringLiteral("27.27"));  // no VAT field: 0
}

}  // namespace
}  // namespace lmw
