// Dadez, Пелмакс and the brewery's two reports on a data folder the program
// made itself (goods from 1001, the first card in stock, documents of
// yesterday and today, a second account): Dadez's two files against the
// reference and their upload to a loopback report server the test starts,
// Пелмакс's table read by python3-dbfread against the reference in both
// modes, the brewery's statement against its reference (viro02.py) in both
// modes, and its sales grid from the database against figures worked by
// hand.
#include <gtest/gtest.h>

#include <QJsonArray>

#include "ProgramFolderSets.h"
#include "common/office/DbfReadBack.h"
#include "common/office/ReportFrame.h"
#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/familyb/PelmaxSet.h"
#include "exchange/makers/familyb/RepSaleViro02.h"
#include "platform/HttpLoopback.h"
#include "reports/framework/RepConditions.h"

namespace lmw::test {
namespace {

class ProgramFolderTravel : public ProgramFolderSets {
 protected:
  // The folder read back with the goods groups it names and the cards'
  // volumes (fixture/folder_more.py).
  QString fuller() {
    const QString path = tmp.path() + QStringLiteral("/folder_more.json");
    const QByteArray json = runFixture({reportFixture(QStringLiteral("folder_more.py")), globals().DirBase});
    writeFile(path, QJsonDocument::fromJson(json).toJson(QJsonDocument::Compact));
    return path;
  }
};

// Both goods named as trade marks; the main warehouse's stock of today and
// the sales of March under the account's name.
TEST_F(ProgramFolderTravel, DadezFilesEqualTheReferenceAndGoUp) {
  const QString desc = description();
  LoopbackHttp server({{200, "ok"}, {200, "ok"}});
  maker::MakerRun r = run("TFormRepSaleDadez");
  r.settings.values[QStringLiteral("Server")] = QStringLiteral("http://") + server.host();
  r.settings.values[QStringLiteral("Key")] = QStringLiteral("k-1");
  r.settings.values[QStringLiteral("FlagSend")] = QStringLiteral("1");
  r.settings.values[QStringLiteral("NameTM")] = QStringLiteral("Чай,Кофе");
  r.settings.values[QStringLiteral("Vid")] = QStringLiteral("месяц");
  maker::RunMakerReport(r);
  QJsonObject a = args("dadez");
  a["marks"] = QJsonArray{"Чай", "Кофе"};
  const QMap<QString, QByteArray> ref = reference(desc, a);
  ASSERT_EQ(ref.size(), 2);
  const QByteArray rest = readFile(exp + QStringLiteral("/rest.csv"));
  const QByteArray sale = readFile(exp + QStringLiteral("/sale.csv"));
  EXPECT_EQ(QString::fromUtf8(rest).toStdString(), QString::fromUtf8(ref["rest.csv"]).toStdString());
  EXPECT_EQ(QString::fromUtf8(sale).toStdString(), QString::fromUtf8(ref["sale.csv"]).toStdString());
  // By hand: the tea 7 on the main warehouse and 4 on the second account,
  // the coffee 18; 9 teas and 2 coffees sold from the main warehouse.
  EXPECT_TRUE(rest.contains(QStringLiteral("15.03.2024;Чай;7;Основной склад;Чай;Основной склад\r\n").toUtf8()))
      << rest.toStdString();
  EXPECT_TRUE(rest.contains(QStringLiteral("15.03.2024;Кофе;18;Основной склад;").toUtf8())) << rest.toStdString();
  EXPECT_TRUE(rest.contains(QStringLiteral("15.03.2024;Чай;4;;Чай;\r\n").toUtf8())) << rest.toStdString();
  EXPECT_TRUE(sale.contains(QStringLiteral("01.03.2024;15.03.2024;Чай;9;Основной склад;").toUtf8())) << sale.toStdString();
  EXPECT_TRUE(sale.contains(QStringLiteral("01.03.2024;15.03.2024;Кофе;2;Основной склад;").toUtf8())) << sale.toStdString();
  // The two files went up in order, each as written.
  const std::vector<HttpSeen> seen = server.seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].path, QByteArray("/rests/month/upload"));
  EXPECT_EQ(seen[1].path, QByteArray("/sales/month/upload"));
  EXPECT_EQ(seen[0].part("data_file")->data, rest);
  EXPECT_EQ(seen[1].part("data_file")->data, sale);
  EXPECT_EQ(seen[0].part("access_key")->data, QByteArray("k-1"));
  EXPECT_TRUE(r.sendError.isEmpty()) << r.sendError.toStdString();
}

// Пелмакс's table of the sales lines, in file mode and from the database.
TEST_F(ProgramFolderTravel, PelmaxTableEqualsTheReferenceInBothModes) {
  const QString desc = description();
  globals().ShortDateFormat = QStringLiteral("dd.MM.yy");
  const QString name = maker::PelmaxFileName(QDate(2024, 3, 1), QStringLiteral("Дистр"));
  for (const bool sql : {false, true}) {
    SCOPED_TRACE(sql ? "sql" : "file");
    QJsonObject numbers;
    if (sql) {
      numbers = toDatabase();
      ASSERT_EQ(numbers.size(), 3);
    }
    QDir(exp).removeRecursively();
    maker::MakerRun r = run("TFormRepSalePelmax");
    r.settings.values[QStringLiteral("InfSys")] = QStringLiteral("Дистр");
    maker::RunMakerReport(r);
    ASSERT_EQ(r.written, QStringList{exp + QLatin1Char('/') + name});
    QJsonObject a = args("pelmax");
    a["infsys"] = "Дистр";
    a["short"] = "dd.MM.yy";
    if (sql) {
      a["mode"] = "sql";
      a["numbers"] = numbers;
    }
    const QJsonArray want = QJsonDocument::fromJson(reference(desc, a).value(QStringLiteral("rows.json"))).array();
    const QJsonArray got = ReadWithDbfread(r.written[0], QString()).value(QStringLiteral("records")).toArray();
    QStringList w, g;
    for (const QJsonValue& v : want) w << QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    for (const QJsonValue& v : got) g << QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    // The database gives its invoices in an order of its own.
    w.sort();
    g.sort();
    EXPECT_EQ(g.join('\n').toStdString(), w.join('\n').toStdString());
    // By hand: the four sales lines, the first card's three among them.
    EXPECT_EQ(g.size(), 4);
    EXPECT_EQ(g.filter(QStringLiteral(",\"1001\",")).size(), 3) << g.join('\n').toStdString();
  }
}

// The brewery's statement over the folder's group, in both modes.
TEST_F(ProgramFolderTravel, TheBreweryStatementEqualsTheReferenceInBothModes) {
  const QString desc = fuller();
  for (const bool sql : {false, true}) {
    SCOPED_TRACE(sql ? "sql" : "file");
    if (sql) {
      ASSERT_EQ(toDatabase().size(), 3);
    }
    maker::TRepSaleViro02 v;
    v.CheckedGroups = {group};
    v.Work();
    QStringList memo;
    const TParamRec& p = reports::ParamRec();
    KSSetToMemo(p.h, p.h_set, memo);
    const QString stamp = QLatin1Char(' ') + globals().FirmName + QStringLiteral(" 15.03.24 10:00:00 (0:00:00) #") +
                          QString::number(globals().CurOperCode);
    const QJsonObject a{{"set", "viro02"},
                        {"start", QJsonArray{1, 3, 2024}},
                        {"date", QJsonArray{16, 3, 2024}},
                        {"groups", QJsonArray{group}},
                        {"models", ""},
                        {"mode", sql ? "sql" : "file"},
                        {"digits", globals().DigitsKol},
                        {"stamp", stamp},
                        {"heads", QJsonArray::fromStringList(memo)}};
    const QMap<QString, QByteArray> ref = reference(desc, a);
    const QByteArray text = readFile(globals().DirTemp + QLatin1Char('/') + v.PrintFN);
    EXPECT_EQ(cp::fromCp1251(text).toStdString(), cp::fromCp1251(ref.value(QStringLiteral("text"))).toStdString());
    const QJsonArray want = QJsonDocument::fromJson(ref.value(QStringLiteral("grid.json"))).array();
    ASSERT_EQ(v.StGrid.rows, want.size());
    for (int row = 0; row < v.StGrid.rows; ++row)
      for (int c = 0; c < 13; ++c)
        EXPECT_EQ(v.StGrid.cell(c, row), want[row].toArray()[c].toString()) << "row " << row << " column " << c;
    // By hand: both goods, the tea first by name ("Кофе" < "Чай"): no tea
    // before March, 20 received, 9 sold from the main warehouse and 4 moved
    // leaves 11 over both accounts.
    ASSERT_EQ(v.StGrid.rows, 4);
    EXPECT_EQ(v.StGrid.cell(2, 2), QStringLiteral("Чай"));
    EXPECT_EQ(v.StGrid.cell(8, 2).trimmed(), QStringLiteral("20"));
    EXPECT_EQ(v.StGrid.cell(9, 2).trimmed(), QStringLiteral("9"));
  }
}

// The brewery's sales report from the database: a row per buyer and goods.
TEST_F(ProgramFolderTravel, TheBrewerySalesGridFromTheDatabase) {
  ASSERT_EQ(toDatabase().size(), 3);
  maker::MakerRun r = run("TFormRepSaleViro01");
  maker::RunMakerReport(r);
  const reports::RepGrid& g = r.grid;
  ASSERT_EQ(g.cols, 12);
  QStringList rows;
  for (int row = 1; row < g.rows; ++row)
    rows << g.cell(2, row).trimmed() + QLatin1Char('|') + g.cell(4, row).trimmed() + QLatin1Char('|') +
                g.cell(8, row).trimmed() + QLatin1Char('|') + g.cell(9, row).trimmed() + QLatin1Char('|') +
                g.cell(10, row).trimmed() + QLatin1Char('|') + g.cell(11, row).trimmed();
  rows.sort();
  // By hand: the buyer's 8 teas (800, bought at 40: 320, markup 480, 150 %)
  // and 2 coffees (400, 160, 240, 150 %); the one-time buyer's tea (100, 40,
  // 60, 150 %).
  EXPECT_EQ(rows.join('\n').toStdString(),
            QStringLiteral("Покупатель|Кофе|160.00|400.00|240.00|150.0\n"
                           "Покупатель|Чай|320.00|800.00|480.00|150.0\n"
                           "Разовый клиент|Чай|40.00|100.00|60.00|150.0")
                .toStdString());
}

}  // namespace
}  // namespace lmw::test
