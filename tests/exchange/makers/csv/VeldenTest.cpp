// The Velden report's six text files: on the embedded database, filled by
// the program's own store transfer from velden.json, against the fixture's
// reference; in file mode only the headers and the warehouse row.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QTemporaryDir>

#include "base/text/CodePage.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/csv/VeldenSet.h"
#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/familyb/SixFileSet.h"
#include "exchange/makers/engine/ui/FormMakerReport.h"
#include "shell/WindowRegistry.h"
#include "shell/start/StartJobs.h"
#include "shell/start/StartKeys.h"
#include "store/FileTable.h"
#include "exchange/makers/engine/MakerTestEnv.h"

namespace lmw::maker {
namespace {

// Checks the Velden report's text files in three ways: whole files against reference output made
// from the same velden.json, single rows worked out by hand, and the nearly empty files of a run
// in file mode. In VeldenSql, run() sets the firm globals and settings and runs the report;
// expectReference() then reads the same globals and the written files, so it must come after them.
// The names listed here serve the file mode test, while the database tests take theirs from the
// reference.
const char* const kFiles[] = {"vdcatal.txt", "vdclient.txt", "vdsr.txt", "vdrest.txt", "vdsales.txt", "vdwh.txt"};

QString veldenJson() { return test::fixturePath(QStringLiteral("exchange/makers/csv/velden.json")); }

// The name and the address carry outer spaces, and vdwh.txt must show both without them. They are
// globals, so they have to be set before the report runs.
void setFirm(const QString& base) {
  globals().BaseName = base;
  globals().FirmName = QStringLiteral(" ООО Фирма ");
  globals().FirmAdress = QStringLiteral("г. Тула ");
}

QString file(const MakerRun& r, const char* name) {
  return cp::fromCp1251(test::readFile(r.ExpDir() + QLatin1Char('/') + QString::fromLatin1(name)));
}

class VeldenSql : public test::MakerSqlFixture {
 protected:
  QString json() const override { return veldenJson(); }
  // The base set-up goes first so that the file of buyer type names is in place when it is loaded
  // into the global list, the one TTNameTrim() reads.
  void SetUp() override {
    test::MakerSqlFixture::SetUp();
    LoadGrupNameFile(fileTable().ttname.path, namedLists().TTNames);
  }
  // The day count is text, as the setting holds it, so a test can also pass something that is no
  // number. The run comes back finished, with its written files listed.
  MakerRun run(const QString& base, bool byGroup = false, const QString& days = QStringLiteral("45")) {
    setFirm(base);
    MakerRun r = env->run("TFormRepSaleVelden");
    r.settings.values[QStringLiteral("GrupKl")] = byGroup ? QStringLiteral("1") : QStringLiteral("0");
    r.settings.values[QStringLiteral("DayCount")] = days;
    RunMakerReport(r);
    return r;
  }
  // base, byGroup and days must repeat what the run was given, as nothing is taken back from
  // r.settings. An ASSERT here leaves only this helper; the calling test goes on to its own
  // checks.
  void expectReference(const MakerRun& r, const QString& base, bool byGroup, int days = 45) {
    const QJsonObject args{{QStringLiteral("set"), QStringLiteral("velden")},
                           {QStringLiteral("mode"), QStringLiteral("sql")},
                           {QStringLiteral("date"), QJsonArray{15, 3, 2024}},
                           {QStringLiteral("days"), days},
                           {QStringLiteral("groups"), QJsonArray{1, 2}},
                           {QStringLiteral("base"), base},
                           {QStringLiteral("bygroup"), byGroup},
                           {QStringLiteral("firm"), globals().FirmName},
                           {QStringLiteral("address"), globals().FirmAdress}};
    const QMap<QString, QByteArray> ref = test::MakerEnv::reference(args, veldenJson());
    ASSERT_EQ(ref.size(), 6);
    for (auto it = ref.begin(); it != ref.end(); ++it) {
      SCOPED_TRACE(it.key().toStdString());
      EXPECT_EQ(file(r, it.key().toLatin1().constData()).toStdString(), cp::fromCp1251(it.value()).toStdString());
    }
    EXPECT_EQ(test::csvMisfits(r.written, QStringLiteral("\t")), 0);
  }
};

TEST_F(VeldenSql, TheSixFilesEqualTheReference) {
  const MakerRun r = run(QStringLiteral("Б1"));
  expectReference(r, QStringLiteral("Б1"), false);
  EXPECT_EQ(r.written.size(), 6);
  const QString rest = file(r, "vdrest.txt"), sales = file(r, "vdsales.txt");
  // 10.7 in stock: whole 10 at both ends, valued as 10.7.
  EXPECT_TRUE(rest.contains(QStringLiteral("\t8040-Б1\t20240314\t\t\t0\t0\t10\t0\t0\t10\t21.40\t0.00\t0.00\t21.40\t0\t3083\r\n")));
  // An end of 0.4 worth 8.00 is written 0 and -8.00.
  EXPECT_TRUE(rest.contains(QStringLiteral("\t8010-Б1\t20240314\t\t\t0\t0\t0\t0\t0\t0\t-8.00\t0.00\t0.00\t-8.00\t0\t")));
  // -3 worth 150.00 (8030) and worth -150.00 (8020) both end at -150.00.
  EXPECT_TRUE(rest.contains(QStringLiteral("\t8030-Б1\t20240314\t\t\t0\t0\t-3\t0\t0\t-3\t-150.00\t0.00\t0.00\t-150.00\t500\t")));
  EXPECT_TRUE(rest.contains(QStringLiteral("\t8020-Б1\t20240314\t\t\t0\t0\t-3\t0\t0\t-3\t-150.00\t0.00\t0.00\t-150.00\t2000\t")));
  // No weight before the first line of 8060 (10 March), 250 after.
  EXPECT_TRUE(rest.contains(QStringLiteral("\t8060-Б1\t20240309\t\t\t0\t0\t20\t0\t0\t20\t80.00\t0.00\t0.00\t80.00\t0\t")));
  // 20 pieces for 80.00 are 4.00 each, so 2.40 gone is 0.6 of a piece. The movement is written as
  // 0 and the 19.4 left as 19, while the sums keep the fraction: 80.00 - 2.40 = 77.60.
  EXPECT_TRUE(rest.contains(QStringLiteral("\t8060-Б1\t20240310\t\t\t0\t0\t20\t0\t0\t19\t80.00\t0.00\t2.40\t77.60\t250\t")));
  // 0.6 sold writes no row; 3 + 2.5 give 5 with the sums of 5.5.
  EXPECT_FALSE(sales.contains(QStringLiteral("\t42-Б1\t")));
  // 22.00 and 44.00 are 5.5 at 4.00 and at 8.00; reckoned from the written quantity of 5 they
  // would be 20.00 and 40.00.
  EXPECT_TRUE(sales.contains(QStringLiteral("\t43-Б1\t\t0\t\t\t\t\t1003-Б1\t\t0-Б1\t0\t0\t5\t250\t22.00\t44.00\t0.00\t4.00\t3083")));
  // Sold 5 and taken back 2 in one invoice: two rows, 0 then 1.
  EXPECT_TRUE(sales.contains(QStringLiteral("\t40-Б1\t\t0\t\t\t\t\t1001-Б1\t\t3-Б1\t0\t0\t5\t100\t25.00\t45.00\t0.00\t7.50\t3083\r\n"
                                            "1\t8000-Б1\t20240305\t\t\t40-Б1\t\t1\t")));
  // A receipt: no document-price sum, VAT from the purchase sum; a client
  // without its own third manager takes its group's (7).
  EXPECT_TRUE(sales.contains(QStringLiteral("\t30-Б1\t\t2\t\t\t\t\t1600-Б1\t\t7-Б1\t0\t0\t10\t100\t50.00\t0.00\t0.00\t8.33\t")));
  // The supplier of a return alone is a client still; the other group's goods is not there.
  EXPECT_TRUE(file(r, "vdclient.txt").contains(QStringLiteral("1601-Б1\tСклад-поставщик\t(нет)\t(нет)\t")));
  EXPECT_FALSE(file(r, "vdcatal.txt").contains(QStringLiteral("8070")));
  EXPECT_TRUE(file(r, "vdwh.txt").endsWith(QStringLiteral("1\tООО Фирма\tг. Тула\t3083\r\n")));
}

TEST_F(VeldenSql, ClientGroupsAsRepresentativesAndAnEmptyBaseName) {
  const MakerRun r = run(QString(), true);
  expectReference(r, QString(), true);
  const QString sr = file(r, "vdsr.txt");
  // An empty base name takes away only the suffix: the hyphen after each code stays.
  EXPECT_EQ(sr, QStringLiteral("tpcode\ttpname\ttptypeid\tmanfind\r\n0-\t(нет)\t2\t3083\r\n101-\tОптовые\t2\t3083\r\n"
                               "205-\tРозница\t2\t3083\r\n"));  // neither "Все" nor group 460
  // Client 1001 gets its group 205 as representative here, where the run without client groups
  // gives it 3.
  EXPECT_TRUE(file(r, "vdsales.txt").contains(QStringLiteral("\t1001-\t\t205-\t")));
}

TEST_F(VeldenSql, TheDayCount) {
  {
    SCOPED_TRACE("letters count as 45");
    // A text that is no number falls back to 45 days, whereas the 0 below is kept as given and
    // leaves two files with their header alone.
    expectReference(run(QStringLiteral("Б1"), false, QStringLiteral("сорок")), QStringLiteral("Б1"), false);
  }
  {
    SCOPED_TRACE("none: no document, no stock row");
    const MakerRun r = run(QStringLiteral("Б1"), false, QStringLiteral("0"));
    expectReference(r, QStringLiteral("Б1"), false, 0);
    EXPECT_EQ(file(r, "vdsales.txt").count(QStringLiteral("\r\n")), 1);
    EXPECT_EQ(file(r, "vdrest.txt").count(QStringLiteral("\r\n")), 1);
  }
}

TEST_F(VeldenSql, TheKeyRunsTheReportUnattended) {
  registerMakerWindows(shell::windowRegistry());
  setFirm(QStringLiteral("Б1"));
  MakerSettings s;
  s.values[QStringLiteral("Dir")] = env->exp;
  s.values[QStringLiteral("DayCount")] = QStringLiteral("45");
  s.groups = {{1, true}, {2, true}};
  // The start key carries no settings, so folder, day count and groups reach the report through
  // the saved ini. The windows are registered beforehand so that the key can find its report.
  SaveMakerIni(*FindMakerWindow(QStringLiteral("TFormRepSaleVelden")), s, {1, 2, 3});
  QWidget owner;
  const auto out = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("VELDEN")}), &owner);
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(out->exitCode, 0) << out->log.join('\n').toStdString();
  EXPECT_TRUE(env->env.boxes.rec.journal.isEmpty());
  // This run is never started; it only tells expectReference() which folder holds the files
  // written by the key's run.
  MakerRun r = env->run("TFormRepSaleVelden");
  expectReference(r, QStringLiteral("Б1"), false);
}

// File mode keeps none of what the report reads: the headers and the
// warehouse row, nothing else, and no message.
TEST(VeldenFile, AFileModeRunWritesTheHeadersAndTheWarehouseRow) {
  test::MakerEnv e(veldenJson());
  // The line counts below hold for file mode alone, so the test stops if the storage is on another
  // side.
  ASSERT_EQ(makerRepStorage().side(), StoreSide::File);
  setFirm(QStringLiteral("Б1"));
  MakerRun r = e.run("TFormRepSaleVelden");
  RunMakerReport(r);
  for (const char* f : kFiles) {
    SCOPED_TRACE(f);
    EXPECT_EQ(file(r, f).count(QStringLiteral("\r\n")), QLatin1String(f) == QLatin1String("vdwh.txt") ? 2 : 1);
  }
  EXPECT_TRUE(file(r, "vdsales.txt").startsWith(QStringLiteral("whcode\tcode\tcurr_date\t")));
  EXPECT_TRUE(e.env.boxes.rec.journal.isEmpty());
}

// Types count from 1 and the list from 0: type 2 reads TTNames[1] and type 200 reads TTNames[199].
// The neighbours 0 and 201 are out of range and give an empty text.
TEST(VeldenNames, TheBuyerTypeNameIsTrimmedAndOnlyFrom1To200) {
  namedLists().TTNames[1].setName(QStringLiteral("  Магазин  "));
  namedLists().TTNames[199].setName(QStringLiteral("Последний"));
  EXPECT_EQ(TTNameTrim(2), QStringLiteral("Магазин"));
  EXPECT_EQ(TTNameTrim(200), QStringLiteral("Последний"));
  EXPECT_EQ(TTNameTrim(0), QString());
  EXPECT_EQ(TTNameTrim(201), QString());
}

}  // namespace
}  // namespace lmw::maker
