// The client documents for ST-Чикаго: the default period of one day (the
// end date excluded), invoices, returns and receipts with their items as
// Python reads them, a zero-sum invoice in neither list, a buyer outside the
// groups with buy point "0", the goods-group filter, the representative
// codes with their replacements, the file log made when missing, and the
// whole file against a writer of its own.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>

#include "ChicagoEnv.h"
#include "base/dates/DateTime.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {
namespace {

using namespace test;
using salesforce::ChicagoExchange;

ChicagoExchange documentsRun(const ChicagoEnv& e) {
  ChicagoExchange x = e.exchange();
  x.DatBegin = fromQDate(QDate(2024, 3, 8));
  x.DatEnd = fromQDate(QDate(2024, 3, 9));
  x.CBoxNkl = x.CBoxRet = x.CBoxPr = true;
  return x;
}

QStringList outercodes(const QJsonObject& d, const char* list) {
  QStringList out;
  for (const QJsonValue& v : d[QLatin1String(list)].toArray()) out << v.toObject()["fields"].toObject()["outercode"].toString();
  return out;
}

TEST(ChicagoDocuments, TheDayOfThePeriodWithItsInvoicesReturnsAndReceipts) {
  ChicagoEnv e;
  ChicagoExchange x = documentsRun(e);
  x.ReplMemo = {QStringLiteral("104=AG-4")};
  const QString path = x.WriteDocuments();
  EXPECT_EQ(flatStoreLockDepth(), 0);
  EXPECT_TRUE(path.endsWith(QStringLiteral("/client/documents20240315102030.xml")));
  EXPECT_EQ(xmllint(path), QString());
  const QString golden = fixturePath(QStringLiteral("exchange/salesforce/chicago/golden/documents.xml"));
  if (qEnvironmentVariableIsSet("LMW_UPDATE_GOLDEN")) writeFile(golden, readFile(path));
  EXPECT_EQ(readFile(path).toStdString(), readFile(golden).toStdString());
  // The whole file as a writer of its own makes it from the description:
  // every list, entry, field and item in order.
  EXPECT_EQ(readFile(path).toStdString(),
            runPython({chicagoWriter(), QStringLiteral("documents"), chicagoJson(), x.SetGrK, QString::number(x.Sh),
                       QStringLiteral("2024-03-08"), QStringLiteral("2024-03-09"), x.ReplMemo.join(QString())})
                .toStdString());
  const QJsonObject d = pythonJson({chicagoPy(), QStringLiteral("documents"), path});
  // 109 sums to zero, 110 lies on the end date, 111 is not posted.
  EXPECT_EQ(outercodes(d, "invoices"), QStringList({QStringLiteral("107")}));
  EXPECT_EQ(outercodes(d, "skusReturns"), QStringList({QStringLiteral("108")}));
  EXPECT_EQ(outercodes(d, "skusreceipts"), QStringList({QStringLiteral("5")}));
  const QJsonObject inv = d["invoices"].toArray()[0].toObject();
  const QJsonObject f = inv["fields"].toObject();
  EXPECT_EQ(f["buypointcode"].toString(), QStringLiteral("0"));  // buyer 1003 is outside the groups
  EXPECT_EQ(f["firmcode"].toString(), QStringLiteral("102"));
  EXPECT_EQ(f["employeecode"].toString(), QStringLiteral("103"));
  EXPECT_EQ(f["date"].toString(), QStringLiteral("08.03.24"));
  const QJsonArray items = inv["items"].toArray();
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0].toObject()["amount"].toString(), QStringLiteral("25.00"));
  EXPECT_EQ(items[0].toObject()["priceDiscount"].toString(), QStringLiteral("12.50"));
  const QJsonObject ret = d["skusReturns"].toArray()[0].toObject();
  EXPECT_EQ(ret["fields"].toObject()["buypointcode"].toString(), QStringLiteral("1001"));
  EXPECT_FALSE(ret["fields"].toObject().contains(QStringLiteral("includevat")));
  EXPECT_EQ(ret["items"].toArray()[0].toObject()["quantity"].toString(), QStringLiteral("1.00"));
  EXPECT_EQ(ret["items"].toArray()[0].toObject()["amount"].toString(), QStringLiteral("12.50"));
  const QJsonObject rec = d["skusreceipts"].toArray()[0].toObject();
  EXPECT_EQ(rec["fields"].toObject()["employeecode"].toString(), QStringLiteral("AG-4"));  // group 104 replaced
  EXPECT_EQ(rec["fields"].toObject()["ownjuridicalpersoncode"].toString(), QStringLiteral("101"));
  EXPECT_EQ(rec["items"].toArray()[0].toObject()["price"].toString(), QStringLiteral("8.40"));
  // The missing file log made with its empty sections and the entry added.
  const QString log = QString::fromUtf8(readFile(e.at(QStringLiteral("filelog.xml"))));
  EXPECT_EQ(log, QStringLiteral("    <fileslog>\r\n        <vururar>\r\n        </vururar>\r\n        <client>\r\n"
                                "      <documents20240315102030 status=\"false\" />\r\n        </client>\r\n"
                                "    </fileslog>\r\n"));
}

TEST(ChicagoDocuments, ChoicesNarrowTheLists) {
  struct Case {
    const char* what;
    std::function<void(ChicagoExchange&)> set;
    QStringList invoices, returns, receipts;
  } cases[] = {
      {"a period of one date", [](ChicagoExchange& x) { x.DatEnd = x.DatBegin; }, {}, {}, {}},
      {"buyers of the groups only", [](ChicagoExchange& x) { x.CBoxSelKl = true; }, {}, {"108"}, {"5"}},
      {"goods group 2", [](ChicagoExchange& x) { includeInSet(x.SetGr, 2); }, {"107"}, {}, {}},
      {"no kind ticked", [](ChicagoExchange& x) { x.CBoxNkl = x.CBoxRet = x.CBoxPr = false; }, {}, {}, {}},
      {"no group chosen", [](ChicagoExchange& x) { x.SetGrK.clear(); }, {"107"}, {"108"}, {"5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChicagoEnv e;
    ChicagoExchange x = documentsRun(e);
    c.set(x);
    const QJsonObject d = pythonJson({chicagoPy(), QStringLiteral("documents"), x.WriteDocuments()});
    EXPECT_EQ(outercodes(d, "invoices"), c.invoices);
    EXPECT_EQ(outercodes(d, "skusReturns"), c.returns);
    EXPECT_EQ(outercodes(d, "skusreceipts"), c.receipts);
  }
}

TEST(ChicagoDocuments, AFailedReadGivesTheLockBack) {
  ChicagoEnv e;
  QFile::remove(fileTable().nt_a.path);
  ChicagoExchange x = documentsRun(e);
  EXPECT_ANY_THROW(x.WriteDocuments());
  EXPECT_EQ(flatStoreLockDepth(), 0);
  EXPECT_FALSE(QFile::exists(e.at(QStringLiteral("filelog.xml"))));
}

}  // namespace
}  // namespace lmw
