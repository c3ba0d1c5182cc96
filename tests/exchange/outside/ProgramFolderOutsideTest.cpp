// The database's outside exchanges on a data folder the program made itself
// (goods from 1001, the first card in stock, documents of yesterday and
// today, a second account), moved into a new database by the program's own
// store transfer: the hand-over to the outside warehouse MORVA and the
// purchases and sales export, their files read by Python's XML parser and
// held to the folder's documents worked by hand.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "OutsideRows.h"
#include "base/Dates.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/outside/ExpXML.h"
#include "exchange/outside/ViroAnswers.h"
#include "exchange/outside/Viro.h"

namespace lmw::test {
namespace {

// Every child element of the root as {tag: text}, an "Items" child as the
// list of its rows, and the root's children's own attributes.
QJsonArray outsideRows(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import json, sys
import xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
def conv(e):
    if e.tag == "Items":
        return [{c.tag: (c.text or "") for c in r} for r in e]
    return e.text or ""
out = []
for el in root:
    d = dict(el.attrib)
    d.update({c.tag: conv(c) for c in el})
    out.append(d)
print(json.dumps(out, ensure_ascii=False))
)"),
                                               path});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) {
    ADD_FAILURE() << "ElementTree: " << p.readAllStandardError().toStdString();
    return {};
  }
  return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

class ProgramFolderOutside : public ProgramFolderExchange {
 protected:
  QJsonObject numbers;
  void SetUp() override {
    ProgramFolderExchange::SetUp();
    if (HasFatalFailure()) return;
    numbers = toDatabase();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(numbers.size(), 3);
    KlientDir().Init();
  }
  QString n(const char* dayAndClient) const { return QString::number(numbers[QLatin1String(dayAndClient)].toInt()); }
};

// Rows of a file as "field=value ..." of the named fields; an "Items" field
// as its rows' "Code:Name:Count:Cen" joined by "|".
QStringList fieldRows(const QJsonArray& rows, const QStringList& fields) {
  QStringList out;
  for (const QJsonValue& v : rows) {
    QStringList f;
    for (const QString& k : fields) {
      const QJsonValue x = v.toObject().value(k);
      if (!x.isArray()) {
        f << k + '=' + x.toString();
        continue;
      }
      QStringList items;
      for (const QJsonValue& i : x.toArray()) {
        const QJsonObject o = i.toObject();
        items << QStringList{o["Code"].toString(), o["Name"].toString(), o["Count"].toString(), o["Cen"].toString()}
                     .join(':');
      }
      f << k + '=' + items.join('|');
    }
    out << f.join(' ');
  }
  return out;
}

// The main warehouse's invoices of yesterday and today go to the outside
// warehouse once: the buyer's two and the one-time buyer's, with the goods
// and clients they name; the second account sold nothing.
TEST_F(ProgramFolderOutside, TheDaysInvoicesAreHandedOverOnceWithTheirGoodsAndClients) {
  auto conditions = [](int32_t sh) {
    outside::TViroConditions c;
    c.Sh = sh;
    c.UseDD = false;
    c.datb = EncodeDateSafe(14, 3, 24);
    c.date = EncodeDateSafe(16, 3, 24);
    return c;
  };
  const QString out = tmp.path() + QStringLiteral("/morva");
  outside::TViroExport e;
  e.C = conditions(0);
  e.ExportToFolder(out);
  ASSERT_EQ(e.DocCount, 3);
  // By hand: 5 teas yesterday; 2 coffees at 200 and 3 teas today; the
  // one-time buyer's tea; every tea at 100.
  EXPECT_EQ(fieldRows(outsideRows(e.DocFile), {"DocNom", "DocDat", "CodeKl", "CodeSh", "Items"}),
            (QStringList{"DocNom=" + n("2024-03-14/1002") + " DocDat=14.03.2024 CodeKl=1002 CodeSh=0 "
                                                              "Items=1001:Чай:5.000:100.000",
                         "DocNom=" + n("2024-03-15/1002") + " DocDat=15.03.2024 CodeKl=1002 CodeSh=0 "
                                                              "Items=1002:Кофе:2.000:200.000|1001:Чай:3.000:100.000",
                         "DocNom=" + n("2024-03-15/1001") + " DocDat=15.03.2024 CodeKl=1001 CodeSh=0 "
                                                              "Items=1001:Чай:1.000:100.000"}));
  // The first card is no small goods: both codes are in the catalogue.
  EXPECT_EQ(fieldRows(outsideRows(out + QStringLiteral("/Catalog/sku.xml")), {"Code", "Name"}),
            (QStringList{"Code=1001 Name=Чай", "Code=1002 Name=Кофе"}));
  const QStringList clients = fieldRows(outsideRows(out + QStringLiteral("/Catalog/klient.xml")), {"Code"});
  EXPECT_EQ(clients, (QStringList{"Code=1001", "Code=1002"}));

  outside::TViroExport again;
  again.C = conditions(0);
  again.ExportToFolder(out);
  EXPECT_EQ(again.DocCount, 0);
  outside::TViroExport second;
  second.C = conditions(1);
  second.ExportToFolder(tmp.path() + QStringLiteral("/morva1"));
  EXPECT_EQ(second.DocCount, 0);
}

// The sales and the purchases of yesterday and today, a line an element.
TEST_F(ProgramFolderOutside, ThePurchasesAndSalesExportCarriesEveryLine) {
  outside::TExpXMLConditions c;
  c.datb = EncodeDateSafe(14, 3, 24);
  c.date = EncodeDateSafe(16, 3, 24);
  c.FileName = tmp.path();
  const QDateTime now(QDate(2024, 3, 15), QTime(11, 0));
  const QStringList fields = {"Date", "Num", "KlCode", "SCode", "SKUCode", "SKUCount", "SKUCen"};
  int lines = 0;
  const QString sales = outside::ExportPurchasesSales(c, now, &lines);
  EXPECT_EQ(lines, 4);
  EXPECT_EQ(fieldRows(outsideRows(sales), fields),
            (QStringList{"Date=20240314 Num=" + n("2024-03-14/1002") + " KlCode=1002 SCode=0 SKUCode=1001 SKUCount=5 SKUCen=100.00",
                         "Date=20240315 Num=" + n("2024-03-15/1002") + " KlCode=1002 SCode=0 SKUCode=1002 SKUCount=2 SKUCen=200.00",
                         "Date=20240315 Num=" + n("2024-03-15/1002") + " KlCode=1002 SCode=0 SKUCode=1001 SKUCount=3 SKUCen=100.00",
                         "Date=20240315 Num=" + n("2024-03-15/1001") + " KlCode=1001 SCode=0 SKUCode=1001 SKUCount=1 SKUCen=100.00"}));
  // The receipt of 20 of each from the one-time buyer's code, at the
  // purchase prices 40 and 80.
  c.Sales = false;
  const QString buys = outside::ExportPurchasesSales(c, now, &lines);
  EXPECT_EQ(lines, 2);
  QStringList got = fieldRows(outsideRows(buys), fields);
  got.sort();
  EXPECT_EQ(got, (QStringList{"Date=20240314 Num=1 KlCode=1001 SCode=0 SKUCode=1001 SKUCount=20 SKUCen=40.00",
                              "Date=20240314 Num=1 KlCode=1001 SCode=0 SKUCode=1002 SKUCount=20 SKUCen=80.00"}));
  // The second account sold nothing.
  c.Sales = true;
  c.Sh = 1;
  outside::ExportPurchasesSales(c, now.addSecs(1), &lines);
  EXPECT_EQ(lines, 0);
}

// The outside warehouse picked 2 of today's 3 teas to the buyer and both
// coffees: the invoice is corrected and posted again, the tea left over is
// back on the main warehouse, the change logged.
TEST_F(ProgramFolderOutside, APickedAnswerCorrectsTheHandedOverInvoice) {
  outside::TViroExport e;
  e.C.Sh = 0;
  e.C.UseDD = false;
  e.C.datb = EncodeDateSafe(14, 3, 24);
  e.C.date = EncodeDateSafe(16, 3, 24);
  e.ExportToFolder(tmp.path() + QStringLiteral("/morva"));
  ASSERT_EQ(e.DocCount, 3);
  const int32_t today = numbers["2024-03-15/1002"].toInt();
  auto column = [&](const QString& sql) { return outsideSqlRows(fdb->params, sql); };
  auto teaOnMain = [&] {
    return column(QStringLiteral("SELECT CAST(SUM(k.KCC_KOL) AS NUMERIC(15,3)) FROM KCC k JOIN BAZA b ON b.BAZA_ID = k.KCC_ID "
                                 "WHERE b.BAZA_MODEL = 1001 AND k.KCC_H = 0"))
        .value(0);
  };
  ASSERT_EQ(teaOnMain(), QStringLiteral("7.000"));
  const QString in = tmp.path() + QStringLiteral("/in");
  QDir().mkpath(in);
  writeFile(in + QStringLiteral("/a.sale"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Answer><Head><Docum><ZakNom>" + QByteArray::number(today) +
                "</ZakNom></Docum></Head><Items><Group><Row><Code>1001</Code><Count>2</Count></Row></Group>"
                "<Group><Row><Code>1002</Code><Count>2</Count></Row></Group></Items></Answer>\n");
  outside::TViroAnswers a;
  a.InDir = in;
  a.ArhDir = tmp.path() + QStringLiteral("/ArhMORVA");
  ASSERT_TRUE(a.ProcessResults()) << a.Protocol.join('\n').toStdString();
  EXPECT_EQ(column(QStringLiteral("SELECT t.NN, CAST(t.KOL AS NUMERIC(15,3)) FROM NT t JOIN NZ z ON z.NZ_ID = t.ID "
                                  "WHERE z.NZ_N = %1 ORDER BY t.NN").arg(today)),
            (QStringList{"1001 2.000", "1002 2.000"}));
  EXPECT_EQ(teaOnMain(), QStringLiteral("8.000"));
  EXPECT_EQ(column(QStringLiteral("SELECT DOCNOM, NN, OLD_KOL, NEW_KOL FROM LOG_DOC")),
            (QStringList{QString::number(today) + QStringLiteral(" 1001 3.000000 2.000000")}));
  EXPECT_TRUE(a.Protocol.contains(QStringLiteral("***** 1001 количество уменьшено на 1 *****")))
      << a.Protocol.join('\n').toStdString();
  EXPECT_TRUE(QDir(in).entryList(QDir::Files).isEmpty());
}

}  // namespace
}  // namespace lmw::test
