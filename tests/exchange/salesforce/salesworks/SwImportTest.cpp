// The SalesWorks processing run over tables written by Python as SalesWorks
// sends them: each order one package in its merchandiser's folder, read
// back by xmllint and the program's data-set reader; duplicates by the
// registry, also against a second workstation processing at the same
// moment; crafted names refused; the payments one package a merchandiser.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "exchange/salesforce/shared/AnswerFiles.h"
#include "SwTestEnv.h"
#include "exchange/salesforce/shared/OrderPackage.h"
#include "store/lock/FlatLockBackend.h"
#include "support/OtherStation.h"
#include "support/TestUtil.h"

namespace lmw {
namespace {

using namespace sfa;

const QJsonArray kHeadFields{QJsonArray{"ORDER_NO", "C", 20, 0},  QJsonArray{"MERCH_ID", "C", 11, 0},
                             QJsonArray{"OL_CODE", "C", 25, 0},   QJsonArray{"ORDER_DATE", "D", 8, 0},
                             QJsonArray{"EXEC_DATE", "D", 8, 0},  QJsonArray{"OP_CODE", "N", 2, 0},
                             QJsonArray{"COMMENT", "C", 50, 0}};
const QJsonArray kLineFields{QJsonArray{"ORDER_NO", "C", 20, 0}, QJsonArray{"LOCALCODE", "C", 20, 0},
                             QJsonArray{"QTY", "N", 14, 3},      QJsonArray{"PRICE", "N", 15, 8},
                             QJsonArray{"VAT", "N", 5, 2},       QJsonArray{"RDISCOUNT", "N", 5, 2}};

// Two orders of 501 and 502 numbered 17, one of 502 without a date, one
// whose number would climb out of the folder, a line of no order.
void writeOrders(const QString& in) {
  QDir().mkpath(in);
  test::writeDbf(in + QStringLiteral("/OLORDERH.DBF"), kHeadFields,
                 QJsonArray{QJsonArray{"17", "501", "1001", "20240314", "20240320", "2", "Срочно & <быстро>"},
                            QJsonArray{"17", "502", "1002", "20240314", "20240321", "1", ""},
                            QJsonArray{"18", "502", "1002", "20240314", "", "", "без даты"},
                            QJsonArray{"../19", "501", "1001", "20240314", "20240320", "1", ""}});
  test::writeDbf(in + QStringLiteral("/olorderd.dbf"), kLineFields,
                 QJsonArray{QJsonArray{"17", "1002", "2.000", "100.00000000", "20.00", "0.00"},
                            QJsonArray{"17", "9999", "1.500", "10.00000000", "0.00", "5.00"},
                            QJsonArray{"18", "2002", "3.000", "30.00000000", "10.00", "0.00"},
                            QJsonArray{"99", "2002", "9.000", "1.00000000", "0.00", "0.00"}});
}

QString package(const test::SwEnv& e, const char* merch, const char* name) {
  return e.s.SWDir() + QLatin1Char('/') + QLatin1String(merch) + QLatin1Char('/') + QLatin1String(name);
}

TEST(SwImport, EachOrderOnePackageReadBackUnchanged) {
  test::SwEnv e;
  globals().DecimalSeparator = QLatin1Char('.');
  writeOrders(e.s.InBox());
  SwImport(e.s).ProcessIncoming();
  EXPECT_EQ(e.memo.front(), QStringLiteral("Обработка запущена."));
  EXPECT_EQ(e.memo.back(), QStringLiteral("Обработка завершена."));
  EXPECT_TRUE(e.memo.contains(QStringLiteral("***  Обнаружены заказы")));
  EXPECT_FALSE(e.memo.contains(QStringLiteral("***  Обнаружены оплаты")));
  EXPECT_TRUE(e.memo.contains(QStringLiteral(" Документ = 17 ТП = 501")));
  // Every merchandiser of "SWConf.txt" gets its folder.
  EXPECT_EQ(QDir(e.s.SWDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList({"501", "502"}));
  EXPECT_EQ(QDir(e.s.SWDir() + QStringLiteral("/501")).entryList(QDir::Files), QStringList({"1001_17_501.zz"}));
  EXPECT_EQ(QDir(e.s.SWDir() + QStringLiteral("/502")).entryList(QDir::Files, QDir::Name),
            QStringList({"1002_17_502.zz", "1002_18_502.zz"}));
  EXPECT_EQ(e.memo.filter(QStringLiteral("Недопустимое имя пакета")).size(), 1);

  const QString p1 = package(e, "501", "1001_17_501.zz");
  ASSERT_TRUE(test::xmllintOk(p1));
  const QList<QStringList> rows = test::packageRows(p1, QStringLiteral("Baza"), OrderPackage::BazaFields());
  ASSERT_EQ(rows.size(), 2);
  // Price 100 with VAT 20 is 120.00; a code not among the goods is named by it.
  EXPECT_EQ(rows[0], QStringList({"Чай черный", "0", "120.00", "2.000", "1002", "0.00", "1", "_", "_", "Чай черный",
                                  "0", "0"}));
  EXPECT_EQ(rows[1], QStringList({"Товар с кодом 9999", "0", "10.00", "1.500", "9999", "5.00", "1", "_", "_",
                                  "Товар с кодом 9999", "0", "0"}));
  const QList<QStringList> info = test::packageRows(p1, QStringLiteral("Info"), OrderPackage::InfoFields());
  ASSERT_EQ(info.size(), 1);
  EXPECT_EQ(info[0], QStringList({"20.03.24", "Срочно & <быстро>", "0", "1001", "15.03.24 10:20:30", "2", "0", "2",
                                  "price.zz", "17-501", "0", "1"}));
  // Any other operation: the receipt organisation and "1"; no date: tomorrow.
  const QList<QStringList> info2 = test::packageRows(package(e, "502", "1002_18_502.zz"), QStringLiteral("Info"),
                                                     OrderPackage::InfoFields());
  ASSERT_EQ(info2.size(), 1);
  EXPECT_EQ(info2[0][0], QStringLiteral("16.03.24"));
  EXPECT_EQ(info2[0][5], QStringLiteral("1"));
  EXPECT_EQ(info2[0][7], QStringLiteral("1"));
  EXPECT_EQ(DocRegistry(globals().DirCommon + QStringLiteral("/FDocSW.dat")).Load(),
            (std::set<QString>{"17-501", "17-502", "18-502"}));

  // A second run: duplicates only, no package written again.
  QFile::remove(p1);
  e.memo.clear();
  SwImport(e.s).ProcessIncoming();
  EXPECT_FALSE(QFileInfo::exists(p1));
  EXPECT_EQ(e.memo.filter(QStringLiteral("Дубликат")),
            QStringList({"  *   Дубликат  документ = 17 ТП = 501", "  *   Дубликат  документ = 17 ТП = 502",
                         "  *   Дубликат  документ = 18 ТП = 502"}));
  EXPECT_TRUE(QFileInfo::exists(e.s.InBox() + QStringLiteral("/OLORDERH.DBF")));  // the tables stay
}

const QJsonArray kPayFields{QJsonArray{"MERCH_ID", "C", 11, 0}, QJsonArray{"PAYMENT_NO", "C", 20, 0},
                            QJsonArray{"OL_CODE", "C", 25, 0}, QJsonArray{"TOTAL_SUM", "N", 15, 2},
                            QJsonArray{"VATSUM", "N", 15, 2}};
const QJsonArray kInvFields{QJsonArray{"PAYMENT_NO", "C", 20, 0}, QJsonArray{"INVOICE_NO", "C", 58, 0}};

TEST(SwImport, PaymentsOnePackageAMerchandiser) {
  test::SwEnv e;
  const QString in = e.s.InBox();
  QDir().mkpath(in);
  test::writeDbf(in + QStringLiteral("/PAYMENTS.DBF"), kPayFields,
                 QJsonArray{QJsonArray{"501", "P1", "1001", "100.00", "20.50"},
                            QJsonArray{"501", "P2", "1001", "5.00", "0.00"},
                            QJsonArray{"999", "P3", "1003", "7.00", "0.00"}});  // not in "SWConf.txt"
  // Without INVPAYS the payments wait.
  SwImport(e.s).ProcessIncoming();
  EXPECT_FALSE(QFileInfo::exists(e.s.SWMoneyDir()));
  test::writeDbf(in + QStringLiteral("/INVPAYS.DBF"), kInvFields,
                 QJsonArray{QJsonArray{"P1", "RN-20240305-123"}, QJsonArray{"P1", "RN-20240306-124"},
                            QJsonArray{"P2", "RN-125"}});
  SwImport(e.s).ProcessIncoming();
  EXPECT_TRUE(e.memo.contains(QStringLiteral("***  Обработка оплат")));
  EXPECT_TRUE(e.memo.contains(QStringLiteral(" Оплата = P1 ТП = 501")));
  const QString p501 = e.s.SWMoneyDir() + QStringLiteral("/501/501_sw_dolg.zz");
  ASSERT_TRUE(test::xmllintOk(p501));
  const QStringList dolg = {"CodeKl", "DocDate", "DocNom", "DocSum", "DolgSum", "MoneySum", "CodeOrg", "Prim01", "Prim02"};
  EXPECT_EQ(test::packageRows(p501, QStringLiteral("Dolg"), dolg),
            QList<QStringList>({{"1001", "15.03.24", "123", "0", "0", "120.50", "1", "P1-501", ""},
                                {"1001", "15.03.24", "", "0", "0", "5.00", "1", "P2-501", ""}}));
  // A merchandiser without payments gets an empty package.
  const QString p502 = e.s.SWMoneyDir() + QStringLiteral("/502/502_sw_dolg.zz");
  ASSERT_TRUE(test::xmllintOk(p502));
  EXPECT_TRUE(test::packageRows(p502, QStringLiteral("Dolg"), dolg).isEmpty());
  EXPECT_FALSE(QFileInfo::exists(e.s.SWMoneyDir() + QStringLiteral("/999")));
}

// Two workstations process the same tables at once: the other takes every
// order in while this one is between its registry read and its first
// package; this one then finds each key under the store lock.
TEST(SwStations, EachOrderPackagedOnce) {
  test::SwEnv e;
  FlatStoreFileLock lock;
  globals().FlagNetWork = true;
  setFlatStoreLockBackend(&lock);
  writeOrders(e.s.InBox());
  test::OtherStation other{"LMW_SW_FOLDER", globals().DirBase};
  bool started = false;
  e.s.log = [&](const QString& l) {
    e.memo << l;
    if (started || !l.startsWith(QStringLiteral(" Документ = "))) return;
    started = true;
    other.start("DISABLED_SwOtherStation");
    EXPECT_TRUE(other.waitFor("processed")) << other.output();
    EXPECT_TRUE(other.process().waitForFinished(30000));
    EXPECT_EQ(other.process().exitCode(), 0) << other.output();
  };
  SwImport(e.s).ProcessIncoming();
  setFlatStoreLockBackend(nullptr);
  ASSERT_TRUE(started);
  EXPECT_EQ(e.memo.filter(QStringLiteral("Дубликат")).size(), 3);
  const QStringList reg = cp::fromCp1251(test::readFile(globals().DirCommon + QStringLiteral("/FDocSW.dat")))
                              .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  EXPECT_EQ(reg, QStringList({"17-501", "17-502", "18-502"}));
  EXPECT_EQ(QDir(e.s.SWDir() + QStringLiteral("/502")).entryList(QDir::Files).size(), 2);
}

// The second workstation of the test above, processing the same orders;
// never run alone.
TEST(DISABLED_SwOtherStation, Process) {
  test::OtherStationSide side("LMW_SW_FOLDER", 5, false);
  ASSERT_TRUE(side.ok());
  SwState s;
  s.MobDir = globals().DirBase + QStringLiteral("/mob");
  s.Sh = 1;
  s.ListMerch = AgentMerchList(QString::fromUtf8(test::kSwConf));
  SwImport(s).ProcessIncoming();
  side.done("processed");
}

}  // namespace
}  // namespace lmw
