// The Меркурий and Halbrin reports: the text report equals the reference
// after its stamp line, the grid's cells, Меркурий's table read back by
// dbfread equals the reference's rows; zero lines dashed, returns negative
// in the text and positive with their kind in the table; the database
// leaves out barred groups.
#include <gtest/gtest.h>

#include <QJsonArray>

#include "common/Utilities.h"
#include "common/office/DbfReadBack.h"
#include "common/office/ReportFrame.h"
#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/familyb/KvirtSaleSet.h"
#include "platform/sys/Clock.h"
#include "shell/ParamRec.h"
#include "SaleLinesEnv.h"

namespace lmw::maker {
namespace kvirt_test {

// The account and client headings of the shared conditions.
QJsonArray heads() {
  const TParamRec& p = CurParamRec();
  QStringList memo;
  KSSetToMemo(p.h, p.h_set, memo);
  KlSelToMemo(p.k, p.k_set, memo);
  QJsonArray a;
  for (const QString& l : memo) a.append(l);
  return a;
}

QString afterStamp(const QString& text) { return text.mid(text.indexOf(QStringLiteral("\r\n")) + 2); }

TEST(KvirtSale, BothTextsAndTheTableEqualTheReference) {
  test::SaleLinesEnv t;
  globals().RepSQLMode = false;
  globals().ShortDateFormat = QStringLiteral("dd.MM.yy");
  sys::ScopedManualTime at(test::saleLinesNow());
  QDir().mkpath(t.exp());  // the table goes into a folder that is there
  for (const char* cls : {"TFormRepSaleMercury", "TFormRepSaleHalbrin"}) {
    SCOPED_TRACE(cls);
    const bool halbrin = QLatin1String(cls) == QLatin1String("TFormRepSaleHalbrin");
    MakerRun r = t.run(cls);
    r.settings.values[QStringLiteral("INN")] = QStringLiteral(" 3664-01 ");
    RunMakerReport(r);
    QJsonObject a = test::saleLinesArgs(halbrin ? "halbrin" : "mercury");
    a[QStringLiteral("heads")] = heads();
    const auto ref = test::saleLinesReference(a);
    const QString text = cp::fromCp1251(test::readFile(r.PrintPath()));
    EXPECT_TRUE(r.PrintPath().endsWith(halbrin ? QStringLiteral("/saleHalbrin-FormRepSaleHalbrin.txt")
                                               : QStringLiteral("/saleMr-FormRepSaleMercury.txt")));
    EXPECT_TRUE(text.startsWith(LogStampOperator(0).left(20)));
    test::expectSameLines(afterStamp(text), cp::fromCp1251(ref.value(QStringLiteral("text"))));
    // A zero line dashed; a return negative.
    EXPECT_TRUE(text.contains(QStringLiteral("          - ") + QStringLiteral("          - ")));
    EXPECT_TRUE(text.contains(QStringLiteral("       -2.00      -20.00")));
    // The grid: 9 columns, the header fixed, the day as each window shows it.
    const reports::RepGrid& g = r.grid;
    ASSERT_EQ(g.cols, 9);
    EXPECT_EQ(g.fixedRows, 1);
    EXPECT_EQ(g.cell(5, 0), QStringLiteral("Дата"));
    EXPECT_EQ(g.cell(1, 1), QStringLiteral("Магазин у дома"));
    EXPECT_EQ(g.cell(5, 1), halbrin ? QStringLiteral("07.12.2026") : QStringLiteral("07.12.26"));
    EXPECT_EQ(g.cell(8, 1), halbrin ? QStringLiteral("Петров") : QStringLiteral(" Розница "));
    if (halbrin) {
      EXPECT_TRUE(r.written.isEmpty());
      continue;
    }
    const QString dbf = t.exp() + QStringLiteral("/3664-01141226080509.dbf");
    ASSERT_EQ(r.written, QStringList{dbf});
    const QByteArray b = test::readFile(dbf);
    EXPECT_EQ(uint8_t(b[0]), 3);
    EXPECT_EQ(uint8_t(b[8]) | uint8_t(b[9]) << 8, 353);
    EXPECT_EQ(uint8_t(b[10]) | uint8_t(b[11]) << 8, 783);
    EXPECT_EQ(uint8_t(b[29]), 0x65);  // the page of its text, read by dbfread from the mark
    const QJsonArray got = test::ReadWithDbfread(dbf, QString()).value(QStringLiteral("records")).toArray();
    const QJsonArray want = QJsonDocument::fromJson(ref.value(QStringLiteral("rows.json"))).array();
    ASSERT_EQ(got.size(), want.size());
    for (qsizetype i = 0; i < want.size(); ++i)
      EXPECT_EQ(QJsonDocument(got[i].toArray()).toJson(QJsonDocument::Compact).toStdString(),
                QJsonDocument(want[i].toArray()).toJson(QJsonDocument::Compact).toStdString())
          << "record " << i + 1;
  }
}

TEST(KvirtSale, NoFolderWritesNoTableAndNoPeriodLinesGiveTheHeadingsOnly) {
  test::SaleLinesEnv t;
  globals().RepSQLMode = false;
  test::TravelEnv::setPeriod(1, 1, 26, 2, 1, 26);
  MakerRun r = t.run("TFormRepSaleMercury");
  r.settings.values.remove(QStringLiteral("Dir"));
  RunMakerReport(r);
  EXPECT_TRUE(r.written.isEmpty());
  EXPECT_EQ(r.grid.rows, 1);
  EXPECT_EQ(r.grid.fixedRows, 0);
  EXPECT_TRUE(cp::fromCp1251(test::readFile(r.PrintPath())).endsWith(QStringLiteral("Менеджер\r\n\r\n")));
}

class KvirtSql : public test::SaleLinesSqlFixture {};

TEST_F(KvirtSql, TheDatabaseListsTheSameLines) {
  globals().RepSQLMode = true;
  QDir().mkpath(env->exp);
  MakerRun r = run("TFormRepSaleMercury");
  RunMakerReport(r);
  QJsonObject a = sqlArgs("mercury");
  a[QStringLiteral("heads")] = heads();
  const auto ref = test::saleLinesReference(a);
  // The database gives its lines in an order of its own.
  QStringList got = afterStamp(cp::fromCp1251(test::readFile(r.PrintPath()))).split(QStringLiteral("\r\n"));
  QStringList want = cp::fromCp1251(ref.value(QStringLiteral("text"))).split(QStringLiteral("\r\n"));
  std::sort(got.begin(), got.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got.join('\n').toStdString(), want.join('\n').toStdString());
  globals().RepSQLMode = false;
}

// The operator may not see group 2: the database leaves its lines out, as
// if only group 1 were ticked.
TEST_F(KvirtSql, ABarredGroupIsLeftOut) {
  globals().RepSQLMode = true;
  DataModReports().OperAllGroups = false;
  DataModReports().OperDeniedGroups = QStringLiteral("2");
  QDir().mkpath(env->exp);
  MakerRun r = run("TFormRepSaleMercury");
  RunMakerReport(r);
  DataModReports().OperAllGroups = true;
  DataModReports().OperDeniedGroups.clear();
  QJsonObject a = sqlArgs("mercury");
  a[QStringLiteral("heads")] = heads();
  a[QStringLiteral("groups")] = QJsonArray{1};
  const auto ref = test::saleLinesReference(a);
  QStringList got = afterStamp(cp::fromCp1251(test::readFile(r.PrintPath()))).split(QStringLiteral("\r\n"));
  QStringList want = cp::fromCp1251(ref.value(QStringLiteral("text"))).split(QStringLiteral("\r\n"));
  std::sort(got.begin(), got.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got.join('\n').toStdString(), want.join('\n').toStdString());
  EXPECT_FALSE(got.join('\n').contains(QStringLiteral("Сахар"))) << got.join('\n').toStdString();
  globals().RepSQLMode = false;
}

// No database to ask: the report is empty, the run goes through and the
// information log says why.
TEST_F(KvirtSql, NoQueryGivesAnEmptyReportAndTheReasonInTheLog) {
  globals().RepSQLMode = true;
  DataMod().DisConnectDB();
  const QString keep = globals().SQLDBName;
  globals().SQLDBName = env->exp + QStringLiteral("/none.fdb");
  QDir().mkpath(env->exp);
  MakerRun r = run("TFormRepSaleMercury");
  EXPECT_NO_THROW(RunMakerReport(r));
  globals().SQLDBName = keep;
  EXPECT_EQ(r.grid.rows, 1);  // the header row alone
  EXPECT_TRUE(cp::fromCp1251(test::readFile(r.PrintPath())).endsWith(QStringLiteral("Менеджер\r\n\r\n")));
  EXPECT_TRUE(test::infolog().contains(QStringLiteral("Отчет о продажах (Меркурий): "))) << test::infolog().toStdString();
  globals().RepSQLMode = false;
}

}  // namespace kvirt_test
}  // namespace lmw::maker
