// What a handheld returns: the three archives unpacked by the archive
// library, the visit plan marked in workta.dat, the collected payments
// imported on the money account, the files archived per representative and
// day, "LastTime" and the message; the plan file of the database mode.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "base/text/CodePage.h"
#include "base/messages/MessageBox.h"
#include "base/text/DataSetXml.h"
#include "docs/trust/TrustJournal.h"
#include "exchange/handhelds/files/UnZipArcUnpack.h"
#include "exchange/handhelds/packages/HandheldProfile.h"
#include "exchange/handhelds/packages/PackageRun.h"
#include "exchange/handhelds/packages/RepsEnv.h"
#include "exchange/handhelds/packages/VisitPlan.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"

namespace lmw::test {

using namespace lmw::reps;

namespace {

// A data set made from ';' lines, zipped by Info-ZIP as the handheld sends it.
void zipped(const QString& folder, const QString& zz, const QString& row, const QStringList& fields,
            const QStringList& lines) {
  const QString txt = folder + "/" + zz + ".txt";
  QFile f(txt);
  // The ASSERT macros leave by a plain return, so this helper has to be void. A failure here ends
  // the helper, not the test that called it.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The text is written in code page 1251 with CRLF line ends, the form handed to the converter
  // below.
  for (const QString& l : lines) f.write(cp::toCp1251(l) + "\r\n");
  f.close();
  CsvToXmlDataSet(txt, folder + "/" + zz, row, fields, false);
  QFile::remove(txt);
  QProcess p;
  p.setWorkingDirectory(folder);
  // The -j switch stores the file without its folder, and the archive takes the base name: plan.zz
  // goes into plan.zip.
  p.start("zip", {"-q", "-j", QFileInfo(zz).completeBaseName() + ".zip", zz});
  ASSERT_TRUE(p.waitForFinished(30000));
  ASSERT_EQ(p.exitCode(), 0);
  // Only the archive may stay, so that a .zz file found later can only have come from unpacking.
  QFile::remove(folder + "/" + zz);
}

// The values of a line are matched to these names by position. In "1001;05.03.24;_;1;..." the old
// status is "_" and the new one is 1.
const QStringList kPlan = {"Code", "VisitDate", "Status", "NewStatus", "NameKl"};
// In the line used below 100 is the document's sum, 40 the debt and 60 the money collected; the 60
// is what must reach the account.
const QStringList kDolg = {"CodeKl", "DocDate", "DocNom", "DocSum", "DolgSum", "MoneySum", "CodeOrg", "Prim01", "Prim02",
                           "NameKl"};

}  // namespace

TEST(Intake, ReturnedArchivesAreTakenInAndKept) {
  RepsEnv e;
  // The library the program loads, built beside it.
  handheld::SetArcUnpackFolder(QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../bin"));
  const QString in = globals().DirTemp + "/in";
  QDir().mkpath(in);
  TMagTA plan;
  plan.Load();  // a record for every client
  zipped(in, "plan.zz", "Plan", kPlan,
         {"1001;05.03.24;_;1;Магазин Ромашка;", "1003;06.03.24;_;4;Лавка;", "1003;07.03.24;_;8;Лавка;",
          "1003;08.03.24;_;0;Лавка;"});
  zipped(in, "dolg.zz", "Dolg", kDolg, {"1001;01.03.24;20;100;40;60;1;;;Магазин Ромашка;"});
  TProfTP t;
  HandheldProfile p = HandheldProfile::Defaults(5);
  p.Input = in;
  // This is the account the collected money is booked on; the search in the balance file below
  // looks for the same number.
  p.ShMoney = 100;
  // The short name in brackets becomes the archive folder's name. The last test has a profile
  // without one, and its folder is built from the profile's code and the day.
  t.SelectProfile(p, QStringLiteral("Петров [north]"));
  ScopedRecordingPresenter boxes;
  EXPECT_TRUE(t.InputOfPPC());
  ASSERT_FALSE(boxes.rec.journal.isEmpty());
  EXPECT_EQ(boxes.rec.journal.last().text, QStringLiteral("Информация с КПК получена."));
  // The plan's marks 1 and 4; 8 and 0 are ignored.
  TMagTA after;
  after.Load();
  const TElemWorkTA& a = after.ListWTA[size_t(after.FindItem(1001))];
  const TElemWorkTA& c = after.ListWTA[size_t(after.FindItem(1003))];
  // WorkTA takes the month and then the day, so the line of 05.03.24 lands in (3, 5).
  EXPECT_EQ(a.Rec.WorkTA(3, 5), 1);
  EXPECT_EQ(c.Rec.WorkTA(3, 6), 4);
  // 8 is the mark that ToggleMark sets in the office, as the week test shows, so a handheld
  // sending it back changes nothing.
  EXPECT_EQ(c.Rec.WorkTA(3, 7), 0);
  EXPECT_EQ(c.Rec.WorkTA(3, 8), 0);
  // The payment on the money account.
  TypedFile<TAccountRec> bal(fileTable().balans.path);
  bal.open();
  bool paid = false;
  // The whole file is searched because the position of the new record is not known. The sum is
  // compared within half a hundredth, as it is a floating-point number.
  for (qint64 i = 0; i < bal.count(); ++i) {
    const TAccountRec r = bal.read(i);
    if (r.KodI() == 1001 && r.KodP() == 100 && std::abs(r.Sum() - 60) < 0.005) paid = true;
  }
  bal.close();
  EXPECT_TRUE(paid);
  // Archived under the short name and the day; the archives are gone.
  const QString arh = globals().DirBase + "/PPCArh/north/15_03_24";
  // What is kept is the unpacked data set, not the archive it came in.
  EXPECT_TRUE(QFile::exists(arh + "/plan.zz"));
  EXPECT_TRUE(QFile::exists(arh + "/dolg.zz"));
  EXPECT_FALSE(QFile::exists(in + "/plan.zip"));
  EXPECT_FALSE(QFile::exists(in + "/plan.zz"));
  EXPECT_EQ(ReadLastTime(5), QStringLiteral("15.03.2024 10:20:30"));

  // Nothing returned: message 94, "LastTime" untouched.
  boxes.rec.clear();
  // The first run removed both archives, so the same folder now counts as empty. The journal was
  // cleared so that the last message belongs to this run.
  EXPECT_FALSE(t.InputOfPPC());
  EXPECT_EQ(boxes.rec.journal.last().text, QStringLiteral("Информация для получения отсутствует."));
  // The folder setting outlives the test, so it is put back for the next one.
  handheld::SetArcUnpackFolder({});
}

TEST(Intake, AnArchiveThatDoesNotComeOutIsKeptToldAndNotTakenIn) {
  RepsEnv e;
  handheld::SetArcUnpackFolder(QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../bin"));
  const QString in = globals().DirTemp + "/in";
  QDir().mkpath(in);
  zipped(in, "plan.zz", "Plan", kPlan, {"1001;05.03.24;_;1;Магазин Ромашка;"});
  // The payments' list with a CRC that does not match its data, written by
  // the archive tests' writer.
  zipped(in, "dolg.zz", "Dolg", kDolg, {"1001;01.03.24;20;100;40;60;1;;;Магазин Ромашка;"});
  QProcess unzip;
  // The sound archive is unpacked first because the writer needs the bare data set to build the
  // damaged archive, which then replaces dolg.zip. The subfolder x keeps that bare copy from lying
  // beside the archives.
  unzip.start("unzip", {"-q", "-o", in + "/dolg.zip", "-d", in + "/x"});
  ASSERT_TRUE(unzip.waitForFinished(30000) && unzip.exitCode() == 0);
  writeFile(in + "/bad.json", QStringLiteral(R"({"entries": [{"name": "dolg.zz", "method": "deflate",
                                                "data_file": "%1", "crc_xor": 1}]})")
                                  .arg(in + "/x/dolg.zz")
                                  .toUtf8());
  QProcess w;
  w.start("python3", {fixturePath("arcunpack/zipfixture.py"), in + "/dolg.zip", in + "/bad.json"});
  // The exit code means something only once the process has finished, hence the order of the two
  // conditions.
  ASSERT_TRUE(w.waitForFinished(30000) && w.exitCode() == 0) << w.readAllStandardError().toStdString();
  TProfTP t;
  HandheldProfile p = HandheldProfile::Defaults(5);
  p.Input = in;
  p.ShMoney = 100;
  t.SelectProfile(p, QStringLiteral("Петров [north]"));
  ScopedRecordingPresenter boxes;
  // One archive that comes out is enough for a true result, even when another fails.
  EXPECT_TRUE(t.InputOfPPC());  // the plan came in
  QStringList texts;
  for (const auto& m : boxes.rec.journal) texts << m.text;
  // The whole journal is searched, since the message about the archive need not be the last one.
  EXPECT_TRUE(texts.contains(QStringLiteral("Архив «%1» распакован не полностью: «dolg.zz» — не сходится контрольная "
                                            "сумма. Архив оставлен.")
                                 .arg(in + "/dolg.zip")))
      << texts.join('\n').toStdString();
  EXPECT_TRUE(QFile::exists(in + "/dolg.zip"));
  EXPECT_FALSE(QFile::exists(in + "/plan.zip"));
  TypedFile<TAccountRec> bal(fileTable().balans.path);
  bal.open();
  // The same payment line gives a record on account 100 in the first test, so finding none here
  // shows that nothing of the damaged list was booked.
  for (qint64 i = 0; i < bal.count(); ++i) EXPECT_NE(bal.read(i).KodP(), 100) << i;
  bal.close();
  handheld::SetArcUnpackFolder({});
}

TEST(Intake, TheOfficeMarksAndTheWeekCopy) {
  RepsEnv e;
  TMagTA j;
  j.Load();
  const int item = j.FindItem(1001);
  ASSERT_GE(item, 0);
  // The arguments are the item, the month, the day and the mark. Mark 1 stands for one that came
  // from a handheld, and ToggleMark must refuse to overwrite it.
  j.SetMark(item, 3, 4, 1);
  EXPECT_FALSE(j.ToggleMark(item, 3, 4));  // the handheld's mark stays
  EXPECT_TRUE(j.ToggleMark(item, 3, 5));
  // The office's toggle goes between 0 and 8 only.
  EXPECT_EQ(j.ListWTA[size_t(item)].Rec.WorkTA(3, 5), 8);
  EXPECT_TRUE(j.ToggleMark(item, 3, 5));
  EXPECT_EQ(j.ListWTA[size_t(item)].Rec.WorkTA(3, 5), 0);
  // Copied from day 28: days 28..31; pasted on 27: days 27..31 only.
  j.SetMark(item, 1, 28, 2);
  j.SetMark(item, 1, 31, 8);
  ASSERT_TRUE(j.CopyWeek(101, 1, 28, 2024));
  // The days shift by one: 28 to 27 and 31 to 30. Any mark arrives as the office's 8, so the 2 of
  // day 28 becomes 8, while the unmarked day 29 leaves 28 at 0.
  ASSERT_TRUE(j.PasteWeek(101, 2, 27));
  TMagTA again;
  // A second object reads the file, which shows that the paste was stored and not just held in
  // memory.
  again.Load();
  const TElemWorkTA& x = again.ListWTA[size_t(again.FindItem(1001))];
  EXPECT_EQ(x.Rec.WorkTA(2, 27), 8);
  // A record has room for 31 days in each month, so February can hold a mark on day 30.
  EXPECT_EQ(x.Rec.WorkTA(2, 30), 8);
  EXPECT_EQ(x.Rec.WorkTA(2, 28), 0);
  EXPECT_FALSE(j.PasteWeek(102, 2, 27));  // another group
  // A week's plan lines in the month's valid days, "_" for no mark.
  const QStringList lines = again.PlanLines({again.FindItem(1001)}, 2, 2024);
  // February 2024 has 29 days, so the mark on day 30 gives no line. The index is the day less one:
  // lines[26] is the 27th, where "?" stands for the office's mark.
  EXPECT_EQ(lines.size(), 29);
  EXPECT_TRUE(lines[26].startsWith(QStringLiteral("1001;27.02.24;?;_;"))) << lines[26].toStdString();
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("1001;01.02.24;_;_;")));
}

TEST(Intake, UsedPowersOfAttorneyAreMarkedFromTheReturnedList) {
  RepsEnv e;
  handheld::SetArcUnpackFolder(QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../bin"));
  TTrustJournal::EnsureFiles();
  TTrustJournal j;
  j.Load();
  TTrustRec r = TTrustJournal::NewRecord(QStringLiteral("5"), 0);
  r.setDocSum(100);
  ASSERT_TRUE(j.Accept(r, -1)) << j.LastError.toStdString();
  // The journal is read again so that the number and date used below are the stored ones. The
  // reference taken from it stays valid only while j is not reloaded.
  j.Load();
  ASSERT_FALSE(j.Items.empty());
  const TTrustRec& stored = j.Items.back().bl;
  const QString in = globals().DirTemp + "/in";
  QDir().mkpath(in);
  // The returned line names the document by its date and number, so both are taken from the stored
  // record and not written out by hand.
  zipped(in, "trlist.zz", "Trust", {"Dat", "Nom", "Sum", "NameKl", "Status", "NewStatus"},
         {toQDate(stored.dat()).toString("dd.MM.yy") + ";" + QString::number(stored.n()) + ";100;Магазин;выд.;исп.;"});
  TProfTP t;
  HandheldProfile p = HandheldProfile::Defaults(7);
  p.Input = in;
  t.SelectProfile(p, QStringLiteral("Сидоров"));
  ScopedRecordingPresenter boxes;
  EXPECT_TRUE(t.InputOfPPC());
  TTrustJournal after;
  after.Load();
  // The new status "исп." of the returned line is stored as 2.
  EXPECT_EQ(after.Items.back().bl.Status(), 2);
  EXPECT_TRUE(QFile::exists(globals().DirBase + "/PPCArh/7_150324/trlist.zz"));
  handheld::SetArcUnpackFolder({});
}

}  // namespace lmw::test
