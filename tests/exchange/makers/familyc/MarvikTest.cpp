// The Marvik report's five files in both modes against the fixture's
// reference, the figures a toy writer gets wrong, the special account, the
// price limits, the "#" booking; the window from its menu item and the
// unattended run by its key; another workstation's write waits for a run.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QPushButton>

#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/engine/MakerRun.h"
#include "exchange/makers/engine/OtherStationCases.h"
#include "exchange/makers/engine/ui/FormMakerReport.h"
#include "exchange/makers/familyc/MarvikSet.h"
#include "exchange/makers/familyc/ui/FamilyCWindowsUi.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "shell/start/StartJobs.h"
#include "shell/start/StartKeys.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "MarvikEnv.h"

namespace lmw::maker {
namespace marvik_test {

// The window test looks up each of these names in the export folder after a run.
const QStringList kFive = {"rcatalog.txt", "rclients.txt", "rrest.txt", "rsales.txt", "rsalrepr.txt"};

// marvikRun and marvikArgs carry the same defaults: special account 5, wholesale group 112, groups
// 1 and 2, filters on. A default changed in one has to change in the other, or the run and the
// reference answer different questions.
TEST(MarvikFile, TheFiveFilesEqualTheReference) {
  test::MarvikEnv e;
  // The reference below is asked for mode "file". On the database side there are no price limits,
  // so the same comparison would fail on sums that are right for that side.
  ASSERT_EQ(makerRepStorage().side(), StoreSide::File);
  MakerRun r = test::marvikRun(e.exp());
  RunMakerReport(r);
  ASSERT_EQ(r.written.size(), 5);
  test::expectFiles(e.exp(), test::marvikReference(test::marvikArgs(QStringLiteral("file"))), 5);
  EXPECT_EQ(test::csvMisfits(r.written, QStringLiteral("\t")), 0);
  EXPECT_TRUE(e.maker.env.boxes.rec.journal.isEmpty());
  // The rows spelled out from here on fix the figures themselves, so a mistake shared by the
  // writer and the reference still shows.
  const QString sales = test::exported(e.exp(), QStringLiteral("rsales.txt"));
  const QString rest = test::exported(e.exp(), QStringLiteral("rrest.txt"));
  const QString cat = test::exported(e.exp(), QStringLiteral("rcatalog.txt"));
  // +5 and -2 of one goods in one invoice: one row, two lines, both kind 0.
  EXPECT_TRUE(sales.contains(QStringLiteral(
      "2001-Б1\t20240305\t\t\t40-Б1\t0\t\t\t\t\t1001-Б1\t\t9-Б1\t1\t5\t25.00\t45.00\t7.50\t4130\r\n"
      "2001-Б1\t20240305\t\t\t40-Б1\t0\t\t\t\t\t1001-Б1\t\t9-Б1\t1\t2\t10.00\t18.00\t3.00\t4130\r\n")));
  // Number 40 on another day is a row of its own; 3 at 12.00 with 10 %.
  EXPECT_TRUE(sales.contains(QStringLiteral("2001-Б1\t20240306\t\t\t40-Б1\t0\t\t\t\t\t1003-Б1\t\t7-Б1\t1\t3\t15.00\t36.00\t3.27\t4130\r\n")));
  // 2.7 pieces: quantity 2, the sums of 2.7.
  EXPECT_TRUE(sales.contains(QStringLiteral("2002-Б1\t20240305\t\t\t40-Б1\t0\t\t\t\t\t1001-Б1\t\t9-Б1\t1\t2\t27.00\t32.40\t2.95\t4130\r\n")));
  // A receipt of 10 at 5.00 with 20 %.
  EXPECT_TRUE(sales.contains(QStringLiteral("2001-Б1\t20240304\t\t\t30-Б1\t2\t\t\t\t\t1600-Б1\t\t0-Б1\t1\t10\t50.00\t0.00\t8.33\t4130\r\n")));
  // Client group 112 is wholesale: raised to price 2 (8), lowered to the
  // second set's price 2 (25); another client to at least price 1 (11).
  EXPECT_TRUE(sales.contains(QStringLiteral("\t44-Б1\t0\t\t\t\t\t1002-Б1\t\t3-Б1\t1\t1\t5.00\t8.00\t1.33\t4130\r\n")));
  // The last amount follows the limited price, not the line's own: 25.00 with 10 % inside holds 25
  // * 10 / 110 = 2.27, just as 8.00 with 20 % in the row above holds 8 * 20 / 120 = 1.33.
  EXPECT_TRUE(sales.contains(QStringLiteral("\t44-Б1\t0\t\t\t\t\t1002-Б1\t\t3-Б1\t1\t1\t10.00\t25.00\t2.27\t4130\r\n")));
  EXPECT_TRUE(sales.contains(QStringLiteral("\t46-Б1\t0\t\t\t\t\t1004-Б1\t\t3-Б1\t1\t1\t5.00\t11.00\t")));
  // The end date, the day before the period, the special account, an
  // unposted invoice: not in the sales.
  for (const char* n : {"\t41-Б1\t", "\t42-Б1\t", "\t43-Б1\t", "\t45-Б1\t", "\t32-Б1\t", "\t33-Б1\t"})
    EXPECT_FALSE(sales.contains(QString::fromUtf8(n))) << n;
  // Codes in text order: 10 before 9 within a number.
  EXPECT_LT(sales.indexOf(QStringLiteral("10-Б1\t20240312\t")), sales.indexOf(QStringLiteral("9-Б1\t20240312\t")));
  // 14 days, 01.03 to 14.03; 0.6 pieces worth 30.00: 0 and -30.00.
  EXPECT_TRUE(rest.contains(QStringLiteral("2003-Б1\t20240301\t")));
  // 2024 is a leap year, so the day before 01.03 is 29.02. With 15.03 it closes the 14 days from
  // both sides: the start day is in, the report's own date is out.
  EXPECT_FALSE(rest.contains(QStringLiteral("\t20240229\t")) || rest.contains(QStringLiteral("\t20240315\t")));
  // Quantities lose their fraction while sums keep it, so a zero quantity does not mean zero
  // money. Rounding to the nearest would write -1 here, and 3 for the 2.7 pieces above.
  EXPECT_TRUE(rest.contains(QStringLiteral("2003-Б1\t20240314\t\t\t1\t0\t0\t0\t0\t-30.00\t0.00\t0.00\t-30.00\t4130\r\n")));
  // The special account's opening 4 and its receipt of 4 coffees are left out.
  EXPECT_TRUE(rest.contains(QStringLiteral("2001-Б1\t20240301\t\t\t1\t39\t0\t0\t39\t195.00\t")));
  EXPECT_TRUE(rest.contains(QStringLiteral("2002-Б1\t20240308\t\t\t1\t7\t0\t0\t7\t")));
  // Codes 0 and 1 and groups not chosen, 208 among them, are nowhere.
  for (const QString& f : {cat, sales, rest})
    for (const char* c : {"\r\n0-Б1\t", "\r\n1-Б1\t", "\r\n2004-Б1\t", "\r\n2005-Б1\t"})
      EXPECT_FALSE(f.contains(QString::fromUtf8(c))) << c;
  // A tab in a name is a blank; a blank address is "(нет)" three times.
  EXPECT_TRUE(cat.contains(QStringLiteral("2002-Б1\tK2002\t4600002\tКофе с табом\t1\t4130\r\n")));
  EXPECT_TRUE(test::exported(e.exp(), QStringLiteral("rclients.txt"))
                  .contains(QStringLiteral("1002-Б1\tОптовик\t(нет)\t(нет)\t7100000002\t\t\t\t(нет)\t0\t\t4130\r\n")));
  // The receipt row above carries 0-Б1 in its representative column, so this list has to hold that
  // code too. The check on the start of the text also fixes the heading row and that 0 comes
  // first.
  EXPECT_TRUE(test::exported(e.exp(), QStringLiteral("rsalrepr.txt")).startsWith(QStringLiteral("tpcode\ttpname\ttptypeid\tmanfind\r\n0-Б1\t(нет)\t2\t4130\r\n")));
  // The print file.
  const QString print = cp::fromCp1251(test::readFile(r.PrintPath()));
  EXPECT_TRUE(r.PrintPath().endsWith(QStringLiteral("saleMarvik-FormRepSaleMarvik.txt")));
  EXPECT_TRUE(print.contains(QStringLiteral("Отчеты записаны в папку ") + e.exp()));
}

// The same settings go to the run and to the reference. The two literal invoices, 43 and 44, then
// show that the special account and the price limits really switched, which equality alone would
// not make visible.
TEST(MarvikFile, TheSpecialAccountAndTheFilters) {
  struct Case {
    const char* special;
    bool notF;
    bool byGroup;
  };
  // "abc" and "101" are no usable account, and neither is an empty text, so invoice 43 returns in
  // those three cases. " 5 " counts as 5 once its blanks are cut, and the invoice stays out.
  for (const Case& c : {Case{"abc", false, false}, Case{"101", false, false}, Case{"", true, false},
                        Case{" 5 ", true, true}}) {
    SCOPED_TRACE(c.special);
    // Each case gets an environment of its own, so files left by the case before cannot satisfy
    // its checks.
    test::MarvikEnv e;
    MakerRun r = test::marvikRun(e.exp(), QString::fromLatin1(c.special), c.notF);
    // marvikRun leaves this setting out, so the other cases run with the key absent. The reference
    // gets its "bygroup" either way.
    if (c.byGroup) r.settings.values[QStringLiteral("GrupKl")] = QStringLiteral("1");
    RunMakerReport(r);
    QJsonObject a = test::marvikArgs(QStringLiteral("file"), QString::fromLatin1(c.special), c.notF);
    a[QStringLiteral("bygroup")] = c.byGroup;
    test::expectFiles(e.exp(), test::marvikReference(a), 5);
    const QString sales = test::exported(e.exp(), QStringLiteral("rsales.txt"));
    EXPECT_EQ(sales.contains(QStringLiteral("\t43-Б1\t")), QString::fromLatin1(c.special).trimmed() != QLatin1String("5"));
    // Without the filters the line's own price stays.
    if (c.notF) {
      // With the limits on, this line is raised from 7.00 to 8.00, as in the first test. The
      // representative column holds 3 normally and the client's group 112 when the run goes by
      // groups.
      EXPECT_TRUE(sales.contains(QStringLiteral("\t44-Б1\t0\t\t\t\t\t1002-Б1\t\t%1-Б1\t1\t1\t5.00\t7.00\t")
                                     .arg(c.byGroup ? 112 : 3)));
    }
    if (c.byGroup) {
      // By groups, the representatives' list holds client groups. The two rows are matched as one
      // text, so nothing may stand between 101 and 112.
      EXPECT_TRUE(test::exported(e.exp(), QStringLiteral("rsalrepr.txt")).contains(QStringLiteral("101-Б1\tОптовые\t2\t4130\r\n112-Б1\tОпт по цене 2\t2\t4130\r\n")));
      EXPECT_TRUE(sales.contains(QStringLiteral("\t40-Б1\t0\t\t\t\t\t1001-Б1\t\t101-Б1\t")));
    }
  }
}

// The limits are checked on the function alone, without a store, so each rule for choosing a price
// column can be met with numbers picked for it.
TEST(MarvikFile, TheLimitsOfAPrice) {
  // a holds the lower bounds and b the upper ones, for prices 1 to 3 in order. The pairs are 6 to
  // 20, 8 to 15 and 9 to 12, so the result tells which column was used.
  const double a[3] = {6, 8, 9}, b[3] = {20, 15, 12};
  // The lists choose the column: groups 112 and 120 take price 2, client 1007 takes price 3, group
  // 130 has no limits, and everyone else takes price 1.
  const MarvikPriceLists lists{QStringLiteral("112;120"), QStringLiteral("1007"), QStringLiteral("130")};
  struct Case {
    double w;
    int group, client;
    double expected;
  };
  // The order of the rules shows where two apply. Client 1007 in group 112 gets 9 for 7, not 8, so
  // the client goes before the group; in group 130 its 1 stays 1, so the exempt group goes before
  // the client.
  for (const Case& c : {Case{5, 101, 1001, 6}, Case{25, 101, 1001, 20}, Case{7, 112, 1001, 8}, Case{16, 120, 1001, 15},
                        Case{7, 112, 1007, 9}, Case{13, 112, 1007, 12}, Case{1, 130, 1007, 1}, Case{99, 130, 1, 99}}) {
    SCOPED_TRACE(c.w);
    EXPECT_DOUBLE_EQ(MarvikLimitedPrice(c.w, a, b, c.group, c.client, lists), c.expected);
  }
  // A zero bound means no bound. Taken literally, an upper limit of 0 would turn the price 7 into
  // 0.
  const double none[3] = {0, 0, 0};
  EXPECT_DOUBLE_EQ(MarvikLimitedPrice(7, none, none, 101, 1001, lists), 7);
  EXPECT_EQ(MarvikSpecialAccount(QStringLiteral(" 5 ")), 5);
  // -2 is the answer for "no special account", given alike for text that is no number, for 101 and
  // for an empty setting.
  EXPECT_EQ(MarvikSpecialAccount(QStringLiteral("abc")), -2);
  EXPECT_EQ(MarvikSpecialAccount(QStringLiteral("101")), -2);
  EXPECT_EQ(MarvikSpecialAccount(QString()), -2);
}

// Two blanks count as no folder. The refusal has to come before the run leaves anything behind: no
// lock held and no print file written.
TEST(MarvikFile, AnEmptyFolderIsRefusedBeforeAnything) {
  test::MarvikEnv e;
  MakerRun r = test::marvikRun(QStringLiteral("  "));
  EXPECT_THROW(RunMakerReport(r), std::runtime_error);
  EXPECT_EQ(flatStoreLockDepth(), 0);
  EXPECT_FALSE(QFileInfo::exists(r.PrintPath()));
  // A store file that cannot be read ends the run with the lock released.
  QFile::remove(fileTable().nt_a.path);
  // A folder now stands under the file's name, so the path exists but cannot be read as a file.
  // The failure therefore comes while the run is reading the store.
  QDir().mkpath(fileTable().nt_a.path);
  MakerRun bad = test::marvikRun(e.exp());
  EXPECT_ANY_THROW(RunMakerReport(bad));
  // A depth above zero would mean the failed run still holds the store, and other workstations'
  // writes would go on waiting for it.
  EXPECT_EQ(flatStoreLockDepth(), 0);
}

class MarvikSql : public test::MakerSqlFixture {
 protected:
  QString json() const override { return test::marvikJson(); }
  // Invoice numbers the database holds, keyed by date and code. The reference works from the JSON
  // alone, so they are handed to it with the arguments.
  QJsonObject numbers;
  // The base SetUp goes first, because the query below needs its database.
  void SetUp() override {
    test::MakerSqlFixture::SetUp();
    test::marvikGlobals();
    const QString all = scalar(QStringLiteral(
        "SELECT LIST(CAST(NZ_DAT AS DATE) || '/' || NZ_KOD || '=' || NZ_N, ';') FROM NZ"));
    // An entry such as 2024-03-05/40=7 is cut at the equals sign into the key 2024-03-05/40 and
    // the number 7.
    for (const QString& e : all.split(QLatin1Char(';'), Qt::SkipEmptyParts))
      numbers[e.section(QLatin1Char('='), 0, 0)] = e.section(QLatin1Char('='), 1).toInt();
  }
  QJsonObject args(bool varnet) const {
    QJsonObject a = test::marvikArgs(QStringLiteral("sql"));
    a[QStringLiteral("numbers")] = numbers;
    a[QStringLiteral("varnet")] = varnet;
    return a;
  }
};

// The database side: no price limits, the special account's documents
// counted and only its opening balances left out, the receipt's note.
TEST_F(MarvikSql, TheFiveFilesComeFromTheDatabase) {
  const FileTable& ft = fileTable();
  // With the invoice and receipt files gone, the run can only get its documents from the database.
  // The assertion also proves that the files were there to remove.
  for (const QString& p : {ft.baza.path, ft.nz_a.path, ft.nt_a.path, ft.pz_a.path, ft.pt_a.path})
    ASSERT_TRUE(QFile::remove(p)) << p.toStdString();
  MakerRun r = test::marvikRun(env->exp);
  RunMakerReport(r);
  test::expectFiles(env->exp, test::marvikReference(args(false)), 5);
  const QString sales = test::exported(env->exp, QStringLiteral("rsales.txt"));
  EXPECT_TRUE(sales.contains(QStringLiteral("\t43-Б1\t0\t")) || sales.contains(QStringLiteral("\t1001-Б1\t\t9-Б1\t1\t2\t10.00\t18.00\t")));
  EXPECT_TRUE(sales.contains(QStringLiteral("\t30-Б1\t2\tТТН 77; от поставщика\t")));
  // File mode writes 8.00 for this line, because there the wholesale limit applies.
  EXPECT_TRUE(sales.contains(QStringLiteral("\t1002-Б1\t\t3-Б1\t1\t1\t5.00\t7.00\t")));  // the line's own price
}

TEST_F(MarvikSql, VarnetBooksAClientToTheOneItsNoteNames) {
  globals().ConfigCode = QStringLiteral("Varnet");
  MakerRun r = test::marvikRun(env->exp);
  RunMakerReport(r);
  // The configuration code is global to the process, so it is cleared as soon as the run is over.
  // The reference learns of the mode from args(true), not from this global.
  globals().ConfigCode.clear();
  test::expectFiles(env->exp, test::marvikReference(args(true)), 5);
  const QString sales = test::exported(env->exp, QStringLiteral("rsales.txt"));
  // Client 1004's sales are booked to the client its note names, so its code disappears from the
  // sales and from the clients' list alike.
  EXPECT_FALSE(sales.contains(QStringLiteral("\t1004-Б1\t")));
  EXPECT_FALSE(test::exported(env->exp, QStringLiteral("rclients.txt")).contains(QStringLiteral("1004-Б1\t")));
}

// ---- the window and the job ----

TFormMakerReport* current() {
  // The cast gives null both when no such window is open and when the open one is of another type,
  // so callers check before use.
  return qobject_cast<TFormMakerReport*>(shell::windowRegistry().current(QStringLiteral("TFormRepSaleMarvik")));
}

TEST(MarvikWindow, TheMenuItemOpensItInBothModesAndItRuns) {
  test::MarvikEnv e;
  registerMakerWindowsC(shell::windowRegistry());
  shell::TMainMenu menu(nullptr, shell::windowRegistry());
  // The database mode comes first, so the loop ends in file mode with that window still open for
  // the steps below.
  for (bool sql : {true, false}) {
    globals().FlagSQL = sql;
    menu.Click(QStringLiteral("MenuRepMarvik"));
    TFormMakerReport* w = current();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), sql ? QStringLiteral("(SQL) Отчет о продажах (Марвик)") : QStringLiteral("Отчет о продажах (Марвик)"));
    // The first window has to go before the second click, or the registry would still hold it
    // under the same class name.
    if (sql) delete w;
  }
  TFormMakerReport* w = current();
  EXPECT_FALSE(w->MEDataB->isEnabled());
  EXPECT_TRUE(w->EdExpDir->text().isEmpty());
  EXPECT_EQ(w->CLBoxGr->count(), 3);
  ASSERT_NE(w->edits.value(QStringLiteral("SekretSh")), nullptr);
  EXPECT_EQ(w->checks.value(QStringLiteral("CBoxNotF"))->text(), QStringLiteral("Отчет без фильтров"));
  w->EdExpDir->setText(e.exp());
  w->edits.value(QStringLiteral("SekretSh"))->setText(QStringLiteral("5"));
  // Saving is a step of its own: the ini file checked at the end gets its SekretSh=5 from here.
  w->ButSave->click();
  test::makerShot(w, QStringLiteral("FamilyC-Marvik"));
  w->ButtonWork->click();
  EXPECT_EQ(w->PCReport->currentWidget(), w->SheetPrint);
  test::makerShot(w, QStringLiteral("FamilyC-Marvik-print"));
  for (const QString& f : kFive) EXPECT_TRUE(QFileInfo::exists(e.exp() + QLatin1Char('/') + f)) << f.toStdString();
  EXPECT_TRUE(test::readFile(MakerIniPath(*FindMakerWindowC(QStringLiteral("TFormRepSaleMarvik")))).contains("SekretSh=5"));
  delete w;
}

// The job has no window to read from, so the settings go through the ini file first, and the start
// key then has to find them there.
TEST(MarvikJob, TheKeyWritesTheSavedFolderAndEndsWell) {
  test::MarvikEnv e;
  registerMakerWindowsC(shell::windowRegistry());
  MakerSettings s;
  s.values[QStringLiteral("Dir")] = e.exp();
  s.values[QStringLiteral("SekretSh")] = QStringLiteral("5");
  s.values[QStringLiteral("OptGrup")] = QStringLiteral("112");
  s.values[QStringLiteral("CBoxNotF")] = QStringLiteral("0");
  s.groups = {{1, true}, {2, true}};
  // Groups 1 and 2 are ticked, while 3 stands only in the last list. The reference is asked for 1
  // and 2, so 3 must come back as not chosen.
  SaveMakerIni(*FindMakerWindowC(QStringLiteral("TFormRepSaleMarvik")), s, {1, 2, 3});
  QWidget owner;
  const auto out = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("MARVIK")}), &owner);
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(out->exitCode, 0) << out->log.join('\n').toStdString();
  test::expectFiles(e.exp(), test::marvikReference(test::marvikArgs(QStringLiteral("file"))), 5);
  // An unattended run has nobody to close a message box, so none may appear; the failing run below
  // reports through its exit code and the log.
  EXPECT_TRUE(e.maker.env.boxes.rec.journal.isEmpty());
  // No folder saved: the job ends badly with a line in the log.
  test::MarvikEnv fresh;
  registerMakerWindowsC(shell::windowRegistry());
  QWidget owner2;
  const auto bad = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("MARVIK")}), &owner2);
  ASSERT_TRUE(bad.has_value());
  EXPECT_NE(bad->exitCode, 0);
  EXPECT_TRUE(test::infolog().contains(QStringLiteral("Не указана папка для экспорта."))) << test::infolog().toStdString();
}

// ---- two workstations ----

TEST(MarvikStations, ACardAppendWaitsForTheRun) {
  // Both reports run with the same settings and differ only in the window's row, so the waiting is
  // checked for each.
  for (const char* cls : {"TFormRepSaleMarvik", "TFormRepSaleYa2023"}) {
    SCOPED_TRACE(cls);
    test::MarvikEnv e;
    FlatStoreFileLock lock;
    globals().FlagNetWork = true;
    setFlatStoreLockBackend(&lock);
    test::OtherStation other{test::kOtherStationFolder, globals().DirBase};
    // Counted before the other workstation starts, so the difference at the end is its write
    // alone.
    const qint64 before = test::goodsCards();
    MakerRun r = test::marvikRun(e.exp());
    r.row = FindMakerWindowC(QString::fromLatin1(cls));
    // The other workstation is started from the progress callback, that is, in the middle of the
    // run. Started earlier or later, it would not meet the lock.
    r.progress = test::startTheOtherInTheRun(other, test::kCardWrite);
    RunMakerReport(r);
    EXPECT_EQ(flatStoreLockDepth(), 0);
    ASSERT_NO_FATAL_FAILURE(other.finishes(test::kCardWrite.done));
    // Exactly one more card: the waiting append was neither lost nor made twice.
    EXPECT_EQ(test::goodsCards(), before + 1);
    // The backend is a pointer to the local lock, so it is taken back before the lock goes out of
    // scope at the end of the pass.
    setFlatStoreLockBackend(nullptr);
  }
}

}  // namespace marvik_test
}  // namespace lmw::maker
