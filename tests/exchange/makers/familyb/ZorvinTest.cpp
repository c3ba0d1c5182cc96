// The Зорвин exchange from the embedded database: the four files against
// the reference and xmllint, the file log across runs, the grid.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QProcess>
#include <vector>

#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/familyb/ZorvinSet.h"
#include "platform/fb/Query.h"
#include "db/dm/Docs.h"
#include "store/records/RecordsDocs.h"
#include "platform/sys/Clock.h"
#include "TravelEnv.h"

namespace lmw::maker {
namespace zorvin_test {

class ZorvinSql : public test::TravelSqlFixture {
 protected:
  void SetUp() override {
    test::TravelSqlFixture::SetUp();
    exec(QStringLiteral("INSERT INTO INFO_VAL (INFO_KOD, INFO_KEY, INFO_ST) VALUES (510, '1', '12-7')"));
    exec(QStringLiteral("INSERT INTO INFO_VAL (INFO_KOD, INFO_KEY, INFO_ST) VALUES (510, '2', '127')"));
    exec(QStringLiteral("INSERT INTO INFO_VAL (INFO_KOD, INFO_KEY, INFO_ST) VALUES (510, '3', '12-')"));
  }
  QString file(const QString& name) const { return QString::fromUtf8(test::readFile(env->exp + QLatin1Char('/') + name)); }
  // The statements one run of the exchange costs.
  long long statementsOfARun() {
    MakerRun r = run("TFormRepSaleZorvin");
    const long long before = fb::Query::statementsRun();
    RunMakerReport(r);
    return fb::Query::statementsRun() - before;
  }
  // Buyer 1998 of group 101, and a line of kol of goods of group 1 at 10.
  void addBuyer() {
    exec(QStringLiteral("INSERT INTO KLIENT (KLIENT_KOD, KLIENT_TYPE_ID, KLIENT_GRKOD, KLIENT_NAME) "
                        "VALUES (1998, 2, 101, 'Новый покупатель')"));
  }
  Prihod_2 line(double kol) {
    Prihod_2 l;
    l.setNn(scalar(QStringLiteral("SELECT FIRST 1 NN FROM NT WHERE S = 1")).toDouble());
    l.setS(1);
    l.setKol(kol);
    l.setCzg(10);
    l.setCen(10);
    l.setCz(8);
    return l;
  }
  // A posted invoice n of 12.12.26 to buyer 1998.
  void saveInvoice(int n, const std::vector<Prihod_2>& lines) {
    Naklad_1 z;
    z.setN(n);
    z.setKod(1998);
    z.setD(12);
    z.setM(12);
    z.setG(26);
    z.setF1(true);
    z.setF2(true);
    z.setKurs(1);
    ASSERT_GT(DataModDocs().SaveNewNkl(z, lines), 0);
  }
};

QJsonObject zorvinArgs(const QJsonObject& sql) {
  QJsonObject a = sql;
  a[QStringLiteral("now")] = QJsonArray{2026, 12, 14, 9, 5, 7};
  a[QStringLiteral("types")] = QJsonObject{{QStringLiteral("1"), QStringLiteral("12-7")},
                                           {QStringLiteral("2"), QStringLiteral("127")},
                                           {QStringLiteral("3"), QStringLiteral("12-")}};
  return a;
}

bool xmllintTakes(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
  return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

TEST_F(ZorvinSql, TheFourFilesAndTheGridEqualTheReference) {
  sys::ScopedManualTime at(QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7)));
  MakerRun r = run("TFormRepSaleZorvin");
  RunMakerReport(r);
  const QMap<QString, QByteArray> ref = test::travelReference(zorvinArgs(sqlArgs("zorvin")));
  ASSERT_EQ(ref.size(), 5);
  for (auto it = ref.begin(); it != ref.end(); ++it) {
    if (it.key() == QLatin1String("grid")) continue;
    SCOPED_TRACE(it.key().toStdString());
    EXPECT_EQ(file(it.key()).toStdString(), QString::fromUtf8(it.value()).toStdString());
    if (it.key().endsWith(QLatin1String(".xml"))) {
      EXPECT_TRUE(xmllintTakes(env->exp + QLatin1Char('/') + it.key()));
    }
  }
  QStringList grid;
  for (int i = 1; i < r.grid.rows; ++i) {
    QStringList l;
    for (int c = 0; c < r.grid.cols; ++c) l << r.grid.cell(c, i);
    grid << l.join(QLatin1Char('\t'));
  }
  EXPECT_EQ(grid.join(QLatin1Char('\n')).toStdString(), QString::fromUtf8(ref["grid"]).toStdString());
  ASSERT_EQ(r.grid.cols, 7);
  EXPECT_EQ(r.grid.cell(0, 0), QStringLiteral("Номер документа"));
  EXPECT_EQ(r.grid.cell(6, 0), QStringLiteral("Сумма с НДС"));

  const QString docs = file(QStringLiteral("client/documents20261214090507.xml"));
  const QString refs = file(QStringLiteral("references.xml"));
  // 5 and -2 of one tea: an invoice of 5, a return of 2.00, one grid row of 3.
  EXPECT_TRUE(docs.contains(QStringLiteral("<quantity>5.00</quantity>")));
  EXPECT_TRUE(docs.contains(QStringLiteral("<skusReturn>\r\n            <outercode>50</outercode>")));
  EXPECT_TRUE(docs.contains(QStringLiteral("<quantity>2.00</quantity>\r\n                    <price>12.50</price>")));
  EXPECT_TRUE(grid.first().contains(QStringLiteral("\t2001\t")) && grid.first().contains(QStringLiteral("\t3.00\t")));
  // Buyer types 12-7, 127 and 12-; a chain's name in the buy points only.
  EXPECT_TRUE(refs.contains(QStringLiteral("<buypointtypecode>7</buypointtypecode>\r\n            <distrchannelcode>12</distrchannelcode>")));
  EXPECT_TRUE(refs.contains(QStringLiteral("<buypointtypecode></buypointtypecode>\r\n            <distrchannelcode>12</distrchannelcode>")));
  EXPECT_EQ(refs.count(QStringLiteral("Сеть  Пятерка")), 1);
  EXPECT_EQ(refs.count(QStringLiteral(".Киоск   сын")), 2);
  // Values not cleaned are escaped.
  EXPECT_TRUE(refs.contains(QStringLiteral("<INN> 7701000001 </INN>")));
  EXPECT_TRUE(refs.contains(QStringLiteral("<name>Главный склад &lt;1&gt; &amp; Ко</name>")));
  // Two batches at 10 and 12: one SKU priced 12.
  EXPECT_TRUE(refs.contains(QStringLiteral("<price>12.00</price>")));
  EXPECT_FALSE(refs.contains(QStringLiteral("<price>10.00</price>")));
  EXPECT_EQ(refs.count(QStringLiteral("<employee>")), 155 + 1);
}

// The buyers' cards are looked up in one read of the clients' codes: an
// invoice of a buyer met for the first time costs the run no more
// statements than one of a buyer met before.
TEST_F(ZorvinSql, ANewBuyerCostsTheRunNoStatementOfItsOwn) {
  sys::ScopedManualTime at(QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7)));
  addBuyer();
  const long long before = statementsOfARun();
  saveInvoice(901, {line(1)});  // the buyer's first
  const long long first = statementsOfARun();
  saveInvoice(902, {line(1)});  // the buyer's second
  const long long second = statementsOfARun();
  EXPECT_EQ(first - before, second - first) << before << " " << first << " " << second;
  EXPECT_TRUE(file(QStringLiteral("client/documents20261214090507.xml")).contains(QStringLiteral("<outercode>902</outercode>")));
}

// The 200 buyer types and the 155 group codes' names are read together,
// not a statement each: a whole run costs fewer statements than there are
// group codes, and the kept ones still name the buyers and the employees as
// before (TheFourFilesAndTheGridEqualTheReference).
TEST_F(ZorvinSql, TheBuyerTypesAndGroupNamesCostTheRunNoStatementEach) {
  sys::ScopedManualTime at(QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7)));
  // 12 now; a statement a group code was 166, one a type 364.
  EXPECT_LT(statementsOfARun(), 30);
}

// The lines of the period's invoices and receipts are read in one statement
// each, not one a document: a run over 30 more of each costs what a run over
// 3 more does, and each document's lines keep their order.
TEST_F(ZorvinSql, TheDocumentsLinesCostTheRunTheSameStatementsHoweverManyDocuments) {
  sys::ScopedManualTime at(QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7)));
  addBuyer();
  // An invoice and a receipt of two lines each: 3 then 1, as stored.
  auto documents = [&](int from, int to) {
    for (int n = from; n < to; ++n) {
      saveInvoice(n, {line(3), line(1)});
      Prihod_1 p;
      p.setN(n);
      p.setK_p(1998);
      p.setD(12);
      p.setM(12);
      p.setG(26);
      p.setF1(true);
      p.setF2(true);
      p.setKurs(1);
      ASSERT_GT(DataModDocs().SaveNewPrh(p, {line(3), line(1)}), 0);
    }
  };
  documents(901, 904);
  const long long three = statementsOfARun();
  const QString docs = file(QStringLiteral("client/documents20261214090507.xml"));
  // The invoice's and then the receipt's lines of 903, each in stored order.
  const qsizetype invoice = docs.indexOf(QStringLiteral("<invoice>\r\n            <outercode>903</outercode>"));
  const qsizetype receipt = docs.indexOf(QStringLiteral("<skusreceipt>\r\n            <outercode>903</outercode>"));
  ASSERT_GE(invoice, 0);
  ASSERT_GT(receipt, invoice);
  for (qsizetype at : {invoice, receipt}) {
    const qsizetype first = docs.indexOf(QStringLiteral("<quantity>3.00</quantity>"), at);
    const qsizetype second = docs.indexOf(QStringLiteral("<quantity>1.00</quantity>"), at);
    EXPECT_GT(first, at);
    EXPECT_GT(second, first);
  }
  documents(904, 931);
  const long long thirty = statementsOfARun();
  EXPECT_EQ(thirty, three) << "3 more documents of each kind: " << three << " statements, 30 more: " << thirty;
  const QString after = file(QStringLiteral("client/documents20261214090507.xml"));
  EXPECT_TRUE(after.contains(QStringLiteral("<invoice>\r\n            <outercode>930</outercode>")));
  EXPECT_TRUE(after.contains(QStringLiteral("<skusreceipt>\r\n            <outercode>930</outercode>")));
}

TEST_F(ZorvinSql, EachRunAnnouncesItsFileAfterTheEarlierOnesAndKeepsThePeersSection) {
  const QString log = env->exp + QStringLiteral("/filelog.xml");
  QDir().mkpath(env->exp);
  test::writeFile(log, "<fileslog>\r\n    <vururar>\r\n      <chicago1 status=\"true\" />\r\n    </vururar>\r\n"
                       "    <client />\r\n</fileslog>\r\n");
  {
    sys::ScopedManualTime at(QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7)));
    MakerRun r = run("TFormRepSaleZorvin");
    RunMakerReport(r);
  }
  {
    sys::ScopedManualTime at(QDateTime(QDate(2026, 12, 14), QTime(9, 6, 0)));
    MakerRun r = run("TFormRepSaleZorvin");
    RunMakerReport(r);
  }
  EXPECT_EQ(file(QStringLiteral("filelog.xml")).toStdString(),
            std::string("<fileslog>\r\n    <vururar>\r\n      <chicago1 status=\"true\" />\r\n    </vururar>\r\n"
                        "    <client>\r\n      <documents20261214090507 status=\"false\" />\r\n"
                        "      <documents20261214090600 status=\"false\" />\r\n    </client>\r\n</fileslog>\r\n"));
  EXPECT_TRUE(QFileInfo::exists(env->exp + QStringLiteral("/client/documents20261214090507.xml")));
  EXPECT_TRUE(QFileInfo::exists(env->exp + QStringLiteral("/client/documents20261214090600.xml")));
  EXPECT_FALSE(QFileInfo::exists(env->exp + QStringLiteral("/new_filelog.xml")));
  EXPECT_TRUE(xmllintTakes(log));
}

TEST_F(ZorvinSql, GroupsLeaveOutOtherGoodsAndTheirBuyers) {
  MakerRun r = run("TFormRepSaleZorvin");
  r.settings.groups = {{1, false}, {2, true}, {3, false}};
  RunMakerReport(r);
  const QString refs = file(QStringLiteral("references.xml"));
  EXPECT_TRUE(refs.contains(QStringLiteral("<code>2003</code>")));
  EXPECT_FALSE(refs.contains(QStringLiteral("<code>2001</code>")));
  EXPECT_EQ(refs.count(QStringLiteral("<SKUgroup>")), 1);
  EXPECT_FALSE(refs.contains(QStringLiteral("<code>1004</code>")));  // only tea and coffee bought
}

TEST(ZorvinSet, TheBuyerTypeCodes) {
  EXPECT_EQ(ZorvinTypeCodes(QStringLiteral("12-7")), std::make_pair(QStringLiteral("12"), QStringLiteral("7")));
  EXPECT_EQ(ZorvinTypeCodes(QStringLiteral("127")), std::make_pair(QStringLiteral("2"), QStringLiteral("9")));
  EXPECT_EQ(ZorvinTypeCodes(QStringLiteral("12-")), std::make_pair(QStringLiteral("12"), QString()));
  EXPECT_EQ(ZorvinTypeCodes(QStringLiteral("  ")), std::make_pair(QStringLiteral("2"), QStringLiteral("9")));
}

TEST(ZorvinSet, TheFileModeRefusesTheRun) {
  test::TravelEnv t;
  MakerRun r = t.run("TFormRepSaleZorvin");
  EXPECT_THROW(RunMakerReport(r), std::runtime_error);
  EXPECT_FALSE(QFileInfo::exists(t.exp() + QStringLiteral("/references.xml")));
}

}  // namespace zorvin_test
}  // namespace lmw::maker
