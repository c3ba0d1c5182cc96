// The family B sets on a data folder the program made itself (goods from
// 1001, the first card in stock, documents of yesterday and today, a second
// account), each against its reference over the folder read back by
// folder.py, and the first card's figures worked by hand.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include "FamilyBEnv.h"
#include "base/text/CodePage.h"
#include "ProgramFolderSets.h"
#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/StockDays.h"
#include "exchange/makers/engine/MakerRun.h"
#include "common/office/DbfReadBack.h"
#include "common/office/ReportFrame.h"
#include "shell/ParamRec.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"

namespace lmw::test {
namespace {

// The six-file sets of five windows: the catalogue, the clients, the sales
// and the day stock, the first card among them.
TEST_F(ProgramFolderSets, TheSixFileSetsEqualTheReference) {
  const QString desc = description();
  struct Case {
    const char* cls;
    const char* variant;
    const char* stem;
    bool local;  // the suffix is the window's LocalBaseName (else the program's BaseName)
  };
  for (const Case& c : {Case{"TFormRepSaleDenvar", "denvar", "dv", true}, Case{"TFormRepSaleQJV", "qjv", "qjv", true},
                        Case{"TFormRepSaleNorvelNew", "norvel", "nv", false},
                        Case{"TFormRepSaleKvarnel", "kvarnel", "kv", false},
                        Case{"TFormRepSaleHalbrin2015", "halbrin", "hb", true}}) {
    SCOPED_TRACE(c.cls);
    QDir(exp).removeRecursively();
    maker::MakerRun r = run(c.cls);
    maker::RunMakerReport(r);
    EXPECT_EQ(r.written.size(), 6);
    QJsonObject a = args("sixfile");
    a["variant"] = c.variant;
    a["suffix"] = c.local ? QStringLiteral("Л1") : QStringLiteral("Б1");
    expectReference(reference(desc, a));
  }
  // By hand, Denvar: both cards in the catalogue, the buyer's three sale
  // rows, the tea's stock of today 11 over both accounts.
  QDir(exp).removeRecursively();
  maker::MakerRun r = run("TFormRepSaleDenvar");
  maker::RunMakerReport(r);
  const QString cat = file("dvcatal.txt");
  EXPECT_TRUE(cat.contains(QStringLiteral("\r\n1001-Л1\t"))) << cat.toStdString();
  EXPECT_TRUE(cat.contains(QStringLiteral("\r\n1002-Л1\t"))) << cat.toStdString();
  // Yesterday's sale of 5 teas to the buyer at 40 bought, 100 sold; the
  // receipt a row of kind 2.
  const QString sales = file("dvsales.txt");
  EXPECT_TRUE(sales.contains(QStringLiteral("1\t1001-Л1\t20240314\t\t\t1-20240314-Л1\t\t0\t\t\t\t\t1002-Л1\t\t"
                                            "ТП не определён\t0\t0\t5\t0\t200.00\t500.00\t")))
      << sales.toStdString();
  EXPECT_TRUE(sales.contains(QStringLiteral("1\t1001-Л1\t20240314\t\t\t1-20240314-Л1\t\t2\t")));
  const QString rest = file("dvrest.txt");
  EXPECT_TRUE(rest.contains(QStringLiteral("1\t1001-Л1\t20240315\t"))) << rest.toStdString();
}

// The Ловерья set's three files (Фолнари runs on the database only).
TEST_F(ProgramFolderSets, TheNeonSetEqualsTheReference) {
  const QString desc = description();
  maker::MakerRun r = run("TFormRepSaleNeon");
  maker::RunMakerReport(r);
  ASSERT_EQ(r.written.size(), 3);
  expectReference(reference(desc, args("neon")));
}

// The sales-line sets: Скарвик's CSV and XML, TXW's XML, the print texts
// of Меркурий, Halbrin and XVM (the lines after the stamp).
TEST_F(ProgramFolderSets, TheSaleLineSetsEqualTheReference) {
  const QString desc = description();
  globals().ShortDateFormat = QStringLiteral("dd.MM.yy");
  QJsonArray heads;
  {
    const TParamRec& p = CurParamRec();
    QStringList memo;
    KSSetToMemo(p.h, p.h_set, memo);
    KlSelToMemo(p.k, p.k_set, memo);
    for (const QString& l : memo) heads.append(l);
  }
  struct Case {
    const char* cls;
    const char* set;
    QMap<QString, QString> settings;
    QJsonObject args;
  };
  const std::vector<Case> cases = {
      {"TFormRepSaleScvk", "scvk",
       {{"Delim", "0"}, {"CodeF", "F-1"}, {"PartnerName", "Дистр"}, {"PartnerINN", "3664000000"}},
       {{"delim", false}, {"codef", "F-1"}, {"pname", "Дистр"}, {"pinn", "3664000000"}}},
      {"TFormRepSaleTXW", "txw", {{"SenderName", "Дистр"}}, {{"sender", "Дистр"}}},
      {"TFormRepSaleMercury", "mercury", {{"INN", "3664-01"}}, {{"heads", heads}}},
      {"TFormRepSaleHalbrin", "halbrin", {{"INN", "3664-01"}}, {{"heads", heads}}},
      {"TFormRepSaleXvm", "xvm", {{"Vid", "количество"}, {"Mg", "1000"}},
       {{"heads", heads}, {"vid", "количество"}, {"mg", 1000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    QDir(exp).removeRecursively();
    QDir().mkpath(exp);
    maker::MakerRun r = run(c.cls);
    for (auto it = c.settings.begin(); it != c.settings.end(); ++it) r.settings.values[it.key()] = it.value();
    maker::RunMakerReport(r);
    QJsonObject a = args(c.set);
    a["today"] = QJsonArray{15, 3, 2024, 10, 0, 0};
    for (auto it = c.args.begin(); it != c.args.end(); ++it) a[it.key()] = it.value();
    QMap<QString, QByteArray> ref = reference(desc, a);
    ASSERT_FALSE(ref.isEmpty());
    if (ref.contains(QStringLiteral("text"))) {
      // The print file after its stamp line.
      const QByteArray print = readFile(r.PrintPath());
      const QByteArray want = ref.take(QStringLiteral("text"));
      const QByteArray got = print.mid(print.indexOf("\r\n") + 2);
      EXPECT_EQ(cp::fromCp1251(got).toStdString(), cp::fromCp1251(want).toStdString());
      // The tea's sales of yesterday and today are in the text.
      EXPECT_TRUE(cp::fromCp1251(got).contains(QStringLiteral("Чай"))) << cp::fromCp1251(got).toStdString();
    }
    if (ref.contains(QStringLiteral("rows.json"))) {
      // The table beside the text, read by dbfread.
      const QJsonArray want = QJsonDocument::fromJson(ref.take(QStringLiteral("rows.json"))).array();
      ASSERT_EQ(r.written.size(), 1);
      const QJsonArray got = ReadWithDbfread(r.written[0], QString()).value(QStringLiteral("records")).toArray();
      EXPECT_EQ(QJsonDocument(got).toJson(QJsonDocument::Compact).toStdString(),
                QJsonDocument(want).toJson(QJsonDocument::Compact).toStdString());
      EXPECT_EQ(got.size(), 4);  // the four sale lines
    }
    ref.remove(QStringLiteral("grid.json"));
    if (!ref.isEmpty()) expectReference(ref);
  }
}

// The Tormed set's four files (the movements with the one-time buyer
// listed as a counterparty, the stock of the period's start and end).
TEST_F(ProgramFolderSets, TheTormedSetEqualsTheReference) {
  const QString desc = description();
  maker::MakerRun r;
  r.row = maker::FindMakerWindow(QStringLiteral("TFormRepSaleTormed"));
  r.component = QStringLiteral("FormRepSaleTormed");
  r.settings.values[QStringLiteral("Dir")] = exp;
  r.settings.values[QStringLiteral("Nom")] = QStringLiteral("W1");
  r.settings.values[QStringLiteral("Name")] = QStringLiteral("Склад");
  r.settings.values[QStringLiteral("NotKl")] = QStringLiteral("1001");
  r.settings.groups = {{group, true}};
  maker::RunMakerReport(r);
  ASSERT_EQ(r.written.size(), 4);
  const QJsonObject a{{"set", "tormed"},      {"start", QJsonArray{1, 3, 2024}}, {"date", QJsonArray{16, 3, 2024}},
                      {"groups", QJsonArray{group}}, {"short", globals().ShortDateFormat}, {"nom", "W1"},
                      {"name", "Склад"},      {"notkl", "1001"}};
  expectReference(files(runFixture({reportFixture(QStringLiteral("reference.py")), QStringLiteral("maker"), desc,
                                    QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact))})));
  // By hand: the tea received 20 in March, 13 sold and 4 moved: nothing at
  // the start of March, 11 at the end over both accounts.
  EXPECT_TRUE(file("3.csv").contains(QStringLiteral("[1001]\t[]\tЧай\t0,000\t11,000\t"))) << file("3.csv").toStdString();
}

// The day sheets of stock and sales over the seven days before the report
// date: the first card's stock 15 on the 14th, 11 at the end of today.
TEST_F(ProgramFolderSets, TheDaySheetsEqualTheReference) {
  const QString desc = description();
  maker::MakerRun r = run("TFormRepSaleDevidudi");
  maker::RunMakerReport(r);
  EXPECT_EQ(r.written.size(), 2);
  expectReference(reference(desc, {{"set", "devidudi"}, {"date", QJsonArray{16, 3, 2024}}, {"groups", QJsonArray{group}}}));
  // By hand: no tea before the 14th, 15 at that day's end, 11 at today's.
  EXPECT_TRUE(file("Остатки.xls").contains(QStringLiteral("\tЧай\t\t0\t0\t0\t0\t0\t15\t11\t\r\n")))
      << file("Остатки.xls").toStdString();
}

// The day stock of the first ten codes over the seven days before the
// report date, and its rows as texts.
struct DayStockRows {
  maker::StockDaysOptions o;
  TextKeyMap<bool> LT;
  DayStockRows() {
    o.DayCount = 7;
    o.nameFromCard = true;
    for (int code = 1001; code <= 1010; ++code) LT.add(QString::number(code), true);
  }
  QStringList operator()(maker::StockDays& d) const {
    QStringList out;
    d.ForEachRow(LT, [&](const TRecMarvik& x) {
      out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                 .arg(x.Code)
                 .arg(x.Dat)
                 .arg(x.Kol, 0, 'g', 17)
                 .arg(x.Sum, 0, 'g', 17)
                 .arg(x.KolPlus, 0, 'g', 17)
                 .arg(x.KolMinus, 0, 'g', 17)
                 .arg(x.ProcNDS)
                 .arg(x.Mip2)
                 .arg(x.Name);
    });
    return out;
  }
};

// Under the read lock the day stock takes the mapped documents whole (their
// lines read in parts): the same rows as the line walk gives one by one,
// with and without the lock; also where the store has no receipts (their
// header and line files empty, which map to nothing), its sales taken whole
// all the same.
TEST_F(ProgramFolderSets, TheDayStockOfTheMappedDocumentsIsTheLineWalks) {
  maker::MakerRun r = run("TFormRepSaleDenvar");
  r.date = fromQDate(QDate(2024, 3, 16));
  const DayStockRows rows;
  const maker::StockDaysOptions& o = rows.o;
  maker::MakerRepStorage& st = maker::makerRepStorage();
  for (const bool receipts : {true, false}) {
    SCOPED_TRACE(receipts ? "as made" : "no receipts");
    if (!receipts) {
      ASSERT_TRUE(QFile::resize(fileTable().pz_a.path, 0));
      ASSERT_TRUE(QFile::resize(fileTable().pt_a.path, 0));
    }
    maker::StockDays unlocked(r.date, r.GrSet, o);
    st.StockDocuments(r, unlocked);
    EXPECT_EQ(unlocked.documentsAdded(), 0u);  // read through the files' windows, line by line
    FlatStoreLocker lock(FlatLockRead);
    maker::StockDays whole(r.date, r.GrSet, o), oneByOne(r.date, r.GrSet, o);
    st.StockDocuments(r, whole);
    st.ForEachStockLine(r, [&](TDateTime T, const Prihod_2& t, int sign) { oneByOne.AddLine(T, t, sign); });
    EXPECT_GT(whole.documentsAdded(), 0u);
    const QStringList want = rows(oneByOne);
    EXPECT_FALSE(want.isEmpty());
    EXPECT_EQ(rows(whole), want);
    EXPECT_EQ(rows(unlocked), want);
  }
}

// The same folder moved into a database by the program's store transfer:
// the six-file sets, Фолнари's, Орбинар's, Зорвин's and Vodalis's files
// from the database.
TEST_F(ProgramFolderSets, TheDatabaseSetsEqualTheReference) {
  const QString desc = description();
  const QJsonObject numbers = toDatabase();
  ASSERT_EQ(numbers.size(), 3) << QJsonDocument(numbers).toJson().toStdString();
  for (const auto& [cls, variant] :
       {std::pair{"TFormRepSaleDenvar", "denvar"}, std::pair{"TFormRepSaleKvarnel", "kvarnel"}}) {
    SCOPED_TRACE(variant);
    QDir(exp).removeRecursively();
    maker::MakerRun r = run(cls);
    r.settings.values[QStringLiteral("DayCount")] = QStringLiteral("45");
    maker::RunMakerReport(r);
    QJsonObject a = args("sixfile");
    a["variant"] = variant;
    a["mode"] = "sql";
    a["days"] = 45;
    a["suffix"] = variant[0] == 'd' ? QStringLiteral("Л1") : QStringLiteral("Б1");
    a["sqlstock"] = globals().RepSQLMode;
    a["numbers"] = numbers;
    expectReference(reference(desc, a));
  }
  {
    SCOPED_TRACE("folnari");
    QDir(exp).removeRecursively();
    maker::MakerRun r = run("TFormRepSaleNeonFolnari");
    r.settings.values[QStringLiteral("FlagNotOrg")] = QStringLiteral("1");  // with the stock file
    maker::RunMakerReport(r);
    QJsonObject a = args("folnari");
    a["mode"] = "sql";
    a["notorg"] = true;
    a["numbers"] = numbers;
    expectReference(reference(desc, a));
  }
  for (const char* set : {"orbinar", "zorvin"}) {
    SCOPED_TRACE(set);
    QDir(exp).removeRecursively();
    maker::MakerRun r = run(set[0] == 'o' ? "TFormRepSaleOrbinar" : "TFormRepSaleZorvin");
    r.settings.values[QStringLiteral("Nom")] = QStringLiteral("D-9");
    r.settings.values[QStringLiteral("Name")] = QStringLiteral("Дистрибьютор");
    maker::RunMakerReport(r);
    QJsonObject a = args(set);
    a["mode"] = "sql";
    a["nom"] = "D-9";
    a["name"] = "Дистрибьютор";
    a["numbers"] = numbers;
    a["now"] = QJsonArray{2024, 3, 15, 10, 0, 0};
    a["types"] = QJsonObject{};
    QMap<QString, QByteArray> ref = reference(desc, a);
    ref.remove(QStringLiteral("grid"));
    expectReference(ref);
  }
  {
    SCOPED_TRACE("vodalis");
    QDir(exp).removeRecursively();
    maker::MakerRun r = run("TFormRepSaleVodalis");
    r.settings.values[QStringLiteral("Code")] = QStringLiteral("D77");
    maker::RunMakerReport(r);
    EXPECT_EQ(r.written.size(), 7);
    expectReference(reference(desc, {{"set", "vodalis"},
                                     {"begin", QJsonArray{1, 3, 2024}},
                                     {"date", QJsonArray{16, 3, 2024}},
                                     {"groups", QJsonArray{group}},
                                     {"id", "D77"},
                                     {"replace", QJsonObject{}},
                                     {"numbers", numbers}}));
    // By hand: the tea's day stock 15 yesterday and 11 today, its three
    // sales, the first of 5 for 500 to the buyer.
    const QString stocks = file("stocks.csv");
    EXPECT_TRUE(stocks.contains(QStringLiteral("D77;14.03.2024;1001;15;\r\nD77;15.03.2024;1001;11;\r\n")))
        << stocks.toStdString();
    EXPECT_TRUE(file("delivery.csv").contains(QStringLiteral("D77;1002#1002;14.03.2024;1001;5;500.00;101;1;\r\n")))
        << file("delivery.csv").toStdString();
  }
}

}  // namespace
}  // namespace lmw::test
