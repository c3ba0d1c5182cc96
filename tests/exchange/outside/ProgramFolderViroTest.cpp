// The exchange with the outside warehouse MORVA on a data folder the
// program made itself (goods from 1001, the first card in stock, documents
// of yesterday and today, 4 teas moved to the second account), moved into a
// new database by the program's own store transfer (the exchange works on
// the database only): today's invoices of the main warehouse handed over
// with the goods and clients catalogues, read by Python's XML reader and
// checked well-formed by xmllint; and MORVA's stock set against the main
// warehouse's own, its printed text read by Python, against figures worked
// by hand.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "base/text/CodePage.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/outside/Viro.h"
#include "exchange/outside/ViroCompare.h"
#include "goods/NamedListSave.h"
#include "goods/ScopedLists.h"
#include "model/docs/RecTL.h"
#include "store/NamedLists.h"
#include "support/TestUtil.h"

namespace lmw::test {
namespace {

using outside::TViroCompare;
using outside::TViroConditions;
using outside::TViroExport;


class ProgramFolderViro : public ProgramFolderExchange {
 protected:
  QJsonObject numbers;
  void SetUp() override {
    ProgramFolderExchange::SetUp();
    if (HasFatalFailure()) return;
    numbers = toDatabase();
    ASSERT_EQ(numbers.size(), 3);
    KlientDir().Init();
    globals().CurOperCode = 3;
  }
  QJsonArray readXml(const QString& path) {
    QProcess lint;
    lint.setProcessChannelMode(QProcess::MergedChannels);
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
    lint.waitForFinished(60000);
    EXPECT_EQ(lint.exitCode(), 0) << path.toStdString() << ": " << lint.readAll().toStdString();
    return QJsonDocument::fromJson(
               runFixture({fixturePath(QStringLiteral("exchange/outside/read_viro_xml.py")), path}))
        .array();
  }
  // The numbers of the invoices marked handed over.
  QStringList handedOver() {
    QStringList out;
    fb::Connection c;
    c.open(fdb->params);
    fb::Transaction t(c, fb::TransOptions::read());
    fb::Query q(c, &t);
    q.setSql(QStringLiteral("SELECT DOCNOM FROM BLOCK_DOC ORDER BY DOCNOM"));
    for (q.open(); !q.eof(); q.next()) out << QString::number(q.asIntAt(0));
    q.close();
    return out;
  }
  static TViroConditions today() {
    TViroConditions c;
    c.Sh = 0;
    c.UseDD = false;
    c.datb = fromQDate(QDate(2024, 3, 15));
    c.date = fromQDate(QDate(2024, 3, 16));
    return c;
  }
};

TEST_F(ProgramFolderViro, TodaysInvoicesOfTheMainWarehouseAreHandedOverWithTheCatalogues) {
  const int buyer = numbers[QStringLiteral("2024-03-15/1002")].toInt();
  const int oneTime = numbers[QStringLiteral("2024-03-15/1001")].toInt();
  TViroExport e;
  e.C = today();
  const QString out = tmp.path() + QStringLiteral("/morva");
  e.ExportToFolder(out);
  EXPECT_EQ(e.DocCount, 2);
  const QStringList docs = QDir(out + QStringLiteral("/Doc")).entryList(QDir::Files);
  ASSERT_EQ(docs.size(), 1);
  const QJsonArray d = readXml(out + QStringLiteral("/Doc/") + docs[0]);
  ASSERT_EQ(d.size(), 2);
  // By hand, by number: the buyer's 3 teas at 100 and 2 coffees at 200,
  // the one-time buyer's tea; both of the main warehouse (account 0) of
  // the firm's own organisation (0, written as 1). Yesterday's invoice
  // and the transfer stay home.
  QStringList got;
  for (const QJsonValue& v : d) {
    const QJsonObject o = v.toObject();
    QStringList f;
    for (const char* n : {"DocNom", "DocDat", "CodeKl", "CodeSh", "NameSh", "DocOrgCode", "SFNom"})
      f << o[QString::fromLatin1(n)].toString();
    QStringList rows;  // in the database's order of lines
    for (const QJsonValue& r : o[QStringLiteral("Items")].toArray()) {
      const QJsonObject x = r.toObject();
      rows << x[QStringLiteral("Code")].toString() + QLatin1Char(' ') + x[QStringLiteral("Name")].toString() +
               QLatin1Char(' ') + x[QStringLiteral("Count")].toString() + QLatin1Char(' ') +
               x[QStringLiteral("Cen")].toString();
    }
    rows.sort();
    got << (f + rows).join(QLatin1Char('|'));
  }
  const QString b = QStringLiteral("%1|15.03.2024|1002|0|Основной склад|1|0|1001 Чай 3.000 100.000|1002 Кофе 2.000 200.000")
                        .arg(buyer);
  const QString o = QStringLiteral("%1|15.03.2024|1001|0|Основной склад|1|0|1001 Чай 1.000 100.000").arg(oneTime);
  const QStringList want = buyer < oneTime ? QStringList{b, o} : QStringList{o, b};
  EXPECT_EQ(got.join('\n').toStdString(), want.join('\n').toStdString());
  EXPECT_EQ(d[buyer < oneTime ? 0 : 1].toObject()[QStringLiteral("NameKl")].toString(), QStringLiteral("Покупатель"));
  // The goods catalogue: both cards, the first one too.
  QStringList sku;
  for (const QJsonValue& v : readXml(out + QStringLiteral("/Catalog/sku.xml")))
    sku << v.toObject()[QStringLiteral("Code")].toString() + QLatin1Char(' ') +
               v.toObject()[QStringLiteral("Name")].toString();
  EXPECT_EQ(sku, (QStringList{QStringLiteral("1001 Чай"), QStringLiteral("1002 Кофе")}));
  // The clients of the invoices handed over.
  QStringList kl;
  for (const QJsonValue& v : readXml(out + QStringLiteral("/Catalog/klient.xml")))
    kl << v.toObject()[QStringLiteral("Code")].toString();
  EXPECT_EQ(kl, (QStringList{QStringLiteral("1001"), QStringLiteral("1002")}));
  // Both invoices marked; a second run hands nothing over again.
  QStringList marked{QString::number(std::min(buyer, oneTime)), QString::number(std::max(buyer, oneTime))};
  EXPECT_EQ(handedOver(), marked);
  TViroExport again;
  again.C = today();
  again.ExportToFolder(out);
  EXPECT_EQ(again.DocCount, 0);
  // The second account's day holds no invoice.
  TViroExport shop;
  shop.C = today();
  shop.C.Sh = 1;
  shop.C.Full = true;
  shop.ExportToFolder(tmp.path() + QStringLiteral("/morva1"));
  EXPECT_EQ(shop.DocCount, 0);
}

// MORVA holds 7 teas, 17 coffees and a code of its own; the main warehouse
// 7 teas and 18 coffees (20 received, 5 and 3 and 1 teas sold, 4 moved; 2
// coffees sold), its goods group marked for the comparison in the groups'
// list.
TEST_F(ProgramFolderViro, MorvasStockAgainstTheMainWarehouse) {
  ScopedLists lists;
  TGrupName& g = namedLists().GrupNames[size_t(group - 1)];
  g.setNom(1);
  g.setName(QStringLiteral("Товары {2}"));
  ASSERT_TRUE(goods::SaveNamedList(&NamedLists::GrupNames));
  const QString in = tmp.path() + QStringLiteral("/morva-in");
  QDir().mkpath(in);
  writeFile(in + QStringLiteral("/goods_in_stock.rest"),
            QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<Stock DateExchange="15.03.2024"><Head/><Items>
  <Row><Code>1001</Code><Name>Чай MORVA</Name><Rest>7</Rest></Row>
  <Row><Code>1002</Code><Name>Кофе MORVA</Name><Rest>17</Rest></Row>
  <Row><Code>3000</Code><Name>Нет у нас</Name><Rest>2</Rest></Row>
</Items></Stock>
)"));
  TViroCompare c;
  c.CompareStock(in, 0, false);
  EXPECT_EQ(c.InfoSt, QStringLiteral("15.03.2024"));
  QStringList got;
  for (const TRecTL& r : c.Rows)
    got << QStringLiteral("%1|%2|%3|%4|%5|%6").arg(r.Name1, r.Code1).arg(r.Kol1).arg(r.Name2, r.Code2).arg(r.Kol2);
  EXPECT_EQ(got.join('\n').toStdString(),
            QStringLiteral("Кофе MORVA|1002|17|Кофе|1002|18\nНет у нас|3000|2|||0\nЧай MORVA|1001|7|Чай|1001|7")
                .toStdString());
  EXPECT_EQ(TViroCompare::RowShade(c.Rows[0]), TViroCompare::Shade::Differs);
  EXPECT_EQ(TViroCompare::RowShade(c.Rows[1]), TViroCompare::Shade::OneSide);
  EXPECT_EQ(TViroCompare::RowShade(c.Rows[2]), TViroCompare::Shade::Window);
  // The printed text, read apart from the program: the rows and the totals
  // (MORVA 26, the warehouse 25).
  const QString script = tmp.path() + QStringLiteral("/viro_print.py");
  writeFile(script, QByteArray("import json, sys\n"
                               "print(json.dumps([l.rstrip() for l in open(sys.argv[1], encoding='cp1251', "
                               "newline='').read().split('\\r\\n')], ensure_ascii=False))\n"));
  QStringList lines;
  for (const QJsonValue& v :
       QJsonDocument::fromJson(runFixture({script, globals().DirTemp + QStringLiteral("/") + c.PrintFN})).array())
    lines << v.toString().simplified();
  ASSERT_GE(lines.size(), 8) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Сравнение остатков 15.03.2024"))) << lines[0].toStdString();
  EXPECT_EQ(lines.mid(3, 5).join('\n').toStdString(),
            QStringLiteral("Кофе MORVA 17 Кофе 18\nНет у нас 2 0\nЧай MORVA 7 Чай 7\n\n26 25").toStdString());
  // Only the differing rows.
  c.CompareStock(in, 0, true);
  ASSERT_EQ(c.Rows.size(), 2u);
  EXPECT_EQ(c.Rows[0].Code1, QStringLiteral("1002"));
  EXPECT_EQ(c.Rows[1].Code1, QStringLiteral("3000"));
}

}  // namespace
}  // namespace lmw::test
