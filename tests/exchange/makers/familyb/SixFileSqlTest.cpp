// The six-file sets on the embedded database, filled by the program's own
// store transfer from familyb.json, against the fixture's reference: the
// windows whose store files SQL mode does not keep read the database there
// too.
#include <gtest/gtest.h>

#include <QFile>

#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/familyb/SixFileSet.h"
#include "store/FileTable.h"
#include "FamilyBEnv.h"

namespace lmw::maker {
namespace {

class SixFileSql : public test::FamilyBSqlFixture {
 protected:
  void SetUp() override {
    test::FamilyBSqlFixture::SetUp();
    LoadGrupNameFile(fileTable().ttname.path, namedLists().TTNames);
    Globals& g = globals();
    g.FirmName = QStringLiteral(" ООО Фирма ");
    g.FirmAdress = QStringLiteral("г. Тула ");
    g.BaseName = QStringLiteral("Б1");
    g.RepSQLMode = true;
  }
  MakerRun run(const char* cls, const QString& days = {}) {
    MakerRun r;
    r.row = FindMakerWindowB(QString::fromLatin1(cls));
    r.component = QString::fromLatin1(cls).mid(1);
    r.settings.values[QStringLiteral("Dir")] = env->exp;
    r.settings.values[QStringLiteral("LocalBaseName")] = QStringLiteral("Л1");
    r.settings.values[QStringLiteral("DayCount")] = days;
    r.settings.groups = {{1, true}, {2, true}, {3, false}};
    RunMakerReport(r);
    return r;
  }
  QJsonObject args(const char* variant, bool local, int days = 45) const {
    return {{"set", "sixfile"},          {"variant", variant},
            {"mode", "sql"},             {"date", QJsonArray{15, 3, 2024}},
            {"days", days},              {"groups", QJsonArray{1, 2}},
            {"suffix", local ? "Л1" : "Б1"}, {"firm", globals().FirmName},
            {"address", globals().FirmAdress}, {"sqlstock", globals().RepSQLMode},
            {"numbers", numbers}};
  }
};

TEST_F(SixFileSql, EachWindowsSetEqualsTheReference) {
  struct Case {
    const char* cls;
    const char* variant;
    bool local;
  };
  for (const Case& c : {Case{"TFormRepSaleDenvar", "denvar", true}, Case{"TFormRepSaleQJV", "qjv", true},
                        Case{"TFormRepSaleNorvelNew", "norvel", false}, Case{"TFormRepSaleKvarnel", "kvarnel", false},
                        Case{"TFormRepSaleHalbrin2015", "halbrin", true}}) {
    SCOPED_TRACE(c.cls);
    const MakerRun r = run(c.cls);
    test::expectFiles(env->exp, test::familyBReference(args(c.variant, c.local)), 6);
    EXPECT_EQ(test::csvMisfits(r.written, QStringLiteral("\t")), 0);
  }
  // The SQL twin's rows: no date in the number, ru 1, the weight of the
  // row's first line (0.1, not the return's 0.3) and of the opening (0).
  const QString sales = test::exported(env->exp, QStringLiteral("dvsales.txt"));
  EXPECT_TRUE(sales.contains(QStringLiteral("1\t8000-Л1\t20240305\t\t\t40-Л1\t\t0\t\t\t\t\t1001-Л1\t\tТП не определён\t0\t1\t5\t100\t")));
  EXPECT_TRUE(test::exported(env->exp, QStringLiteral("dvrest.txt"))
                  .contains(QStringLiteral("1\t8000-Л1\t20240130\t\t\t0\t1\t40\t0\t1\t39\t200.00\t0.00\t5.00\t195.00\t0\t85\r\n")));
  // Kvarnel: a sale and a return of one goods share a row; both lines
  // carry the kind of the first, the weight of the last.
  EXPECT_TRUE(test::exported(env->exp, QStringLiteral("kvsales.txt"))
                  .contains(QStringLiteral("\t40-Б1\t\t0\t\t\t\t\t1001-Б1\t\t3-Б1\t0\t1\t5\t300\t25.00\t45.00\t0.00\t7.50\t1122\r\n"
                                           "1\t8000-Б1\t20240305\t\t\t40-Б1\t\t0\t\t\t\t\t1001-Б1\t\t3-Б1\t0\t1\t2\t300\t")));
}

TEST_F(SixFileSql, KvarnelDayCounts) {
  for (int days : {7, 0}) {
    SCOPED_TRACE(days);
    run("TFormRepSaleKvarnel", QString::number(days));
    test::expectFiles(env->exp, test::familyBReference(args("kvarnel", false, days)), 6);
  }
  EXPECT_EQ(test::exported(env->exp, QStringLiteral("kvsales.txt")).count(QStringLiteral("\r\n")), 1);
  EXPECT_EQ(test::exported(env->exp, QStringLiteral("kvrest.txt")).count(QStringLiteral("\r\n")), 1);
  // Letters count as 45 days.
  run("TFormRepSaleKvarnel", QStringLiteral("сорок"));
  test::expectFiles(env->exp, test::familyBReference(args("kvarnel", false)), 6);
}

TEST_F(SixFileSql, KvarnelWithTheDatabaseStockReadingOffWritesHeadersOnly) {
  globals().RepSQLMode = false;
  run("TFormRepSaleKvarnel");
  test::expectFiles(env->exp, test::familyBReference(args("kvarnel", false)), 6);
  EXPECT_EQ(test::exported(env->exp, QStringLiteral("kvcatal.txt")).count(QStringLiteral("\r\n")), 1);
}

// QJV, Norvel and Halbrin 2015 read the database in SQL mode: the store's
// document and goods files are not what they read.
TEST_F(SixFileSql, TheStoreFilesAreNotWhatTheRunsRead) {
  const FileTable& ft = fileTable();
  for (const QString& p : {ft.baza.path, ft.nz_a.path, ft.nt_a.path, ft.pz_a.path, ft.pt_a.path})
    ASSERT_TRUE(QFile::remove(p)) << p.toStdString();
  run("TFormRepSaleHalbrin2015");
  test::expectFiles(env->exp, test::familyBReference(args("halbrin", true)), 6);
  EXPECT_TRUE(test::exported(env->exp, QStringLiteral("hbsales.txt")).contains(QStringLiteral("\t8030-Л1\t20240305\t")));
}

}  // namespace
}  // namespace lmw::maker
