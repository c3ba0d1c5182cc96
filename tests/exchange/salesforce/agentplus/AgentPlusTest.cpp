// The Агент+ exchange over the report fixture: the four files of "\OUT"
// read by Python's ElementTree and xmllint, with their values; order files
// written by Python into packages read back by the program's data-set
// reader; the processed file's ".old" name and the cleaning of "\IN".
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "exchange/salesforce/shared/AnswerFiles.h"
#include "exchange/salesforce/shared/SfaTestEnv.h"
#include "base/text/CodePage.h"
#include "base/text/DataSetXml.h"
#include "exchange/salesforce/agentplus/AgentPlus.h"
#include "exchange/salesforce/shared/OrderPackage.h"
#include "platform/fs/MappedFile.h"
#include "store/FileTable.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"
#include "support/SharedState.h"
#include "support/WhereTheyLie.h"

namespace lmw {
namespace {

using namespace sfa;

AgentState agentState(const test::SfaEnv& e) {
  AgentState s;
  s.MobDir = e.out;
  s.Sh = 1;
  s.Org01 = 101;
  s.SetGrK = QStringLiteral("101;102;");
  s.DatBegin = fromQDate(QDate(2024, 3, 1));
  s.DatEnd = fromQDate(QDate(2024, 3, 15));
  return s;
}

// Each file of the folder by its prefix: the root's Name and the items'
// attributes, as Python reads them.
QJsonObject readOut(const QString& dir) {
  static const char* kReader = R"(
import json, os, sys
import xml.etree.ElementTree as ET
out = {}
for n in sorted(os.listdir(sys.argv[1])):
    raw = open(os.path.join(sys.argv[1], n), "rb").read()
    assert raw.startswith(b'<?xml version="1.0" encoding="UTF-8"?>\r\n'), raw[:50]
    root = ET.fromstring(raw)
    out[n.split("_")[0]] = {"file": n, "root": root.tag, "name": root.get("Name"),
                            "items": [dict(i.attrib) for i in root.find("ELEMENTS")]}
print(json.dumps(out, ensure_ascii=False))
)";
  QString text;
  EXPECT_TRUE(test::runPython(kReader, {dir}, &text)) << text.toStdString();
  return QJsonDocument::fromJson(text.toUtf8()).object();
}

TEST(AgentPlus, FourFilesAsThePeerReadsThem) {
  test::SfaEnv e;
  AgentState s = agentState(e);
  AgentExport(s).ExportAll();
  const QString outBox = e.out + QStringLiteral("/OUT");
  const QStringList files = QDir(outBox).entryList(QDir::Files, QDir::Name);
  EXPECT_EQ(files, QStringList({"Customers_20240315102030.xml", "Debts_20240315102030.xml", "Sales_20240315102030.xml",
                                "Totals_20240315102030.xml"}));
  for (const QString& f : files) EXPECT_TRUE(test::xmllintOk(outBox + QLatin1Char('/') + f)) << f.toStdString();
  const QJsonObject o = readOut(outBox);

  const QJsonObject totals = o["Totals"].toObject();
  EXPECT_EQ(totals["root"].toString(), QStringLiteral("INFORMATION"));
  EXPECT_EQ(totals["name"].toString(), QStringLiteral("ОстаткиПродукции"));
  EXPECT_EQ(
      totals["items"].toArray(),
      (QJsonArray{
          QJsonObject{{"DataOst", "15.03.2024 10:20:30"}, {"StorKod", "000097"}, {"Art", "ART-1"}, {"Quant", "5"}},
          QJsonObject{{"DataOst", "15.03.2024 10:20:30"}, {"StorKod", "000097"}, {"Art", "K-2"}, {"Quant", "5"}}}));

  // Debts above 1: 30.50, 7.00 and 1.01; 1.00 none.
  EXPECT_EQ(o["Debts"].toObject()["items"].toArray().size(), 3);
  EXPECT_EQ(o["Debts"].toObject()["items"].toArray()[0].toObject()["NumBill"].toString(), QStringLiteral("0"));

  // Sales per invoice and code, every client (not only the ticked groups),
  // the end date outside, an unposted invoice none.
  QStringList sales;
  for (const QJsonValue& v : o["Sales"].toObject()["items"].toArray()) {
    const QJsonObject i = v.toObject();
    sales << i["DataSale"].toString() + ' ' + i["KontragKod"].toString() + ' ' + i["TradeKod"].toString() + ' ' +
                 i["Art"].toString() + ' ' + i["Quant"].toString() + ' ' + i["Sum"].toString();
  }
  EXPECT_EQ(sales, QStringList({"01.03.2024 00:00:00 VRN-1001 VRN-1001-TT ART-1 2 20.00",
                                "01.03.2024 00:00:00 VRN-1001 VRN-1001-TT K-2 1 20.50",
                                "05.03.2024 00:00:00 VRN-1001 VRN-1001-TT ART-1 -1 -10.00",
                                "06.03.2024 00:00:00 VRN-1003 VRN-1003-TT K-2 3 60.00",
                                "10.03.2024 00:00:00 VRN-1002 VRN-1002-TT  1 7.00",
                                "02.03.2024 00:00:00 VRN-1002 VRN-1002-TT K-2 1 10.01"}));

  // The ticked groups' clients with a name, and every client with sales;
  // each client and its outlet.
  const QJsonArray cust = o["Customers"].toObject()["items"].toArray();
  ASSERT_EQ(cust.size(), 6);
  EXPECT_EQ(o["Customers"].toObject()["name"].toString(), QStringLiteral("Клиенты"));
  EXPECT_EQ(cust[0].toObject(), (QJsonObject{{"ParentGUID", ""},
                                             {"GUID", "VRN-1001"},
                                             {"INN", "7701"},
                                             {"KPP", ""},
                                             {"Name", "ИВАНОВ ул. Ленина  1"},
                                             {"City", "Воронеж"},
                                             {"AgentKod", "0"},
                                             {"AgentName", "-"},
                                             {"TypeTP", "1"},
                                             {"PayMeth", "1"},
                                             {"PriceType", "1"},
                                             {"Comment", ""}}));
  EXPECT_EQ(cust[1].toObject()["ParentGUID"].toString(), QStringLiteral("VRN-1001"));
  EXPECT_EQ(cust[1].toObject()["GUID"].toString(), QStringLiteral("VRN-1001-TT"));
  QStringList guids;
  for (const QJsonValue& v : cust) guids << v.toObject()["GUID"].toString();
  EXPECT_EQ(guids, QStringList({"VRN-1001", "VRN-1001-TT", "VRN-1002", "VRN-1002-TT", "VRN-1003", "VRN-1003-TT"}));
}

// The debts look at the invoices, their lines and the money operations
// where the store's mappings hold them: a second run reads far less than
// the invoices' headers and the money operations hold (the lines, most of
// the bytes, would hide a copy of those), and finds what a run with
// mappings refused finds.
TEST(AgentPlus, TheDebtsLookAtTheirFilesWhereTheyLie) {
  test::SfaEnv e;
  const FileTable& ft = fileTable();
  qint64 filesBytes = 0;
  for (const StoreFile* sf : {&ft.nz_a, &ft.balans}) filesBytes += QFileInfo(sf->path).size();
  ASSERT_GT(filesBytes, 0);
  auto run = [&] {
    AgentState s = agentState(e);
    AgentExport x(s);
    FlatStoreLocker lock(FlatLockRead);
    x.LoadDolgList();
    QStringList rows;
    for (const auto& [key, d] : s.ListDolg)
      rows << QStringLiteral("%1 %2 %3 %4 %5 %6")
                  .arg(key)
                  .arg(d.DocNom)
                  .arg(d.DocKl)
                  .arg(d.DocDate, 0, 'f', 4)
                  .arg(d.DocSum, 0, 'f', 4)
                  .arg(d.MoneySum, 0, 'f', 4);
    return rows.join(QLatin1Char('\n')).toStdString();
  };
  EXPECT_FALSE(test::expectLooksWhereTheyLie(filesBytes, run).empty());
}

TEST(AgentPlus, ItemLinesAreEscapedAndEndWithABlank) {
  EXPECT_EQ(AgentItem({{"Art", "A&B<\"x\""}, {"Quant", "1"}}),
            QStringLiteral("<ITEM Art=\"A&amp;B&lt;&quot;x&quot;\" Quant=\"1\" />"));
  EXPECT_EQ(AgentClientCode("VRN-1234-TT"), QStringLiteral("1234"));
  EXPECT_EQ(AgentClientCode("VRN-1234"), QStringLiteral("1234"));
  EXPECT_EQ(AgentClientCode("1234"), QStringLiteral("1234"));
  EXPECT_EQ(AgentSchedule("3d331e46-af02-11e1-ba89-0014851e7aef"), QStringLiteral("10"));
  EXPECT_EQ(AgentSchedule("abc"), QStringLiteral("abc"));
  const auto merch = AgentMerchList("2800010;101;100;Иванов\r\n  \nTP2;99;1;x\nTP3;105;abc\nTP4;106;0");
  ASSERT_EQ(merch.size(), 2u);
  EXPECT_EQ(merch.at("2800010").GrCode, 101);
  EXPECT_EQ(merch.at("2800010").ShM, 100);
  EXPECT_EQ(merch.at("TP4").ShM, 0);
}

// The stock and sales files' lines byte for byte where their texts are
// made: an article to escape, in Cyrillic and with a control character;
// quantities with decimals and the settings' separator; two lines of one
// code in one invoice (one a fractional code) joined; the codes of an
// invoice in the order of their texts; a code outside the goods list with
// no article; a line of a group not ticked left out.
TEST(AgentPlus, StockAndSalesLinesByteForByte) {
  QJsonObject store = test::readStoreJson(test::sfaJson());
  QJsonArray stock = store["stock"].toArray();
  stock.append(QJsonObject{{"model", 10001}, {"s", 2}, {"p_c", 3}, {"name", "Мёд"}, {"name5", "Ёж&<\"М\"\t>"},
                           {"kol", QJsonObject{{"1", 2.5}}}});
  stock.append(QJsonObject{{"model", 3001}, {"s", 4}, {"p_c", 3}, {"name", "Соль"}, {"name5", "S-4"},
                           {"kol", QJsonObject{{"1", 1}}}});
  store["stock"] = stock;
  QJsonArray invoices = store["invoices"].toArray();
  invoices.append(QJsonObject{{"n", 20}, {"d", 9}, {"m", 3}, {"g", 24}, {"h", 1}, {"kod", 1003},
                              {"lines", QJsonArray{QJsonObject{{"nn", 2002}, {"s", 2}, {"kol", 1.5}, {"czg", 0.335}},
                                                   QJsonObject{{"nn", 10001}, {"s", 2}, {"kol", 3}, {"czg", 1.005}},
                                                   QJsonObject{{"nn", 999}, {"s", 1}, {"kol", 2}, {"czg", 4}},
                                                   QJsonObject{{"nn", 3001}, {"s", 4}, {"kol", 1}, {"czg", 9}},
                                                   QJsonObject{{"nn", 2002.7}, {"s", 2}, {"kol", 2.25}, {"czg", 2}}}}});
  store["invoices"] = invoices;
  QTemporaryDir tmp;
  test::SfaEnv e(test::writeStoreJson(tmp.path(), store));
  globals().DigitsKol = 3;
  globals().DecimalSeparator = QLatin1Char(',');
  AgentState s = agentState(e);
  s.SetGr = GroupSetOf(QStringLiteral("1;2;3;"));
  AgentExport(s).ExportAll();
  auto itemsOf = [&](const char* file) {
    QFile f(e.out + QStringLiteral("/OUT/") + QLatin1String(file));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file;
    const QByteArray all = f.readAll();
    EXPECT_EQ(all.count("\r\n"), all.count('\n')) << file;  // every line ended by CR LF
    QStringList items;
    for (const QByteArray& x : all.split('\n'))
      if (x.startsWith("<ITEM ")) items << QString::fromUtf8(x.chopped(1));
    return items;
  };
  // The goods in the order of their codes' texts: "10001" first.
  EXPECT_EQ(itemsOf("Totals_20240315102030.xml"),
            (QStringList{
                "<ITEM DataOst=\"15.03.2024 10:20:30\" StorKod=\"000097\" Art=\"Ёж&amp;&lt;&quot;М&quot; &gt;\" "
                "Quant=\"2,500\" />",
                "<ITEM DataOst=\"15.03.2024 10:20:30\" StorKod=\"000097\" Art=\"ART-1\" Quant=\"5\" />",
                "<ITEM DataOst=\"15.03.2024 10:20:30\" StorKod=\"000097\" Art=\"K-2\" Quant=\"5\" />"}));
  const QStringList sales = itemsOf("Sales_20240315102030.xml");
  ASSERT_EQ(sales.size(), 9) << sales.join(QLatin1Char('\n')).toStdString();
  const QString head = QStringLiteral("<ITEM DataSale=\"09.03.2024 00:00:00\" KontragKod=\"VRN-1003\" TradeKod=\"VRN-1003-TT\" ");
  // The new invoice's lines after the fixture's six: 3 × 1.005 and
  // 1.5 × 0.335 + 2.25 × 2 rounded to the kopeck.
  EXPECT_EQ(sales.mid(6), (QStringList{head + "Art=\"Ёж&amp;&lt;&quot;М&quot; &gt;\" Quant=\"3\" Sum=\"3.02\" />",
                                       head + "Art=\"K-2\" Quant=\"3,750\" Sum=\"5.00\" />",
                                       head + "Art=\"\" Quant=\"2\" Sum=\"8.00\" />"}));

  // The same files where the line file is read, not mapped.
  const QString mapped = e.out + QStringLiteral("/OUT");
  s.MobDir = e.out + QStringLiteral("/read");
  {
    const test::ScopedRefusedMappings refused;
    AgentExport(s).ExportAll();
  }
  for (const QString& f : QDir(mapped).entryList(QDir::Files, QDir::Name)) {
    QFile a(mapped + QLatin1Char('/') + f), b(s.OutBox() + QLatin1Char('/') + f);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)) << f.toStdString();
    EXPECT_EQ(a.readAll(), b.readAll()) << f.toStdString();
  }
}

// The goods list lives with the window: a later run keeps the entries an
// earlier one made (a card's new article shows only in a list made
// afresh), adds the codes it had not met, and puts each run's stock on
// account 1 into the rows (2001: 3 + 2; 2003's 0.001 is not stock).
TEST(AgentPlus, ALaterRunKeepsTheListsEntriesAndTakesItsStock) {
  test::SfaEnv e;
  AgentState s = agentState(e);
  auto rows = [&] {
    QStringList r;
    for (const auto& [key, row] : s.ListB)
      r << key + QLatin1Char(' ') + row.BzRec.name5() + QLatin1Char(' ') + QString::number(row.OstCount);
    return r;
  };
  auto totals = [&] {
    QFile f(e.out + QStringLiteral("/OUT/Totals_20240315102030.xml"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList items;
    for (const QByteArray& x : f.readAll().split('\n'))
      if (x.startsWith("<ITEM ")) items << QString::fromUtf8(x.mid(x.indexOf("Art="))).trimmed();
    return items;
  };
  AgentExport(s).ExportAll();
  EXPECT_EQ(rows(), QStringList({"2001 ART-1 5", "2002 K-2 5", "2003  0"}));

  // Code 2002's article changed; the tare card of code 900 now 2009.
  {
    TypedFile<Baz> f(fileTable().baza.path);
    f.open();
    for (qint64 i = 0; i < f.count(); ++i) {
      Baz b = f.readMany(i, 1).front();
      if (b.model() == 2002) b.setName5(QStringLiteral("K-NEW"));
      if (b.model() == 900) b.setModel(2009);
      f.write(i, b);
    }
    f.close();
  }
  AgentExport(s).ExportAll();
  EXPECT_EQ(rows(), QStringList({"2001 ART-1 5", "2002 K-2 5", "2003  0", "2009  5"}));
  EXPECT_EQ(totals(), QStringList({"Art=\"ART-1\" Quant=\"5\" />", "Art=\"K-2\" Quant=\"5\" />",
                                   "Art=\"\" Quant=\"5\" />"}));

  AgentState fresh = agentState(e);
  AgentExport(fresh).ExportAll();
  EXPECT_EQ(totals(), QStringList({"Art=\"ART-1\" Quant=\"5\" />", "Art=\"K-NEW\" Quant=\"5\" />",
                                   "Art=\"\" Quant=\"5\" />"}));
}

TEST(AgentPlus, OrderFilesIntoPackages) {
  test::SfaEnv e;
  AgentState s = agentState(e);
  QStringList memo;
  s.log = [&](const QString& l) { memo << l; };
  const QString in = e.out + QStringLiteral("/IN");
  QDir().mkpath(in);
  ASSERT_TRUE(test::writeAgentOrders(
      in + QStringLiteral("/orders_1.xml"),
      QJsonArray{
          QJsonObject{{"KontragKod", "VRN-1234-TT"},
                      {"NumDoc", "78"},
                      {"Comment", "Позвонить & <до>"},
                      {"PayShedule", "3190cd98-95cb-11e1-a027-0014851e7aef"},
                      {"rows", QJsonArray{QJsonObject{{"NomKod", "ART-1"}, {"Kolvo", "2,5"}, {"Price", "2,5"}}}}},
          QJsonObject{{"KontragKod", "VRN-1001"},
                      {"NumDoc", "77"},
                      {"rows", QJsonArray{QJsonObject{{"NomKod", "ZZZ"}, {"Kolvo", "1"}, {"Price", "abc"}}}}},
          QJsonObject{{"KontragKod", "VRN-1001-TT"},
                      {"NumDoc", "77"},
                      {"PayShedule", "свой"},
                      {"rows", QJsonArray{QJsonObject{{"NomKod", "K-2"}, {"Kolvo", "3"}, {"Price", "20"}}}}},
          QJsonObject{{"KontragKod", "VRN-../x"},
                      {"NumDoc", "80"},
                      {"rows", QJsonArray{QJsonObject{{"NomKod", "K-2"}, {"Kolvo", "3"}, {"Price", "20"}}}}},
      }));
  // Files of "\IN" older than five days go; younger ones stay.
  const QDateTime now = sys::clock().now();
  for (auto [name, days] : {std::pair{"old.txt", 6}, std::pair{"young.txt", 4}}) {
    QFile f(in + QLatin1Char('/') + QLatin1String(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.flush();
    f.setFileTime(now.addDays(-days), QFileDevice::FileModificationTime);
  }
  AgentImport(s).ProcessIncoming();
  EXPECT_EQ(memo.front(), QStringLiteral("Обработка запущена."));
  EXPECT_TRUE(memo.contains(QStringLiteral("***  Обработка заказов 1/1 orders_1.xml")));
  EXPECT_TRUE(memo.contains(QStringLiteral("Клиент 1234 Заказ 78")));
  EXPECT_EQ(memo.back(), QStringLiteral("Обработка завершена."));
  EXPECT_EQ(QDir(in).entryList(QDir::Files, QDir::Name), QStringList({"orders_1.xml.20240315102030.old", "young.txt"}));
  // A repeated client and number: one package, the later order's.
  const QString ap = e.out + QStringLiteral("/AP_zakaz");
  EXPECT_EQ(QDir(ap).entryList(QDir::Files, QDir::Name), QStringList({"1001_77.zz", "1234_78.zz"}));
  for (const QString& f : QDir(ap).entryList(QDir::Files)) EXPECT_TRUE(test::xmllintOk(ap + QLatin1Char('/') + f));

  const QList<QStringList> r78 =
      test::packageRows(ap + QStringLiteral("/1234_78.zz"), "Baza", OrderPackage::BazaFields());
  ASSERT_EQ(r78.size(), 1);
  EXPECT_EQ(r78[0], QStringList({"Чай черный новый", "0", "2.50", "2.5", "2001", "0", "1", "_", "_", "Чай черный новый",
                                 "0", "0"}));
  const QList<QStringList> i78 =
      test::packageRows(ap + QStringLiteral("/1234_78.zz"), "Info", OrderPackage::InfoFields());
  ASSERT_EQ(i78.size(), 1);
  EXPECT_EQ(i78[0], QStringList({"16.03.24", "Позвонить & <до>", "0", "1234", "15.03.24 10:20:30", "1", "0", "1", "14",
                                 "78", "0", "1"}));
  const QList<QStringList> r77 =
      test::packageRows(ap + QStringLiteral("/1001_77.zz"), "Baza", OrderPackage::BazaFields());
  ASSERT_EQ(r77.size(), 1);
  EXPECT_EQ(r77[0][4], QStringLiteral("2002"));
  EXPECT_EQ(test::packageRows(ap + QStringLiteral("/1001_77.zz"), "Info", OrderPackage::InfoFields())[0][8],
            QStringLiteral("свой"));
}

TEST(AgentPlus, UnknownArticleAndMissingInFolder) {
  test::SfaEnv e;
  AgentState s = agentState(e);
  QStringList memo;
  s.log = [&](const QString& l) { memo << l; };
  AgentImport(s).ProcessIncoming();  // no "\IN": only the first line
  EXPECT_EQ(memo, QStringList({"Обработка запущена."}));
  const QString in = e.out + QStringLiteral("/IN");
  QDir().mkpath(in);
  ASSERT_TRUE(test::writeAgentOrders(
      in + QStringLiteral("/order.xml"),
      QJsonArray{QJsonObject{{"KontragKod", "55"},
                             {"NumDoc", "1"},
                             {"rows", QJsonArray{QJsonObject{{"NomKod", "nope"}, {"Kolvo", "1"}, {"Price", "x"}}}}}}));
  AgentImport(s).ProcessIncoming();
  const QList<QStringList> r =
      test::packageRows(e.out + QStringLiteral("/AP_zakaz/55_1.zz"), "Baza", OrderPackage::BazaFields());
  ASSERT_EQ(r.size(), 1);
  EXPECT_EQ(r[0][0], QStringLiteral("Товар с кодом 0"));
  EXPECT_EQ(r[0][2], QStringLiteral("0.00"));
  EXPECT_EQ(r[0][4], QStringLiteral("0"));
}

}  // namespace
}  // namespace lmw
