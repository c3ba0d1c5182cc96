// The handheld order monitors on a file-mode data folder: order files
// written by Python as a handheld writes them become invoices and transfers
// by their mode, are archived by day, and leave journal entries that an
// independent struct reader checks at their offsets.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/Globals.h"
#include "docs/DocsFixture.h"
#include "docs/MenuOpen.h"
#include "docs/transfers/VNkl.h"
#include "exchange/orders/OrderJournal.h"
#include "exchange/orders/OrderLogStorage.h"
#include "exchange/orders/OrderTestSupport.h"
#include "exchange/orders/OrderWatchers.h"
#include "exchange/handhelds/autoorder/IntakeMonitor.h"
#include "exchange/handhelds/autoorder/OrderRoutes.h"
#include "exchange/handhelds/autoorder/ui/FormAutoPPC.h"
#include "exchange/handhelds/autoorder/ui/FormMagReturn.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"
#include "shell/Scheduler.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"
#include "support/SharedState.h"
#include "support/TestUtil.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace lmw::test {

using namespace lmw::reps;

namespace {

// One order line: goods code, quantity, price, group name.
struct Line {
  int code;
  double kol, cen;
  QString grup;
};

// The handheld's order file: Baza rows then one Info row, every field on
// its own line, UTF-8, written by Python.
void writeOrder(const QString& path, const std::vector<Line>& lines, const std::map<QString, QString>& info) {
  // Values are pasted into single-quoted Python literals, so a group or value holding an
  // apostrophe, a backslash or a line break would break the script. The map is walked in key
  // order, which makes DateD come before the DopInfo fields whatever order the caller lists them
  // in. Because it is a map, an order written this way can't repeat an Info tag; tests that need
  // repeated or oddly cut tags write their bytes directly.
  QString rows;
  for (const Line& l : lines)
    rows += QStringLiteral("rows.append((%1,%2,%3,'%4'))\n").arg(l.code).arg(l.kol).arg(l.cen).arg(l.grup);
  QString inf;
  for (const auto& [k, v] : info) inf += QStringLiteral("info.append(('%1','%2'))\n").arg(k, v);
  // The script gets the target path as sys.argv[1]. Opening with newline='\r\n' turns each '\n' of
  // the joined text into CRLF, so the file has DOS line ends on every platform. The Name element
  // is built from the code ("Товар 10001"), not from the name in the goods file, so the two differ
  // on purpose of the data and a match has to go by Code.
  python(QStringLiteral("import sys\nrows=[]\ninfo=[]\n") + rows + inf +
             QStringLiteral(
                 "out=['<?xml version=\"1.0\" standalone=\"yes\"?>','<NewDataSet>']\n"
                 "for c,k,p,g in rows:\n"
                 "  out+=['  <Baza>','    <Name>Товар %d</Name>'%c,'    <OstKol>0</OstKol>','    <Cen>%g</Cen>'%p,\n"
                 "        '    <Kol>%g</Kol>'%k,'    <Code>%d</Code>'%c,'    <Sale>0</Sale>','    <Grup>%s</Grup>'%g,\n"
                 "        '  </Baza>']\n"
                 "out.append('  <Info>')\n"
                 "for k,v in info: out.append('    <%s>%s</%s>'%(k,v,k))\n"
                 "out+=['  </Info>','</NewDataSet>']\n"
                 "open(sys.argv[1],'w',encoding='utf-8',newline='\\r\\n').write('\\n'.join(out)+'\\n')\n"),
         {path});
}

}  // namespace

// A picture of the window for whoever looks at the run (LMW_WALK_SHOTS).
inline void shot(QWidget* w, const QString& name) {
  // Without the variable nothing is grabbed or written, so the calls to this function cost a
  // normal run nothing and no check depends on them.
  const QString folder = qEnvironmentVariable("LMW_WALK_SHOTS");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Shared ground for the tests below: a file-mode data folder with three goods, client 1005,
// account 5 and a monitor list of two folders, of which only the first exists. The tests drop
// order files into that folder, run a cycle by calling ButTestClick or clicking its button, then
// read the invoices and the journal back from disk.
class AutoOrderFile : public DocsFile {
 protected:
  ScopedSharedIni keepIni;  // cleared in SetUp, put back as it was at the end
  // Built on the clock of the base fixture, which exists by then because base members are
  // constructed first. Code that asks the shell for a scheduler gets this one between SetUp and
  // TearDown.
  shell::ManualScheduler sched{time.clock};
  QString watched;
  // The globals are set after the base SetUp, so the values here are the ones a test starts with.
  // A test that needs another value changes it in its own body before it builds the monitor.
  void SetUp() override {
    freshSharedState();
    DocsFile::SetUp();
    Globals& g = globals();
    g.FlagSQL = false;
    g.FlagAuto = false;
    g.AutoBl = g.AutoBQ = g.AutoBlAsFlag = false;
    g.ControlKol = true;
    g.CurOperCode = 3;
    g.ConfigCode.clear();
    g.DefShSkl = 0;
    g.DirMobSyn = folder.tmp.path() + QStringLiteral("/mobsyn");
    // The two codes stand for the two kinds of receiver: an order for 1005 becomes an invoice, an
    // order for 5 becomes a transfer.
    source.add(1005, QStringLiteral("Магазин Ромашка"));
    source.add(5, QStringLiteral("Склад 5"));
    shell::setScheduler(&sched);
    namedLists().GrupNamesLong[0].setNom(1);
    namedLists().GrupNamesLong[0].setName(QStringLiteral("Хлеб"));
    // Each entry is code, name, stock and price. The tests lean on these numbers: 40 kefirs can't
    // be supplied from a stock of 2, and the orders use the same prices of 30, 60 and 70. The
    // order of entries matters too, since the marking test edits the milk as record 2 of the goods
    // file.
    writeGoods({{10001, QStringLiteral("Батон"), 50, 30}, {10002, QStringLiteral("Молоко"), 40, 60},
                {10003, QStringLiteral("Кефир"), 2, 70}});
    // The last part of this path shows up in results: the journal puts it in brackets after the
    // client's name, and the archive has a subfolder of that name.
    watched = folder.tmp.path() + QStringLiteral("/Ivanov");
    QDir().mkpath(watched);
    // The second folder is never created, so the tests that use this list also show that an absent
    // folder doesn't stop the cycle. It still counts as an entry: the window test expects two
    // folders.
    orders::SaveFolderList(QString(), {watched, folder.tmp.path() + QStringLiteral("/missing")});
  }
  void TearDown() override {
    // The shell holds a plain pointer to a member of this fixture, so it is cleared before the
    // base is torn down and before the member is destroyed.
    shell::setScheduler(nullptr);
    DocsFile::TearDown();
  }
  // Builds the Info fields of a usual order from the receiver's code, the order mode and the
  // order's UID. DopInfo01 and DopInfo04 are left out, so orders made from this run on the
  // defaults for them unless the test adds its own.
  static std::map<QString, QString> head(const QString& kl, const QString& mode, const QString& uid) {
    return {{QStringLiteral("DopInfo02"), kl}, {QStringLiteral("DopInfo05"), mode},
            {QStringLiteral("DopInfo08"), uid}, {QStringLiteral("DopInfo10"), QStringLiteral("0")},
            {QStringLiteral("DateD"), QStringLiteral("16.03.2024")},
            {QStringLiteral("DopInfo03"), QStringLiteral("15.03.2024 9:30:00")}};
  }
  // A file that can't be opened counts as no invoices, which lets a test check for an empty result
  // before any invoice was ever written. Records come back in file order, so back() is the one
  // added last.
  static std::vector<Naklad_1> invoices() {
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    if (!hz.tryOpen()) return {};
    auto v = hz.readMany(0, hz.count());
    hz.close();
    return v;
  }
  // The journal read at its own offsets: doc|client|name|sumZ|prim|uid|status|org.
  QStringList journalRows(const QString& suffix = QString()) {
    // Records are 563 bytes without padding, and the script stops on a length that isn't a
    // multiple of that. Texts have a length byte in front and are in cp1251; the sum is a 6-byte
    // real with an exponent biased by 129 and 39 mantissa bits under an implied leading 1. For
    // 2800.00 the exponent byte is 140: 2^11 * 1.3671875. A ninth column is printed after org: 1
    // if the first of the two closing doubles is above zero.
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
        "  dt1,dt2=struct.unpack_from('<dd',r,547)\n"
        "  print('%d|%d|%s|%.2f|%s|%s|%d|%d|%d'%(doc,kl,s(r[20:121]),r48(r[121:127]),s(r[139:390]),s(r[390:441]),st,org,dt1>0))\n");
    // The suffix picks the journal: empty for monitor 1, "12" for monitor 12. Only the blank line
    // after the last record is dropped here; empty columns survive, because callers split on the
    // bar without skipping, so column numbers stay fixed.
    return python(code, {orders::OrderLogFile(suffix)}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  // The day folder is written as dd_MM_yy. It has the same date as DopInfo03 in head(),
  // 15.03.2024, and not that of DateD, which is a day later.
  QString archive() const {
    return globals().DirBase + QStringLiteral("/PPCArh/Ivanov/15_03_24");
  }
};

// The order modes as a table: what each makes of one order of 3 loaves.
TEST_F(AutoOrderFile, EachOrderModeMakesItsInvoice) {
  // Modes 0, 2 and 4 give a posted invoice, 1 and 3 an unposted one, and 3 and 4 turn the quantity
  // negative. An unposted result shows in the journal as status 1 with the "Склад - НЕТ " prefix
  // in the remark.
  struct Case {
    const char* mode;
    bool posted;
    double kol;
    int status;
    bool noStockPrefix;
  } cases[] = {{"0", true, 3, 0, false}, {"1", false, 3, 1, true}, {"2", true, 3, 0, false},
               {"3", false, -3, 1, true}, {"4", true, -3, 0, false}};
  int n = 0;
  // The passes share one data folder, so invoices and journal rows pile up: after pass n there
  // must be n + 1 of each, and the newest is the last. The three loaves of a pass stay far below
  // the stock of 50.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const QString file = watched + QStringLiteral("/order%1.zz").arg(n);
    writeOrder(file, {{10001, 3, 30, QStringLiteral("Хлеб")}},
               head(QStringLiteral("1005"), QString::fromLatin1(c.mode), QStringLiteral("ab-%1").arg(n)));
    // The first argument is the monitor's number and the second makes it read-only. A new monitor
    // in each pass takes the order from disk with no state left from the pass before.
    IntakeMonitor m(1, false);
    m.ButTestClick();
    EXPECT_TRUE(m.LastError.isEmpty()) << m.LastError.toStdString();
    const auto hs = invoices();
    ASSERT_EQ(hs.size(), size_t(n + 1));
    const Naklad_1& z = hs.back();
    EXPECT_EQ(z.kod(), 1005);
    EXPECT_EQ(z.f1(), c.posted);
    const auto lines = invoiceLines(z.n());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0].kol(), c.kol);
    // The order must be gone from the watched folder and present in the archive, renamed with a
    // leading underscore and the client's name. For the first pass order0.zz becomes
    // "_order0_Магазин Ромашка.zz".
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(QFile::exists(archive() + QStringLiteral("/_order%1_Магазин Ромашка.zz").arg(n)));
    const QStringList rows = journalRows();
    ASSERT_EQ(rows.size(), n + 1);
    const QStringList r = rows.back().split(QLatin1Char('|'));
    EXPECT_EQ(r[0].toInt(), z.n());
    EXPECT_EQ(r[2], QStringLiteral("Магазин Ромашка (Ivanov)"));
    EXPECT_EQ(r[4].startsWith(QStringLiteral("Склад - НЕТ ")), c.noStockPrefix) << r[4].toStdString();
    EXPECT_EQ(r[5], QStringLiteral("AB-%1").arg(n));  // upper-cased as read
    EXPECT_EQ(r[6].toInt(), c.status);
    EXPECT_EQ(r[8], QStringLiteral("1"));  // the time the order was taken
    ++n;
  }
}

// Code 5 is an account, so its order moves 4 units from 0 to 5 and leaves the invoice file empty.
// Code 500 is neither client nor account: its file makes no document and no journal row, which is
// why one row is expected for two files.
TEST_F(AutoOrderFile, AnAccountOrderGivesATransferAndOtherCodesAreNoOrder) {
  writeOrder(watched + QStringLiteral("/move.zz"), {{10002, 4, 60, QStringLiteral("Хлеб")}},
             head(QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("t1")));
  writeOrder(watched + QStringLiteral("/stray.zz"), {{10002, 4, 60, QStringLiteral("Хлеб")}},
             head(QStringLiteral("500"), QStringLiteral("0"), QStringLiteral("t2")));
  IntakeMonitor m(1, false);
  m.ButTestClick();
  EXPECT_TRUE(invoices().empty());
  TStGCollect baza, body;
  TVNkl vn(QStringLiteral("FormVNkl"), &baza, &body);
  vn.Find(3, 1);
  // The giving side is 0, the value SetUp puts in DefShSkl, and the receiving side is the code
  // from DopInfo02.
  EXPECT_EQ(vn.zv.hi(), 0);
  EXPECT_EQ(vn.zv.hp(), 5);
  EXPECT_TRUE(vn.zv.f1());
  ASSERT_EQ(vn.StGBody().Count(), 1);
  EXPECT_DOUBLE_EQ(vn.BodyItem(0)->tl.kol(), 4);
  EXPECT_TRUE(QFile::exists(archive() + QStringLiteral("/_move_Склад 5.zz")));
  EXPECT_TRUE(QFile::exists(watched + QStringLiteral("/stray.zz")));  // stays for the next cycle
  const QStringList rows = journalRows();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].split(QLatin1Char('|'))[5], QStringLiteral("T1"));
}

// Each section found gets its own invoice, journal row and archive copy. The row's UID is the
// upper-cased order UID plus the section in two digits, so "s1" gives S100 and S103, and the
// section number also goes into the archive name.
TEST_F(AutoOrderFile, SectionsSplitAnOrderIntoInvoicesWithTheirSuffixes) {
  GlobalIni().writeBool(QStringLiteral("AutoPPC"), QStringLiteral("DivSek"), true);
  writeOrder(watched + QStringLiteral("/two.zz"),
             {{10001, 2, 30, QStringLiteral("Хлеб")}, {10002, 1, 60, QStringLiteral("Молочка {3}")},
              {10003, 1, 70, QStringLiteral("Молочка {25}")}},
             head(QStringLiteral("1005"), QStringLiteral("0"), QStringLiteral("s1")));
  IntakeMonitor m(1, false);
  m.ButTestClick();
  const auto hs = invoices();
  ASSERT_EQ(hs.size(), 2u);
  // Section 0 holds the bread and the {25} kefir; section 3 the milk.
  EXPECT_EQ(invoiceLines(hs[0].n()).size(), 2u);
  // The size is asserted before the line is indexed, so a wrong split ends the test instead of
  // reading past an empty list.
  ASSERT_EQ(invoiceLines(hs[1].n()).size(), 1u);
  EXPECT_EQ(invoiceLines(hs[1].n())[0].nn(), 10002);
  const QStringList rows = journalRows();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].split(QLatin1Char('|'))[5], QStringLiteral("S100"));
  EXPECT_EQ(rows[1].split(QLatin1Char('|'))[5], QStringLiteral("S103"));
  EXPECT_FALSE(QFile::exists(watched + QStringLiteral("/two.zz")));
  EXPECT_TRUE(QFile::exists(archive() + QStringLiteral("/_two_0_Магазин Ромашка.zz")));
  EXPECT_TRUE(QFile::exists(archive() + QStringLiteral("/_two_3_Магазин Ромашка.zz")));
}

// The order asks for 40 of a good with 2 in stock. The journal still gets a row, with document
// number 0, the " [Zero]" mark in the remark and the full sum that was asked for: 40 * 70 =
// 2800.00.
TEST_F(AutoOrderFile, AnOrderStockCannotSupplyMakesNoDocument) {
  writeOrder(watched + QStringLiteral("/short.zz"), {{10003, 40, 70, QStringLiteral("Хлеб")}},
             head(QStringLiteral("1005"), QStringLiteral("0"), QStringLiteral("z1")));
  IntakeMonitor m(1, false);
  m.ButTestClick();
  EXPECT_TRUE(invoices().empty());
  const QStringList rows = journalRows();
  ASSERT_EQ(rows.size(), 1);
  const QStringList r = rows[0].split(QLatin1Char('|'));
  EXPECT_EQ(r[0], QStringLiteral("0"));
  EXPECT_TRUE(r[4].contains(QStringLiteral(" [Zero]"))) << r[4].toStdString();
  EXPECT_EQ(r[3], QStringLiteral("2800.00"));
}

// Notices once per cycle for what waits in a folder; monitor 12 keeps its
// own section and files.
TEST_F(AutoOrderFile, FolderNoticesAndTheTwelfthMonitorsOwnFiles) {
  // Folder lists are kept per monitor, so the one saved in SetUp without a suffix isn't the list
  // monitor 12 works from.
  orders::SaveFolderList(QStringLiteral("12"), {watched});
  GlobalIni().writeString(QStringLiteral("AutoPPC12"), QStringLiteral("NameM"), QStringLiteral("Север"));
  // The files are left empty, so the notices rest on the files being there and not on their
  // contents. With dolg.zz and dolg.zip side by side, a cycle logs one payment notice, for
  // dolg.zz.
  for (const char* f : {"dolg.zz", "dolg.zip", "qdoc.txt"}) {
    QFile x(watched + QLatin1Char('/') + QLatin1String(f));
    ASSERT_TRUE(x.open(QIODevice::WriteOnly));
  }
  writeOrder(watched + QStringLiteral("/o.zz"), {{10001, 1, 30, QStringLiteral("Хлеб")}},
             head(QStringLiteral("1005"), QStringLiteral("0"), QStringLiteral("n1")));
  IntakeMonitor m(12, false);
  EXPECT_EQ(m.Caption(), QStringLiteral("Автоматическое оформление заказов с КПК (12) Север"));
  m.ButTestClick();
  // The second cycle finds the order already archived but the notice files still in place, so it
  // adds two notices and no invoice: 1 + 2 * 2 = 5 rows.
  m.ButTestClick();
  EXPECT_EQ(invoices().size(), 1u);
  const QStringList rows = journalRows(QStringLiteral("12"));
  ASSERT_EQ(rows.size(), 5);  // the order, then per cycle dolg.zz and qdoc.txt
  EXPECT_EQ(rows[1].split(QLatin1Char('|'))[4],
            QStringLiteral("В папке ") + watched + QStringLiteral(" обнаружен список оплат (dolg.zz)."));
  // Notices are told apart from orders by status 2 and organisation -1.
  EXPECT_EQ(rows[1].split(QLatin1Char('|'))[6], QStringLiteral("2"));
  EXPECT_EQ(rows[1].split(QLatin1Char('|'))[7], QStringLiteral("-1"));
  EXPECT_EQ(rows[2].split(QLatin1Char('|'))[4],
            QStringLiteral("В папке ") + watched + QStringLiteral(" обнаружен список накладных."));
  EXPECT_FALSE(QFile::exists(orders::OrderLogFile(QString())));
}

// Two separate behaviours of one monitor: read-only, a cycle leaves the order file and the data
// alone; stopped, its info timer counts the time and starts the watch again once the limit is
// passed.
TEST_F(AutoOrderFile, AReadOnlyMonitorProcessesNothingAndTheWatchdogRestarts) {
  writeOrder(watched + QStringLiteral("/o.zz"), {{10001, 1, 30, QStringLiteral("Хлеб")}},
             head(QStringLiteral("1005"), QStringLiteral("0"), QStringLiteral("v1")));
  // Written before the monitor is built. With an interval of 1 the restart limit in this test is
  // 60 seconds.
  GlobalIni().writeInteger(QStringLiteral("AutoPPC"), QStringLiteral("TimeInt"), 1);
  IntakeMonitor ro(1, true);
  ro.ButTestClick();
  EXPECT_TRUE(invoices().empty());
  EXPECT_TRUE(QFile::exists(watched + QStringLiteral("/o.zz")));
  ro.StopWatch();
  // The clock isn't moved here; the calls themselves are what counts, at 5 seconds each. Twelve
  // calls make exactly 60 seconds, which isn't yet over the limit, so the watch must still be off
  // after the last of them.
  for (int i = 0; i < 12; ++i) {
    ro.TInfoTimer();
    EXPECT_FALSE(ro.WatchOn());
  }
  ro.TInfoTimer();  // 65 s stopped > 60 s
  EXPECT_TRUE(ro.WatchOn());
  EXPECT_TRUE(ro.Panel0.startsWith(QStringLiteral("Аварийный старт "))) << ro.Panel0.toStdString();
}

// Reads a header with odd and absent fields. The shop code 7 is taken out of "prc_sk_7.zz", a date
// that can't be parsed falls back to 16.03.2024, a decimal comma is accepted, and the remark is
// trimmed and upper-cased. With no DopInfo04 the organisation is 1, and with no DopInfo08 the UID
// is "(нет)".
TEST_F(AutoOrderFile, HeaderValuesAndTheirDefaults) {
  const QString f = watched + QStringLiteral("/h.zz");
  writeOrder(f, {{10001, 1, 30, QStringLiteral("Хлеб")}},
             {{QStringLiteral("DopInfo02"), QStringLiteral("1005")}, {QStringLiteral("DopInfo05"), QStringLiteral("2")},
              {QStringLiteral("DopInfo01"), QStringLiteral("9")},
              {QStringLiteral("DopInfo07"), QStringLiteral("prc_sk_7.zz")},
              {QStringLiteral("DateD"), QStringLiteral("не дата")}, {QStringLiteral("InSum"), QStringLiteral("2,5")},
              {QStringLiteral("Prim"), QStringLiteral(" д.з ")}});
  // The braces are needed: with round brackets C++ would read this line as the declaration of a
  // function.
  orders::OrderJournal j{QString()};
  RouteValues v;
  OrderRoutes r(j, v);
  ASSERT_TRUE(r.ReadOrderHeader(f));
  EXPECT_EQ(r.H.ShCode, 7);
  EXPECT_EQ(r.H.OrgCode, 1);
  EXPECT_EQ(r.H.DocType, 1);
  EXPECT_EQ(r.H.UID, QStringLiteral("(нет)"));
  EXPECT_EQ(r.H.DateR, QDate(2024, 3, 16));
  EXPECT_DOUBLE_EQ(r.H.SumEvent, 2.5);
  EXPECT_EQ(r.H.StPrimZ, QStringLiteral("Д.З"));
  EXPECT_FALSE(r.H.FlagAc);  // 9 is not 1
  EXPECT_TRUE(r.H.FlagSV);   // bit 8
  // The section is the digit in braces at the end of the group name. Two digits or a letter there
  // don't count as a section and give 0, the same as having no braces.
  EXPECT_EQ(OrderRoutes::SectionOfGrup(QStringLiteral("<Grup>Молочка {3}</Grup>")), 3);
  EXPECT_EQ(OrderRoutes::SectionOfGrup(QStringLiteral("<Grup>Молочка {25}</Grup>")), 0);
  EXPECT_EQ(OrderRoutes::SectionOfGrup(QStringLiteral("<Grup>Молочка {x}</Grup>")), 0);
}

// A tag is matched whatever its letter case, wherever it sits on the line and even outside Info:
// here the client code stands inside a Baza row, and the remark and the sum share one line.
TEST_F(AutoOrderFile, HeaderTagsAreFoundInEitherCaseAndBesideOtherFields) {
  const QString f = watched + QStringLiteral("/t.zz");
  test::writeFile(f, QStringLiteral("<NewDataSet>\r\n"
                                    "  <Baza><Name>Товар</Name><dopinfo02>1005</dopinfo02></Baza>\r\n"
                                    "  <Info>\r\n"
                                    "    <Prim>ab</Prim><InSum>3,5</InSum>\r\n"
                                    "    <dOPINFO04>2</dOPINFO04>\r\n"
                                    "  </Info>\r\n"
                                    "</NewDataSet>\r\n")
                         .toUtf8());
  orders::OrderJournal j{QString()};
  RouteValues v;
  OrderRoutes r(j, v);
  ASSERT_TRUE(r.ReadOrderHeader(f));
  EXPECT_EQ(r.H.KlCode, 1005);
  EXPECT_EQ(r.H.StPrimZ, QStringLiteral("AB"));
  EXPECT_DOUBLE_EQ(r.H.SumEvent, 3.5);
  EXPECT_EQ(r.H.OrgCode, 2);
}

// The header is read line by line with carriage returns dropped: lines cut
// at LF alone, CR alone joining two lines, a CR inside a tag, no line end at
// the end, and a value whose close tag lies past a line's 255th character.
TEST_F(AutoOrderFile, HeaderLinesAreCutAtLineFeedsWithCarriageReturnsDropped) {
  // Here kl is the client code expected, -1 if none is found, and prim the remark expected after
  // upper-casing. An empty QString compares equal to any empty text, null or not.
  struct Case {
    QByteArray bytes;
    int kl;
    QString prim;
  };
  // A value counts only if both its tags are on the same line. So "10\r\n05" is cut in two at the
  // line feed and gives no code, while "y\rz" loses the carriage return and reads as YZ. When a
  // tag repeats, the later value wins. In the long case the client field takes 27 characters, the
  // opening Prim tag 6 and the text 240, so the closing tag starts at character 274 and the remark
  // stays empty.
  const std::vector<Case> cases = {
      {"<Info><DopInfo02>1005</DopInfo02>\r<Prim>x</Prim></Info>", 1005, QStringLiteral("X")},
      {"<Info>\n<DopInfo02>1005</DopInfo02>\n<Prim>y\rz</Prim>", 1005, QStringLiteral("YZ")},
      {"<DopInfo02>1005</DopInfo02>\r\n<Prim>a<\r/Prim>\r\n", 1005, QStringLiteral("A")},
      {"<DopInfo02>1005</DopInfo02>\r\n<\rPrim>c</Prim>\r\r\n", 1005, QStringLiteral("C")},
      {"<Prim>first</Prim>\n<DopInfo02>1005</DopInfo02>\n<Prim>second</Prim>\n", 1005, QStringLiteral("SECOND")},
      {"<DopInfo02>1005</DopInfo02><Prim>" + QByteArray(240, 'k') + "</Prim>\r\n", 1005, QString()},
      {"<DopInfo02>10\r\n05</DopInfo02>\r\n", -1, QString()},
      {"<Prim>" + QStringLiteral("Ёж</Prim>").toUtf8() + "<DopInfo02>1005</DopInfo02>", 1005, QStringLiteral("ЁЖ")},
  };
  const QString f = watched + QStringLiteral("/lines.zz");
  // The reader is built anew for each case, so a code or remark found in one can't pass for a
  // result of the next.
  for (const Case& c : cases) {
    test::writeFile(f, c.bytes);
    orders::OrderJournal j{QString()};
    RouteValues v;
    OrderRoutes r(j, v);
    // The return value tells whether a usable receiver code was found. In this table the code is
    // either 1005 or -1, so the comparison comes down to found or not found.
    EXPECT_EQ(r.ReadOrderHeader(f), c.kl >= 1001) << c.bytes.toStdString();
    EXPECT_EQ(r.H.KlCode, c.kl) << c.bytes.toStdString();
    EXPECT_EQ(r.H.StPrimZ, c.prim) << c.bytes.toStdString();
  }
  orders::OrderJournal j{QString()};
  RouteValues v;
  OrderRoutes r(j, v);
  // A file that doesn't exist is reported as no order.
  EXPECT_FALSE(r.ReadOrderHeader(watched + QStringLiteral("/none.zz")));
}

// Monitors 1 and 12 opened from their menu items use their own section and
// files; one cycle from the window's button takes the order.
TEST_F(AutoOrderFile, MonitorsOpenFromTheirMenuItems) {
  shell::WindowRegistry reg;
  registerAutoOrderWindows(reg);
  QWidget mainWin;
  // QPointer turns null when its window is destroyed, so the delete loop at the end does nothing
  // for a window that is already gone.
  std::vector<QPointer<QObject>> shown;
  GlobalIni().writeString(QStringLiteral("AutoPPC12"), QStringLiteral("NameM"), QStringLiteral("Север"));
  auto* w12 = OpenFromMenu<TFormAutoPPC>(reg, mainWin, shown, QStringLiteral("MenuAutoPPC12"),
                                         QStringLiteral("Монитор - 12"));
  ASSERT_NE(w12, nullptr);
  EXPECT_EQ(w12->core().Number, 12);
  EXPECT_EQ(w12->core().Settings.section(), QStringLiteral("AutoPPC12"));
  EXPECT_TRUE(w12->windowTitle().endsWith(QStringLiteral("Автоматическое оформление заказов с КПК (12) Север")));
  // The order is written only after window 12 is open and before window 1 is, so the click below
  // is what takes it.
  writeOrder(watched + QStringLiteral("/w.zz"), {{10001, 1, 30, QStringLiteral("Хлеб")}},
             head(QStringLiteral("1005"), QStringLiteral("0"), QStringLiteral("w1")));
  auto* w1 = OpenFromMenu<TFormAutoPPC>(reg, mainWin, shown, QStringLiteral("MenuAutoPPC"),
                                        QStringLiteral("Монитор - 1"));
  ASSERT_NE(w1, nullptr);
  EXPECT_EQ(w1->core().Settings.section(), QStringLiteral("AutoPPC"));
  EXPECT_EQ(w1->core().Folders.size(), 2);
  // The click runs the whole cycle before it returns, so the invoice and the new journal row in
  // the grid can be checked at once, without turning the event loop.
  w1->ButTest->click();
  EXPECT_EQ(invoices().size(), 1u);
  EXPECT_EQ(w1->StGMag->model()->rowCount(), 1);
  shot(w1, QStringLiteral("monitor-journal"));
  w1->PControl->setCurrentIndex(0);
  shot(w1, QStringLiteral("monitor-settings"));
  // The two split options exclude each other and both keys are written.
  w1->CBoxDivSek->setChecked(true);
  w1->CBoxDivMark->setEnabled(true);
  w1->CBoxDivMark->setChecked(true);
  EXPECT_FALSE(w1->CBoxDivSek->isChecked());
  // Each default is the opposite of what is expected, so a key that was never written would fail
  // the check instead of passing by its default.
  EXPECT_FALSE(GlobalIni().readBool(QStringLiteral("AutoPPC"), QStringLiteral("DivSek"), true));
  EXPECT_TRUE(GlobalIni().readBool(QStringLiteral("AutoPPC"), QStringLiteral("DivMark"), false));
  for (auto& p : shown) delete p.data();
}

}  // namespace lmw::test

namespace lmw::test {

// A return request on a data folder: logged as a notice, its file kept
// (nothing can store it there); the journal opens from its menu item.
TEST_F(AutoOrderFile, AReturnRequestOnADataFolderIsLoggedAndKept) {
  // Under this configuration code an order of mode 5 is taken as a return request. The code is
  // cleared again after the cycle, so the journal window below opens without it.
  globals().ConfigCode = QStringLiteral("Varnet");
  writeOrder(watched + QStringLiteral("/ret.zz"), {{10001, 1, 30, QStringLiteral("Хлеб")}},
             head(QStringLiteral("1005"), QStringLiteral("5"), QStringLiteral("r1")));
  IntakeMonitor m(1, false);
  m.ButTestClick();
  globals().ConfigCode.clear();
  EXPECT_TRUE(invoices().empty());
  EXPECT_TRUE(QFile::exists(watched + QStringLiteral("/ret.zz")));
  const QStringList rows = journalRows();
  ASSERT_EQ(rows.size(), 1);
  const QStringList r = rows[0].split(QLatin1Char('|'));
  EXPECT_EQ(r[4], QStringLiteral("Заявка на возврат."));
  // The same status that folder notices carry, since no document came of it.
  EXPECT_EQ(r[6], QStringLiteral("2"));

  shell::WindowRegistry reg;
  registerReturnWindows(reg);
  QWidget mainWin;
  std::vector<QPointer<QObject>> shown;
  auto* w = OpenFromMenu<TFormMagReturn>(reg, mainWin, shown, QStringLiteral("MenuMagReturn"),
                                         QStringLiteral("Журнал заявок на возврат товаров"));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->DTPBegin->date(), QDate(2024, 3, 5));
  EXPECT_EQ(w->DTPEnd->date(), QDate(2024, 3, 16));
  // The request was logged in the order journal only, so a refresh of the return journal finds no
  // rows, and making an invoice from it yields null.
  w->ButRef->click();
  EXPECT_EQ(w->StGMag->model()->rowCount(), 0);
  shot(w, QStringLiteral("return-journal-empty"));
  EXPECT_EQ(w->MakeReturnInvoice(), nullptr);  // nothing for an empty journal
  for (auto& p : shown) delete p.data();
}

}  // namespace lmw::test

#include "store/records/RecordsGoods.h"
#include "store/records/RecordsMoney.h"

namespace lmw::test {

// Mode 2 with "DopInfo01" 1: the posted invoice is paid in cash for its sum;
// without the flag, or in mode 0, no payment is made.
TEST_F(AutoOrderFile, ModeTwoWithTheCashFlagPaysTheInvoice) {
  // The last two cases each lack one of the two conditions, so neither the mode nor the flag is
  // enough by itself.
  struct Case {
    const char* mode;
    const char* flags;
    bool paid;
  } cases[] = {{"2", "1", true}, {"2", "0", false}, {"0", "1", false}};
  int n = 0, paidSoFar = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + "/" + c.flags);
    auto h = head(QStringLiteral("1005"), QString::fromLatin1(c.mode), QStringLiteral("p%1").arg(n));
    // head() doesn't set this field, so it is added here for every case, including the ones where
    // it is 0.
    h[QStringLiteral("DopInfo01")] = QString::fromLatin1(c.flags);
    writeOrder(watched + QStringLiteral("/pay%1.zz").arg(n), {{10002, 2, 60, QStringLiteral("Хлеб")}}, h);
    IntakeMonitor m(1, false);
    m.ButTestClick();
    TypedFile<TAccountRec> f(fileTable().balans);
    std::vector<TAccountRec> pays;
    // A payments file that can't be opened counts as no payments. Otherwise only records for
    // client 1005 whose comment starts as an invoice payment does are counted, so other records in
    // the file don't disturb the result.
    if (f.tryOpen()) {
      for (const TAccountRec& r : f.readMany(0, f.count()))
        if (r.Coment().startsWith(QStringLiteral("оплата накладной")) && r.KodI() == 1005) pays.push_back(r);
      f.close();
    }
    // Payments pile up over the passes, so the running total is compared: 1 after the first case
    // and still 1 after the other two.
    paidSoFar += c.paid ? 1 : 0;
    ASSERT_EQ(int(pays.size()), paidSoFar);
    if (c.paid) {
      // Two units at 60 each.
      EXPECT_DOUBLE_EQ(pays.back().Sum(), 120);
    }
    ++n;
  }
}

}  // namespace lmw::test

namespace lmw::test {

// With the marking split on, the goods' marking kinds (read from the goods
// file once) split an order into one invoice per kind.
TEST_F(AutoOrderFile, MarkingKindsSplitAnOrder) {
  {
    // The change is written and the file closed before the monitor starts, so the cycle finds the
    // new kind on disk.
    TypedFile<Baz> f(fileTable().baza);
    f.open();
    Baz b = f.read(2);  // the milk
    // Art3 holds the marking kind. The milk gets kind 2 while the other goods keep theirs.
    b.setArt3(2);
    f.write(2, b);
    f.close();
  }
  GlobalIni().writeBool(QStringLiteral("AutoPPC"), QStringLiteral("DivMark"), true);
  // Both lines are in the same group, so the split can come only from the marking kind and not
  // from a section.
  writeOrder(watched + QStringLiteral("/mk.zz"),
             {{10001, 1, 30, QStringLiteral("Хлеб")}, {10002, 1, 60, QStringLiteral("Хлеб")}},
             head(QStringLiteral("1005"), QStringLiteral("0"), QStringLiteral("m1")));
  IntakeMonitor m(1, false);
  m.ButTestClick();
  // Only the milk has a kind to remember; the bread counts as kind 0. As with sections, the kind
  // is added to the UID in two digits, so "m1" gives M100 for the bread and M102 for the milk.
  EXPECT_EQ(m.Values.MarkCodes.size(), 1u);
  const auto hs = invoices();
  ASSERT_EQ(hs.size(), 2u);
  ASSERT_EQ(invoiceLines(hs[1].n()).size(), 1u);
  EXPECT_EQ(invoiceLines(hs[1].n())[0].nn(), 10002);
  const QStringList rows = journalRows();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].split(QLatin1Char('|'))[5], QStringLiteral("M100"));
  EXPECT_EQ(rows[1].split(QLatin1Char('|'))[5], QStringLiteral("M102"));
  EXPECT_FALSE(QFile::exists(watched + QStringLiteral("/mk.zz")));
}

}  // namespace lmw::test
