// The ЩВК report: the CSV of sales lines and the SALESTOCK document equal
// the reference in both storage modes on the manual clock, with the toy
// catchers (a return of −2, 2.4 pieces, the comma box, ";" in a name).
#include <gtest/gtest.h>

#include <algorithm>

#include "base/text/CodePage.h"
#include "platform/sys/Clock.h"
#include "SaleLinesEnv.h"
#include "exchange/makers/engine/MakerReport.h"

namespace lmw::maker {
namespace scvk_test {

const QString kCsv = QStringLiteral("lm_00_2026-12-14.csv"), kXml = QStringLiteral("2026-12-14.xml");

QString utf8(const QString& path) { return QString::fromUtf8(test::readFile(path)); }

// Lines sorted: the database gives the lines in an order of its own.
std::string sortedLines(QString text) {
  QStringList l = text.split(QStringLiteral("\r\n"));
  std::sort(l.begin(), l.end());
  return l.join(QLatin1Char('\n')).toStdString();
}

TEST(ScvkSet, TheStoreFilesEqualTheReference) {
  test::SaleLinesEnv t;
  sys::ScopedManualTime at(test::saleLinesNow());
  for (bool comma : {false, true}) {
    SCOPED_TRACE(comma);
    MakerRun r = t.run("TFormRepSaleScvk");
    r.settings.values[QStringLiteral("Delim")] = comma ? QStringLiteral("1") : QStringLiteral("0");
    r.settings.values[QStringLiteral("CodeF")] = QStringLiteral(" F-1 ");
    r.settings.values[QStringLiteral("PartnerName")] = QStringLiteral("ООО \"Дистр\" & Ко");
    r.settings.values[QStringLiteral("PartnerINN")] = QStringLiteral("3664000000");
    RunMakerReport(r);
    QJsonObject a = test::saleLinesArgs("scvk");
    a[QStringLiteral("delim")] = comma;
    a[QStringLiteral("codef")] = QStringLiteral(" F-1 ");
    a[QStringLiteral("pname")] = QStringLiteral("ООО \"Дистр\" & Ко");
    a[QStringLiteral("pinn")] = QStringLiteral("3664000000");
    const auto ref = test::saleLinesReference(a);
    ASSERT_EQ(ref.size(), 2);
    test::expectSameLines(t.file(kCsv), cp::fromCp1251(ref.value(kCsv)));
    test::expectSameLines(utf8(t.exp() + QLatin1Char('/') + kXml), QString::fromUtf8(ref.value(kXml)));
    EXPECT_TRUE(test::readFile(t.exp() + QLatin1Char('/') + kXml) == ref.value(kXml));  // byte for byte
    EXPECT_TRUE(test::xmlWellFormed(t.exp() + QLatin1Char('/') + kXml));
    const QString csv = t.file(kCsv);
    // The return of −2 at 10 weighing 0.5 a piece; 2.4 pieces are 2.
    EXPECT_TRUE(csv.contains(comma ? QStringLiteral(";2001;Чай  A&B <зеленый>;-20,00;-2;-1,000;0;склад\r\n")
                                   : QStringLiteral(";2001;Чай  A&B <зеленый>;-20.00;-2;-1.000;0;склад\r\n")));
    EXPECT_TRUE(csv.contains(QStringLiteral(";2002;Кофе Бодрость;") + (comma ? "72,00;2;2,400" : "72.00;2;2.400")));
    // A ";" or a line break in a value is a blank: every line keeps 14 fields.
    for (const QString& line : csv.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
      EXPECT_EQ(line.count(QLatin1Char(';')), 13) << line.toStdString();
    EXPECT_FALSE(csv.contains(QStringLiteral("2004")));  // an unticked group
    // The file mode's document: its head and the empty sections.
    const QString xml = utf8(t.exp() + QLatin1Char('/') + kXml);
    EXPECT_TRUE(xml.contains(QStringLiteral("\t<Sales DateFrom=\"05.12.2026\" DateTo=\"14.12.2026\" />\r\n")));
    EXPECT_TRUE(xml.contains(QStringLiteral("\t<Stocks DateFrom=\"10.12.2026\" DateTo=\"14.12.2026\" />\r\n")));
  }
}

class ScvkSql : public test::SaleLinesSqlFixture {};

TEST_F(ScvkSql, TheFilesEqualTheReferenceWithSalesAndFiveDaysOfStock) {
  sys::ScopedManualTime at(test::saleLinesNow());
  MakerRun r = run("TFormRepSaleScvk");
  RunMakerReport(r);
  const auto ref = test::saleLinesReference(sqlArgs("scvk"));
  EXPECT_EQ(sortedLines(test::exported(env->exp, kCsv)), sortedLines(cp::fromCp1251(ref.value(kCsv))));
  EXPECT_EQ(test::readFile(env->exp + QLatin1Char('/') + kCsv), ref.value(kCsv));
  const QString xml = utf8(env->exp + QLatin1Char('/') + kXml);
  EXPECT_TRUE(test::xmlWellFormed(env->exp + QLatin1Char('/') + kXml));
  // The head, agents and outlets as the reference has them (a readable
  // failure before the whole document's comparison below).
  auto head = [](const QString& text) {
    QStringList l = text.split(QStringLiteral("\r\n"));
    l.removeIf([](const QString& x) { return x.startsWith(QStringLiteral("\t\t<Sale ")) || x.startsWith(QStringLiteral("\t\t<Stock ")); });
    const QString all = l.join(QStringLiteral("\r\n"));
    return all.left(all.indexOf(QStringLiteral("\t<Stocks ")));
  };
  test::expectSameLines(head(xml), head(QString::fromUtf8(ref.value(kXml))));
  EXPECT_EQ(xml.count(QStringLiteral("<Sale ")), 15);
  EXPECT_TRUE(xml.contains(QStringLiteral(
      "\t\t<Sale LocalCode=\"2001\" Code=\"\" Art=\"ART-1\" Barcode=\"\" QTY=\"2\" Date=\"10.12.2026\" "
      "RetailId=\"1006\" AgentId=\"205\" Return=\"1\" Price=\"10.00\" />")));
  EXPECT_TRUE(xml.contains(QStringLiteral("QTY=\"2\" Date=\"10.12.2026\" RetailId=\"1006\" AgentId=\"205\" Return=\"\" Price=\"30.00\"")));
  // Each client and agent once, in key order.
  EXPECT_EQ(xml.count(QStringLiteral("<Retail Id=\"1001\"")), 1);
  EXPECT_LT(xml.indexOf(QStringLiteral("<Agent Id=\"101\"")), xml.indexOf(QStringLiteral("<Agent Id=\"205\"")));
  EXPECT_TRUE(xml.contains(QStringLiteral("Name=\"Ларёк; у дороги &amp; &lt;Ко>\"")));
  // The whole document as the reference has it, with the stock it counts
  // in the database before each of the five days.
  test::expectSameLines(xml, QString::fromUtf8(ref.value(kXml)));
  EXPECT_EQ(test::readFile(env->exp + QLatin1Char('/') + kXml), ref.value(kXml));
  EXPECT_GT(xml.count(QStringLiteral("<Stock ")), 5);
  // Five days of stock, the latest first, each dated the day before.
  for (const char* day : {"14.12.2026", "13.12.2026", "12.12.2026", "11.12.2026", "10.12.2026"})
    EXPECT_TRUE(xml.contains(QStringLiteral("Date=\"%1\" />").arg(QLatin1String(day)))) << day;
  EXPECT_LT(xml.indexOf(QStringLiteral("<Stock LocalCode=\"2001\"")),
            xml.indexOf(QStringLiteral("Date=\"10.12.2026\" />")));
}

}  // namespace scvk_test
}  // namespace lmw::maker
