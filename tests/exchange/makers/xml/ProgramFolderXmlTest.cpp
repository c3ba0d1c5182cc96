// The XML sets of the manufacturer reports on a data folder the program made
// itself (goods from 1001, the first card in stock, documents of yesterday
// and today, a second account): ЧЖУ's store files, and the sets of the
// database on the folder moved into a new database by the program's own
// store transfer, each against makerxml.py over the folder read back by
// folder.py, and the first card's figures worked by hand.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>

#include "XmlSetsTestEnv.h"
#include "base/text/CodePage.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/engine/MakerWindows.h"
#include "platform/proc/Launcher.h"
#include "shell/ParamRec.h"
#include "support/FtpServer.h"

namespace lmw::test {
namespace {

class ProgramFolderXml : public ProgramFolderExchange {
 protected:
  QString exp, desc;
  void SetUp() override {
    ProgramFolderExchange::SetUp();
    if (HasFatalFailure()) return;
    exp = globals().DirBase + QStringLiteral("/export");
    // The tea's maker codes, which the sets name their goods by, and its
    // weight, by which some count their stock.
    EditCards(1001, [](Baz& b) {
      b.setName5(QStringLiteral("A-1001"));
      b.setName51(QStringLiteral("P-1001"));
      b.setName6(QStringLiteral("4600000010017"));
      b.setMip2(0.25);
    });
    marchToToday();
    desc = description();
  }
  maker::MakerRun run(const char* cls) const {
    maker::MakerRun r;
    r.row = maker::FindMakerWindow(QString::fromLatin1(cls));
    r.component = QString::fromLatin1(cls).mid(1);
    r.settings.values[QStringLiteral("Dir")] = exp;
    r.settings.values[QStringLiteral("ID")] = QStringLiteral("D7");
    r.settings.values[QStringLiteral("DayCount")] = QStringLiteral("5");
    r.settings.groups = {{group, true}};
    return r;
  }
  QMap<QString, QByteArray> reference(QJsonObject a) const {
    a[QStringLiteral("groups")] = QJsonArray{group};
    return files(runFixture({reportFixture(QStringLiteral("reference.py")), QStringLiteral("maker"), desc,
                             QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact))}));
  }
  void expectFiles(const QMap<QString, QByteArray>& ref) const {
    ASSERT_FALSE(ref.isEmpty());
    QStringList paths;
    for (auto it = ref.begin(); it != ref.end(); ++it) {
      SCOPED_TRACE(it.key().toStdString());
      const QString path = exp + QLatin1Char('/') + it.key();
      EXPECT_EQ(xmlsets::firstDiff(readFile(path), it.value()), "");
      paths << path;
    }
    EXPECT_EQ(xmlsets::xmllint(paths), 0);
  }
  static QJsonObject requestArgs(const char* set) {
    return {{"set", set}, {"date", QJsonArray{16, 3, 2024}}, {"days", 5}, {"id", "D7"}, {"today", QJsonArray{15, 3, 2024}}};
  }
};

// The lines of a request file, the goods by their maker's code: "code day
// start in out end" (R) or "client day code quantity" (S), the figures as
// numbers (the store's form writes four decimals, the database's none).
QStringList requestLines(const QString& path, bool stock) {
  QStringList out;
  auto n = [](const QJsonObject& o, const char* k) { return QString::number(o[QLatin1String(k)].toString().toDouble()); };
  for (const QJsonValue& v : xmlsets::entities(path)) {
    const QJsonObject o = v.toObject();
    const QString code = o["productId"].toString().isEmpty() ? QStringLiteral("-") : o["productId"].toString();
    out << (stock ? QStringList{code, o["dateApplied"].toString(), n(o, "quantityS"), n(o, "quantityIn"),
                                n(o, "quantityO"), n(o, "quantityE")}
                  : QStringList{o["clientId"].toString(), o["dateApplied"].toString(), code, n(o, "quantity")})
               .join(' ');
  }
  out.sort();
  return out;
}

// By hand: 20 of each received yesterday; the tea 5 sold yesterday, 3 and 1
// today, its 4 moved to the second account staying in the firm (11 at the
// end); the coffee's 2 sold today. The tea alone carries a maker's code.
void expectRequestFigures(const QString& exp) {
  EXPECT_EQ(requestLines(exp + QStringLiteral("/R.xml"), true),
            (QStringList{"- 14.03.2024 0 20 0 20", "- 15.03.2024 20 0 2 18", "A-1001 14.03.2024 0 20 5 15",
                         "A-1001 15.03.2024 15 0 4 11"}));
  EXPECT_EQ(requestLines(exp + QStringLiteral("/S.xml"), false),
            (QStringList{"1001 15.03.2024 A-1001 1", "1002 14.03.2024 A-1001 5", "1002 15.03.2024 - 2",
                         "1002 15.03.2024 A-1001 3"}));
  const QJsonArray q = xmlsets::entities(exp + QStringLiteral("/Q.xml"));
  ASSERT_EQ(q.size(), 2);
  EXPECT_EQ(q[0].toObject()["extId"].toString(), QStringLiteral("A-1001"));
}

// ЧЖУ reads the store's files: its eight files of the five days to the end.
TEST_F(ProgramFolderXml, TheStoresRequestFilesEqualTheReference) {
  maker::MakerRun r = run("TFormRepSaleCZU");
  maker::RunMakerReport(r);
  expectFiles(reference(requestArgs("czu")));
  expectRequestFigures(exp);
  EXPECT_EQ(xmlsets::zipNames(exp + QStringLiteral("/batch.zip")).size(), 8);
}

// The sets of the database, on the folder moved into one.
TEST_F(ProgramFolderXml, TheDatabaseSetsEqualTheReference) {
  toDatabase();
  ASSERT_FALSE(HasFatalFailure());
  KlientDir().Init();
  QJsonArray order;
  maker::makerRepStorage().Clients([&](const Pk& k, int) { order.append(int(k.kod())); });
  {
    SCOPED_TRACE("corvash");
    maker::MakerRun r = run("TFormRepSaleCorvash");
    maker::RunMakerReport(r);
    QJsonObject a = requestArgs("corvash");
    a["client_order"] = order;
    expectFiles(reference(a));
    expectRequestFigures(exp);
  }
  {
    SCOPED_TRACE("pers");
    QDir(exp).removeRecursively();
    maker::MakerRun r = run("TFormRepSalePers");
    maker::RunMakerReport(r);
    QJsonObject a = requestArgs("pers");
    a["client_order"] = order;
    a["mode"] = "sql";
    expectFiles(reference(a));
    QStringList sales;
    for (const QJsonValue& v : xmlsets::entities(exp + QStringLiteral("/D7_20240315.xml"), QStringLiteral("СтрокаПродажи")))
      sales << v.toObject()["ДатаДокумента"].toString() + ' ' + v.toObject()["КонтрагентКод"].toString() + ' ' +
                   v.toObject()["НоменклатураКод"].toString() + ' ' + v.toObject()["Колво"].toString();
    sales.sort();
    EXPECT_EQ(sales, (QStringList{"20240314 1002 1001 5", "20240315 1001 1001 1", "20240315 1002 1001 3",
                                  "20240315 1002 1002 2"}));
  }
  // The sets of a period: yesterday and today.
  CurParamRec().db = 14;
  {
    SCOPED_TRACE("livmor");
    QDir(exp).removeRecursively();
    maker::MakerRun r = run("TFormRepSaleLivmor");
    r.settings.values[QStringLiteral("ControlCen")] = QStringLiteral("0");
    maker::RunMakerReport(r);
    expectFiles(reference(
        {{"set", "livmor"}, {"start", QJsonArray{14, 3, 2024}}, {"date", QJsonArray{16, 3, 2024}}, {"control", false}}));
    QStringList stock;
    for (const QJsonValue& v : xmlsets::entities(exp + QStringLiteral("/stock.xml"), QStringLiteral("sku")))
      stock << v.toObject()["id"].toString() + ' ' + v.toObject()["quantity"].toString();
    EXPECT_EQ(stock, (QStringList{"1001 11.000", "1002 18.000"}));
    EXPECT_EQ(xmlsets::entities(exp + QStringLiteral("/sale.xml"), QStringLiteral("sku")).size(), 4);
  }
  {
    SCOPED_TRACE("medvyana");
    QDir(exp).removeRecursively();
    maker::MakerRun r = run("TFormRepSaleMedvyana");
    r.settings.values[QStringLiteral("INN")] = QStringLiteral("7701000009");
    r.settings.values[QStringLiteral("ControlCen")] = QStringLiteral("101");
    maker::RunMakerReport(r);
    QMap<QString, QByteArray> ref = reference(
        {{"set", "medvyana"}, {"start", QJsonArray{14, 3, 2024}}, {"date", QJsonArray{16, 3, 2024}}, {"control", "101"}});
    const QString notes = QString::fromUtf8(ref.take(QStringLiteral("notes")));
    EXPECT_EQ(ref.size(), 4);
    expectFiles(ref);
    // By hand: the tea's three sales by its maker's code; its 11 in the firm
    // weigh 2.75; the coffee, without a maker's code, is named in the print.
    QStringList sales;
    for (const QJsonValue& v : xmlsets::entities(exp + QStringLiteral("/DISPATCH.XML"), QStringLiteral("Dispatch"))) {
      const QJsonObject o = v.toObject();
      if (o.contains("CODEPROD"))
        sales << QStringList{o["REPDATE"].toString().left(10), o["CODECLN"].toString(), o["CODEPROD"].toString(),
                             o["QNT"].toString(), o["SUM"].toString()}
                     .join(' ');
    }
    EXPECT_EQ(sales, (QStringList{"2024-03-14 1002 A-1001 5 500.000", "2024-03-15 1002 A-1001 3 300.000",
                                  "2024-03-15 1001 A-1001 1 100.000"}));
    EXPECT_TRUE(readFile(exp + QStringLiteral("/REMAINS.XML")).contains("<WEIGHT>2.750</WEIGHT>"));
    ASSERT_FALSE(notes.isEmpty());
    const QString print = cp::fromCp1251(readFile(r.PrintPath()));
    for (const QString& line : notes.split(QLatin1Char('\n'))) EXPECT_TRUE(print.contains(line)) << line.toStdString();
    EXPECT_TRUE(notes.contains(QStringLiteral("1002 Кофе"))) << notes.toStdString();
  }
  {
    SCOPED_TRACE("vestali");
    QDir(exp).removeRecursively();
    QDir().mkpath(exp + QStringLiteral("/Input"));
    // The buyer known to the manufacturer by its identifier, the one-time
    // buyer not yet.
    writeFile(exp + QStringLiteral("/Output/tt_guid_result.xml"),
              "<?xml version=\"1.0\"?><r><tt><guid>G-1002</guid><kl_code>1002</kl_code></tt></r>");
    proc::ScopedJournalLauncher tool;
    maker::MakerRun r = run("TFormRepSaleVestali");
    r.settings.values[QStringLiteral("Nom")] = QStringLiteral("V9");
    r.settings.values[QStringLiteral("ControlCen")] = QStringLiteral("101");
    r.settings.values[QStringLiteral("NotKl")] = QString();
    maker::RunMakerReport(r);
    const QMap<QString, QByteArray> ref =
        reference({{"set", "vestali"}, {"start", QJsonArray{14, 3, 2024}}, {"date", QJsonArray{16, 3, 2024}},
                   {"today", QJsonArray{15, 3, 2024}}, {"nom", "V9"}, {"control", "101"}, {"notkl", ""},
                   {"guids", QJsonObject{{"1002", "G-1002"}}}});
    EXPECT_EQ(ref.size(), 3);
    for (auto it = ref.begin(); it != ref.end(); ++it)
      EXPECT_EQ(xmlsets::firstDiff(readFile(exp + QStringLiteral("/Input/") + it.key()), it.value()), "")
          << it.key().toStdString();
    // By hand: the buyer's two teas by barcode, the one-time buyer new.
    QStringList otgr;
    for (const QJsonValue& v : xmlsets::entities(exp + QStringLiteral("/Input/otgr.xml"), QStringLiteral("otgr")))
      otgr << v.toObject()["doc_date"].toString() + ' ' + v.toObject()["kod_tmc"].toString() + ' ' +
                  v.toObject()["tt_guid"].toString() + ' ' + v.toObject()["s"].toString();
    EXPECT_EQ(otgr, (QStringList{"14.03.2024 4600000010017 G-1002 500.000", "15.03.2024 4600000010017 G-1002 300.000"}));
    const QJsonArray fresh = xmlsets::entities(exp + QStringLiteral("/Input/newtt.xml"), QStringLiteral("tt"));
    ASSERT_EQ(fresh.size(), 1);
    EXPECT_EQ(fresh[0].toObject()["kl_code"].toString(), QStringLiteral("1001"));
    EXPECT_TRUE(readFile(exp + QStringLiteral("/Input/ost.xml")).contains("<q>2.750</q>"));
    EXPECT_EQ(tool.journal.journal.size(), 1);
  }
  {
    SCOPED_TRACE("qlx");
    QDir(exp).removeRecursively();
    maker::MakerRun r = run("TFormRepSaleQLX");
    r.settings.values[QStringLiteral("Code")] = QStringLiteral("Q12");
    maker::RunMakerReport(r);
    const QStringList zips{QStringLiteral("GoodsInStock_Q12_15032024_100000.zip"),
                           QStringLiteral("Sale_Q12_15032024_100000.zip")};
    EXPECT_EQ(QDir(exp).entryList(QDir::Files, QDir::Name), zips);
    // The reference's documents with the identifiers the database keeps.
    QMap<QString, QByteArray> ref =
        reference({{"set", "qlx"}, {"start", QJsonArray{14, 3, 2024}}, {"date", QJsonArray{16, 3, 2024}},
                   {"code", "Q12"}, {"stamp", "15032024_100000"}, {"now", "2024-03-15T10:00:00"}});
    xmlsets::withQlxIdentifiers(ref);
    QMap<QString, QByteArray> got;
    for (const QString& z : zips) {
      const QString xml = z.left(z.size() - 4) + QStringLiteral(".xml");
      QProcess unzip;
      unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), exp + QLatin1Char('/') + z});
      ASSERT_TRUE(unzip.waitForFinished(30000));
      got[xml] = unzip.readAllStandardOutput();
      EXPECT_EQ(xmlsets::firstDiff(got[xml], ref.value(xml)), "") << xml.toStdString();
    }
    // By hand: the firm's stock of the tea (11 over both accounts) and the
    // coffee (18), both cards in the catalogue; the tea's three sales and
    // the coffee's one, at 100 and 200.
    const QString stock = QString::fromUtf8(got.first()), sales = QString::fromUtf8(got.last());
    EXPECT_EQ(stock.count(QStringLiteral("<КонечныйОстаток>11.000</КонечныйОстаток>")), 1) << stock.toStdString();
    EXPECT_EQ(stock.count(QStringLiteral("<КонечныйОстаток>18.000</КонечныйОстаток>")), 1) << stock.toStdString();
    EXPECT_TRUE(stock.contains(QStringLiteral("<Код>1001</Код>")));
    EXPECT_TRUE(stock.contains(QStringLiteral("<Код>1002</Код>")));
    QStringList lines;
    const QString tmpSales = tmp.path() + QStringLiteral("/sale.xml");
    writeFile(tmpSales, got.last());
    for (const QJsonValue& v : xmlsets::entities(tmpSales, QStringLiteral("Товары")))
      lines << v.toObject()["Количество"].toString() + ' ' + v.toObject()["Сумма"].toString();
    lines.sort();
    EXPECT_EQ(lines, (QStringList{"1.000 100.000", "2.000 400.000", "3.000 300.000", "5.000 500.000"})) << sales.toStdString();
  }
  {
    SCOPED_TRACE("krzk");
    QDir(exp).removeRecursively();
    FtpServer ftp;
    maker::MakerRun r = run("TFormRepSaleKrzk");
    r.settings.values[QStringLiteral("Code")] = QStringLiteral("S1");
    r.settings.values[QStringLiteral("Login")] = ftp.user();
    r.settings.values[QStringLiteral("Pass")] = ftp.password();
    r.settings.values[QStringLiteral("Adres")] = QStringLiteral("127.0.0.1:") + QString::number(ftp.port());
    maker::RunMakerReport(r);
    const QMap<QString, QByteArray> ref =
        reference({{"set", "krzk"}, {"start", QJsonArray{14, 3, 2024}}, {"date", QJsonArray{16, 3, 2024}},
                   {"code", "S1"}, {"selsh", ""}, {"stamp", "20240315100000"}, {"now", "15.03.2024 10:00:00"}});
    ASSERT_EQ(ref.size(), 4);
    for (auto it = ref.begin(); it != ref.end(); ++it) {
      SCOPED_TRACE(it.key().toStdString());
      EXPECT_EQ(xmlsets::firstDiff(readFile(ftp.root() + QLatin1Char('/') + it.key()), it.value()), "");
    }
    // By hand: the first card is no small goods, its sales carry its
    // article; the coffee has none.
    QStringList sales;
    for (const QJsonValue& v :
         xmlsets::entities(ftp.root() + QStringLiteral("/Sales_20240315100000.xml"), QStringLiteral("ITEM"))) {
      const QJsonObject o = v.toObject();
      sales << QStringList{o["DataSale"].toString().left(10), o["KontragKod"].toString(), o["Art"].toString(),
                           o["Quant"].toString(), o["Sum"].toString()}
                   .join(' ');
    }
    sales.sort();
    EXPECT_EQ(sales, (QStringList{"14.03.2024 1002 A-1001 5 500.00", "15.03.2024 1001 A-1001 1 100.00",
                                  "15.03.2024 1002  2 400.00", "15.03.2024 1002 A-1001 3 300.00"}));
  }
}

}  // namespace
}  // namespace lmw::test
