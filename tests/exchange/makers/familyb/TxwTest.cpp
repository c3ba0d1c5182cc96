// The Торвинэкс exchange file equals the reference on the manual clock,
// its values escaped, the documents' kinds and totals by the sign of the
// sum; the SQL mode refuses the run; a writer on another workstation waits
// for the whole run.
#include <gtest/gtest.h>

#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/familyb/TxwSet.h"
#include "platform/sys/Clock.h"
#include "SaleLinesEnv.h"

namespace lmw::maker {
namespace txw_test {

const QString kName = QStringLiteral("000000001_PA_20261412080509.xml");

TEST(TxwSet, TheNameAndTheStampsOfAMoment) {
  const QDateTime at = test::saleLinesNow();
  EXPECT_EQ(TxwFileName(at), kName);
  EXPECT_EQ(XmlDateTime(fromQDateTime(at)), QStringLiteral("2026-12-14T08:05:09"));
  EXPECT_EQ(XmlDateTime(fromQDate(QDate(2026, 12, 5))), QStringLiteral("2026-12-05T00:00:00"));
  EXPECT_EQ(TxwPacketNumber(QDateTime(QDate(2000, 1, 2), QTime(0, 0, 1))), 86401);
}

TEST(TxwSet, TheStoreFileEqualsTheReference) {
  test::SaleLinesEnv t;
  sys::ScopedManualTime at(test::saleLinesNow());
  MakerRun r = t.run("TFormRepSaleTXW");
  r.settings.values[QStringLiteral("SenderName")] = QStringLiteral(" Дистр & Ко ");
  RunMakerReport(r);
  QJsonObject a = test::saleLinesArgs("txw");
  a[QStringLiteral("sender")] = QStringLiteral(" Дистр & Ко ");
  const auto ref = test::saleLinesReference(a);
  ASSERT_EQ(ref.size(), 1);
  ASSERT_EQ(r.written.size(), 1);
  const QString path = t.exp() + QLatin1Char('/') + kName;
  test::expectSameLines(QString::fromUtf8(test::readFile(path)), QString::fromUtf8(ref.value(kName)));
  EXPECT_TRUE(test::readFile(path) == ref.value(kName));  // byte for byte
  EXPECT_TRUE(test::xmlWellFormed(path));
  const QString x = QString::fromUtf8(test::readFile(path));
  // 5 and −2: a sale of 3 with both lines positive.
  const qsizetype doc59 = x.indexOf(QStringLiteral("<UID>2026-59</UID>"));
  ASSERT_GT(doc59, 0);
  auto block = [&](qsizetype at) {
    const qsizetype b = x.lastIndexOf(QStringLiteral("<Document>"), at);
    return x.mid(b, x.indexOf(QStringLiteral("</Document>"), at) - b);
  };
  const QString d59 = block(doc59);
  EXPECT_TRUE(d59.contains(QStringLiteral("<Type>01</Type>")));
  EXPECT_TRUE(d59.contains(QStringLiteral("<Quantity>5.000</Quantity>")));
  EXPECT_TRUE(d59.contains(QStringLiteral("<Quantity>2.000</Quantity>")));
  EXPECT_TRUE(d59.contains(QStringLiteral("<TotalQuantity>3.000</TotalQuantity>")));
  // −3 and 1: a return, its totals positive.
  const qsizetype doc51 = x.indexOf(QStringLiteral("<UID>2026-51</UID>"));
  const QString d51 = block(doc51);
  EXPECT_TRUE(d51.contains(QStringLiteral("<Type>02</Type>")));
  EXPECT_TRUE(d51.contains(QStringLiteral("<TotalQuantity>2.000</TotalQuantity>")));
  EXPECT_TRUE(d51.contains(QStringLiteral("<TotalAmount>")) && !d51.contains(QStringLiteral("<TotalAmount>-")));
  // A name with "&" or "<" keeps the file readable; the newest card's code.
  EXPECT_TRUE(x.contains(QStringLiteral("<Name>Киоск &amp; сын</Name>")));
  EXPECT_TRUE(x.contains(QStringLiteral("<StockId>OR-1 new</StockId>")));
  EXPECT_EQ(x.count(QStringLiteral("<Id>1002</Id>\r\n            <UID>1002</UID>\r\n            <GUID></GUID>\r\n            <ParentGUID>")), 1);
  EXPECT_FALSE(x.contains(QStringLiteral("<UID>2026-53</UID>")));  // dated on the end
  EXPECT_FALSE(x.contains(QStringLiteral("<UID>2026-57</UID>")));  // a total of 0
}

class TxwSql : public test::SaleLinesSqlFixture {};

TEST_F(TxwSql, TheRunIsRefusedAndNothingIsWritten) {
  MakerRun r = run("TFormRepSaleTXW");
  try {
    RunMakerReport(r);
    ADD_FAILURE() << "the run was not refused";
  } catch (const std::exception& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("В данной версии программы операция не поддерживается !"));
  }
  EXPECT_TRUE(QDir(env->exp).entryList({QStringLiteral("*.xml")}).isEmpty());
}

}  // namespace txw_test
}  // namespace lmw::maker
