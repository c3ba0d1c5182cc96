// Devidudi's day sheets from the store and the Vodalis set from the
// embedded database against the fixture's reference, and the figures a
// naive writer gets wrong; each refused in the other mode with message 300.
#include <gtest/gtest.h>

#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/familyb/VodalisSet.h"
#include "exchange/makers/familyb/ui/FamilyBWindowsUi.h"
#include "shell/ParamRec.h"
#include "shell/WindowRegistry.h"
#include "shell/start/StartJobs.h"
#include "shell/start/StartKeys.h"
#include "FamilyBEnv.h"

namespace lmw::maker {
namespace {

QString devidudiCell(const QString& sheet, const QString& art, int column) {
  for (const QString& l : sheet.split(QStringLiteral("\r\n")))
    if (l.startsWith(art + QLatin1Char('\t'))) return l.split(QLatin1Char('\t')).value(3 + column);
  return QStringLiteral("<none>");
}

TEST(DaySheets, TheTwoSheetsEqualTheReference) {
  test::FamilyBEnv e;
  test::MakerEnv::setEnd(10, 3, 24);
  MakerRun r = e.run("TFormRepSaleDevidudi");
  RunMakerReport(r);
  EXPECT_EQ(r.written.size(), 2);
  test::expectFiles(e.exp(), test::familyBReference({{"set", "devidudi"}, {"date", QJsonArray{10, 3, 2024}},
                                                      {"groups", QJsonArray{1, 2}}}),
                    2);
  const QString ost = test::exported(e.exp(), QStringLiteral("Остатки.xls"));
  const QString sale = test::exported(e.exp(), QStringLiteral("Продажи.xls"));
  // The seven days before the report date, oldest first; a TAB after each field.
  EXPECT_TRUE(ost.startsWith(QStringLiteral("Артикул\tНаименование\tШтрих-код\t03.03.2024\t04.03.2024\t05.03.2024\t"
                                            "06.03.2024\t07.03.2024\t08.03.2024\t09.03.2024\t\r\n")));
  // A sale of 4 on 05.03 lowers the five columns from 05.03 and is that
  // day's sale alone; 1 opening on another account and 10 received.
  EXPECT_EQ(devidudiCell(ost, QStringLiteral("N9"), 1), QStringLiteral("11"));
  for (int d = 2; d <= 6; ++d) EXPECT_EQ(devidudiCell(ost, QStringLiteral("N9"), d), QStringLiteral("7"));
  EXPECT_EQ(devidudiCell(sale, QStringLiteral("N9"), 2), QStringLiteral("4"));
  EXPECT_EQ(devidudiCell(sale, QStringLiteral("N9"), 3), QStringLiteral("0"));
  // A return in the sale's invoice lowers the day's sale; the last card's
  // article names the code, the first card's barcode stays for a blank one.
  EXPECT_EQ(devidudiCell(sale, QStringLiteral("B8000"), 2), QStringLiteral("3"));
  EXPECT_TRUE(ost.contains(QStringLiteral("B8000\tПеченье, вторая партия\t4601000\t")));
  EXPECT_EQ(devidudiCell(ost, QStringLiteral("N10"), 0), QStringLiteral("3"));  // 10 is written before 8000 and 9
  EXPECT_LT(ost.indexOf(QStringLiteral("N10\t")), ost.indexOf(QStringLiteral("B8000\t")));
  EXPECT_LT(ost.indexOf(QStringLiteral("B8000\t")), ost.indexOf(QStringLiteral("N9\t")));
  // Fractions with three decimals.
  EXPECT_TRUE(ost.contains(QStringLiteral("\tВафли\t\t0.400\t")));
}

TEST(DaySheets, SqlModeRefusesTheRunWithMessage300) {
  test::FamilyBEnv e;
  globals().FlagSQL = true;
  MakerRun r = e.run("TFormRepSaleDevidudi");
  EXPECT_THROW(RunMakerReport(r), std::runtime_error);
  globals().FlagSQL = false;
  EXPECT_FALSE(QFileInfo::exists(e.exp() + QStringLiteral("/Остатки.xls")));
}

class VodalisSql : public test::FamilyBSqlFixture {
 protected:
  void SetUp() override {
    test::FamilyBSqlFixture::SetUp();
    TParamRec& p = CurParamRec();
    p.db = 30;
    p.mb = 1;
    p.gb = 24;
  }
  MakerRun run(const QMap<int, bool>& groups = {{1, true}, {2, true}}) {
    MakerRun r;
    r.row = FindMakerWindowB(QStringLiteral("TFormRepSaleVodalis"));
    r.component = QStringLiteral("FormRepSaleVodalis");
    r.settings.values[QStringLiteral("Dir")] = env->exp;
    r.settings.values[QStringLiteral("Code")] = QStringLiteral(" D77 ");
    r.settings.values[QStringLiteral("Replace")] = QStringLiteral("205=101,999=x");
    r.settings.groups = groups;
    RunMakerReport(r);
    return r;
  }
  QMap<QString, QString> reference(const QJsonArray& groups = {1, 2}) const {
    return test::familyBReference({{"set", "vodalis"},
                                   {"begin", QJsonArray{30, 1, 2024}},
                                   {"date", QJsonArray{15, 3, 2024}},
                                   {"groups", groups},
                                   {"id", " D77 "},
                                   {"replace", QJsonObject{{"205", 101}}},
                                   {"numbers", numbers}});
  }
};

TEST_F(VodalisSql, TheSevenFilesEqualTheReference) {
  const MakerRun r = run();
  EXPECT_EQ(r.written.size(), 7);
  test::expectFiles(env->exp, reference(), 7);
  EXPECT_EQ(test::csvMisfits(r.written, QStringLiteral(";")), 0);  // every line ends in ";", the header too
  const QString stocks = test::exported(env->exp, QStringLiteral("stocks.csv"));
  const QString delivery = test::exported(env->exp, QStringLiteral("delivery.csv"));
  // 0.4 is not written, 0.5 is written 1; after a sale to -2 nothing.
  EXPECT_FALSE(stocks.contains(QStringLiteral(";8010;")));
  EXPECT_TRUE(stocks.contains(QStringLiteral("D77;04.03.2024;8030;1;\r\n")));
  EXPECT_FALSE(stocks.contains(QStringLiteral("D77;05.03.2024;8030;")));
  // A return of 1.5 at 10 gives -2 and -20.00; 2.5 at 10 gives 3 and
  // 30.00; the group 205 goes out as agent 101.
  EXPECT_TRUE(delivery.contains(QStringLiteral(";11.03.2024;8060;-2;-20.00;101;")));
  EXPECT_TRUE(delivery.contains(QStringLiteral(";05.03.2024;8030;3;30.00;101;")));
  EXPECT_EQ(test::exported(env->exp, QStringLiteral("ta.csv")),
            QStringLiteral("ID дистрибьютора;Код ТА;Имя ТА;\r\nD77;101;Оптовые;\r\n"));
  // A ";" in an address or note is a blank: the fields stay where they are.
  EXPECT_TRUE(test::exported(env->exp, QStringLiteral("ttoptions.csv"))
                  .contains(QStringLiteral("D77;1003#1003;Павильон с табом;пр. Мира, 5  корпус 2;")));
  EXPECT_TRUE(test::exported(env->exp, QStringLiteral("receive.csv"))
                  .contains(QStringLiteral("D77;01.03.2024;8000;10;ТТН 77  от поставщика;\r\n")));
}

TEST_F(VodalisSql, AnEmptyCatalogueLeavesTheFillersWithoutACode) {
  run({{1, false}, {2, false}, {4, true}});
  test::expectFiles(env->exp, reference(QJsonArray{4}), 7);
  EXPECT_TRUE(test::exported(env->exp, QStringLiteral("cancellations.csv")).contains(QStringLiteral("D77;30.01.2024;;0;;\r\n")));
}

// The key in SQL mode: the saved settings (the password sealed, read back
// by the run's load), the seven files, a log line without the password.
TEST_F(VodalisSql, TheKeyRunsTheSetUnattended) {
  registerMakerWindowsB(shell::windowRegistry());
  const MakerWindowRow& row = *FindMakerWindowB(QStringLiteral("TFormRepSaleVodalis"));
  MakerSettings s;
  s.values[QStringLiteral("Dir")] = env->exp;
  s.values[QStringLiteral("Code")] = QStringLiteral(" D77 ");
  s.values[QStringLiteral("Pass")] = QStringLiteral("site-secret");
  s.values[QStringLiteral("Replace")] = QStringLiteral("205=101");
  s.groups = {{1, true}, {2, true}};
  SaveMakerIni(row, s, {1, 2, 3});
  EXPECT_FALSE(test::readFile(MakerIniPath(row)).contains("site-secret"));
  EXPECT_EQ(LoadMakerIni(row, {1, 2, 3}).value("Pass"), QStringLiteral("site-secret"));
  QWidget owner;
  const auto out = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("vqd")}), &owner);
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(out->exitCode, 0) << out->log.join('\n').toStdString();
  EXPECT_TRUE(env->env.boxes.rec.journal.isEmpty());
  // The unattended run takes the window's own period: the 45 days up to today.
  EXPECT_TRUE(test::exported(env->exp, QStringLiteral("receive.csv")).contains(QStringLiteral("D77;31.01.2024;8000;0;;\r\n")));
  EXPECT_TRUE(QFileInfo::exists(env->exp + QStringLiteral("/cancellations.csv")));
  EXPECT_FALSE(test::infolog().contains(QStringLiteral("site-secret")));
  EXPECT_FALSE(out->log.join('\n').contains(QStringLiteral("site-secret")));
}

TEST(VodalisFile, FileModeRefusesTheRunWithMessage300) {
  test::FamilyBEnv e;
  MakerRun r = e.run("TFormRepSaleVodalis");
  EXPECT_THROW(RunMakerReport(r), std::runtime_error);
  EXPECT_FALSE(QFileInfo::exists(e.exp() + QStringLiteral("/sku.csv")));
}

TEST(VodalisPairs, TheReplacementListsCommaText) {
  const auto p = ParseCommaPairs(QStringLiteral("205=101,\"3 0=4,5\",x=,\"q\"\"=1\""));
  ASSERT_EQ(p.size(), 4);
  EXPECT_EQ(p[0], (QPair<QString, QString>{"205", "101"}));
  EXPECT_EQ(p[1], (QPair<QString, QString>{"3 0", "4,5"}));
  EXPECT_EQ(p[2], (QPair<QString, QString>{"x", ""}));
  EXPECT_EQ(p[3], (QPair<QString, QString>{"q\"", "1"}));
  EXPECT_EQ(ParseCommaPairs(CommaPairsText(p)), p);
  EXPECT_EQ(CommaPairsText({{"205", "101"}, {"7", "8"}}), QStringLiteral("205=101,7=8"));
}

}  // namespace
}  // namespace lmw::maker
