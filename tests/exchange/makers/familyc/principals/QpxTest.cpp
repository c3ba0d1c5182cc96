// The Промвелта and Ярвенский кондитер request files against the fixture's
// reference (byte for byte, on the manual clock), read back by xmllint and
// Python's ElementTree; their file-mode run that writes the print text only.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "PrincipalEnv.h"
#include "base/text/CodePage.h"
#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/xml/XmlSets.h"
#include "exchange/makers/familyc/FamilyCSets.h"
#include "exchange/makers/familyc/principals/QpxSet.h"
#include "platform/sys/Clock.h"

namespace lmw::maker {
namespace {

using test::principal::countWith;
using test::principal::entityWith;
using test::xmlsets::entities;

// The names stand in ascending order because they are compared with QMap::keys(), which gives its
// keys sorted.
const QStringList kFiles{"C.xml", "I.xml", "L.xml", "M.xml", "P.xml", "Q.xml", "R.xml", "S.xml"};

// These arguments must match the run that qpxRun prepares and the clock that QpxSql sets: the
// blanks around D7, the 5 days, the end date 15.03.2024 and the writing day 16.03.2024. A value
// changed on one side alone makes the byte comparison fail. stock = false goes with the setting
// NotOst = 1.
QJsonObject qpxArgs(const char* set, const QJsonArray& order, bool stock = true) {
  return {{QStringLiteral("set"), QString::fromLatin1(set)},
          {QStringLiteral("date"), QJsonArray{15, 3, 2024}},
          {QStringLiteral("days"), 5},
          {QStringLiteral("groups"), QJsonArray{1, 2}},
          {QStringLiteral("id"), QStringLiteral(" D7 ")},
          {QStringLiteral("today"), QJsonArray{16, 3, 2024}},
          {QStringLiteral("client_order"), order},
          {QStringLiteral("stock"), stock}};
}

// Prepares a run but does not start it, so that a test can still change settings before
// RunMakerReport. days is text, as the setting is, which lets a test give an empty string or
// letters.
MakerRun qpxRun(const test::MakerEnv& e, const char* cls, const char* days = "5") {
  InstallFamilyCSets();
  MakerRun r = test::principal::run(e, cls);
  r.settings.values[QStringLiteral("ID")] = QStringLiteral(" D7 ");
  r.settings.values[QStringLiteral("DayCount")] = QString::fromLatin1(days);
  return r;
}

// Goes by the names in the reference: a file in dir that the reference lacks is not looked at, and
// the test with the old R.xml relies on this. The paths are gathered so that one xmllint call
// checks them together.
void expectReference(const QString& dir, const QMap<QString, QByteArray>& ref) {
  QStringList paths;
  for (auto it = ref.begin(); it != ref.end(); ++it) {
    SCOPED_TRACE(it.key().toStdString());
    const QString path = dir + QLatin1Char('/') + it.key();
    EXPECT_EQ(test::xmlsets::firstDiff(test::readFile(path), it.value()), "");
    paths << path;
  }
  EXPECT_EQ(test::xmlsets::xmllint(paths), 0);
}

class QpxSql : public test::MakerSqlFixture {
 protected:
  QString json() const override { return test::principal::principalJson(); }
  void SetUp() override {
    test::MakerSqlFixture::SetUp();
    // The day the records are written differs from the report's end.
    env->env.time.clock.set(QDateTime(QDate(2024, 3, 16), QTime(9, 30)));
  }
  // The clients in the order in which the storage hands them out. The reference gets this order as
  // an argument, since a byte comparison would fail on the same clients written in another order.
  QJsonArray clientOrder() const {
    QJsonArray order;
    makerRepStorage().Clients([&](const Pk& k, int) { order.append(int(k.kod())); });
    return order;
  }
};

TEST_F(QpxSql, TheEightFilesOfTheDatabase) {
  MakerRun r = qpxRun(*env, "TFormRepSaleQPX");
  RunMakerReport(r);
  const QMap<QString, QByteArray> ref = test::principal::reference(qpxArgs("qpx", clientOrder()));
  ASSERT_EQ(ref.keys(), kFiles);
  expectReference(env->exp, ref);
  const QString dir = env->exp + QLatin1Char('/');
  // Two goods items of one maker's code report as one product a day.
  const QJsonArray R = entities(dir + QStringLiteral("R.xml"));
  const QJsonObject a100 = entityWith(R, QStringLiteral("dateApplied"), QStringLiteral("11.03.2024"));
  EXPECT_EQ(a100[QStringLiteral("productId")].toString(), QStringLiteral("A-100"));
  EXPECT_EQ(countWith(R, QStringLiteral("productId"), QStringLiteral("A-100")), 5);
  // 13 cookies A at the start of the 11th (10 + 4 less 1 sold on the 1st), 3 + 1 sold and
  // 2 received that day.
  EXPECT_EQ(a100[QStringLiteral("quantityS")].toString(), QStringLiteral("13"));
  EXPECT_EQ(a100[QStringLiteral("quantityIn")].toString(), QStringLiteral("2"));
  EXPECT_EQ(a100[QStringLiteral("quantityO")].toString(), QStringLiteral("4"));
  EXPECT_EQ(a100[QStringLiteral("Product")].toString(), QStringLiteral("-"));
  // 0.4 toffees left after the day's sale of 1: written as 0, valued 0.00.
  bool toffee = false;
  // Two attributes pick the row, so entityWith, which takes one, does not serve. The flag is
  // needed because the expectations inside run only when a row matches; without it a missing row
  // would go unnoticed.
  for (const QJsonValue& v : R)
    if (v[QStringLiteral("productId")] == QStringLiteral("I-50") && v[QStringLiteral("dateApplied")] == QStringLiteral("12.03.2024")) {
      EXPECT_EQ(v[QStringLiteral("quantityE")].toString(), QStringLiteral("0"));
      EXPECT_EQ(v[QStringLiteral("quantityO")].toString(), QStringLiteral("1"));
      EXPECT_EQ(v[QStringLiteral("sum")].toString(), QStringLiteral("0.00"));
      toffee = true;
    }
  EXPECT_TRUE(toffee);
  const QJsonArray S = entities(dir + QStringLiteral("S.xml"));
  // A zero purchase price counts as a hundredth; 2.6 is written as 3.
  const QJsonObject zephyr = entityWith(S, QStringLiteral("productId"), QStringLiteral("Z-20"));
  EXPECT_EQ(zephyr[QStringLiteral("sumNSV")].toString(), QStringLiteral("0.03"));
  EXPECT_EQ(zephyr[QStringLiteral("sumGSV")].toString(), QStringLiteral("30.00"));
  EXPECT_EQ(entityWith(S, QStringLiteral("productId"), QStringLiteral("M-30"))[QStringLiteral("quantity")].toString(),
            QStringLiteral("3"));
  // The invoice of the end date and the wafers without a maker's code are not there.
  EXPECT_EQ(countWith(S, QStringLiteral("rashNum"), QStringLiteral("32")), 0);
  EXPECT_EQ(countWith(S, QStringLiteral("Product"), QStringLiteral("Вафли")), 0);
  EXPECT_EQ(entityWith(S, QStringLiteral("clientId"), QStringLiteral("1001"))[QStringLiteral("manId")].toString(),
            QStringLiteral("205"));
  const QJsonArray M = entities(dir + QStringLiteral("M.xml"));
  EXPECT_EQ(countWith(M, QStringLiteral("firstName"), QStringLiteral("Все")), 0);
  // 205 is also the manId that S.xml gave client 1001 above, so the link from one file to the
  // other is followed here.
  EXPECT_EQ(entityWith(M, QStringLiteral("manId"), QStringLiteral("205"))[QStringLiteral("firstName")].toString(),
            QStringLiteral("Розница"));
  EXPECT_EQ(countWith(M, QStringLiteral("manId"), QStringLiteral("460")), 0);  // past 450
  const QJsonArray C = entities(dir + QStringLiteral("C.xml"));
  EXPECT_EQ(entityWith(C, QStringLiteral("clientId"), QStringLiteral("1002"))[QStringLiteral("clientINN")].toString(),
            QStringLiteral("000000000000"));
  EXPECT_EQ(entityWith(C, QStringLiteral("clientId"), QStringLiteral("1002"))[QStringLiteral("clientAddr")].toString(),
            QStringLiteral("(нет)"));
  EXPECT_EQ(entityWith(C, QStringLiteral("clientId"), QStringLiteral("1003")).isEmpty(), true);
  const QJsonArray I = entities(dir + QStringLiteral("I.xml"));
  EXPECT_EQ(entityWith(I, QStringLiteral("productId"), QStringLiteral("M-30"))[QStringLiteral("mInvNum")].toString(),
            QStringLiteral("-"));
  // The load date comes from the clock, 16.03.2024, and not from the report's end, 15.03.2024; the
  // fixture keeps the two a day apart so that a mix-up shows.
  EXPECT_EQ(entityWith(entities(dir + QStringLiteral("L.xml")), QStringLiteral("locId"), QStringLiteral("0"))
                [QStringLiteral("dateLoad")].toString(),
            QStringLiteral("16.03.2024"));
  // The print text: the period and its days.
  const QStringList print = cp::fromCp1251(test::readFile(r.PrintPath())).split(QStringLiteral("\r\n"));
  ASSERT_GE(print.size(), 4);
  // The period starts DayCount days before its end: 15.03 less 5 days is 10.03. The end date
  // itself is left out, so the days are the 10th to the 14th.
  EXPECT_EQ(print[1], QStringLiteral("10.03.24 15.03.24 5"));
  EXPECT_EQ(print[4], QStringLiteral("Отчеты записаны в папку ") + env->exp);
  EXPECT_TRUE(r.PrintPath().endsWith(QStringLiteral("saleQPX-FormRepSaleQPX.txt")));
}

// The same store and settings through the other form. Here productId is the article, such as
// Y7030, and fractions are cut off: 3.5 becomes 3 and 2.7 becomes 2, while the QPX form writes a
// sale of 2.6 as 3.
TEST_F(QpxSql, YarvenTakesTheArticleAndWholeUnits) {
  MakerRun r = qpxRun(*env, "TFormRepSaleYarven");
  RunMakerReport(r);
  expectReference(env->exp, test::principal::reference(qpxArgs("yarven", clientOrder())));
  const QJsonArray R = entities(env->exp + QStringLiteral("/R.xml"));
  // 3.5 at the start becomes 3; the receipt of 2.7 on the 12th moves 2.
  const QJsonObject m13 = [&] {
    for (const QJsonValue& v : R)
      if (v[QStringLiteral("productId")] == QStringLiteral("Y7030") && v[QStringLiteral("dateApplied")] == QStringLiteral("12.03.2024"))
        return v.toObject();
    return QJsonObject();
  }();
  EXPECT_EQ(m13[QStringLiteral("quantityS")].toString(), QStringLiteral("3"));
  EXPECT_EQ(m13[QStringLiteral("quantityIn")].toString(), QStringLiteral("2"));
  const QJsonArray Q = entities(env->exp + QStringLiteral("/Q.xml"));
  EXPECT_EQ(countWith(Q, QStringLiteral("name"), QStringLiteral("Зефир")), 0);  // no article
  EXPECT_EQ(entityWith(Q, QStringLiteral("name"), QStringLiteral("Вафли"))[QStringLiteral("extId")].toString(),
            QStringLiteral("Y7010"));
  EXPECT_TRUE(r.PrintPath().endsWith(QStringLiteral("saleYarven-FormRepSaleYarven.txt")));
}

TEST_F(QpxSql, LeavingTheStockOutKeepsAnOldStockFile) {
  QDir().mkpath(env->exp);
  test::writeFile(env->exp + QStringLiteral("/R.xml"), "old");
  MakerRun r = qpxRun(*env, "TFormRepSaleQPX");
  r.settings.values[QStringLiteral("NotOst")] = QStringLiteral("1");
  RunMakerReport(r);
  // The reference made with stock = false cannot contain R.xml, or its bytes would be compared
  // with "old" here and fail.
  expectReference(env->exp, test::principal::reference(qpxArgs("qpx", clientOrder(), false)));
  EXPECT_EQ(test::readFile(env->exp + QStringLiteral("/R.xml")), QByteArray("old"));
}

// Counting back 20 days from 15.03.2024 crosses the 29th of February: 15 days lead to 29.02 and 5
// more to 24.02. An empty setting and one of letters end at the same default.
TEST_F(QpxSql, ADayCountThatIsNoNumberIsTwenty) {
  for (const char* days : {"", "abc"}) {
    MakerRun r = qpxRun(*env, "TFormRepSaleQPX", days);
    RunMakerReport(r);
    EXPECT_EQ(r.DayCount, 20) << days;
    EXPECT_EQ(cp::fromCp1251(test::readFile(r.PrintPath())).split(QStringLiteral("\r\n")).value(1),
              QStringLiteral("24.02.24 15.03.24 20"));
  }
}

TEST(QpxFile, TheFileModeRunWritesThePrintTextAlone) {
  test::MakerEnv e(test::principal::principalJson());
  for (const char* cls : {"TFormRepSaleQPX", "TFormRepSaleYarven"}) {
    MakerRun r = qpxRun(e, cls);
    RunMakerReport(r);
    // The print text is written elsewhere, or this listing would not be empty. Both classes share
    // one environment, so the second pass also sees whatever the first left in the folder.
    EXPECT_TRUE(QDir(e.exp).entryList(QDir::Files).isEmpty()) << cls;
    const QString print = cp::fromCp1251(test::readFile(r.PrintPath()));
    EXPECT_TRUE(print.contains(QStringLiteral("10.03.24 15.03.24 5\r\n"))) << cls;
    EXPECT_TRUE(print.contains(QStringLiteral("Отчеты записаны в папку ") + e.exp)) << cls;
  }
}

TEST(QpxMerge, TheFirstRowOfADayAndCodeTakesTheOthers) {
  // Rows 0 and 3 share day 100 and code A and are not neighbours; row 1 differs in the day, row 2
  // in the code. Row 0 therefore becomes 1 + 2 = 3 pieces, a sum of 10 + 20 = 30, incoming -2 + 1
  // = -1 and outgoing 5 + 1 = 6.
  std::vector<QpxDayRow> rows(4);
  rows[0] = {100, "A", 1, 10, -2, 0, 5};
  rows[1] = {101, "A", 7};
  rows[2] = {100, "B", 3};
  rows[3] = {100, "A", 2, 20, 1, 0, 1};
  MergeByProductCode(rows);
  EXPECT_EQ(rows[0].Kol, 3);
  EXPECT_EQ(rows[0].Sum, 30);
  EXPECT_EQ(rows[0].KolPlus, -1);
  EXPECT_EQ(rows[0].KolMinus, 6);
  // A merged row stays in the vector and is only marked, so the other rows keep their indices.
  EXPECT_TRUE(rows[3].gone);
  EXPECT_FALSE(rows[1].gone || rows[2].gone);
  // A merged row with -2 coming in and 5 going out is written 0 in, 7 out.
  double in = -2, out = 5;
  // Both arguments are changed in place. The negative receipt is moved over to the issues, 5 -
  // (-2) = 7, so the difference in - out stays -7.
  MoveNegativeMovements(in, out);
  EXPECT_EQ(in, 0);
  EXPECT_EQ(out, 7);
}

}  // namespace
}  // namespace lmw::maker
