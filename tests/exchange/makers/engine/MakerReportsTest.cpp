// The manufacturer reports' engine: the window table's period and settings
// rules, and the Ruzediv2020 and Vedamor CSV sets against the fixture's
// independent reference.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QRandomGenerator>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>

#include "base/text/CodePage.h"
#include "base/dates/DateTime.h"
#include "exchange/makers/csv/DelimitedFile.h"
#include "exchange/makers/engine/MakerDocLines.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "store/records/RecordsDocs.h"
#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/engine/StockDays.h"
#include "platform/fs/MappedFile.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/SecretBox.h"
#include "shell/ParamRec.h"
#include "store/records/RecordsGoods.h"
#include "store/FileTable.h"
#include "store/records/RecordSpan.h"
#include "support/EndsWhileHeld.h"
#include "support/ProcIo.h"
#include "store/lock/FlatStoreLock.h"
#include "MakerTestEnv.h"
#include "platform/sys/Cores.h"
#include "platform/sys/KeptThreads.h"
#include "support/HeapMallocs.h"
#include "support/SharedState.h"

namespace lmw::maker {
namespace {

using test::MakerEnv;

QString dmy(const TParamRec& p, bool begin) {
  return begin ? QString::asprintf("%02d.%02d.%02d", p.db, p.mb, p.gb) : QString::asprintf("%02d.%02d.%02d", p.de, p.me, p.ge);
}

// A day's text in the sets' two shapes, as the date's own formatting gives
// it: leap days and the turn of centuries, the first and last days of four
// digits, a day's time cut off (before 30.12.1899 too), days outside.
TEST(MakerFrame, ADaysTextIsTheDatesOwnFormatting) {
  const QDate days[] = {{2024, 2, 29}, {2024, 12, 31}, {2025, 1, 1}, {2000, 2, 29}, {1900, 3, 1},
                        {1899, 12, 30}, {1899, 12, 29}, {1970, 1, 1}, {1600, 2, 29}, {1000, 1, 1},
                        {9999, 12, 31}, {999, 12, 31}, {1, 1, 1}};
  std::vector<TDateTime> times;
  for (const QDate& d : days) times.insert(times.end(), {fromQDate(d), fromQDate(d) + 0.75});
  times.insert(times.end(), {-0.5, -700000.0, 3e6, std::nan("")});
  for (const TDateTime t : times) {
    for (const bool yearFirst : {false, true}) {
      QString s = QStringLiteral("x");
      AppendDayText(s, t, yearFirst);
      EXPECT_EQ(s, QStringLiteral("x") + toQDate(t).toString(yearFirst ? QStringLiteral("yyyyMMdd")
                                                                         : QStringLiteral("dd.MM.yyyy")))
          << t << " " << yearFirst;
    }
  }
}

TEST(MakerFrame, EachWindowPicksItsDefaultPeriod) {
  struct Case {
    const char* cls;
    int code;
    bool autoRun;
    QDate today;
    const char* begin;  // "" when the rule leaves it as it was
    const char* end;
  } cases[] = {
      {"TFormRepSaleLivmor", 0, false, {2024, 3, 4}, "01.02.24", "05.03.24"},
      {"TFormRepSaleLivmor", 0, false, {2024, 3, 10}, "01.03.24", "11.03.24"},
      {"TFormRepSaleLivmor", 0, false, {2024, 12, 31}, "01.12.24", "01.01.25"},
      {"TFormRepSaleVestali", 1, false, {2024, 3, 1}, "01.02.24", "02.03.24"},
      {"TFormRepSaleVestali", 1, false, {2024, 3, 2}, "01.03.24", "03.03.24"},
      {"TFormRepSaleOmProd", 2, false, {2024, 3, 11}, "04.03.24", "11.03.24"},  // a Monday
      {"TFormRepSaleOmProd", 2, false, {2024, 3, 17}, "04.03.24", "11.03.24"},  // a Sunday
      {"TFormRepSaleOmProd", 3, false, {2024, 3, 17}, "01.02.24", "01.03.24"},  // form 1, the old month
      {"TFormRepSaleOmProd", 1, false, {2024, 3, 17}, "01.03.24", "18.03.24"},
      {"TFormRepSaleKrzk", 0, false, {2025, 3, 15}, "30.01.25", "16.03.25"},
      {"TFormRepSaleKrzk2", 0, false, {2024, 3, 15}, "31.01.24", "16.03.24"},
      {"TFormRepSaleTormed", 0, false, {2024, 3, 15}, "06.03.24", "16.03.24"},
      {"TFormRepSaleMedvyana", 1, true, {2024, 3, 15}, "08.03.24", "15.03.24"},
      {"TFormRepSaleMedvyana", 2, true, {2024, 3, 15}, "01.02.24", "01.03.24"},
      {"TFormRepSaleMedvyana", 1, false, {2024, 3, 15}, "25.02.24", "16.03.24"},
      {"TFormRepSaleQLX", 0, true, {2024, 3, 15}, "12.03.24", "15.03.24"},
      {"TFormRepSaleRuzediv2020", 0, false, {2024, 3, 15}, "", "15.03.24"},
      {"TFormRepSaleVedamor", 0, false, {2024, 3, 15}, "", "15.03.24"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cls) + " " + c.today.toString().toStdString());
    const MakerWindowRow* row = FindMakerWindow(QString::fromLatin1(c.cls));
    ASSERT_NE(row, nullptr);
    TParamRec p;
    p.db = 9, p.mb = 9, p.gb = 9, p.h = 4, p.k = 1001, p.k_set = QStringLiteral("5;");
    const MakerPeriodOut out =
        ApplyDefaultPeriod(*row, MakerCodeOf(*row, c.code), c.autoRun, QDateTime(c.today, QTime(10, 0)), p);
    EXPECT_EQ(dmy(p, true), *c.begin ? QString::fromLatin1(c.begin) : QStringLiteral("09.09.09"));
    EXPECT_EQ(dmy(p, false), QString::fromLatin1(c.end));
    EXPECT_EQ(p.h, -1);
    EXPECT_EQ(p.k, -1);
    EXPECT_TRUE(p.k_set.isEmpty());
    if (row->period == MakerPeriod::Days45) {
      EXPECT_EQ(out.DayCount, 45);
    }
  }
}

TEST(MakerFrame, CaptionsAndCodesFollowTheTable) {
  ASSERT_EQ(kMakerWindows.size(), 16u);
  const MakerWindowRow& om = *FindMakerWindow(QStringLiteral("TFormRepSaleOmProd"));
  EXPECT_EQ(MakerCodeOf(om, 3).RepCode, 1);
  EXPECT_TRUE(MakerCodeOf(om, 3).FlagOldM);
  EXPECT_FALSE(MakerCodeOf(om, 2).FlagOldM);
  EXPECT_EQ(MakerCaption(om, MakerCodeOf(om, 3)), QStringLiteral("Отчет о продажах (Омпродукт) / форма 1"));
  EXPECT_EQ(MakerCaption(om, MakerCodeOf(om, 2)), QStringLiteral("Отчет о продажах (Омпродукт) / форма 2"));
  ScopedGlobals g;
  globals().FlagSQL = true;
  const MakerWindowRow& ved = *FindMakerWindow(QStringLiteral("TFormRepSaleVedamor"));
  EXPECT_EQ(MakerCaption(ved, {}), QStringLiteral("(SQL) Отчет о продажах (Ведаморье)"));
  EXPECT_EQ(MakerCaption(*FindMakerWindow(QStringLiteral("TFormRepSaleQLX")), {}),
            QStringLiteral("Отчет о продажах (ЩЛЗК)"));
}

TEST(MakerFrame, SettingsRoundTripWithDefaultsAndSealedPasswords) {
  test::ReportEnv env;
  const QList<int> groups{1, 2, 12};
  // Missing keys give the table's defaults.
  EXPECT_EQ(LoadMakerIni(*FindMakerWindow(QStringLiteral("TFormRepSaleVelden")), groups).value("DayCount"),
            QStringLiteral("45"));
  EXPECT_EQ(LoadMakerIni(*FindMakerWindow(QStringLiteral("TFormRepSalePers")), groups).value("DayCount"),
            QStringLiteral("20"));
  EXPECT_EQ(LoadMakerIni(*FindMakerWindow(QStringLiteral("TFormRepSaleQLX")), groups).value("Code"),
            QStringLiteral("00012"));
  EXPECT_EQ(LoadMakerIni(*FindMakerWindow(QStringLiteral("TFormRepSaleQLX")), groups).value("Password"), QString());
  EXPECT_EQ(LoadMakerIni(*FindMakerWindow(QStringLiteral("TFormRepSaleLivmor")), groups).value("ControlCen"),
            QStringLiteral("1"));

  const MakerWindowRow& k1 = *FindMakerWindow(QStringLiteral("TFormRepSaleKrzk"));
  const MakerWindowRow& k2 = *FindMakerWindow(QStringLiteral("TFormRepSaleKrzk2"));
  MakerSettings s = LoadMakerIni(k1, groups);
  s.values[QStringLiteral("Dir")] = QStringLiteral("/tmp/krzk");
  s.values[QStringLiteral("Pass")] = QStringLiteral("секрет-42");
  s.groups = {{1, false}, {2, true}, {12, true}};
  SaveMakerIni(k1, s, groups);
  const QByteArray file = test::readFile(MakerIniPath(k1));
  EXPECT_FALSE(file.contains(cp::toCp1251(QStringLiteral("секрет-42"))));  // sealed, never in clear
  EXPECT_TRUE(file.contains("[Krzk]"));
  EXPECT_TRUE(file.contains("Grup12=1\r\n"));
  EXPECT_TRUE(file.contains("Grup1=0\r\n"));
  const MakerSettings back = LoadMakerIni(k1, groups);
  EXPECT_EQ(back.value("Pass"), QStringLiteral("секрет-42"));
  EXPECT_EQ(back.value("Dir"), QStringLiteral("/tmp/krzk"));
  EXPECT_TRUE(back.groups.value(12));
  EXPECT_FALSE(back.groups.value(1));
  // A group put in use later comes up unticked; KRZHK-2 keeps its own file.
  EXPECT_FALSE(LoadMakerIni(k1, {1, 2, 12, 40}).groups.value(40, true));
  EXPECT_EQ(LoadMakerIni(k2, groups).value("Dir"), QString());
  EXPECT_NE(MakerIniPath(k1), MakerIniPath(k2));
  // A password written plain by an older program still reads.
  ini::IniFile(MakerIniPath(k2)).writeString(QStringLiteral("Krzk"), QStringLiteral("Pass"), QStringLiteral("plain"));
  EXPECT_EQ(LoadMakerIni(k2, groups).value("Pass"), QStringLiteral("plain"));
}

TEST(MakerFrame, AFailedSettingsWriteSaysSoAndLeavesWhatWasThere) {
  test::ReportEnv env;
  const MakerWindowRow& row = *FindMakerWindow(QStringLiteral("TFormRepSaleTormed"));
  // Something that is no file stands where the settings go (the tests run
  // as root, so a read-only folder would not stop the write).
  QDir().mkpath(MakerIniPath(row) + QStringLiteral("/keep"));
  MakerSettings s;
  s.values[QStringLiteral("INN")] = QStringLiteral("7702");
  try {
    SaveMakerIni(row, s, {});
    ADD_FAILURE() << "the write was taken for done";
  } catch (const std::runtime_error& e) {
    EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("прежние настройки сохранены")));
  }
  EXPECT_TRUE(QFileInfo(MakerIniPath(row) + QStringLiteral("/keep")).isDir());
  EXPECT_FALSE(flatStoreLockHeld());
}

TEST(MakerFrame, AnEmptyExportFolderIsRefusedBeforeAnything) {
  MakerEnv e;
  MakerRun r = e.run("TFormRepSaleRuzediv2020");
  r.settings.values[QStringLiteral("Dir")] = QStringLiteral("  ");
  EXPECT_THROW(RunMakerReport(r), std::runtime_error);
  EXPECT_FALSE(QFile::exists(r.PrintPath()));
}

TEST(MakerFrame, ThePrintFileEndsWithTheStampAndTheFolder) {
  MakerEnv e;
  MakerRun r = e.run("TFormRepSaleTormed");
  r.StartTime = fromQDateTime(QDateTime(QDate(2024, 3, 15), QTime(10, 0, 0)));
  RunMakerReport(r);
  EXPECT_TRUE(r.PrintPath().endsWith(QStringLiteral("saleTormed-FormRepSaleTormed.txt")));
  const QStringList lines = cp::fromCp1251(test::readFile(r.PrintPath())).split(QStringLiteral("\r\n"));
  ASSERT_GE(lines.size(), 6);
  EXPECT_TRUE(lines[0].contains(QStringLiteral("(0:20:30)"))) << lines[0].toStdString();
  EXPECT_EQ(lines[2], QString(64, QLatin1Char('=')));
  EXPECT_EQ(lines[3], QStringLiteral("Отчеты записаны в папку ") + e.exp);
  EXPECT_EQ(lines[4], QString(64, QLatin1Char('=')));
}

// ---- the CSV sets ----

// Every file of the run equals the reference's bytes, and Python's csv
// reader finds the header's field count on every line.
void expectSetMatches(const MakerRun& r, const QJsonObject& args) {
  const QMap<QString, QByteArray> ref = MakerEnv::reference(args);
  ASSERT_EQ(ref.size(), 11);
  ASSERT_EQ(r.written.size(), 11);
  for (auto it = ref.begin(); it != ref.end(); ++it) {
    const QString path = r.ExpDir() + QLatin1Char('/') + it.key() + r.Stamp;
    SCOPED_TRACE(path.toStdString());
    const QByteArray got = test::readFile(path);
    EXPECT_EQ(cp::fromCp1251(got).toStdString(), cp::fromCp1251(it.value()).toStdString());
    EXPECT_EQ(got, it.value());
    EXPECT_FALSE(got.startsWith("\xEF\xBB\xBF"));
  }
  QProcess py;
  py.start(QStringLiteral("/usr/bin/python3"),
           {QStringLiteral("-c"), QStringLiteral(R"(
import csv, glob, sys
bad = []
for p in sorted(glob.glob(sys.argv[1] + "/*" + sys.argv[2])):
    rows = list(csv.reader(open(p, encoding="cp1251", newline=""), delimiter="\t", quoting=csv.QUOTE_NONE))
    extra = 1 if sys.argv[3] == "vedamor" and "/employee_" in p else 0
    bad += [p for row in rows[1:] if len(row) != len(rows[0]) + extra]
print(len(bad))
)"),
            r.ExpDir(), r.Stamp, args.value(QStringLiteral("set")).toString()});
  ASSERT_TRUE(py.waitForFinished(30000));
  EXPECT_EQ(py.readAllStandardOutput().trimmed(), QByteArray("0")) << py.readAllStandardError().toStdString();
}

QJsonObject refArgs(const char* set, const char* mode, int d, int m, int y, const QString& local = {}) {
  return {{QStringLiteral("set"), QString::fromLatin1(set)},
          {QStringLiteral("mode"), QString::fromLatin1(mode)},
          {QStringLiteral("date"), QJsonArray{d, m, y}},
          {QStringLiteral("groups"), QJsonArray{1, 2}},
          {QStringLiteral("local"), local}};
}

QString fileOf(const MakerRun& r, const char* stem) {
  return cp::fromCp1251(test::readFile(r.ExpDir() + QLatin1Char('/') + QString::fromLatin1(stem) + r.Stamp));
}

TEST(MakerCsvSet, Ruzediv2020FileModeEqualsTheReference) {
  MakerEnv e;
  MakerRun r = e.run("TFormRepSaleRuzediv2020");
  RunMakerReport(r);
  EXPECT_EQ(r.Stamp, QStringLiteral("_20240315102030.csv"));
  expectSetMatches(r, refArgs("ruzediv2020", "file", 15, 3, 2024));
  const QString sales = fileOf(r, "sales"), rests = fileOf(r, "rests"), pr = fileOf(r, "goodsreceipts");
  // 2.7 at 10 counts whole units; 0.4 alone gives no line.
  EXPECT_TRUE(sales.contains(QStringLiteral("\t7020\t2.000\t27.000\t13.500\t1002\t0\t0\tПродажа\t\r\n")));
  EXPECT_FALSE(sales.contains(QStringLiteral("\t7030\t")));
  EXPECT_TRUE(sales.contains(QStringLiteral("10.02.2024\t1-15-10.02.2024\t15\t0\t7010\t5.000\t60.000\t12.000\t1001\t3\t")));
  EXPECT_TRUE(fileOf(r, "goodsreturns").contains(QStringLiteral("2-15-10.02.2024\t15\t0\t7010\t2.000\t24.000\t12.000")));
  EXPECT_TRUE(pr.contains(QStringLiteral("3-10-01.02.2024\t0\t7000\t10.000\t50.00\t10\t\t\r\n")));
  EXPECT_TRUE(fileOf(r, "returntosupplier").contains(QStringLiteral("4-10-01.02.2024\t0\t7000\t3.000\t15.00\t10\r\n")));
  EXPECT_FALSE(pr.contains(QStringLiteral("15.03.2024\t3-11")));  // dated on the report date
  EXPECT_FALSE(sales.contains(QStringLiteral("\t9000\t")));          // group 210
  EXPECT_FALSE(sales.contains(QStringLiteral("-17-")));              // not posted
  // Stock rows run from 30.01 to 14.03; two batches add up; 0.001 is no
  // movement, 0.0011 is.
  EXPECT_TRUE(rests.startsWith(QStringLiteral("Date\tQuantity_begin\tQuantity_end\tSKU\tStore\r\n30.01.2024\t\t\t\t\r\n"
                                              "14.03.2024\t\t\t\t\r\n")));
  EXPECT_TRUE(rests.contains(QStringLiteral("30.01.2024\t12.000\t12.000\t7000\t0\r\n")));
  EXPECT_TRUE(rests.contains(QStringLiteral("01.02.2024\t12.000\t19.000\t7000\t0\r\n")));
  EXPECT_FALSE(rests.contains(QStringLiteral("\t7040\t")));
  EXPECT_TRUE(rests.contains(QStringLiteral("30.01.2024\t0.001\t0.001\t7060\t0\r\n")));
  EXPECT_TRUE(rests.contains(QStringLiteral("14.03.2024\t0.001\t2.001\t7060\t0\r\n")));
  const QString outlets = fileOf(r, "outlets");
  EXPECT_TRUE(outlets.contains(QStringLiteral("1002\tКлиент номер 1002-\t1002\t\t(нет)\t\t1002\t0\r\n")));
  EXPECT_TRUE(outlets.contains(QStringLiteral("1500\tПоставщик молока\t")));  // a supplier who bought nothing
  EXPECT_FALSE(outlets.contains(QStringLiteral("1003")));
  const QString skus = fileOf(r, "skus");
  EXPECT_TRUE(skus.contains(QStringLiteral("7000\tМолоко 3,2%\t7000\t\t1.000\t7000\t4600001\t\t\t\t\t\t\t10\t1.000\r\n")));
  EXPECT_FALSE(skus.contains(QStringLiteral("Служебная")));
  EXPECT_TRUE(fileOf(r, "employee").startsWith(
      QStringLiteral("Outercode\tName\tCode\tDateAcceptance\tDateDismissal\r\n0\tТП не определён\t0\t\t\r\n")));
  EXPECT_FALSE(fileOf(r, "employee").contains(QStringLiteral("Уволен")));
  EXPECT_EQ(fileOf(r, "stores"), QStringLiteral("Outercode\tName\tCode\tCL_Type_Store\r\n0\tсклад\t0\tОсновной\r\n"));
  const QStringList print = cp::fromCp1251(test::readFile(r.PrintPath())).split(QStringLiteral("\r\n"));
  EXPECT_FALSE(print[0].contains(QLatin1Char('(')));  // no elapsed time in this report's stamp
  EXPECT_FALSE(flatStoreLockHeld());
}

// The document files are looked at where they lie under the run's lock, or
// read through their windows where a file cannot be mapped: the same files
// either way.
TEST(MakerCsvSet, TheSetIsTheSameMappedOrRead) {
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "read" : "mapped");
    MakerEnv e;
    MakerRun r = e.run("TFormRepSaleRuzediv2020");
    {
      const test::ScopedRefusedMappings maps(refused);
      RunMakerReport(r);
    }
    expectSetMatches(r, refArgs("ruzediv2020", "file", 15, 3, 2024));
  }
}

TEST(MakerCsvSet, VedamorFileModeEqualsTheReference) {
  MakerEnv e;
  MakerRun r = e.run("TFormRepSaleVedamor", QStringLiteral("Б2"));
  RunMakerReport(r);
  expectSetMatches(r, refArgs("vedamor", "file", 15, 3, 2024, QStringLiteral("Б2")));
  const QString sales = fileOf(r, "sales");
  EXPECT_TRUE(sales.contains(QStringLiteral("\tS0\t7020\t2.700\t27.000\t10.000\t1002\t101\t0\tПродажа\t\r\n")));
  EXPECT_TRUE(sales.contains(QStringLiteral("\tS0\t7030\t0.400\t4.000\t10.000\t1002\t101\t")));
  EXPECT_TRUE(sales.contains(QStringLiteral("\t7010\t5.000\t60.000\t12.000\t1001\t205\t")));
  EXPECT_TRUE(fileOf(r, "skus").contains(QStringLiteral("7030\tТворог\t7030\tшт.\t")));
  EXPECT_TRUE(fileOf(r, "outlets").contains(QStringLiteral("1001\tМагазин у дома\t1001\t\tул. Ленина, 1\t7701000001\t1001\t0\tСупермаркеты\r\n")));
  EXPECT_TRUE(fileOf(r, "outlets").contains(QStringLiteral("Клиент номер 1002-Б2\t1002\t\t(нет)\t\t1002\t0\t(нет)\r\n")));
  EXPECT_EQ(fileOf(r, "employee"),
            QStringLiteral("Outercode\tName\tCode\r\n0\t(нет)\t0\t\r\n101\tОптовые\t101\t\r\n205\tРозница\t205\t\r\n"));
  EXPECT_TRUE(fileOf(r, "rests").contains(QStringLiteral("\t7000\tS0\r\n")));
  EXPECT_TRUE(fileOf(r, "stores").contains(QStringLiteral("S0\tсклад\tS0\tОсновной")));
}

TEST(MakerCsvSet, VedamorStartsNoEarlierThanOctober2020) {
  MakerEnv e;
  MakerEnv::setEnd(1, 11, 20);
  MakerRun r = e.run("TFormRepSaleVedamor");
  RunMakerReport(r);
  EXPECT_EQ(r.DayCount, 31);
  EXPECT_EQ(toQDate(r.datb), QDate(2020, 10, 1));
  EXPECT_TRUE(fileOf(r, "sales").contains(QStringLiteral("\r\n01.10.2020\t\t")));
  expectSetMatches(r, refArgs("vedamor", "file", 1, 11, 2020));
}

TEST(MakerCsvSet, InvoicesSharingANumberOnTwoDaysStayTwoRows) {
  MakerEnv e;
  MakerEnv::setEnd(10, 1, 24);
  MakerRun r = e.run("TFormRepSaleVedamor");
  RunMakerReport(r);
  const QString sales = fileOf(r, "sales");
  EXPECT_TRUE(sales.contains(QStringLiteral("30.12.2023\t1-19-30.12.2023\t19\tS0\t7000\t1.000\t")));
  EXPECT_TRUE(sales.contains(QStringLiteral("02.01.2024\t1-19-02.01.2024\t19\tS0\t7000\t2.000\t")));
  expectSetMatches(r, refArgs("vedamor", "file", 10, 1, 2024));
}

// A row's key as each option makes it: the day first or last, a sale and a
// return of one goods item apart or shared, a receipt's "пр"; and the lines
// of a row already made, and of a counterparty already met, ask the heap for
// no block.
TEST(MakerDocLines, KeysByTheOptionsAndNoTextALineOfAKnownRow) {
  test::ReportEnv env;
  struct Case {
    MakerDocLines::Kind kind;
    bool dateFirst, sharedParts;
    double kol;
    const char* key;
  };
  const std::vector<Case> cases{
      {MakerDocLines::Kind::Sale, true, false, 2, "20240102-15--7000-0"},
      {MakerDocLines::Kind::Sale, true, false, -1, "20240102-15--7000-1"},
      {MakerDocLines::Kind::Sale, false, false, 2, "15--7000-0-20240102"},
      {MakerDocLines::Kind::Sale, true, true, -1, "20240102-15--7000"},
      {MakerDocLines::Kind::Receipt, true, false, 2, "20240102-15-пр--7000"},
      {MakerDocLines::Kind::Receipt, false, true, -1, "15-пр--7000-20240102"},
  };
  for (const Case& c : cases) {
    MakerRun run;
    DocLineOptions o;
    o.dateFirst = c.dateFirst;
    o.sharedParts = c.sharedParts;
    MakerDocLines rows(c.kind, run, o);
    Prihod_2 t;
    t.setNn(-7000);
    t.setS(1);
    t.setKol(c.kol);
    rows.AddLine(fromQDate(QDate(2024, 1, 2)), 15, -3, t, &run.LK);
    ASSERT_EQ(rows.size(), 1u) << c.key;
    EXPECT_EQ(rows.Rows().begin()->first, QString::fromUtf8(c.key));
    EXPECT_TRUE(run.LK.contains(QStringLiteral("-3")));
  }
  MakerRun run;
  MakerDocLines rows(MakerDocLines::Kind::Sale, run, DocLineOptions{});
  Prihod_2 t;
  t.setNn(7000);
  t.setS(1);
  t.setKol(1);
  const TDateTime day = fromQDate(QDate(2024, 1, 2));
  rows.AddLine(day, 15, 1001, t, &run.LK);
  const long blocks = test::heap::mallocsOf([&] {
    for (int i = 0; i < 1000; ++i) rows.AddLine(day, 15, 1001, t, &run.LK);
  });
  EXPECT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.Rows().begin()->second.Kol, 1001);
  EXPECT_LT(blocks, 10) << "blocks for 1000 lines of one row";
}

TEST(MakerCsvSet, ARunThatFailsReleasesTheStoreLock) {
  MakerEnv e;
  MakerRun r = e.run("TFormRepSaleRuzediv2020");
  QFile::remove(fileTable().pt_a.path);  // the receipts' lines are gone
  QDir().mkpath(fileTable().pt_a.path);   // and a folder stands in their place
  EXPECT_ANY_THROW(RunMakerReport(r));
  EXPECT_FALSE(flatStoreLockHeld());
}

// The rows of the database come grouped by number: a key of number, goods
// and return flag alone would merge invoice 15 of 30 December with invoice
// 15 of 2 January (numbers start anew each year).
TEST(MakerDocLines, ANumberOnTwoDaysStaysTwoRowsWithEitherKey) {
  test::ReportEnv env;
  for (bool dateFirst : {true, false}) {
    SCOPED_TRACE(dateFirst);
    MakerRun run;
    run.datb = fromQDate(QDate(2023, 12, 1));
    run.date = fromQDate(QDate(2024, 1, 10));
    run.LT.add(QStringLiteral("7000"), true);
    DocLineOptions o;
    o.wholeUnits = false;
    o.employeeIsGroup = true;
    o.dateFirst = dateFirst;
    MakerDocLines rows(MakerDocLines::Kind::Sale, run, o);
    Prihod_2 t;
    t.setNn(7000);
    t.setS(1);
    t.setCzg(10);
    for (const auto& [day, kol] : {std::pair{QDate(2023, 12, 30), 1.0}, std::pair{QDate(2024, 1, 2), 2.0}}) {
      t.setKol(kol);
      rows.AddLine(fromQDate(day), 15, 1001, t, &run.LK);
    }
    EXPECT_EQ(rows.size(), 2u);
    const QString dir = globals().DirTemp;
    DelimitedLayout layout{"s", {QStringLiteral("a")}};
    DelimitedFile sales(dir, layout, QStringLiteral(".csv"), 0, 0), back(dir, {"r", {QStringLiteral("a")}}, QStringLiteral(".csv"), 0, 0);
    rows.Write(run.LT, sales, back);
    sales.close();
    const QString text = cp::fromCp1251(test::readFile(dir + QStringLiteral("/s.csv")));
    EXPECT_TRUE(text.contains(QStringLiteral("30.12.2023\t1-15-30.12.2023\t15\t0\t7000\t1.000\t10.000\t")));
    EXPECT_TRUE(text.contains(QStringLiteral("02.01.2024\t1-15-02.01.2024\t15\t0\t7000\t2.000\t20.000\t")));
    EXPECT_TRUE(run.LK.contains(QStringLiteral("1001")));
  }
}

// A set's file keeps its lines in a buffer of its own: lines of many of its
// blocks come whole and in order, Cyrillic as the code page's bytes (Ё is
// A8, ж E6, № B9), whether the file is closed or left when a run stops.
TEST(MakerDelimitedFile, LinesOfManyBlocksComeWholeAndInOrder) {
  test::ReportEnv env;
  const QString dir = globals().DirTemp;
  DelimitedLayout layout{"many", {}};
  layout.noHeader = true;
  layout.fixedName = true;
  QByteArray want;
  {
    DelimitedFile closed(dir, layout, QString(), 0, 0);
    DelimitedLayout left = layout;
    left.stem = "left";
    DelimitedFile stopped(dir, left, QString(), 0, 0);
    for (int i = 0; i < 30000; ++i) {
      const int pad = i % 7 == 0 ? 300 : i % 5;
      const QString text = QStringLiteral("Ёж №") + QString::number(i) + QString(pad, QLatin1Char('.'));
      closed.line(text);
      stopped.line(text);
      want += "\xA8\xE6 \xB9" + QByteArray::number(i) + QByteArray(pad, '.') + "\r\n";
    }
    closed.close();
  }
  ASSERT_GT(want.size(), 4 << 16);
  EXPECT_EQ(test::readFile(dir + QStringLiteral("/many")), want);
  EXPECT_EQ(test::readFile(dir + QStringLiteral("/left")), want);
}

// A row's fields as each layout writes them: a free text's separators and
// line ends blanked and a leading quote quoted, the fields left as they are
// where the writer quotes them, every field quoted by a quoting layout; and
// a file's rows ask the heap for no block of their own.
TEST(MakerDelimitedFile, EachLayoutWritesARowsFieldsAsItShould) {
  test::ReportEnv env;
  const QString dir = globals().DirTemp;
  const QStringList fields{QStringLiteral("a;b"), QStringLiteral("\"q\" x"), QString(), QStringLiteral("с\r\nд\tе"),
                           QStringLiteral("x\"y")};
  struct Case {
    QChar separator;
    bool writerQuotes, quoteAll, trailing;
    QString line;
  };
  const std::vector<Case> cases{
      {QChar('\t'), false, false, false, QStringLiteral("a;b\t\"\"\"q\"\" x\"\t\tс  д е\tx\"y")},
      {QChar(';'), true, false, true, QStringLiteral("a b;\"q\" x;;с  д\tе;x\"y;")},
      {QChar(';'), false, false, false, QStringLiteral("a b;\"\"\"q\"\" x\";;с  д\tе;x\"y")},
      {QChar(';'), false, true, false, QStringLiteral("\"a;b\";\"\"\"q\"\" x\";\"\";\"с\r\nд\tе\";\"x\"\"y\"")},
      {QChar(';'), false, true, true, QStringLiteral("\"a;b\";\"\"\"q\"\" x\";\"\";\"с\r\nд\tе\";\"x\"\"y\";")},
  };
  for (size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    DelimitedLayout layout{"row", {}};
    layout.noHeader = true, layout.fixedName = true;
    layout.separator = c.separator, layout.writerQuotes = c.writerQuotes, layout.quoteAll = c.quoteAll;
    layout.trailing = c.trailing;
    {
      DelimitedFile f(dir, layout, QString(), 0, 0);
      f.row(fields);
      f.row({});
      f.close();
    }
    const QString empty = c.trailing ? QString(c.separator) : QString();
    EXPECT_EQ(cp::fromCp1251(test::readFile(dir + QStringLiteral("/row"))), c.line + QStringLiteral("\r\n") + empty +
                                                                              QStringLiteral("\r\n"))
        << "case " << k;
  }
  DelimitedLayout layout{"many", {}};
  layout.noHeader = true, layout.fixedName = true;
  DelimitedFile f(dir, layout, QString(), 0, 0);
  f.row(fields);  // the room of the line and of the kept block made
  const QStringList row{QStringLiteral("1001"), QStringLiteral("Товар"), QStringLiteral("12.500")};
  const long blocks = test::heap::mallocsOf([&] {
    for (int i = 0; i < 2000; ++i) f.row(row);
  });
  f.close();
  EXPECT_LT(blocks, 100) << "blocks for 2000 rows";  // the kept block's growth alone
}

TEST(MakerStockDays, RowsComeInTheSortedListsOrder) {
  // Codes 9, 10, 100 and 1000, negative ones and ones of up to eight
  // characters, then with ones of ten and eleven, over two days: the keys
  // "code-yyyymmdd" in the order a sorted list of them gives.
  struct Case {
    std::vector<int> codes;
    const char* first;
  };
  const std::vector<Case> cases{
      {{1000, 9, 99999999, 100, 10, -7, -1000000, 12345678, -70, 5}, "-1000000-20240314"},
      {{1000, 9, 2000000001, 100, 10, -7, -1000000000, 2000000000, -70}, "-1000000000-20240314"}};
  for (const Case& c : cases) {
    const TDateTime date = fromQDate(QDate(2024, 3, 15));
    StockDaysOptions o;
    o.DayCount = 2;
    StockDays days(date, {}, o);
    TextKeyMap<bool> LT, keys;
    for (int code : c.codes) {
      Baz b;
      b.setModel(code);
      days.AddOpening(b, 1, 1);
      LT.add(QString::number(code), true);
      for (int k = 0; k < 2; ++k)
        keys.add(QString::number(code) + QLatin1Char('-') + toQDate(date - k).toString(QStringLiteral("yyyyMMdd")), true);
    }
    QStringList got, want;
    days.ForEachRow(LT, [&](const TRecMarvik& r) {
      got << QString::number(r.Code) + QLatin1Char('-') + toQDate(r.Dat).toString(QStringLiteral("yyyyMMdd"));
    });
    for (const auto& [k, v] : keys) want << k;
    EXPECT_EQ(got, want);
    ASSERT_FALSE(got.isEmpty());
    EXPECT_EQ(got.first(), QString::fromLatin1(c.first));
  }
}

TEST(MakerStockDays, AListOfDigitKeysGivesTheWalksOrderUnsorted) {
  // A sorted list holds keys of digits in their bytes' order, the rows'
  // order: its codes are walked as they come, none sorted; the same codes
  // given as numbers out of order are sorted into that order.
  const TDateTime date = fromQDate(QDate(2024, 3, 15));
  StockDaysOptions o;
  o.DayCount = 1;
  StockDays days(date, {}, o);
  const std::vector<int32_t> codes{1001, 9, 10000, 100, 1000, 2147483647, 0, 99, 5000000};
  TextKeyMap<bool> LT;
  for (const int32_t code : codes) {
    Baz b;
    b.setModel(code);
    days.AddOpening(b, 1, 1);
    LT.add(QString::number(code), true);
  }
  LT.add(QStringLiteral("0100"), true);  // no code's text
  LT.add(QStringLiteral("777"), true);   // a code without rows
  const std::vector<int32_t> want{0, 100, 1000, 10000, 1001, 2147483647, 5000000, 9, 99};
  std::vector<int32_t> got;
  days.ForEachRow(LT, [&](const TRecMarvik& r) { got.push_back(r.Code); });
  EXPECT_EQ(got, want);
  EXPECT_EQ(days.codesSorted(), 0u);
  got.clear();
  days.ForEachDayRowInParts(
      codes, [](const std::vector<size_t>&) {},
      [&](int, const StockDayRow* r, size_t n) {
        for (size_t i = 0; i < n; ++i) got.push_back(r[i].code);
      },
      1);
  EXPECT_EQ(got, want);
  EXPECT_EQ(days.codesSorted(), codes.size());
}

// Under the run's lock the opening pass looks at the opening cards and
// their stock where they lie: the calling thread reads not one card's bytes
// of either file (a card is a thousand bytes, of which the pass wants a
// few), and the rows are those of the pass that reads both files through
// their windows.
TEST(MakerStockDays, TheOpeningPassUnderTheLockReadsNeitherFile) {
  MakerEnv e;
  const FileTable& ft = fileTable();
  ASSERT_TRUE(QFileInfo::exists(ft.initbaza.path));
  const qint64 files = QFileInfo(ft.initbaza.path).size() + QFileInfo(ft.initb_kc.path).size();
  TextKeyMap<bool> LT;
  {
    RecordSpan<Baz> cards(ft.initbaza.path, SpanMode::Read);
    cards.forEach([&](const Baz& b, qint64) { LT.add(QString::number(int64_t(std::trunc(b.model()))), true); });
  }
  ASSERT_GT(LT.size(), 1u);
  auto opening = [&](bool refused, long long& read) {
    const test::ScopedRefusedMappings maps(refused);
    FlatStoreLocker lock(FlatLockRead);
    StockDays days(fromQDate(QDate(2024, 3, 15)), {}, StockDaysOptions{});
    const long long before = test::threadBytesReadSoFar();
    makerRepStorage().OpeningBalances(days);
    read = test::threadBytesReadSoFar() - before;
    QStringList rows;
    days.ForEachRow(LT, [&](const TRecMarvik& r) {
      rows << QStringLiteral("%1 %2 %3 %4").arg(r.Code).arg(r.Dat).arg(r.Kol).arg(r.Sum);
    });
    return rows;
  };
  long long mappedRead = -1, readRead = -1;
  const QStringList mapped = opening(false, mappedRead), read = opening(true, readRead);
  ASSERT_FALSE(read.isEmpty());
  EXPECT_EQ(mapped, read);
  ASSERT_GE(readRead, files);  // the count works: the other way reads both files whole
  EXPECT_LT(mappedRead, Baz::kSize);  // not one card's bytes
}

// The day stock as written first, one row object per code and day found by
// its key: what the accumulator must give, figure for figure.
class LiteralDays {
 public:
  LiteralDays(TDateTime date, StockDaysOptions o) : date_(std::trunc(date)), o_(o) {}
  void opening(const Baz& card, double q0, double v0) {
    if (o_.wholeUnits) q0 = std::trunc(q0);
    for (int k = 0; k < o_.DayCount; ++k) {
      auto [it, made] = rows_.try_emplace({int32_t(std::trunc(card.model())), k});
      Row& r = it->second;
      if (made) {
        if (o_.mip2FromCard) r.Mip2 = card.mip2();
        if (o_.ndsFromCard) r.ProcNDS = card.pnds();
        if (o_.nameFromCard) r.Name = card.name().trimmed().left(120);
      }
      r.Kol += q0;
      r.Sum += v0;
    }
  }
  void line(TDateTime T, const Prihod_2& t, int sign) {
    T = std::trunc(T);
    const double span = date_ - T;
    const int upto = span <= 0 ? 0 : int(std::min<double>(o_.DayCount, span));
    const double q = o_.wholeUnits ? std::trunc(t.kol()) : t.kol(), v = q * t.cz();
    for (int k = 0; k < upto; ++k) {
      auto [it, made] = rows_.try_emplace({int32_t(std::trunc(t.nn())), k});
      Row& r = it->second;
      if (made) {
        r.ProcNDS = t.pnds();
        if (o_.nameFromCard) r.Name = t.name().trimmed().left(120);
      }
      r.Kol += sign * q;
      r.Sum += sign * v;
      if (made || !o_.mip2OfFirstLine) r.Mip2 = t.kmp2();
    }
    const int k = int(span) - 1;
    if (k < 0 || k >= upto) return;
    Row& r = rows_[{int32_t(std::trunc(t.nn())), k}];
    const bool in = sign > 0 ? q >= 0 : q < 0;
    const double aq = std::fabs(q), av = q >= 0 ? v : aq * t.cz();
    (in ? r.KolPlus : r.KolMinus) += aq;
    (in ? r.SumPlus : r.SumMinus) += av;
  }
  std::vector<TRecMarvik> rows(const TextKeyMap<bool>& LT) {
    std::vector<std::pair<QByteArray, int32_t>> codes;
    for (const auto& [key, r] : rows_)
      if (key.second == 0) codes.emplace_back(QByteArray::number(key.first), key.first);
    std::sort(codes.begin(), codes.end());
    std::vector<TRecMarvik> out;
    for (const auto& [text, code] : codes) {
      if (!LT.contains(QString::fromLatin1(text))) continue;
      for (int k = o_.DayCount - 1; k >= 0; --k) {
        const auto it = rows_.find({code, k});
        if (it == rows_.end()) continue;
        Row r = it->second;
        if (o_.zeroTinySums) {
          if (std::fabs(r.Kol) <= 1e-12) r.Sum = 0;
          if (std::fabs(r.KolPlus) <= 1e-12) r.SumPlus = 0;
          if (std::fabs(r.KolMinus) <= 1e-12) r.SumMinus = 0;
        }
        if (!o_.keepZeroRows && std::fabs(r.Kol) <= 0.001 && std::fabs(r.KolPlus) <= 0.001 &&
            std::fabs(r.KolMinus) <= 0.001)
          continue;
        if (o_.onlyPositive && !(r.Kol > 0)) continue;
        r.Code = code;
        r.Dat = date_ - k;
        out.push_back(r);
      }
    }
    return out;
  }

 private:
  using Row = TRecMarvik;
  TDateTime date_;
  StockDaysOptions o_;
  std::map<std::pair<int32_t, int>, Row> rows_;
};

TEST(MakerStockDays, TheAccumulatorGivesWhatARowPerCodeAndDayGives) {
  // Random lines of scattered codes (past a chunk of blocks, beyond the
  // table of small codes), openings before and among them, every option,
  // few lines and enough to be added up in parts, the stretches' sums
  // added in wide registers and without them, a few dozen stretches and
  // few: the same rows with the same figures, bit for bit, as one row
  // object per code and day.
  QRandomGenerator g(20261231);
  const TDateTime date = fromQDate(QDate(2024, 3, 15));
  struct WideAgain {
    ~WideAgain() { StockDays::setWideSums(true); }
  } wideAgain;
  for (int round = 0; round < 60; ++round) {
    StockDays::setWideSums(round % 2 == 0);
    StockDaysOptions o;
    // Some over 64 days: the rows that moved are marked a bit each, in words.
    o.DayCount = round % 10 == 8 ? int(g.bounded(63, 140)) : round % 5 == 3 ? int(g.bounded(17, 46)) : int(g.bounded(1, 12));
    o.zeroTinySums = g.bounded(2) == 1;
    o.mip2FromCard = g.bounded(2) == 1;
    o.ndsFromCard = g.bounded(2) == 1;
    o.nameFromCard = g.bounded(2) == 1;
    o.onlyPositive = g.bounded(4) == 1;
    o.mip2OfFirstLine = g.bounded(2) == 1;
    o.keepZeroRows = g.bounded(2) == 1;
    o.wholeUnits = g.bounded(4) == 1;
    StockDays days(date, {}, o);
    LiteralDays want(date, o);
    const int codes = round % 3 == 0 ? 400 : 12;
    auto code = [&] {
      const int c = int(g.bounded(codes));
      return c == 0 ? 3000000 : 1000 + c;  // one code past the table
    };
    auto real = [&](int range) { return double(g.bounded(-range, range)) / 8 + double(g.bounded(10)) / 10; };
    TextKeyMap<bool> LT;
    std::vector<int32_t> listed;  // the same list as numbers, out of order, one twice, one no line has
    for (int c = 0; c < codes; ++c)
      if (g.bounded(5) != 0) {
        LT.add(QString::number(c == 0 ? 3000000 : 1000 + c), true);
        listed.insert(listed.begin(), c == 0 ? 3000000 : 1000 + c);
      }
    if (!listed.empty()) listed.push_back(listed.front());
    listed.push_back(-5);
    // Keys that are no code's text; some lists hold a key of other letters.
    LT.add(QStringLiteral("01001"), true);
    LT.add(QStringLiteral("99999999999"), true);
    if (round % 4 == 1) LT.add(QStringLiteral("1001a"), true);
    // Two rounds of enough lines to be added up in parts, over few codes and many.
    const int lines = round == 7 || round == 36 ? 60000 : int(g.bounded(1, 600));
    for (int i = 0; i < lines; ++i) {
      if (g.bounded(20) == 0) {
        Baz b;
        b.setModel(code());
        b.setMip2(real(5));
        b.setPnds(double(g.bounded(3)) * 10);
        b.setName(QStringLiteral(" карточка %1 ").arg(i));
        const double q = real(40), v = q * real(30);
        days.AddOpening(b, q, v);
        want.opening(b, q, v);
        continue;
      }
      Prihod_2 t;
      t.setNn(code());
      t.setS(1);
      t.setKol(real(30));
      t.setCz(real(50));
      t.setKmp2(real(5));
      t.setPnds(double(g.bounded(3)) * 10);
      t.setName(QStringLiteral("строка %1").arg(i));
      const TDateTime T = date - double(g.bounded(-2, o.DayCount + 4)) + 0.25;
      const int sign = g.bounded(2) == 1 ? 1 : -1;
      days.AddLine(T, t, sign);
      want.line(T, t, sign);
    }
    std::vector<TRecMarvik> got;
    days.ForEachRow(LT, [&](const TRecMarvik& r) { got.push_back(r); });
    const std::vector<TRecMarvik> expected = want.rows(LT);
    ASSERT_EQ(got.size(), expected.size()) << "round " << round;
    for (size_t i = 0; i < got.size(); ++i) {
      const TRecMarvik &a = got[i], &b = expected[i];
      SCOPED_TRACE(testing::Message() << "round " << round << " row " << i << " code " << b.Code);
      EXPECT_EQ(a.Code, b.Code);
      EXPECT_EQ(a.Dat, b.Dat);
      for (auto f : {&TRecMarvik::Kol, &TRecMarvik::Sum, &TRecMarvik::KolPlus, &TRecMarvik::SumPlus,
                     &TRecMarvik::KolMinus, &TRecMarvik::SumMinus, &TRecMarvik::ProcNDS, &TRecMarvik::Mip2})
        EXPECT_EQ(a.*f, b.*f);
      EXPECT_EQ(a.Name, b.Name);
    }
    // Added up in parts, each part's rows handed over on its own: the same
    // rows, part after part, however many parts (0: as many as the entries
    // make worth it, several a thread).
    for (const int parts : {1, 2, 3, 7, 0}) {
      // Each row with its name's text: the name lives in the day stock.
      std::vector<std::vector<std::pair<StockDayRow, QString>>> of;
      std::vector<size_t> most;
      auto begin = [&](const std::vector<size_t>& rows) {
        most = rows;
        of.assign(rows.size(), {});
      };
      auto take = [&](int p, const StockDayRow* d, size_t n) {
        for (size_t i = 0; i < n; ++i) of[size_t(p)].emplace_back(d[i], d[i].name ? *d[i].name : QString());
      };
      days.ForEachDayRowInParts(listed, begin, take, parts);
      std::vector<std::pair<StockDayRow, QString>> joined;
      for (size_t p = 0; p < of.size(); ++p) {
        EXPECT_LE(of[p].size(), most[p]) << "round " << round << " part " << p;
        joined.insert(joined.end(), of[p].begin(), of[p].end());
      }
      ASSERT_EQ(joined.size(), got.size()) << "round " << round << " parts " << parts;
      for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "round " << round << " parts " << parts << " row " << i);
        const auto& [d, name] = joined[i];
        EXPECT_EQ(d.code, got[i].Code);
        EXPECT_EQ(d.dat, got[i].Dat);
        const std::pair<double StockDayRow::*, double TRecMarvik::*> same[] = {
            {&StockDayRow::kol, &TRecMarvik::Kol},           {&StockDayRow::sum, &TRecMarvik::Sum},
            {&StockDayRow::kolPlus, &TRecMarvik::KolPlus},   {&StockDayRow::sumPlus, &TRecMarvik::SumPlus},
            {&StockDayRow::kolMinus, &TRecMarvik::KolMinus}, {&StockDayRow::sumMinus, &TRecMarvik::SumMinus},
            {&StockDayRow::nds, &TRecMarvik::ProcNDS},       {&StockDayRow::mip2, &TRecMarvik::Mip2}};
        for (const auto& [ours, theirs] : same) EXPECT_EQ(d.*ours, got[i].*theirs);
        EXPECT_EQ(name, got[i].Name);
      }
    }
  }
}

// Where two day stocks' rows first differ, in any field; empty when none.
std::string firstDifference(StockDays& a, StockDays& b, const TextKeyMap<bool>& LT) {
  std::vector<TRecMarvik> x, y;
  a.ForEachRow(LT, [&](const TRecMarvik& r) { x.push_back(r); });
  b.ForEachRow(LT, [&](const TRecMarvik& r) { y.push_back(r); });
  if (a.rowCount() != b.rowCount()) return "rows made " + std::to_string(a.rowCount()) + " / " + std::to_string(b.rowCount());
  if (x.size() != y.size()) return "rows " + std::to_string(x.size()) + " / " + std::to_string(y.size());
  for (size_t i = 0; i < x.size(); ++i) {
    const TRecMarvik &p = x[i], &q = y[i];
    bool same = p.Code == q.Code && p.Dat == q.Dat && p.Name == q.Name;
    for (auto f : {&TRecMarvik::Kol, &TRecMarvik::Sum, &TRecMarvik::KolPlus, &TRecMarvik::SumPlus, &TRecMarvik::KolMinus,
                   &TRecMarvik::SumMinus, &TRecMarvik::ProcNDS, &TRecMarvik::Mip2})
      same = same && std::memcmp(&(p.*f), &(q.*f), sizeof(double)) == 0;
    if (!same) return "row " + std::to_string(i) + " code " + std::to_string(q.Code);
  }
  return {};
}

TEST(MakerStockDays, DocumentsReadInPartsGiveWhatOneWalkGives) {
  // Documents of a few lines each laid out as the lines file holds them
  // (some empty, some dated on or after the date, ticked groups and not,
  // codes past the table and below 0), openings before and entries after:
  // read in 1, 2, 3 and 7 parts, and as many as the lines make worth it,
  // the same rows, bit for bit, as each line added one by one.
  QRandomGenerator g(20270102);
  const TDateTime date = fromQDate(QDate(2024, 3, 15));
  for (int round = 0; round < 16; ++round) {
    StockDaysOptions o;
    o.DayCount = int(g.bounded(1, 12));
    o.zeroTinySums = g.bounded(2) == 1;
    o.nameFromCard = g.bounded(2) == 1;
    o.mip2OfFirstLine = g.bounded(2) == 1;
    o.keepZeroRows = g.bounded(2) == 1;
    o.wholeUnits = g.bounded(4) == 1;
    GroupSet groups;
    if (round % 3 == 1) groups.set(1).set(3);
    const int codes = round % 2 == 0 ? 300 : 9;
    auto code = [&] {
      const int c = int(g.bounded(codes));
      return c == 0 ? 3000000 : c == 1 ? -5 : 1000 + c;
    };
    auto real = [&](int range) { return double(g.bounded(-range, range)) / 8 + double(g.bounded(10)) / 10; };
    auto line = [&](int i) {
      Prihod_2 t;
      t.setNn(code());
      t.setS(g.bounded(5));
      t.setKol(real(30));
      t.setCz(real(50));
      t.setKmp2(real(5));
      t.setPnds(double(g.bounded(3)) * 10);
      t.setName(QStringLiteral("строка %1").arg(i));
      return t;
    };
    auto opening = [&](int i) {
      Baz b;
      b.setModel(code());
      b.setS(g.bounded(5));
      b.setMip2(real(5));
      b.setName(QStringLiteral("карточка %1").arg(i));
      return b;
    };
    const int docCount = round == 4 || round == 11 ? 9000 : int(g.bounded(1, 80));
    std::vector<int> sizes(static_cast<size_t>(docCount));
    size_t lineCount = 0;
    for (int& n : sizes) lineCount += size_t(n = int(g.bounded(0, 9)));
    std::vector<Prihod_2> lines(lineCount);
    for (size_t i = 0; i < lineCount; ++i) lines[i] = line(int(i));
    std::vector<StockDays::DocLines> docs;
    for (size_t d = 0, at = 0; d < sizes.size(); at += size_t(sizes[d++]))
      docs.push_back({lines.data() + at, sizes[d], date - double(g.bounded(-2, o.DayCount + 4)) + 0.25,
                      g.bounded(2) == 1 ? 1 : -1});
    const std::vector<Baz> before = {opening(-1), opening(-2), opening(-3)};
    const Prihod_2 late = line(-4);
    const Baz lateCard = opening(-5);
    auto fill = [&](StockDays& days, const std::vector<StockDays::DocLines>* inParts, int parts) {
      for (const Baz& b : before) days.AddOpening(b, 2.5, 7.25);
      if (inParts) {
        days.AddDocuments(*inParts, parts);
      } else {
        for (const StockDays::DocLines& d : docs)
          for (int64_t i = 0; i < d.count; ++i) days.AddLine(d.T, d.lines[i], d.sign);
      }
      days.AddLine(date - 1, late, -1);
      days.AddOpening(lateCard, 1, 3);
    };
    StockDays one(date, groups, o);
    fill(one, nullptr, 0);
    TextKeyMap<bool> LT;
    for (int c = 0; c < codes; ++c)
      if (g.bounded(6) != 0) LT.add(QString::number(c == 0 ? 3000000 : c == 1 ? -5 : 1000 + c), true);
    for (const int parts : {1, 2, 3, 7, 0}) {
      StockDays got(date, groups, o);
      fill(got, &docs, parts);
      EXPECT_EQ(got.documentsAdded(), docs.size());
      if (parts > 0) { EXPECT_EQ(got.linePartsRead(), std::min(parts, docCount)) << "round " << round; }
      // Each part reads its lines into state on cache lines of its own.
      EXPECT_EQ(got.partsSharingLines(), 0u) << "round " << round << " parts " << parts;
      EXPECT_EQ(firstDifference(got, one, LT), "") << "round " << round << " parts " << parts;
    }
    // Many lines are read on the kept threads unasked, where there are cores.
    if (lineCount >= 32768 && sys::usableCores() > 1) {
      StockDays got(date, groups, o);
      fill(got, &docs, 0);
      EXPECT_GT(got.linePartsRead(), 1) << "round " << round;
    }
  }
}

TEST(MakerStockDays, DocumentsReadOnOneThreadReadTheirMakingsAfterTheirLines) {
  // Code 1001's lines reach 1, then 3, then 2 rows (the last makes none),
  // 1002's 4: three makings, each with its own line's VAT rate, weight and
  // name, read once every line is entered; the rows those of the lines
  // added one by one.
  const TDateTime date = fromQDate(QDate(2024, 3, 15));
  StockDaysOptions o;
  o.DayCount = 5;
  o.nameFromCard = true;
  o.mip2OfFirstLine = true;
  std::vector<Prihod_2> lines(4);
  const int code[] = {1001, 1001, 1001, 1002}, back[] = {1, 3, 2, 4};
  for (size_t i = 0; i < lines.size(); ++i) {
    lines[i].setNn(code[i]);
    lines[i].setS(1);
    lines[i].setKol(double(i) + 1.5);
    lines[i].setCz(2.25);
    lines[i].setKmp2(double(i) + 0.5);
    lines[i].setPnds(double(i) * 10);
    lines[i].setName(QStringLiteral("строка %1").arg(i));
  }
  std::vector<StockDays::DocLines> docs;
  for (size_t i = 0; i < lines.size(); ++i) docs.push_back({&lines[i], 1, date - back[i] + 0.5, i == 2 ? -1 : 1});
  StockDays got(date, {}, o), one(date, {}, o);
  got.AddDocuments(docs, 1);
  for (const StockDays::DocLines& d : docs) one.AddLine(d.T, *d.lines, d.sign);
  EXPECT_EQ(got.makingsReadAfterLines(), 3u);
  EXPECT_EQ(one.makingsReadAfterLines(), 0u);
  TextKeyMap<bool> LT;
  LT.add(QStringLiteral("1001"), true);
  LT.add(QStringLiteral("1002"), true);
  EXPECT_EQ(firstDifference(got, one, LT), "");
  std::vector<TRecMarvik> rows;
  got.ForEachRow(LT, [&](const TRecMarvik& r) { rows.push_back(r); });
  ASSERT_EQ(rows.size(), 7u);
  // 1001's rows 2 and 3 back were made by its second line, row 1 by its
  // first; 1002's by its line.
  const struct {
    size_t row;
    const char* name;
    double nds, mip2;
  } made[] = {{0, "строка 1", 10, 1.5}, {1, "строка 1", 10, 1.5}, {2, "строка 0", 0, 0.5}, {6, "строка 3", 30, 3.5}};
  for (const auto& m : made) {
    SCOPED_TRACE(m.row);
    EXPECT_EQ(rows[m.row].Name, QString::fromUtf8(m.name));
    EXPECT_EQ(rows[m.row].ProcNDS, m.nds);
    EXPECT_EQ(rows[m.row].Mip2, m.mip2);
  }
}

TEST(MakerStockDays, AWalkInPartsReadsEachEntryOnceToGroupIt) {
  // Openings, documents read in parts, then a line: however many parts
  // walk the codes, the entries are read once to be grouped by code (the
  // openings before the documents once more, to be counted), the rows are
  // those of the lines given one by one, and each code's come at once.
  const TDateTime date = fromQDate(QDate(2024, 3, 15));
  StockDaysOptions o;
  o.DayCount = 6;
  std::vector<Prihod_2> lines(120);
  std::vector<StockDays::DocLines> docs;
  for (int i = 0; i < 120; ++i) {
    lines[size_t(i)].setNn(1000 + i * 7 % 30);
    lines[size_t(i)].setKol(1 + i % 5);
    lines[size_t(i)].setCz(0.5 + i % 3);
    if (i % 3 == 0) docs.push_back({&lines[size_t(i)], 3, date - 1 - i % 8, i % 2 ? 1 : -1});
  }
  Baz card;
  card.setModel(1003);
  auto fill = [&](StockDays& days, bool inParts) {
    days.AddOpening(card, 4, 10);
    days.AddOpening(card, 1, 2);
    if (inParts) {
      days.AddDocuments(docs, 3);
    } else {
      for (const StockDays::DocLines& d : docs)
        for (int64_t i = 0; i < d.count; ++i) days.AddLine(d.T, d.lines[i], d.sign);
    }
    days.AddLine(date - 2, lines[5], 1);
  };
  StockDays one(date, {}, o), days(date, {}, o);
  fill(one, false);
  fill(days, true);
  const size_t entries = 2 + 120 + 1;
  TextKeyMap<bool> LT;
  std::vector<int32_t> codes;
  for (int c = 0; c < 30; c += 2) {
    LT.add(QString::number(1000 + c), true);
    codes.push_back(1000 + c);
  }
  EXPECT_EQ(firstDifference(days, one, LT), "");
  EXPECT_EQ(days.entriesGrouped(), entries + 2);
  size_t want = 0;
  one.ForEachRow(LT, [&](const TRecMarvik&) { ++want; });
  ASSERT_GT(want, 15u);
  for (const int parts : {1, 2, 3, 7}) {
    std::atomic<size_t> rows{0}, calls{0};  // the parts hand their rows over on their own threads
    days.ForEachDayRowInParts(
        codes, [](const std::vector<size_t>&) {},
        [&](int, const StockDayRow* r, size_t n) {
          for (size_t i = 0; i < n; ++i) EXPECT_EQ(r[i].code, r[0].code) << "a code's rows at once";
          rows += n;
          ++calls;
        },
        parts);
    EXPECT_EQ(rows.load(), want) << parts;
    EXPECT_EQ(calls.load(), codes.size()) << parts;
    EXPECT_EQ(days.entriesGrouped(), entries + 2) << parts;
  }
}

TEST(MakerStockDays, AnEntryTakesHalfACacheLine) {
  // Each opening and line is written where it comes, copied to its code's
  // place and read again when the rows are added up: hundreds of
  // thousands of them go through memory twice, so each keeps its figures
  // as the line holds them and its movement as a mark, in 32 bytes.
  EXPECT_LE(StockDays::entryBytes(), 32u);
}

namespace {

// Code 1001 opened in days with kol and sum; a line of it (lineKol at cz)
// for the test to add, and the list of that one code.
struct OneCode {
  Prihod_2 line;
  TextKeyMap<bool> list;
};
OneCode openCode1001(StockDays& days, double kol, double sum, double lineKol, double cz) {
  Baz card;
  card.setModel(1001);
  days.AddOpening(card, kol, sum);
  OneCode one;
  one.line.setNn(1001);
  one.line.setKol(lineKol);
  one.line.setCz(cz);
  one.list.add(QStringLiteral("1001"), true);
  return one;
}

}  // namespace

TEST(MakerStockDays, TheRowsTakerIsCalledInPlaceNotThroughAFunctionObject) {
  // Hundreds of thousands of rows are handed one by one: the taker is
  // called where they are made, so one that cannot be copied into a
  // function object (it owns its count) takes them too, and sees
  // each row's movements, not those of the row handed before it.
  const TDateTime date = fromQDate(QDate(2024, 3, 15));
  StockDaysOptions o;
  o.DayCount = 5;
  StockDays days(date, {}, o);
  const OneCode one = openCode1001(days, 10, 100, 2, 3);
  days.AddLine(date - 2, one.line, -1);  // the row of date - 1 moved, the rows around it did not
  std::vector<TRecMarvik> got;
  auto count = std::make_unique<int>(0);
  const int* const seen = count.get();
  auto take = [&got, count = std::move(count)](const TRecMarvik& r) {
    got.push_back(r);
    ++*count;
  };
  days.ForEachRow(one.list, take);
  EXPECT_EQ(*seen, 5);
  ASSERT_EQ(got.size(), 5u);
  const double kol[] = {10, 10, 10, 8, 8}, minus[] = {0, 0, 0, 2, 0};  // the oldest day first
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].Dat, date - 4 + double(i));
    EXPECT_EQ(got[i].Kol, kol[i]);
    EXPECT_EQ(got[i].KolMinus, minus[i]);
    EXPECT_EQ(got[i].SumMinus, minus[i] * 3);
    EXPECT_EQ(got[i].KolPlus, 0);
  }
}

TEST(MakerStockDays, RowsBetweenTwoBoundsAreAddedUpOnce) {
  // A code's opening and ten lines over 45 days: the rows between two
  // neighbouring bounds of its entries see the same entries, so each entry
  // is added to each stretch it reaches, not to each row (11 entries over
  // 45 rows would be 495 additions), and the rows are those by hand.
  const TDateTime date = fromQDate(QDate(2024, 3, 15));
  struct Case {
    int firstDay;  // line i dated date - firstDay - i
    size_t pairs;
    double kolAtFirstRow, kolAtLastRow;
  };
  const Case cases[] = {
      {50, 11, 15, 15},     // all older than the rows: one stretch
      {1, 11 + 55, 5, 15},  // on the ten last days: the line of day date - i reaches i rows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstDay);
    StockDaysOptions o;
    o.DayCount = 45;
    StockDays days(date, {}, o);
    const OneCode one = openCode1001(days, 5, 50, 1, 2);
    for (int i = 0; i < 10; ++i) days.AddLine(date - c.firstDay - i, one.line, 1);
    std::vector<TRecMarvik> rows;
    days.ForEachRow(one.list, [&](const TRecMarvik& r) { rows.push_back(r); });
    ASSERT_EQ(rows.size(), 45u);
    EXPECT_EQ(days.pairsAdded(), c.pairs);
    // The rows by date: the last one sees every line, the first the
    // lines before its day.
    EXPECT_EQ(rows.back().Dat, date);
    EXPECT_EQ(rows.back().Kol, c.kolAtLastRow);
    EXPECT_EQ(rows.back().Sum, 50 + (c.kolAtLastRow - 5) * 2);
    EXPECT_EQ(rows.front().Kol, c.kolAtFirstRow);
    // Walked again the parts' way, the same additions.
    days.ForEachDayRowInParts({1001}, [](const std::vector<size_t>&) {}, [](int, const StockDayRow*, size_t) {}, 3);
    EXPECT_EQ(days.pairsAdded(), c.pairs);
  }
}

TEST(MakerStockDays, AWalkLeftOffByARaisedRowLeavesTheNextWalkItsRows) {
  // The rows' movements are kept between codes: a walk whose taker raises
  // at its first row must not leave them to the walk after it.
  const TDateTime date = fromQDate(QDate(2024, 3, 15));
  StockDaysOptions o;
  o.DayCount = 5;
  StockDays days(date, {}, o), fresh(date, {}, o);
  TextKeyMap<bool> LT;
  for (int code = 1001; code <= 1003; ++code) {
    Prihod_2 t;
    t.setNn(code);
    t.setKol(code - 1000);
    t.setCz(3);
    for (StockDays* d : {&days, &fresh}) {
      d->AddLine(date - 2, t, 1);
      d->AddLine(date - 4, t, -1);
    }
    LT.add(QString::number(code), true);
  }
  EXPECT_THROW(days.ForEachRow(LT, [](const TRecMarvik&) { throw std::runtime_error("full"); }), std::runtime_error);
  EXPECT_EQ(firstDifference(days, fresh, LT), "");
}

// Where no kept thread begins its part (their wake-ups wait for a core a
// busy machine does not give), the walk of many codes is not held up: the
// caller adds every round of codes up itself and hands over the same rows
// as a walk with the threads at work.
// Enough lines to be added up in parts, over many codes (5,000 of them,
// listed in LT), dated over the 12 days before date, for the walks in parts.
struct ManyCodesLines {
  TDateTime date = fromQDate(QDate(2024, 3, 15));
  StockDaysOptions o;
  std::vector<Prihod_2> lines = std::vector<Prihod_2>(40000);
  TextKeyMap<bool> LT;
  ManyCodesLines() {
    o.DayCount = 9;
    for (size_t i = 0; i < lines.size(); ++i) {
      lines[i].setNn(double(1001 + i * 37 % 5000));
      lines[i].setS(1);
      lines[i].setKol(double(1 + i % 4));
      lines[i].setCz(2.5);
    }
    for (int c = 1001; c < 6001; ++c) LT.add(QString::number(c), true);
  }
  void fill(StockDays& days) const {
    for (size_t i = 0; i < lines.size(); ++i) days.AddLine(date - double(1 + i % 12), lines[i], i % 3 ? 1 : -1);
  }
  std::vector<std::string> rowsOf(StockDays& days) const {
    std::vector<std::string> out;
    days.ForEachRow(LT, [&](const TRecMarvik& r) {
      out.push_back(std::to_string(r.Code) + " " + std::to_string(r.Dat) + " " + std::to_string(r.Kol) + " " +
                    std::to_string(r.KolPlus) + " " + std::to_string(r.KolMinus) + " " + std::to_string(r.Sum));
    });
    return out;
  }
};

TEST(MakerStockDays, AWalkInPartsGoesOnWithoutThreadsThatHaveNotBegun) {
  const ManyCodesLines m;
  const TDateTime date = m.date;
  const StockDaysOptions o = m.o;
  const auto rowsOf = [&m](StockDays& days) { return m.rowsOf(days); };
  StockDays atWork(date, {}, o), alone(date, {}, o);
  m.fill(atWork);
  m.fill(alone);
  const std::vector<std::string> want = rowsOf(atWork);
  ASSERT_GT(want.size(), 20000u);
  std::vector<std::string> got;
  std::optional<sys::HeldWakeUps> held(std::in_place);
  ASSERT_TRUE(test::endsWhileHeld([&] { got = rowsOf(alone); }, [&] { held.reset(); }))
      << "the walk waited for threads that never began";
  EXPECT_EQ(got, want);
  // Every round the caller's own: more than one where the machine gives
  // parts.
  if (sys::partsOnCores(8) > 1) {
    EXPECT_GT(alone.roundsAddedHere(), 1u);
    EXPECT_LT(atWork.roundsAddedHere(), alone.roundsAddedHere());
  } else {
    EXPECT_EQ(alone.roundsAddedHere(), 1u);
  }
}

TEST(MakerStockDays, AThreadsRoundKeepsItsRowsAsAddedUpNotRowByRow) {
  // 5,000 codes of eight lines each over the 60 days before the date, 45
  // rows a code: a round a kept thread adds up keeps a few numbers a
  // stretch and a row that moved for the caller, under 20 bytes a row
  // (a row itself takes 80), and the rows are those the caller makes alone.
  ManyCodesLines m;
  m.o.DayCount = 45;
  StockDays atWork(m.date, {}, m.o), alone(m.date, {}, m.o);
  for (StockDays* d : {&atWork, &alone})
    for (size_t i = 0; i < m.lines.size(); ++i) d->AddLine(m.date - double(1 + i * 7 % 60), m.lines[i], i % 3 ? 1 : -1);
  const std::vector<std::string> got = m.rowsOf(atWork);
  ASSERT_GT(atWork.rowCount(), 5000u * 40);
  ASSERT_GT(got.size(), 100000u);
  if (sys::partsOnCores(8) > 1) {
    EXPECT_GT(atWork.keptBytesAsked(), 0u);
    EXPECT_LE(atWork.keptBytesAsked(), atWork.rowCount() * 20);
  } else {
    EXPECT_EQ(atWork.keptBytesAsked(), 0u);
  }
  std::vector<std::string> want;
  std::optional<sys::HeldWakeUps> held(std::in_place);
  ASSERT_TRUE(test::endsWhileHeld([&] { want = m.rowsOf(alone); }, [&] { held.reset(); }));
  EXPECT_EQ(got, want);
}

TEST(MakerStockDays, AWalkInPartsKeepsItsThreadsRowsWhereTheLastWalkDid) {
  // The rows kept threads add up lie in one block that the next walk takes
  // again, and so do the entries grouped by code: a report run twice writes
  // them on the pages it holds. Two walks of the same lines in turn, each
  // on a day stock of its own, give the same rows and make one block of
  // each kind between them, the second walk none.
  const ManyCodesLines m;
  auto walk = [&m] {
    StockDays days(m.date, {}, m.o);
    m.fill(days);
    return m.rowsOf(days);
  };
  const long long rowsBefore = StockDays::keptRowBlocksMade(), entriesBefore = StockDays::keptEntryBlocksMade();
  const std::vector<std::string> first = walk();
  const long long rowsAfter = StockDays::keptRowBlocksMade(), entriesAfter = StockDays::keptEntryBlocksMade();
  const std::vector<std::string> second = walk();
  ASSERT_GT(first.size(), 20000u);
  EXPECT_EQ(second, first);
  EXPECT_EQ(StockDays::keptRowBlocksMade(), rowsAfter) << "the second walk made its own block of rows";
  EXPECT_LE(rowsAfter - rowsBefore, sys::partsOnCores(8) > 1 ? 1 : 0);
  EXPECT_EQ(StockDays::keptEntryBlocksMade(), entriesAfter) << "the second walk made its own block of entries";
  EXPECT_LE(entriesAfter - entriesBefore, 1);
}

TEST(MakerStockDays, AComparisonOfDayStocksSeesLinesJoinedOutOfOrder) {
  // The check above fails when the parts' lines come in another order
  // (their names and weights are the first and last lines'), or a
  // figure changes: the documents' order reversed, then one quantity.
  const TDateTime date = fromQDate(QDate(2024, 3, 15));
  StockDaysOptions o;
  o.DayCount = 4;
  o.nameFromCard = true;
  std::vector<Prihod_2> lines(12);
  std::vector<StockDays::DocLines> docs;
  for (int i = 0; i < 12; ++i) {
    lines[size_t(i)].setNn(1000 + i % 3);
    lines[size_t(i)].setKol(1 + i);
    lines[size_t(i)].setKmp2(i);
    lines[size_t(i)].setName(QStringLiteral("строка %1").arg(i));
    docs.push_back({&lines[size_t(i)], 1, date - 2, 1});
  }
  TextKeyMap<bool> LT;
  for (int c = 0; c < 3; ++c) LT.add(QString::number(1000 + c), true);
  StockDays one(date, {}, o), reversed(date, {}, o), changed(date, {}, o);
  one.AddDocuments(docs, 3);
  reversed.AddDocuments(std::vector<StockDays::DocLines>(docs.rbegin(), docs.rend()), 3);
  EXPECT_NE(firstDifference(reversed, one, LT), "");
  lines[7].setKol(9.5);
  changed.AddDocuments(docs, 3);
  EXPECT_NE(firstDifference(changed, one, LT), "");
}

TEST(MakerStockDays, AWalkUnaskedTakesSeveralPartsAThreadEachOnLinesOfItsOwn) {
  // Many entries walked without a count of parts: on several cores the
  // walk is cut into a few parts a thread, taken as the threads come free,
  // each part's rows handed over from one thread; and no two parts add
  // their rows up on one cache line, however many days a row has.
  const TDateTime date = fromQDate(QDate(2024, 3, 15));
  for (const int dayCount : {1, 5, 45}) {
    SCOPED_TRACE(dayCount);
    StockDaysOptions o;
    o.DayCount = dayCount;
    o.keepZeroRows = true;  // every row made is handed over
    StockDays days(date, {}, o);
    std::vector<int32_t> codes;
    for (int c = 0; c < 600; ++c) codes.push_back(1000 + c);
    Prihod_2 t;
    t.setS(1);
    t.setKol(1);
    for (int i = 0; i < 40000; ++i) {
      t.setNn(1000 + i % 600);
      days.AddLine(date - 1 - i % (dayCount + 3), t, i % 3 ? 1 : -1);
    }
    for (const int parts : {3, 7, 0}) {
      std::vector<std::set<std::thread::id>> on;
      size_t rows = 0;
      std::mutex m;
      days.ForEachDayRowInParts(
          codes, [&](const std::vector<size_t>& most) { on.assign(most.size(), {}); },
          [&](int p, const StockDayRow*, size_t n) {
            std::lock_guard lock(m);
            on[size_t(p)].insert(std::this_thread::get_id());
            rows += n;
          },
          parts);
      EXPECT_EQ(rows, days.rowCount()) << parts;
      for (size_t p = 0; p < on.size(); ++p) EXPECT_LE(on[p].size(), 1u) << parts << " part " << p;
      EXPECT_EQ(days.partsSharingLines(), 0u) << parts;
      const int threads = std::min(8, sys::usableCores());
      if (parts == 0 && threads > 1) {
        EXPECT_GT(on.size(), size_t(threads));
      }
      if (parts > 0) {
        EXPECT_EQ(on.size(), size_t(parts));
      }
    }
  }
}

TEST(MakerStockDays, PartsHandTheirRowsOverOnTheirOwnThreadsAndAFailedPartIsRaised) {
  StockDaysOptions o;
  o.DayCount = 5;
  const TDateTime date = fromQDate(QDate(2024, 3, 15));
  StockDays days(date, {}, o);
  std::vector<int32_t> codes;
  for (int c = 0; c < 40; ++c) {
    Prihod_2 t;
    t.setNn(1000 + c);
    t.setS(1);
    t.setKol(1);
    days.AddLine(date - 3, t, 1);
    codes.push_back(1000 + c);
  }
  const std::thread::id caller = std::this_thread::get_id();
  const sys::PartsKeepToTheirThreads counted;  // each part's rows counted by its thread
  std::vector<int> off(3, 0), on(3, 0);  // rows of each part handed off and on the caller's thread
  days.ForEachDayRowInParts(
      codes, [](const std::vector<size_t>& rows) { EXPECT_EQ(rows.size(), 3u); },
      [&](int p, const StockDayRow*, size_t n) { (std::this_thread::get_id() == caller ? on : off)[size_t(p)] += int(n); },
      3);
  EXPECT_GT(on[0], 0);
  EXPECT_EQ(off[0], 0);
  for (size_t p = 1; p < 3; ++p) {
    EXPECT_EQ(on[p], 0) << p;
    EXPECT_GT(off[p], 0) << p;
  }
  // A part that fails: its error comes back to the caller, whichever part.
  for (const int failing : {0, 1, 2}) {
    EXPECT_THROW(days.ForEachDayRowInParts(
                     codes, [](const std::vector<size_t>&) {},
                     [&](int p, const StockDayRow*, size_t) {
                       if (p == failing) throw std::runtime_error("part failed");
                     },
                     3),
                 std::runtime_error)
        << failing;
  }
}

}  // namespace
}  // namespace lmw::maker
