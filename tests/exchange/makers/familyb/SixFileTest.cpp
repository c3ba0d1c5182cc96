// The six-file sets of the Denvar, QJV, Norvel, Kvarnel and Halbrin 2015
// windows in file mode against the fixture's reference, and the figures a
// naive writer gets wrong.
#include <gtest/gtest.h>

#include "clients/KlientTerms.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/familyb/SixFileSet.h"
#include "model/clients/RecGrupDolg.h"
#include "FamilyBEnv.h"

namespace lmw::maker {
namespace {

struct Case {
  const char* cls;
  const char* variant;
  bool local;  // the suffix is the window's LocalBaseName (else the program's BaseName)
};
const Case kCases[] = {{"TFormRepSaleDenvar", "denvar", true},
                       {"TFormRepSaleQJV", "qjv", true},
                       {"TFormRepSaleNorvelNew", "norvel", false},
                       {"TFormRepSaleKvarnel", "kvarnel", false},
                       {"TFormRepSaleHalbrin2015", "halbrin", true}};

QJsonObject args(const Case& c, const QString& mode) {
  return {{"set", "sixfile"},
          {"variant", c.variant},
          {"mode", mode},
          {"date", QJsonArray{15, 3, 2024}},
          {"groups", QJsonArray{1, 2}},
          {"suffix", c.local ? QStringLiteral("Л1") : QStringLiteral("Б1")},
          {"firm", globals().FirmName},
          {"address", globals().FirmAdress}};
}

TEST(SixFileFile, EachWindowsSetEqualsTheReference) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.cls);
    test::FamilyBEnv e;
    ASSERT_EQ(makerRepStorage().side(), StoreSide::File);
    MakerRun r = e.run(c.cls);
    RunMakerReport(r);
    EXPECT_EQ(r.written.size(), 6);
    test::expectFiles(e.exp(), test::familyBReference(args(c, QStringLiteral("file"))), 6);
    EXPECT_EQ(test::csvMisfits(r.written, QStringLiteral("\t")), 0);
    EXPECT_TRUE(e.maker.env.boxes.rec.journal.isEmpty());
  }
}

// The rows a writer that merges by number, rounds, or orders codes as
// numbers would get wrong.
TEST(SixFileFile, TheFiguresThatCatchAToyWriter) {
  test::FamilyBEnv e;
  MakerRun r = e.run("TFormRepSaleDenvar");
  RunMakerReport(r);
  const QString cat = test::exported(e.exp(), QStringLiteral("dvcatal.txt"));
  const QString sales = test::exported(e.exp(), QStringLiteral("dvsales.txt"));
  const QString rest = test::exported(e.exp(), QStringLiteral("dvrest.txt"));
  // The catalogue in file order; the day rows in code text order: 10
  // before 8000 before 9; neither 0 nor 1 anywhere.
  EXPECT_LT(cat.indexOf(QStringLiteral("\r\n9-Л1\t")), cat.indexOf(QStringLiteral("\r\n10-Л1\t")));
  EXPECT_LT(rest.indexOf(QStringLiteral("\t10-Л1\t")), rest.indexOf(QStringLiteral("\t8000-Л1\t")));
  EXPECT_LT(rest.indexOf(QStringLiteral("\t8000-Л1\t")), rest.indexOf(QStringLiteral("\t9-Л1\t")));
  EXPECT_FALSE(cat.contains(QStringLiteral("\r\n1-Л1")) || cat.contains(QStringLiteral("\r\n0-Л1")));
  // A TAB in a name is a blank: six fields still.
  EXPECT_TRUE(cat.contains(QStringLiteral("10-Л1\tN10\t1010\tДесятый с табом\t1\t85\r\n")));
  // Number 40 on two days: two sale rows, each with its date and client;
  // the return of the same invoice a row of its own, kind "1".
  EXPECT_TRUE(sales.contains(QStringLiteral("1\t8000-Л1\t20240305\t\t\t40-20240305-Л1\t\t0\t\t\t\t\t1001-Л1\t\tТП не определён\t0\t0\t5\t0\t25.00\t45.00\t0.00\t7.50\t85\r\n")));
  EXPECT_TRUE(sales.contains(QStringLiteral("1\t8000-Л1\t20240305\t\t\t40-20240305-Л1\t\t1\t\t\t\t\t1001-Л1\t\tТП не определён\t0\t0\t2\t0\t10.00\t18.00\t0.00\t3.00\t85\r\n")));
  EXPECT_TRUE(sales.contains(QStringLiteral("1\t8000-Л1\t20240306\t\t\t40-20240306-Л1\t\t0\t\t\t\t\t1003-Л1\t")));
  // 0.5 units: no row of its own; 2.5 gives 2 with the sums of 2.5.
  EXPECT_FALSE(sales.contains(QStringLiteral("\t8060-Л1\t20240306\t")));
  EXPECT_TRUE(sales.contains(QStringLiteral("\t8030-Л1\t20240305\t\t\t48-20240305-Л1\t\t0\t\t\t\t\t1003-Л1\t\tТП не определён\t0\t0\t2\t0\t17.50\t25.00\t")));
  // The receipt line of -3 makes no sales row but goes out of the stock
  // on 02.03; the end date's invoice and the unposted one count nowhere.
  EXPECT_FALSE(sales.contains(QStringLiteral("\t31-20240302-Л1\t")));
  EXPECT_TRUE(rest.contains(QStringLiteral("1\t8000-Л1\t20240302\t\t\t1\t0\t49\t0\t3\t46\t")));
  EXPECT_FALSE(sales.contains(QStringLiteral("\t43-")));
  EXPECT_FALSE(sales.contains(QStringLiteral("\t46-")));
  // A document 45 days back is in the sales and the first stock day.
  EXPECT_TRUE(sales.contains(QStringLiteral("\t8000-Л1\t20240130\t\t\t42-20240130-Л1\t")));
  EXPECT_TRUE(rest.contains(QStringLiteral("1\t8000-Л1\t20240130\t\t\t1\t0\t40\t0\t1\t39\t200.00\t0.00\t5.00\t195.00\t0\t85\r\n")));
  // Zero in stock worth -20.00 (sold dearer than it stood): 0.00 here,
  // and the day opens at the sum of what went out.
  EXPECT_TRUE(rest.contains(QStringLiteral("1\t8020-Л1\t20240306\t\t\t1\t0\t2\t0\t2\t0\t120.00\t0.00\t120.00\t0.00\t0\t85\r\n")));
  // 0.4 in stock worth 8.00: whole 0, the value turned.
  EXPECT_TRUE(rest.contains(QStringLiteral("1\t8010-Л1\t20240314\t\t\t1\t0\t0\t0\t0\t0\t-8.00\t0.00\t0.00\t-8.00\t0\t85\r\n")));
  // A client without name or address; the client of goods code 1 only.
  EXPECT_TRUE(test::exported(e.exp(), QStringLiteral("dvclient.txt"))
                  .contains(QStringLiteral("1004-Л1\tКлиент номер 1004-Л1\t(нет)\t(нет)\t\t\t\t\t(нет)\t\t\t85\r\n")));
}

TEST(SixFileFile, NorvelTurnsTheValueOfAZeroStock) {
  test::FamilyBEnv e;
  MakerRun r = e.run("TFormRepSaleNorvelNew");
  RunMakerReport(r);
  const QString rest = test::exported(e.exp(), QStringLiteral("nvrest.txt"));
  EXPECT_TRUE(rest.contains(QStringLiteral("1\t8020-Б1\t20240306\t\t\t1\t0\t2\t0\t2\t0\t100.00\t0.00\t120.00\t20.00\t0\t4114\r\n")));
  const QString sr = test::exported(e.exp(), QStringLiteral("nvsr.txt"));
  EXPECT_EQ(sr, QStringLiteral("tpcode\ttpname\ttptypeid\tmanfind\r\nТП не определён\tТП не определён\t2\t4114\r\n"
                               "0-Б1\t(нет)\t2\t4114\r\n3-Б1\tПетров\t2\t4114\r\n7-Б1\tСидоров\t2\t4114\r\n"));
  // The client's first manager; none gives "0-" and the "(нет)" row.
  const QString sales = test::exported(e.exp(), QStringLiteral("nvsales.txt"));
  EXPECT_TRUE(sales.contains(QStringLiteral("\t1001-Б1\t\t3-Б1\t0\t0\t5\t")));
  EXPECT_TRUE(sales.contains(QStringLiteral("\t1003-Б1\t\t0-Б1\t")));
}

TEST(SixFileFile, KvarnelInFileModeWritesTheHeadersAndTheWarehouse) {
  test::FamilyBEnv e;
  MakerRun r = e.run("TFormRepSaleKvarnel");
  RunMakerReport(r);
  for (const QString& f : SixFileNames(*FindSixFileVariant(QStringLiteral("TFormRepSaleKvarnel")))) {
    SCOPED_TRACE(f.toStdString());
    EXPECT_EQ(test::exported(e.exp(), f).count(QStringLiteral("\r\n")), f == QLatin1String("kvwh.txt") ? 2 : 1);
  }
  EXPECT_TRUE(test::exported(e.exp(), QStringLiteral("kvrest.txt")).endsWith(QStringLiteral("\tweight\tmanfind\r\n")));
}

// The "Delgor" configuration: the outlets of the local table become client
// rows, and an invoice naming one carries it as spocode.
TEST(SixFileFile, DelgorOutlets) {
  test::FamilyBEnv e;
  globals().ConfigCode = QStringLiteral("Delgor");
  WriteTT(TRecInfoTT::CreateNew(1001, 7, QStringLiteral("ул. Садовая, 3"), QString(), QString(), QString()));
  WriteTT(TRecInfoTT::CreateNew(1001, 12, QStringLiteral("ул. Речная, 9"), QString(), QString(), QString()));
  WriteTT(TRecInfoTT::CreateNew(1600, 8, QStringLiteral("склад"), QString(), QString(), QString()));
  MakerRun r = e.run("TFormRepSaleDenvar");
  RunMakerReport(r);
  QJsonObject a = args(kCases[0], QStringLiteral("file"));
  a["delgor"] = true;
  a["outlets"] = QJsonArray{QJsonObject{{"kl", 1001}, {"tt", 7}, {"adres", "ул. Садовая, 3"}},
                            QJsonObject{{"kl", 1001}, {"tt", 12}, {"adres", "ул. Речная, 9"}},
                            QJsonObject{{"kl", 1600}, {"tt", 8}, {"adres", "склад"}}};
  test::expectFiles(e.exp(), test::familyBReference(a), 6);
  EXPECT_TRUE(test::exported(e.exp(), QStringLiteral("dvsales.txt")).contains(QStringLiteral("\t1001-Л1\t7\tТП не определён\t")));
  // Halbrin 2015 has no outlets, whatever the configuration.
  MakerRun h = e.run("TFormRepSaleHalbrin2015");
  RunMakerReport(h);
  EXPECT_FALSE(test::exported(e.exp(), QStringLiteral("hbclient.txt")).contains(QStringLiteral("ул. Садовая")));
}

TEST(SixFileFile, AGroupAboveTheSetAndNoGroupAtAll) {
  test::FamilyBEnv e;
  MakerRun r = e.run("TFormRepSaleQJV");
  r.settings.groups = {{1, false}, {2, false}, {3, false}};
  RunMakerReport(r);
  QJsonObject a = args(kCases[1], QStringLiteral("file"));
  a["groups"] = QJsonArray{};
  test::expectFiles(e.exp(), test::familyBReference(a), 6);
  EXPECT_TRUE(test::exported(e.exp(), QStringLiteral("qjvcatal.txt")).contains(QStringLiteral("8070-Л1")));
}

}  // namespace
}  // namespace lmw::maker
