// The handheld exchange of the powers of attorney on a temporary store.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "base/text/CodePage.h"
#include "base/text/DataSetXml.h"
#include "base/Globals.h"
#include "docs/trust/TrustExchange.h"
#include "platform/sys/Clock.h"
#include "store/FileTable.h"
#include "support/StoreFixture.h"
#include "store/TypedFile.h"
#include "support/TestUtil.h"

namespace lmw {
namespace {

// Every test starts from a fresh store and a clock held at 20 March 2026, 10:00. Overdue states
// and the age of old acts are judged against that moment, so the days in the tests only make sense
// together with it. Members are destroyed in reverse order: the clock and the folder go before the
// saved globals.
class TrustExchange : public ::testing::Test {
 protected:
  ScopedGlobals keep;
  test::StoreFolder folder{9};
  sys::ScopedManualTime now{QDateTime(QDate(2026, 3, 20), QTime(10, 0))};
  TDateTime day(int d) { return fromQDate(QDate(2026, 3, d)); }
  // The payer's name holds quotes and a semicolon on purpose: the semicolon is also the field
  // separator of the exported list.
  TTrustRec trust(int32_t dl, TDateTime until, int32_t status, double sum) {
    TTrustRec r = TTrustJournal::NewRecord("5", 0);
    r.setKodDL(dl);
    r.setDatE(until);
    r.setStatus(status);
    r.setDocSum(sum);
    r.setNamePlat("ООО \"Ромашка\"; склад");
    return r;
  }
  // Empty parts are dropped, so the piece after the last line break is not counted and the size
  // equals the number of records.
  QStringList lines(const QString& path) { return cp::fromCp1251(test::readFile(path)).split("\r\n", Qt::SkipEmptyParts); }
};

// Of four journal records and two acts three lines come out: the two of person 5 with status 0,
// and the act that is 15 days old. The act of 14 days is left out.
TEST_F(TrustExchange, TheRepresentativesListCarriesHisIssuedOnesAndOldActs) {
  TTrustJournal j;
  j.Load();
  ASSERT_TRUE(j.Accept(trust(5, day(21), 0, 100), -1));  // valid until tomorrow
  ASSERT_TRUE(j.Accept(trust(5, day(20), 0, 200), -1));  // until today: overdue
  ASSERT_TRUE(j.Accept(trust(5, day(25), 1, 300), -1));  // returned
  ASSERT_TRUE(j.Accept(trust(6, day(25), 0, 400), -1));  // another person's
  {
    TypedFile<TTrustRec> v(fileTable().valid);
    v.rewrite();
    TTrustRec act = trust(5, 0, 2, 50);
    act.setN(0);
    act.setDat(day(20) - 15);
    v.append(act);
    act.setN(1);
    act.setDat(day(20) - 14);
    v.append(act);
  }
  j.Load();
  QTemporaryDir dest;
  TrustExportInPPC(j, 5, dest.path(), 5);
  const QString zz = dest.filePath("FDAT/trlist.zz");
  ASSERT_TRUE(QFile::exists(zz));
  // xmllint has to be installed: execute returns a negative code when the program cannot start, so
  // a missing tool fails here as well.
  EXPECT_EQ(QProcess::execute("xmllint", {"--noout", zz}), 0);
  const QStringList l = lines(globals().DirTemp + "/trlist.txt");
  ASSERT_EQ(l.size(), 3) << l.join('\n').toStdString();
  // Each quote and semicolon becomes one space. The opening quote with the space before it gives
  // two spaces; the closing quote, the semicolon and the space after them give three.
  EXPECT_TRUE(l[0].endsWith(";100.00;ООО  Ромашка   склад;выд.;выд.;")) << l[0].toStdString();
  EXPECT_TRUE(l[1].endsWith(";200.00;ООО  Ромашка   склад;просроч.;просроч.;")) << l[1].toStdString();
  // 20 March less 15 days is 5 March.
  EXPECT_TRUE(l[2].startsWith(QDate(2026, 3, 5).toString("dd.MM.yy") + ";0;50.00;"));
  EXPECT_TRUE(l[2].endsWith(";(АС)просроч.;(АС)просроч.;"));
}

// A row counts only when number, date and sum all fit. Row 1 does and sets status 2; the rows for
// number 2 fail on a foreign date and on the sum "abc", so the result is 1.
TEST_F(TrustExchange, TheReportOfUseSetsTheStatusOfTheSameNumberAndDate) {
  TTrustJournal j;
  j.Load();
  ASSERT_TRUE(j.Accept(trust(5, day(25), 0, 100), -1));
  ASSERT_TRUE(j.Accept(trust(5, day(25), 0, 200), -1));
  j.Load();
  const QString d = toQDate(j.Items[0].bl.dat()).toString("dd.MM.yy");
  const QString csv = globals().DirTemp + "/report.txt";
  test::writeFile(csv, cp::toCp1251(d + ";1;100.00;x;выд.;исп.;\r\n" + "01.01.20;2;200.00;x;выд.;возврат;\r\n" +
                                    d + ";2;abc;x;выд.;возврат;\r\n"));
  const QString zz = globals().DirTemp + "/back.zz";
  // The names follow the order of the semicolon-separated fields in each row of the text.
  CsvToXmlDataSet(csv, zz, "Trust", {"Dat", "Nom", "Sum", "NameKl", "Status", "NewStatus"}, false);
  EXPECT_EQ(TrustLoadRepPPC(j, zz), 1);
  EXPECT_EQ(j.Items[0].bl.Status(), 2);
  EXPECT_EQ(j.Items[1].bl.Status(), 0);  // its date differs, then its sum is no number
}

// The third row is dropped because its number is "x"; the fourth is taken in spite of its extra
// field. Number, sum and payer come from the row, the person and organisation from the prototype.
TEST_F(TrustExchange, TheNeededListAddsEachGoodLineFromTheChosenValues) {
  TTrustJournal j;
  j.Load();
  TTrustRec proto = TTrustJournal::NewRecord("5", 0);
  proto.setKodDL(20000);
  proto.setOrgCode(3);
  const QString file = globals().DirTemp + "/trust.zz";
  test::writeFile(file, cp::toCp1251("01.03.26;101;150.50;1001;\r\n02.03.26;102;10;1002;\r\n"
                                     "03.03.26;x;10;1002;\r\n04.03.26;104;20;1003;extra;\r\n"));
  EXPECT_EQ(TrustLoadPPC(j, file, proto, true), 3);
  // Loading removes the file it has read.
  EXPECT_FALSE(QFile::exists(file));
  ASSERT_EQ(j.Items.size(), 3u);
  EXPECT_EQ(j.Items[0].bl.DocNom(), 101);
  EXPECT_NEAR(j.Items[0].bl.DocSum(), 150.5, 1e-9);
  EXPECT_EQ(j.Items[0].bl.KodPlat(), 1001);
  EXPECT_EQ(j.Items[2].bl.OrgCode(), 3);  // file mode reads no invoice: the chosen organisation stays
  EXPECT_EQ(j.Items[1].bl.KodDL(), 20000);
  EXPECT_EQ(j.Items[1].bl.Status(), 0);
}

}  // namespace
}  // namespace lmw
