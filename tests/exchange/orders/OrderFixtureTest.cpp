// One cycle of the 9x7 watcher over the shared report fixture
// (tests/reports/fixture: store.py for the data folder, loadsql.py for the
// database) from orders.json, against the fixture's own reading of what
// the cycle makes (orders.py): the invoices by goods section with their
// lines, the journal records, and the stock left, in both storage modes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <map>
#include <memory>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "clients/KlientDir.h"
#include "common/StGCollect.h"
#include "db/DataMod.h"
#include "db/NamedLists.h"
#include "db/dm/Options.h"
#include "docs/cash/NaklNal.h"
#include "exchange/orders/OrderWatch.h"
#include "exchange/orders/OrderWatchers.h"
#include "model/docs/NkElem.h"
#include "platform/sys/Clock.h"
#include "shell/Config.h"
#include "shell/Scheduler.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsLogs.h"
#include "store/TypedFile.h"
#include "support/FbTempDb.h"
#include "support/SchemaTemplate.h"
#include "support/StoreFixture.h"
#include "support/TestUtil.h"
#include "OrderTestSupport.h"
#include "support/ScopedKlientDir.h"

namespace lmw::test {

using namespace lmw::orders;

namespace {

// The same description feeds SetUp and the three Python scripts, so the store, the workbooks and
// the expected results all come from one set of data.
QString ordersDesc() { return fixturePath(QStringLiteral("exchange/orders/orders.json")); }

// Runs a script to its end and returns what it printed. A script that doesn't start, takes over
// 120 seconds or exits non-zero is recorded as a failure with its error output, but the caller
// goes on with whatever was printed, since a function returning a value can't use the ASSERT
// macros.
QByteArray fixture(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), args);
  const bool done = p.waitForFinished(120000);
  EXPECT_TRUE(done && p.exitCode() == 0) << p.readAllStandardError().toStdString();
  return p.readAllStandardOutput();
}

QString reportScript(const char* name) { return fixturePath(QStringLiteral("reports/fixture/") + QLatin1String(name)); }

}  // namespace

// The parameter picks the storage: false for data files, true for the database. SetUp fills that
// storage, writes the workbooks and works out the expected results, so that a test body only runs
// the cycle and compares.
class OrderFixture : public ::testing::TestWithParam<bool> {
 protected:
  StoreFolder folder{10};
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
  ScopedRecordingPresenter boxes;
  // Built on the clock of the manual time, so it has to be declared after it.
  shell::ManualScheduler sched{time.clock};
  // Stays null in file mode, which TearDown relies on.
  std::unique_ptr<FbTempDb> db;
  QJsonObject desc, want;
  QString watched;

  bool sql() const { return GetParam(); }

  void SetUp() override {
    Globals& g = globals();
    g.FlagVideoS = false;
    // The same day as the manual clock above, 15 March 2024.
    g.WorkDay = 15, g.WorkMonth = 3, g.WorkYear = 2024;
    g.UseSortSek = false;
    g.FlagAuto = false;
    g.AutoBl = g.AutoBQ = g.AutoBlAsFlag = false;
    g.ControlKol = true;
    g.CurOperCode = 3;
    // File mode until the database file is in place; the SQL branch below switches it over.
    g.FlagSQL = false;
    AssignFileNames();
    desc = QJsonDocument::fromJson(readFile(ordersDesc())).object();
    const QJsonObject cyc = desc[QStringLiteral("order_cycle")].toObject();
    g.DefKodPl = cyc[QStringLiteral("default_client")].toInt();
    if (!sql()) {
      // The script fills the data folder first, because the long group names are then read from a
      // file in it.
      fixture({reportScript("store.py"), g.DirBase, ordersDesc()});
      LoadGrupNameLongFile(fileTable().grnamel.path, namedLists().GrupNamesLong);
    } else {
      db = std::make_unique<FbTempDb>(false);
      const QString from = schemaTemplate(db->params);
      ASSERT_FALSE(from.isEmpty());
      // QFile::copy doesn't overwrite, so this fails if a file already stands at the database
      // path.
      ASSERT_TRUE(QFile::copy(from, db->params.path));
      g.FlagSQL = true;
      g.SQLServerName.clear();
      g.SQLDBName = db->params.path;
      {
        // The module lives in its own block and disconnects before the loading script opens the
        // same database from another process.
        TDataMod dm;
        dm.TestFormatSQL();
        dm.DisConnectDB();
      }
      fixture({reportScript("loadsql.py"), db->params.path, db->params.user, db->params.password, ordersDesc()});
      // The group lists can be read only now that the script has loaded the goods.
      DataModOptions().ListLoad(kListGoodsGroups, true);
      namedLists().GrupNamesLong = GroupLongNamesAndParents().longNames;
    }
    InstallKlientDir();
    KlientDir().ClearReadFlags();
    shell::setScheduler(&sched);
    GlobalIni().writeInteger(QStringLiteral("AutoPPC99"), QStringLiteral("MinProcExe"),
                             cyc[QStringLiteral("min_proc")].toInt());
    GlobalIni().writeInteger(QStringLiteral("AutoPPC99"), QStringLiteral("ShCode"), cyc[QStringLiteral("sh")].toInt());
    QByteArray map;
    const QJsonObject cm = cyc[QStringLiteral("client_map")].toObject();
    // One "key=number" line for each client, ended by CR LF: a key K with the value 1001 gives
    // "K=1001".
    for (auto it = cm.begin(); it != cm.end(); ++it)
      map += it.key().toUtf8() + '=' + QByteArray::number(it.value().toInt()) + "\r\n";
    writeFile(g.DirCommon + QStringLiteral("/auto9x7.txt"), map);
    watched = folder.tmp.path() + QStringLiteral("/orders");
    QDir().mkpath(watched);
    // Stored under 99, the number by which the test finds its watcher.
    SaveFolderList(QStringLiteral("99"), {watched});
    for (const QJsonValue& v : cyc[QStringLiteral("workbooks")].toArray()) {
      const QJsonObject w = v.toObject();
      std::vector<Row> rows;
      for (const QJsonValue& r : w[QStringLiteral("rows")].toArray()) {
        // Each row needs five cells, and they must be JSON strings, quantities included: toString
        // gives an empty string for a number.
        const QJsonArray a = r.toArray();
        rows.push_back({a[0].toString(), a[1].toString(), a[2].toString(), a[3].toString(), a[4].toString()});
      }
      writeWorkbook(watched + QLatin1Char('/') + w[QStringLiteral("file")].toString(), w[QStringLiteral("shop")].toString(),
                    rows);
    }
    // Worked out from the description alone, without a look at the store the cycle writes to.
    want = QJsonDocument::fromJson(fixture({reportScript("orders.py"), ordersDesc()})).object();
  }
  void TearDown() override {
    // The scheduler is a member of this object, so the global pointer to it must go before the
    // object does.
    shell::setScheduler(nullptr);
    test::uninstallKlientDir();
    // Also reached when an ASSERT in SetUp stopped it early. The shared connection is closed while
    // the temporary database still exists.
    if (db) DataMod().DisConnectDB();
  }

  // Stock of a goods code on account 0 after the cycle.
  double stockOf(double code) {
    if (!sql()) {
      TypedFile<Baz> baza(fileTable().baza);
      TypedFile<Kcc> kcc(fileTable().b_kcc);
      baza.open();
      kcc.open();
      // Stays -1 when no record has the code, so a missing item isn't taken for a stock of zero.
      double v = -1;
      // Record 0 is passed over. The goods record's uk is the number of its stock record in the
      // other file.
      for (qint64 i = 1; i < baza.count(); ++i) {
        const Baz b = baza.read(i);
        if (b.model() == code) v = kcc.read(b.uk()).kol();
      }
      baza.close();
      kcc.close();
      return v;
    }
    // A connection of its own sees only what the cycle has committed.
    fb::Connection c;
    c.open(db->params);
    fb::Transaction t(c, fb::TransOptions::read());
    fb::Query q(c, &t);
    q.setSql(QStringLiteral("SELECT SUM(k.KCC_KOL) AS K FROM KCC k JOIN BAZA b ON b.BAZA_ID = k.KCC_ID "
                            "WHERE k.KCC_H = 0 AND b.BAZA_MODEL = %1")
                 .arg(code));
    q.open();
    const double v = q.eof() ? -1 : q.asDouble(QStringLiteral("K"));
    q.close();
    return v;
  }
};

INSTANTIATE_TEST_SUITE_P(Modes, OrderFixture, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Sql" : "File"; });

TEST_P(OrderFixture, OneCycleMakesWhatTheFixtureExpects) {
  OrderWatch w(*FindWatcherMember(99), false);
  w.ButTestClick();
  ASSERT_TRUE(w.LastError.isEmpty()) << w.LastError.toStdString();
  const QJsonArray records = want[QStringLiteral("records")].toArray();
  // Rows are compared by position below, so a differing count has to stop the test here.
  ASSERT_EQ(w.Journal.Items.size(), size_t(records.size()));
  for (int i = 0; i < records.size(); ++i) {
    const QJsonObject r = records[i].toObject();
    SCOPED_TRACE(r[QStringLiteral("file")].toString().toStdString() + " section " +
                 std::to_string(r[QStringLiteral("section")].toInt()));
    const TLogPPC& got = w.Journal.Items[size_t(i)].Rec;
    EXPECT_EQ(got.KlCode(), r[QStringLiteral("client")].toInt());
    EXPECT_EQ(got.KlName(), r[QStringLiteral("name")].toString());
    // Half of a hundredth, so sums may differ by rounding but not by a whole hundredth.
    EXPECT_NEAR(got.SumZ(), r[QStringLiteral("sumz")].toDouble(), 0.005);
    EXPECT_NEAR(got.SumDoc(), r[QStringLiteral("sumdoc")].toDouble(), 0.005);
    EXPECT_NEAR(got.ProcSale(), r[QStringLiteral("procsale")].toDouble(), 0.005);
    // The leading space keeps a code such as 12 from being found at the end of 112.
    for (const QJsonValue& s : r[QStringLiteral("short")].toArray())
      EXPECT_TRUE(got.Prim().contains(QLatin1Char(' ') + s.toString())) << got.Prim().toStdString();
    // A section without an invoice still has its journal record, with document number 0 and the
    // closing mark in its note; there is no document to look up.
    if (!r[QStringLiteral("invoice")].toBool()) {
      EXPECT_EQ(got.DocNom(), 0);
      EXPECT_TRUE(got.Prim().endsWith(QStringLiteral(" [Zero]"))) << got.Prim().toStdString();
      continue;
    }
    ASSERT_GT(got.DocNom(), 0);
    TStGCollect baza, body;
    TNaklNal nk(QStringLiteral("FormNaklNal"), &baza, &body);
    nk.Find(3, got.DocNom());
    EXPECT_EQ(nk.zn.kod(), r[QStringLiteral("client")].toInt());
    EXPECT_TRUE(nk.zn.f1());  // posted
    // Keyed by goods code, so the order of the lines doesn't matter. Two lines of one code would
    // fall into one entry and show in the size check.
    std::map<double, std::pair<double, double>> lines;
    for (int j = 0; j < nk.StGBody().Count(); ++j) {
      const Prihod_2& t = nk.BodyItem(j)->tl;
      lines[t.nn()] = {t.kol(), t.czg()};
    }
    const QJsonArray wl = r[QStringLiteral("lines")].toArray();
    ASSERT_EQ(lines.size(), size_t(wl.size()));
    for (const QJsonValue& l : wl) {
      const QJsonArray a = l.toArray();
      // Checked before the lookups, since operator[] would add a missing code with zeros.
      ASSERT_EQ(lines.count(a[0].toDouble()), 1u) << a[0].toDouble();
      EXPECT_DOUBLE_EQ(lines[a[0].toDouble()].first, a[1].toDouble());
      EXPECT_DOUBLE_EQ(lines[a[0].toDouble()].second, a[2].toDouble());
    }
  }
  // The keys are goods codes written as strings, turned back into numbers for the lookup.
  const QJsonObject stock = want[QStringLiteral("stock")].toObject();
  for (auto it = stock.begin(); it != stock.end(); ++it)
    EXPECT_DOUBLE_EQ(stockOf(it.key().toDouble()), it.value().toDouble()) << it.key().toStdString();
  // Both workbooks in the day folder.
  for (const QJsonValue& v : desc[QStringLiteral("order_cycle")].toObject()[QStringLiteral("workbooks")].toArray()) {
    const QString f = v.toObject()[QStringLiteral("file")].toString();
    // The day folder is named after the manual clock's date.
    EXPECT_TRUE(QFile::exists(watched + QStringLiteral("/2024-03-15/") + f)) << f.toStdString();
  }
}

}  // namespace lmw::test
