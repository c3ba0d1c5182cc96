// The 9x7 order watcher on a file-mode data folder: workbooks written by
// openpyxl become invoices by goods section within stock, the journal file
// is read back by an independent struct reader, and the timers run on the
// manual clock.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "support/SharedState.h"
#include "support/TestUtil.h"
#include "OrderTestSupport.h"
#include <QTemporaryDir>
#include "docs/DocsFixture.h"
#include "common/StGCollect.h"
#include "docs/cash/NaklNal.h"
#include "exchange/orders/OrderInvoiceStep.h"
#include "exchange/orders/OrderLogStorage.h"
#include "exchange/orders/OrderWatch.h"
#include "exchange/orders/OrderWatchers.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"
#include "shell/Scheduler.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"

namespace lmw::test {

using namespace lmw::orders;

class OrderWatchFile : public DocsFile {
 protected:
  ScopedSharedIni keepIni;  // the watcher's options set below
  shell::ManualScheduler sched{time.clock};
  void SetUp() override {
    DocsFile::SetUp();
    Globals& g = globals();
    g.FlagSQL = false;
    g.FlagAuto = false;
    g.AutoBl = g.AutoBQ = g.AutoBlAsFlag = false;
    g.ControlKol = true;
    g.CurOperCode = 3;
    g.DefKodPl = 1001;
    source.add(1005, QStringLiteral("Магазин 9х7 №5"));
    shell::setScheduler(&sched);
    // Goods: bread in a group without a section, milk in "Молочка {3}".
    namedLists().GrupNamesLong[0].setNom(1);
    namedLists().GrupNamesLong[0].setName(QStringLiteral("Хлеб"));
    namedLists().GrupNamesLong[1].setNom(2);
    namedLists().GrupNamesLong[1].setName(QStringLiteral("Молочка {3}"));
    writeGoods({{10001, QStringLiteral("Батон"), 50, 30, 0, 0, 1},
                {10002, QStringLiteral("Молоко"), 40, 60, 0, 0, 2},
                {10003, QStringLiteral("Кефир"), 2, 70, 0, 0, 2},
                {10004, QStringLiteral("Сливки"), 3, 80, 0, 0, 2},
                {10005, QStringLiteral("Пряник"), 0, 20, 0, 0, 1}});
    setBars({"4600001", "4600002", "4600003", "4600004", "4600005"});
    ini().writeInteger(QStringLiteral("AutoPPC99"), QStringLiteral("MinProcExe"), 10);
    ini().writeBool(QStringLiteral("AutoPPC99"), QStringLiteral("UseLastDay"), false);
    QFile m(globals().DirCommon + QStringLiteral("/auto9x7.txt"));
    ASSERT_TRUE(m.open(QIODevice::WriteOnly));
    m.write("SHOP5=1005\r\n");
    m.close();
    watched = folder.tmp.path() + QStringLiteral("/orders");
    QDir().mkpath(watched);
    SaveFolderList(QStringLiteral("99"), {watched, folder.tmp.path() + QStringLiteral("/missing")});
  }
  void TearDown() override {
    shell::setScheduler(nullptr);
    DocsFile::TearDown();
  }
  static ini::IniFile& ini() { return GlobalIni(); }
  static void setBars(const std::vector<const char*>& bars) {
    TypedFile<Baz> f(fileTable().baza);
    f.open();
    for (size_t i = 0; i < bars.size(); ++i) {
      Baz b = f.read(qint64(i + 1));
      b.setName6(QString::fromLatin1(bars[i]));
      f.write(qint64(i + 1), b);
    }
    f.close();
  }
  static std::vector<Naklad_1> headers() {
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    if (!hz.tryOpen()) return {};
    auto v = hz.readMany(0, hz.count());
    hz.close();
    return v;
  }
  static std::vector<Prihod_2> linesOf(int32_t n) { return invoiceLines(n); }
  static void setTime(const QString& path, const QDateTime& t) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(t, QFileDevice::FileModificationTime));
  }
  // The journal file read at its own offsets by Python's struct module.
  QStringList journalRows() {
    const QString code = QStringLiteral(
        "import struct,sys\n"
        "d=open(sys.argv[1],'rb').read()\n"
        "assert len(d)%563==0\n"
        "def s(b):\n  return b[1:1+b[0]].decode('cp1251')\n"
        "def r48(b):\n"
        "  e=b[0]\n"
        "  if e==0: return 0.0\n"
        "  m=int.from_bytes(b[1:6],'little')\n"
        "  sg=-1 if m>>39 else 1\n"
        "  m&=(1<<39)-1\n"
        "  return sg*(1+m/2**39)*2**(e-129)\n"
        "for i in range(len(d)//563):\n"
        "  r=d[i*563:(i+1)*563]\n"
        "  doc,kl=struct.unpack_from('<ii',r,12)\n"
        "  st,org=struct.unpack_from('<ii',r,441)\n"
        "  print('%d|%d|%s|%.2f|%.2f|%s|%d|%d'%(doc,kl,s(r[20:121]),r48(r[121:127]),r48(r[127:133]),s(r[139:390]),st,org))\n");
    return python(code, {OrderLogFile(QStringLiteral("99"))}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  QString watched;
};

TEST_F(OrderWatchFile, OneCycleMakesAnInvoicePerSectionWithinStock) {
  const QString wb = watched + QStringLiteral("/order1.xlsx");
  writeWorkbook(wb, QStringLiteral("shop5"),
                {{"1", "Молоко", "'2,5'", "60", "4600002"},
                 {"'Итого'", "Итоговая", "1", "1", "4600001"},
                 {"2", "Батон", "4", "30", "4600001"},
                 {"3", "Кефир", "20", "70", "4600003"},
                 {"4", "Сливки", "20", "80", "4600004"},
                 {"5", "Нет такого", "1", "5", "9999999"}});
  setTime(wb, QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
  OrderWatch w(*FindWatcherMember(99), false);
  w.ButTestClick();
  EXPECT_TRUE(w.LastError.isEmpty()) << w.LastError.toStdString();
  EXPECT_EQ(w.Panel1, QStringLiteral("Конец проверки 10:00:00   1/2"));

  const auto hs = headers();
  ASSERT_EQ(hs.size(), 2u);
  // Section 0 (the bread and the unknown bar code) first, then section 3.
  const auto bread = linesOf(hs[0].n());
  ASSERT_EQ(bread.size(), 1u);
  EXPECT_EQ(bread[0].nn(), 10001);
  EXPECT_EQ(hs[0].kod(), 1005);  // "shop5" found whatever its letter case
  EXPECT_TRUE(hs[0].f1());       // posted
  const auto milk = linesOf(hs[1].n());
  // 2.5 milk in full; kefir 2 of 20 is 10 %: dropped; cream 3 of 20 is 15 %: taken.
  ASSERT_EQ(milk.size(), 2u);
  std::map<double, double> kol;
  for (const auto& t : milk) kol[t.nn()] = t.kol();
  EXPECT_DOUBLE_EQ(kol[10002], 2.5);
  EXPECT_DOUBLE_EQ(kol[10004], 3);
  EXPECT_EQ(kol.count(10003), 0u);

  // The workbook in its day folder, its file time kept.
  const QString moved = watched + QStringLiteral("/2024-03-15/order1.xlsx");
  ASSERT_TRUE(QFile::exists(moved));
  EXPECT_FALSE(QFile::exists(wb));
  EXPECT_EQ(QFileInfo(moved).lastModified(), QDateTime(QDate(2024, 3, 1), QTime(8, 0)));

  const QStringList rows = journalRows();
  ASSERT_EQ(rows.size(), 2);
  const QStringList r0 = rows[0].split(QLatin1Char('|')), r1 = rows[1].split(QLatin1Char('|'));
  EXPECT_EQ(r0[0].toInt(), hs[0].n());
  EXPECT_EQ(r0[1], QStringLiteral("1005"));
  EXPECT_EQ(r0[2], QStringLiteral("Магазин 9х7 №5"));
  EXPECT_EQ(r0[3], QStringLiteral("125.00"));  // 4 × 30 + 1 × 5 ordered
  EXPECT_TRUE(r0[5].contains(QStringLiteral("Нет такого"))) << r0[5].toStdString();
  EXPECT_EQ(r1[0].toInt(), hs[1].n());
  EXPECT_EQ(r1[3], QStringLiteral("3150.00"));  // 2.5 × 60 + 20 × 70 + 20 × 80
  EXPECT_EQ(w.Journal.Items.size(), 2u);
}

// Two batches of one bar code: the fill takes them in code order (the goods
// lists' order switch is on for it), whatever the names say, and the switch
// is back off afterwards.
TEST_F(OrderWatchFile, BatchesOfOneBarCodeAreTakenInCodeOrder) {
  writeGoods({{10009, QStringLiteral("Аааа батон"), 2, 30, 0, 0, 1}, {10001, QStringLiteral("Яяяя батон"), 5, 30, 0, 0, 1}});
  setBars({"4600001", "4600001"});
  writeWorkbook(watched + QStringLiteral("/c.xlsx"), QStringLiteral("SHOP5"), {{"1", "Батон", "3", "30", "4600001"}});
  globals().UseCode = false;
  OrderWatch w(*FindWatcherMember(99), false);
  w.ButTestClick();
  EXPECT_FALSE(globals().UseCode);
  const auto hs = headers();
  ASSERT_EQ(hs.size(), 1u);
  const auto lines = linesOf(hs[0].n());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].nn(), 10001);
  EXPECT_DOUBLE_EQ(lines[0].kol(), 3);
}

// The journal's text counts the ordered lines against the whole goods list
// of the account: every card with stock and a goods number above 1000,
// ordered or not, and with the group rows where the list shows them.
TEST_F(OrderWatchFile, TheJournalCountsTheLinesAgainstTheWholeGoodsList) {
  struct Case {
    bool groups;
    const char *bread, *milk;
  } cases[] = {{false, " [1/3] [1]", " [1/3] [1]"}, {true, " [1/5] [1]", " [1/5] [1]"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.groups);
    writeGoods({{10001, QStringLiteral("Батон"), 50, 30, 0, 0, 1},
                {10002, QStringLiteral("Молоко"), 40, 60, 0, 0, 2},
                {10005, QStringLiteral("Пряник"), 0, 20, 0, 0, 1},
                {10006, QStringLiteral("Сушка"), 7, 25, 0, 0, 1},
                {900, QStringLiteral("Служебный"), 5, 1, 0, 0, 1}});
    setBars({"4600001", "4600002", "4600005", "4600006", "4600009"});
    QFile::remove(OrderLogFile(QStringLiteral("99")));
    writeWorkbook(watched + QStringLiteral("/g%1.xlsx").arg(int(c.groups)), QStringLiteral("SHOP5"),
                  {{"1", "Батон", "2", "30", "4600001"}, {"2", "Молоко", "1", "60", "4600002"}});
    globals().UseSortGrup = c.groups;
    for (int i : {0, 1}) namedLists().GrupNames[size_t(i)].setNom(c.groups ? i + 1 : 0);  // two group rows
    OrderWatch w(*FindWatcherMember(99), false);
    w.ButTestClick();
    globals().UseSortGrup = false;
    for (int i : {0, 1}) namedLists().GrupNames[size_t(i)].setNom(0);
    const QStringList rows = journalRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].split(QLatin1Char('|'))[5], QLatin1String(c.bread));
    EXPECT_EQ(rows[1].split(QLatin1Char('|'))[5], QLatin1String(c.milk));
  }
}

// Without an organisation of its own the watcher takes the workstation's:
// organisation 2 is card 102, number 1 in the invoice and the journal;
// none configured is the first.
TEST_F(OrderWatchFile, TheDefaultOrganisationIsTheWorkstations) {
  struct Case {
    int def, orgCode;
  } cases[] = {{2, 1}, {1, 0}, {-1, 0}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.def);
    globals().DefOrgCode = c.def;
    writeWorkbook(watched + QStringLiteral("/org%1.xlsx").arg(++n), QStringLiteral("SHOP5"),
                  {{"1", "Батон", "1", "30", "4600001"}});
    OrderWatch w(*FindWatcherMember(99), false);
    EXPECT_EQ(w.Settings.OrgCode, 101 + c.orgCode);
    w.ButTestClick();
    const auto hs = headers();
    ASSERT_EQ(hs.size(), size_t(n));
    EXPECT_EQ(hs.back().org_code(), c.orgCode);
    EXPECT_EQ(w.Journal.Items.back().Rec.OrgCode(), c.orgCode);
  }
}

TEST_F(OrderWatchFile, AShopTheMapDoesNotListGoesToTheDefaultClient) {
  writeWorkbook(watched + QStringLiteral("/o.xls"), QStringLiteral("SHOP-X"), {{"1", "Батон", "1", "30", "4600001"}});
  OrderWatch w(*FindWatcherMember(99), false);
  w.ButTestClick();
  const auto hs = headers();
  ASSERT_EQ(hs.size(), 1u);
  EXPECT_EQ(hs[0].kod(), 1001);
  ASSERT_EQ(journalRows().size(), 1);
  EXPECT_EQ(journalRows()[0].split(QLatin1Char('|'))[1], QStringLiteral("1001"));
}

TEST_F(OrderWatchFile, AllShortSectionGivesZeroRecordAndNoInvoice) {
  writeWorkbook(watched + QStringLiteral("/z.xlsx"), QStringLiteral("SHOP5"), {{"1", "Пряник", "5", "20", "4600005"}});
  OrderWatch w(*FindWatcherMember(99), false);
  w.ButTestClick();
  EXPECT_TRUE(headers().empty());
  const QStringList rows = journalRows();
  ASSERT_EQ(rows.size(), 1);
  const QStringList f = rows[0].split(QLatin1Char('|'));
  EXPECT_EQ(f[0], QStringLiteral("0"));
  EXPECT_TRUE(f[5].endsWith(QStringLiteral(" [Zero]"))) << f[5].toStdString();
  EXPECT_EQ(f[3], QStringLiteral("100.00"));
}

TEST_F(OrderWatchFile, UseLastDayOnNewYearsEveDatesTheFirstOfJanuary) {
  time.clock.set(QDateTime(QDate(2024, 12, 31), QTime(23, 30)));
  ini().writeBool(QStringLiteral("AutoPPC99"), QStringLiteral("UseLastDay"), true);
  writeWorkbook(watched + QStringLiteral("/n.xlsx"), QStringLiteral("SHOP5"), {{"1", "Батон", "1", "30", "4600001"}});
  OrderWatch w(*FindWatcherMember(99), false);
  w.ButTestClick();
  const auto hs = headers();
  ASSERT_EQ(hs.size(), 1u);
  EXPECT_EQ(hs[0].d(), 1);
  EXPECT_EQ(hs[0].m(), 1);
  EXPECT_EQ(hs[0].g(), 25);
  EXPECT_TRUE(QFile::exists(watched + QStringLiteral("/2024-12-31/n.xlsx")));
}

TEST_F(OrderWatchFile, APartMadeOnceIsNotMadeAgainWhenTheFileStays) {
  const QString wb = watched + QStringLiteral("/again.xlsx");
  writeWorkbook(wb, QStringLiteral("SHOP5"), {{"1", "Батон", "1", "30", "4600001"}});
  const QByteArray bytes = readFile(wb);
  const QDateTime t = QFileInfo(wb).lastModified();
  OrderWatch w(*FindWatcherMember(99), false);
  w.ButTestClick();
  ASSERT_EQ(headers().size(), 1u);
  // The same file back in the folder (as after a failed move): nothing new.
  writeFile(wb, bytes);
  setTime(wb, t);
  w.ButTestClick();
  EXPECT_EQ(headers().size(), 1u);
  EXPECT_EQ(journalRows().size(), 1);
}

// The bar-code map is kept between passes of one window while the goods
// file stays as it was; a card moved to another group is seen at the next
// pass, whether its file was written just now or its stamp is an old one.
TEST_F(OrderWatchFile, ACardMovedToAnotherGroupIsSeenAtTheNextPass) {
  const QDateTime longAgo = QDateTime::currentDateTime().addSecs(-3600);
  for (const bool oldStamp : {false, true}) {
    SCOPED_TRACE(oldStamp);
    writeGoods({{10001, QStringLiteral("Батон"), 50, 30, 0, 0, 1}, {10002, QStringLiteral("Молоко"), 40, 60, 0, 0, 2}});
    setBars({"4600001", "4600002"});
    setTime(fileTable().baza.path, longAgo);
    const size_t before = headers().size();
    OrderWatch w(*FindWatcherMember(99), false);
    const std::vector<Row> order{{"1", "Батон", "1", "30", "4600001"}, {"2", "Молоко", "1", "60", "4600002"}};
    writeWorkbook(watched + QStringLiteral("/a%1.xlsx").arg(oldStamp), QStringLiteral("SHOP5"), order);
    w.ButTestClick();
    ASSERT_EQ(headers().size(), before + 2);  // bread and milk sections apart
    {
      TypedFile<Baz> f(fileTable().baza);
      f.open();
      Baz b = f.read(2);
      b.setS(1);
      f.write(2, b);
      f.close();
    }
    if (oldStamp) setTime(fileTable().baza.path, longAgo.addSecs(60));
    writeWorkbook(watched + QStringLiteral("/b%1.xlsx").arg(oldStamp), QStringLiteral("SHOP5"), order);
    w.ButTestClick();
    const auto hs = headers();
    ASSERT_EQ(hs.size(), before + 3);  // one invoice: the milk is bread's section now
    EXPECT_EQ(linesOf(hs.back().n()).size(), 2u);
  }
}

TEST_F(OrderWatchFile, ASaveThatKeepsFailingIsGivenUpWithItsReasonAndMadeLater) {
  const QString wb = watched + QStringLiteral("/s.xlsx");
  writeWorkbook(wb, QStringLiteral("SHOP5"), {{"1", "Батон", "4", "30", "4600001"}});
  // The lines file cannot be written: a folder stands in its place.
  const QString lines = fileTable().nt_a.path;
  QFile::remove(lines);
  ASSERT_TRUE(QDir().mkdir(lines));
  OrderWatch w(*FindWatcherMember(99), false);
  w.ButTestClick();
  EXPECT_TRUE(headers().empty());
  QStringList rows = journalRows();
  ASSERT_EQ(rows.size(), 1);
  QStringList f = rows[0].split(QLatin1Char('|'));
  EXPECT_EQ(f[0], QStringLiteral("0"));  // no invoice number, nothing posted
  EXPECT_TRUE(f[5].contains(QStringLiteral("[Ошибка записи: "))) << f[5].toStdString();
  EXPECT_TRUE(f[5].contains(QStringLiteral("nt_a.dat"), Qt::CaseInsensitive)) << f[5].toStdString();
  EXPECT_EQ(f[4], QStringLiteral("0.00"));
  EXPECT_TRUE(QFile::exists(wb));  // the part is not made: the workbook stays
  EXPECT_TRUE(w.WatchOn());

  // Once the file can be written the next cycle makes the invoice, once.
  ASSERT_TRUE(QDir().rmdir(lines));
  w.ButTestClick();
  w.ButTestClick();
  const auto hs = headers();
  ASSERT_EQ(hs.size(), 1u);
  EXPECT_TRUE(hs[0].f1());
  ASSERT_EQ(linesOf(hs[0].n()).size(), 1u);
  EXPECT_DOUBLE_EQ(linesOf(hs[0].n())[0].kol(), 4);
  rows = journalRows();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[1].split(QLatin1Char('|'))[0].toInt(), hs[0].n());
  EXPECT_FALSE(QFile::exists(wb));
  EXPECT_TRUE(QFile::exists(watched + QStringLiteral("/2024-03-15/s.xlsx")));
}

TEST_F(OrderWatchFile, AnUnreadableFileStaysReportedOnceAndTheCycleGoesOn) {
  writeFile(watched + QStringLiteral("/a_bad.xlsx"), "not a workbook");
  writeWorkbook(watched + QStringLiteral("/b_good.xlsx"), QStringLiteral("SHOP5"),
                {{"1", "Батон", "1", "30", "4600001"}});
  OrderWatch w(*FindWatcherMember(99), false);
  w.ButTestClick();
  w.ButTestClick();
  EXPECT_TRUE(QFile::exists(watched + QStringLiteral("/a_bad.xlsx")));
  EXPECT_EQ(headers().size(), 1u);
  const QStringList rows = journalRows();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_TRUE(rows[0].contains(QStringLiteral("Ошибка чтения файла a_bad.xlsx")) ||
              rows[1].contains(QStringLiteral("Ошибка чтения файла a_bad.xlsx")));
}

TEST_F(OrderWatchFile, ReadOnlyModeMakesNothing) {
  writeWorkbook(watched + QStringLiteral("/r.xlsx"), QStringLiteral("SHOP5"), {{"1", "Батон", "1", "30", "4600001"}});
  OrderWatch w(*FindWatcherMember(99), true);
  w.ButTestClick();
  sched.advanceMs(16 * 60000);
  EXPECT_TRUE(headers().empty());
  EXPECT_TRUE(QFile::exists(watched + QStringLiteral("/r.xlsx")));
}

TEST_F(OrderWatchFile, WatchTimerIntervalAndEmergencyRestart) {
  ini().writeInteger(QStringLiteral("AutoPPC99"), QStringLiteral("TimeInt"), 1);
  OrderWatch w(*FindWatcherMember(99), true);
  EXPECT_EQ(w.IntervalMs(), 60000);
  w.ComBoxIntChange(QStringLiteral("пять"));  // no integer: the interval stays
  EXPECT_EQ(w.IntervalMs(), 60000);
  EXPECT_EQ(ini().readInteger(QStringLiteral("AutoPPC99"), QStringLiteral("TimeInt"), 0), 1);
  EXPECT_TRUE(w.WatchOn());
  // The watch left off: the 13th status tick (65 s) turns it on again.
  w.StopWatch();
  for (int i = 1; i <= 12; ++i) {
    sched.advanceMs(5000);
    EXPECT_FALSE(w.WatchOn()) << i;
  }
  sched.advanceMs(5000);
  EXPECT_TRUE(w.WatchOn());
  EXPECT_TRUE(w.Panel0.startsWith(QStringLiteral("Аварийный старт "))) << w.Panel0.toStdString();
  sched.advanceMs(5000);
  EXPECT_EQ(w.Panel0, QStringLiteral("Наблюдение включено / интервал 1 минут"));
}

TEST_F(OrderWatchFile, ATickDeliveredInsideACycleStartsNoSecondOne) {
  writeWorkbook(watched + QStringLiteral("/w.xlsx"), QStringLiteral("SHOP5"), {{"1", "Батон", "1", "30", "4600001"}});
  OrderWatch w(*FindWatcherMember(99), false);
  int starts = 0, nested = 0;
  w.onStatus = [&] {
    if (!w.Panel1.startsWith(QStringLiteral("Начало проверки"))) return;
    ++starts;
    // As when the status timer restarted the watch and its tick came due
    // while this cycle still runs.
    if (w.Running()) {
      ++nested;
      w.TIntTimer();
    }
  };
  w.ButTestClick();
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(headers().size(), 1u);
  EXPECT_TRUE(w.WatchOn());
}

TEST_F(OrderWatchFile, TheWatchTimerRunsTheCycle) {
  ini().writeInteger(QStringLiteral("AutoPPC99"), QStringLiteral("TimeInt"), 5);
  writeWorkbook(watched + QStringLiteral("/t.xlsx"), QStringLiteral("SHOP5"), {{"1", "Батон", "1", "30", "4600001"}});
  OrderWatch w(*FindWatcherMember(99), false);
  sched.advanceMs(5 * 60000 - 1);
  EXPECT_TRUE(headers().empty());
  sched.advanceMs(1);
  EXPECT_EQ(headers().size(), 1u);
  EXPECT_TRUE(w.WatchOn());
}

TEST_F(OrderWatchFile, ClearingKeepsTwoMonthsAndReloadsTheJournal) {
  time.clock.set(QDateTime(QDate(2024, 3, 31), QTime(12, 0)));
  const QDateTime at[] = {QDateTime(QDate(2024, 1, 30), QTime(23, 59)), QDateTime(QDate(2024, 1, 31), QTime(0, 0)),
                          QDateTime(QDate(2024, 3, 30), QTime(9, 0)), QDateTime(QDate(2024, 3, 31), QTime(9, 0))};
  int n = 0;
  for (const QDateTime& t : at) {
    TLogPPC r;
    r.setDT(fromQDateTime(t));
    r.setDocNom(++n);
    r.setKlCode(1001 + n);  // no duplicates
    orderLogStorage().Append(QStringLiteral("99"), r);
  }
  OrderJournal j(QStringLiteral("99"));
  j.LoadJournal(time.clock.now());
  ASSERT_EQ(j.Items.size(), 2u);  // the last five days only
  boxes.rec.queueAnswer(MsgResult::Yes);
  ASSERT_TRUE(j.ClearJournal(time.clock.now()));
  TypedFile<TLogPPC> f(OrderLogFile(QStringLiteral("99")));
  f.open();
  ASSERT_EQ(f.count(), 3);  // from 31 January 00:00 on
  EXPECT_EQ(f.read(0).DocNom(), 2);
  f.close();
  EXPECT_TRUE(QFile::exists(OrderLogFile(QStringLiteral("99"), ".old")));
  // Reloaded: a mark on the last item changes the record it shows.
  j.Row = int(j.Items.size()) - 1;
  ASSERT_TRUE(j.MarkDoc());
  f.open();
  EXPECT_EQ(f.read(2).Status(), 10);
  EXPECT_EQ(f.read(1).Status(), 0);
  f.close();
}

TEST(OrderWatchers, GroupSectionCode) {
  struct Case {
    const char* name;
    int sek;
  } cases[] = {{"Молочка {3}", 3}, {"Хлеб", 0}, {"{ 12 } сыры", 12}, {"{x}", 0}, {"без } {", 0}, {"a{7", 0},
               {"{0}", 0},         {"{255}", 255}};
  for (const Case& c : cases) EXPECT_EQ(GroupSekCode(QString::fromUtf8(c.name)), c.sek) << c.name;
  EXPECT_THROW(GroupSekCode(QStringLiteral("Вне {256}")), std::runtime_error);
}

// Number cells of an order (written by openpyxl) read as their fifteen
// significant digits: whole ones as their digits, a fraction as it is, 10^15
// and above in the exponent form.
TEST(OrderWatchers, NumberCellsOfTheOrderReadAsTheirFifteenDigits) {
  QTemporaryDir d;
  const QString path = d.path() + QStringLiteral("/numbers.xlsx");
  python(QStringLiteral("import openpyxl,sys\nwb=openpyxl.Workbook()\nws=wb.active\n"
                        "for i in range(3): ws.append(['шапка'])\nws['D4']=7005\nws.append(['№'])\n"
                        "ws.append([1, None, None, 'Батон', 2, None, 30.5, None, None, None, 4600000000001])\n"
                        "ws.append([2.0, None, None, 'Сок', 1.25, None, 12, None, None, None, 1234567890123456])\n"
                        "ws.append([3, None, None, 'Чай', 4, None, -7, None, None, None, 999999999999999])\n"
                        "ws.append([-4, None, None, 'Нет', 1, None, 1, None, None, None, 1])\n"
                        "wb.save(sys.argv[1])\n"),
         {path});
  const Workbook9x7 wb = ReadWorkbook9x7(path);
  EXPECT_EQ(wb.Shop, QStringLiteral("7005"));
  ASSERT_EQ(wb.Lines.size(), 3u);  // a line numbered below 1 is no line
  const struct {
    const char* bar;
    double kol, cen;
  } want[] = {{"4600000000001", 2, 30.5}, {"1.23456789012346e+15", 1.25, 12}, {"999999999999999", 4, -7}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(wb.Lines[i].tl.name6(), QString::fromLatin1(want[i].bar));
    EXPECT_EQ(wb.Lines[i].tl.kol(), want[i].kol);
    EXPECT_EQ(wb.Lines[i].tl.czg(), want[i].cen);
  }
}

TEST(OrderWatchers, KeyMapIgnoresCaseAndKeepsAKeyOnce) {
  TextKeyMap m;
  EXPECT_TRUE(m.set(QStringLiteral("Shop1"), QStringLiteral("1005")));
  EXPECT_FALSE(m.set(QStringLiteral("SHOP1"), QStringLiteral("1006")));
  EXPECT_EQ(m.value(QStringLiteral("shop1")), QStringLiteral("1005"));
  EXPECT_TRUE(m.value(QStringLiteral("shop2")).isEmpty());
  QTemporaryDir d;
  const QString p = d.path() + QStringLiteral("/m.txt");
  writeFile(p, cp::toCp1251(QStringLiteral("a=1\r\nA=2\r\nМагазин=3\r\nbad line\r\n")));
  m.load(p);
  ASSERT_EQ(m.rows().size(), 2u);
  EXPECT_EQ(m.value(QStringLiteral("МАГАЗИН")), QStringLiteral("3"));
  m.save(p);
  EXPECT_EQ(readFile(p), cp::toCp1251(QStringLiteral("a=1\r\nМагазин=3\r\n")));
}

TEST(OrderWatchers, KeyMapFindsAKeyWithoutReadingTheRowsBeforeIt) {
  // A map of a thousand goods loaded, then asked for keys in other letter
  // cases: each row's key is read once as it is kept, and a look-up reads the
  // one row it finds; as many as a comparison with the case ignored finds.
  QTemporaryDir d;
  const QString p = d.path() + QStringLiteral("/goods.txt");
  QString text;
  for (int i = 0; i < 1000; ++i) text += QStringLiteral("Ёлка-%1=%2\r\n").arg(i).arg(5000 + i);
  text += QStringLiteral("ёЛКА-7=dup\r\n");
  writeFile(p, cp::toCp1251(text));
  TextKeyMap m;
  m.load(p);
  EXPECT_TRUE(m.set(QStringLiteral("Straße"), QStringLiteral("1")));  // letters no file of the code page holds
  EXPECT_TRUE(m.set(QStringLiteral("Σίσυφος"), QStringLiteral("2")));
  ASSERT_EQ(m.rows().size(), 1002u);  // the second "ёлка-7" is kept out
  EXPECT_EQ(m.RowsLookedAt(), 1002);
  struct Case {
    const char16_t* key;
    const char* value;
  } cases[] = {{u"ЁЛКА-999", "5999"}, {u"ёлка-0", "5000"}, {u"ЁлКа-7", "5007"},  {u"ёлка-1000", ""},
               {u"STRASSE", ""},      {u"STRAßE", "1"},    {u"ΣΊΣΥΦΟΣ", "2"},     {u"Ёлка-5 ", ""}};
  for (const Case& c : cases) {
    const QString key = QString::fromUtf16(c.key);
    // The value a walk comparing with the case ignored would give.
    QString walked;
    for (const auto& [k, v] : m.rows())
      if (k.compare(key, Qt::CaseInsensitive) == 0) {
        walked = v;
        break;
      }
    EXPECT_EQ(m.value(key), QString::fromLatin1(c.value)) << key.toStdString();
    EXPECT_EQ(m.value(key), walked) << key.toStdString();
  }
  EXPECT_EQ(m.RowsLookedAt(), 1002 + 2 * 5);  // five keys found, each asked twice
  m.remove(QStringLiteral("ЁЛКА-0"));
  EXPECT_TRUE(m.value(QStringLiteral("ёлка-0")).isEmpty());
  EXPECT_EQ(m.value(QStringLiteral("ёлка-1")), QStringLiteral("5001"));
  EXPECT_FALSE(m.set(QStringLiteral("ЁЛКА-999"), QStringLiteral("x")));
  EXPECT_TRUE(m.set(QStringLiteral("ЁЛКА-0"), QStringLiteral("x")));
}

}  // namespace lmw::test
