// The sales-force exports on a data folder the program made itself (goods
// from 1001, the first card in stock, documents of yesterday and today, a
// second account): the ОПТИМУМ set and the SalesWorks tables, each against
// its reference over the folder read back by folder.py (the tables read by
// python3-dbfread), and the first card's figures worked by hand.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include "base/text/CodePage.h"
#include "clients/KlientEdit.h"
#include "exchange/salesforce/shared/ProgramFolderSfa.h"
#include "exchange/salesforce/optimum/Optimum.h"
#include "exchange/salesforce/salesworks/SalesWorks.h"
#include "exchange/salesforce/agentplus/AgentPlus.h"
#include "exchange/salesforce/kub/KubEnv.h"
#include "exchange/salesforce/shared/AnswerFiles.h"
#include "exchange/salesforce/salesworks/SwTestEnv.h"

namespace lmw::test {
namespace {

// Both accounts as two branches, the buyer's group 101 ticked, March to
// today.
TEST_F(ProgramFolderSfa, TheOptimumSetEqualsTheReference) {
  const int32_t org = enterOwnOrganisation();
  const QString desc = description();
  sfa::CdcState s = optimum(org, {0, 1, 1}, {"", "", ""});
  sfa::CdcExport(s).ExportAll();
  const QJsonObject run{{"sh", QJsonArray{0, 1, 1}}, {"org", org},
                        {"org_text", "Фирма"},       {"client_groups", QJsonArray{101}},
                        {"goods_groups", QJsonArray{}}, {"begin", "2024-03-01"},
                        {"end", "2024-03-16"},       {"now", "2024-03-15T10:20:30"},
                        {"not_name5", true}};
  const QJsonObject want = QJsonDocument::fromJson(runFixture({reportFixture(QStringLiteral("optimum.py")), desc,
                                                               QString::fromUtf8(QJsonDocument(run).toJson(
                                                                   QJsonDocument::Compact))}))
                               .object();
  ASSERT_EQ(want.size(), 28);
  for (auto it = want.begin(); it != want.end(); ++it)
    EXPECT_EQ(cp::fromCp1251(readFile(out + QLatin1Char('/') + it.key())).toStdString(),
              cp::fromCp1251(QByteArray::fromBase64(it.value().toString().toLatin1())).toStdString())
        << it.key().toStdString();
  // By hand: both goods; the tea 7 on the main warehouse and 4 on the
  // second account, the coffee 18; the buyer's invoices of yesterday (500)
  // and today (700), the one-time buyer's (of the same group) of today (100).
  const QStringList items = lines(QStringLiteral("DMT_Set_ItemsEx.txt"));
  ASSERT_EQ(items.size(), 2) << items.join('\n').toStdString();
  EXPECT_TRUE(items[0].startsWith(QStringLiteral("0|1001|Чай|"))) << items[0].toStdString();
  EXPECT_EQ(lines(QStringLiteral("DMT_Set_StockEx.txt")),
            QStringList({"1001|7.000|0|", "1001|4.000|1|", "1001|4.000|1|", "1002|18.000|0|", "1002|0.000|1|",
                         "1002|0.000|1|"}));
  EXPECT_EQ(lines(QStringLiteral("DMT_Set_DocumentEx.txt")),
            QStringList({"1|2|1|0|1002|2024-03-14|500.00|||2024-03-14||||",
                         "2|2|2|0|1002|2024-03-15|700.00|||2024-03-15||||",
                         "3|2|3|0|1001|2024-03-15|100.00|||2024-03-15||||"}));
  EXPECT_EQ(lines(QStringLiteral("DMT_Set_FirmEx.txt")).size(), 2);
  // The 200 paid of yesterday's invoice: 300 of it owed.
  EXPECT_EQ(lines(QStringLiteral("DMT_Set_DocumentDebtEx.txt")).value(0),
            QStringLiteral("1002|1|2024-03-14|500.00|300.00|2024-03-14|1|"));
}

// The SalesWorks tables of the main warehouse, the buyer's group ticked.
TEST_F(ProgramFolderSfa, TheSalesWorksTablesEqualTheReference) {
  const QString desc = description();
  sfa::SwState s;
  QStringList memo;
  salesWorks(s, memo);
  sfa::SwExport(s).ExportAll();
  QJsonArray priceSlots;
  for (int i = 0; i < sfa::kSwPriceSlots; ++i)
    priceSlots.append(QJsonArray{s.DopPrice[size_t(i)], s.NameDopPrice[size_t(i)]});
  const QJsonObject run{{"sh", 0},
                        {"set_gr", QJsonArray{}},
                        {"set_grk", QJsonArray{101}},
                        {"begin", "2024-03-01"},
                        {"end", "2024-03-16"},
                        {"now", "2024-03-15T10:20:30"},
                        {"def_merch", s.DefMerchID},
                        {"wareh", "VRN-1"},
                        {"main_id", "2800000"},
                        {"main", true},
                        {"control", false},
                        {"except", ""},
                        {"slots", priceSlots},
                        {"conf", QString::fromUtf8(kSwConf)},
                        {"conf2", QString::fromUtf8(kSwConf2)}};
  const QJsonObject want =
      QJsonDocument::fromJson(runFixture({reportFixture(QStringLiteral("salesworks.py")), desc,
                                          QString::fromUtf8(QJsonDocument(run).toJson(QJsonDocument::Compact))}))
          .object();
  ASSERT_EQ(want.size(), 14);
  for (auto it = want.begin(); it != want.end(); ++it) {
    QList<QStringList> rows;
    for (const QJsonValue& r : it.value().toArray()) {
      QStringList row;
      for (const QJsonValue& v : r.toArray()) row << v.toString();
      rows << row;
    }
    EXPECT_EQ(dbfRows(s.OutBox() + QLatin1Char('/') + it.key()), rows) << it.key().toStdString();
  }
  // By hand: both goods in the local products at their prices, the first
  // too; the main warehouse's stock of each.
  EXPECT_EQ(dbfRows(s.OutBox() + QStringLiteral("/LOCLPROD.DBF")),
            (QList<QStringList>{{"1001", "", "Чай", "Чай", "0.000", "1.000", "F", "2", "20240315 10:20"},
                                {"1002", "", "Кофе", "Кофе", "0.000", "1.000", "F", "2", "20240315 10:20"}}));
  EXPECT_EQ(dbfRows(s.OutBox() + QStringLiteral("/INISTOCK.DBF")),
            (QList<QStringList>{{"VRN-1", "0", "1001", "0", "7.000", "20240315 10:20", "2"},
                                {"VRN-1", "0", "1002", "0", "18.000", "20240315 10:20", "2"}}));
}

// The КУБ package of the main warehouse (the second account a branch's),
// the buyer's group chosen: its 23 tables against the reference, the
// documents' rows in any order, and every row hash recomputed apart.
TEST_F(ProgramFolderSfa, TheKubPackageEqualsTheReference) {
  const QString desc = description();
  sfa::KubProfile p;
  p.Sh = 0;
  p.Sh1 = 1;
  p.Sh2 = 0;
  p.SetGrK = QStringLiteral("101;");
  sfa::KubState s;
  s.Apply(p);
  s.OutBox = out + QStringLiteral("/kub");
  QDir().mkpath(s.OutBox);
  s.PakNum = QStringLiteral("2407537230");
  s.DatBegin = fromQDate(QDate(2024, 3, 1));
  s.DatEnd = fromQDate(QDate(2024, 3, 16));
  {
    FlatStoreLocker lock(FlatLockWrite);
    sfa::KubTables(s).WriteAll();
  }
  const auto want = kubExpected(s, "file", desc);
  ASSERT_EQ(want.size(), 23u);
  auto table = [&](const QString& name) {
    QStringList l = cp::fromCp1251(readFile(s.OutBox + QLatin1Char('/') + name + QStringLiteral(".tbl")))
                        .split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.back().isEmpty()) l.removeLast();
    return l;
  };
  for (const QString& name : sfa::KubTables::TableNames()) {
    SCOPED_TRACE(name.toStdString());
    ASSERT_TRUE(want.count(name));
    const bool doc = name.startsWith(QStringLiteral("CustomerShopsGoods"));
    EXPECT_EQ(diff(doc ? sortedRows(table(name)) : table(name), doc ? sortedRows(want.at(name)) : want.at(name)), "");
  }
  const QByteArray bad = runFixture({reportFixture(QStringLiteral("kub.py")), QStringLiteral("check"), s.OutBox});
  EXPECT_TRUE(bad.isEmpty()) << bad.toStdString();
  // By hand: the buyer's two sellings and the one-time buyer's (a header
  // line and three heads), their four lines.
  EXPECT_EQ(table(QStringLiteral("CustomerShopsGoodsSellingsHeads")).size(), 4);
  EXPECT_EQ(table(QStringLiteral("CustomerShopsGoodsSellingsRows")).size(), 5);
}

// The Агент+ files of the main warehouse read by Python's ElementTree,
// against figures worked by hand (the set has no reference of its own): the
// stock of both goods, the buyer's three sales lines and the one-time
// buyer's, the invoices still owed.
TEST_F(ProgramFolderSfa, TheAgentPlusFilesHoldTheFolder) {
  sfa::AgentState s;
  s.MobDir = out;
  s.Sh = 0;
  s.SetGrK = QStringLiteral("101;");
  s.DatBegin = fromQDate(QDate(2024, 3, 1));
  s.DatEnd = fromQDate(QDate(2024, 3, 16));
  sfa::AgentExport(s).ExportAll();
  static const char* kReader = R"(
import json, os, sys
import xml.etree.ElementTree as ET
out = {}
for n in sorted(os.listdir(sys.argv[1])):
    root = ET.fromstring(open(os.path.join(sys.argv[1], n), "rb").read())
    out[n.split("_")[0]] = [dict(i.attrib) for i in root.find("ELEMENTS")]
print(json.dumps(out, ensure_ascii=False))
)";
  QString text;
  ASSERT_TRUE(runPython(kReader, {out + QStringLiteral("/OUT")}, &text)) << text.toStdString();
  const QJsonObject o = QJsonDocument::fromJson(text.toUtf8()).object();
  QStringList totals, sales, debts;
  for (const QJsonValue& v : o["Totals"].toArray()) totals << v.toObject()["Quant"].toString();
  for (const QJsonValue& v : o["Sales"].toArray()) {
    const QJsonObject i = v.toObject();
    sales << i["DataSale"].toString().left(10) + ' ' + i["KontragKod"].toString().section('-', -1) + ' ' +
                 i["Quant"].toString() + ' ' + i["Sum"].toString();
  }
  for (const QJsonValue& v : o["Debts"].toArray()) debts << v.toObject()["Sum"].toString();
  EXPECT_EQ(totals, QStringList({"7", "18"})) << text.toStdString();
  EXPECT_EQ(sales, QStringList({"14.03.2024 1002 5 500.00", "15.03.2024 1002 3 300.00", "15.03.2024 1002 2 400.00",
                                "15.03.2024 1001 1 100.00"}))
      << text.toStdString();
  // An item for each invoice still owed above 1 (300 of yesterday's after
  // the payment, 700 and 100 of today's); the file carries no sums.
  EXPECT_EQ(debts, QStringList({"0", "0", "0"})) << text.toStdString();
}

}  // namespace
}  // namespace lmw::test
