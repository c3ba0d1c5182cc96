// Two workstations on one Firebird server of the test's own: the editor of
// one holds a transfer, a receipt or a revaluation act while the other
// stores a note, an accounting mark or a number on its header. Posting from
// the editor keeps what the other stored, and a document the other posted
// meanwhile is not posted twice.
#include <gtest/gtest.h>

#include <QFile>
#include <memory>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "common/StGCollect.h"
#include "db/DataMod.h"
#include "db/docs/DocPost.h"
#include "docs/DocDialogs.h"
#include "docs/receipts/Prh.h"
#include "docs/repr/RePr.h"
#include "docs/transfers/VNkl.h"
#include "model/docs/NkElem.h"
#include "model/goods/BzElem.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"
#include "platform/sys/Clock.h"
#include "store/records/RecordsGoods.h"
#include "support/FbServer.h"
#include "support/FbTempDb.h"
#include "support/SqlWorkers.h"

namespace lmw::test {

namespace {

// Stands in for the real sleeper: it returns at once and counts the calls, so a retry loop costs
// no time and a test can tell whether anything waited.
class NoSleeps : public sys::Sleeper {
 public:
  int count = 0;
  void sleepMs(int) override { ++count; }
};

}  // namespace

class PostingKeepsFieldsSql : public ::testing::Test {
 protected:
  // One server serves the whole suite, since starting it is slow work; the tests are kept apart by
  // a database file each.
  static LoopbackServer* srv;
  static void SetUpTestSuite() {
    srv = new LoopbackServer;
    // A fatal failure here only leaves this function, with srv already set, so SetUp looks at the
    // process state as well as the pointer.
    if (!srv->start()) GTEST_FAIL() << srv->error.toStdString();
  }
  static void TearDownTestSuite() {
    delete srv;
    srv = nullptr;
  }

  ScopedGlobals keep;
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
  ScopedRecordingPresenter boxes;
  NoSleeps sleeps;
  fb::ConnectParams p;
  // Kept apart from DataMod(), which the editor under test uses, so that its writes reach the
  // editor only through the database.
  std::unique_ptr<TDataMod> other;  // the second workstation's attachment

  void SetUp() override {
    ASSERT_TRUE(QFile::exists("/usr/sbin/firebird")) << "the Firebird server is not installed";
    ASSERT_TRUE(srv && srv->server.state() == QProcess::Running);
    // The file is named after the running test, so no test meets another's goods or documents on
    // the shared server.
    const QString file = srv->root.filePath(QStringLiteral("%1.fdb").arg(
        QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name())));
    ASSERT_NO_FATAL_FAILURE(newServerDatabase(file));
    p = srv->params(file);
    useServer(p);
    Globals& g = globals();
    g.FlagVideoS = false;
    g.CurOperCode = 3;
    g.ControlKol = true;
    g.WorkDay = 15;
    g.WorkMonth = 3;
    g.WorkYear = 2024;
    g.DirCommon = srv->root.path();
    DataMod().TestFormatSQL();  // what the start-up does
    DataMod().DisConnectDB();
    // Replaces the sleeper of the manual clock for the length of one test; TearDown puts that one
    // back.
    sys::setSleeper(&sleeps);
    other = std::make_unique<TDataMod>();
  }
  void TearDown() override {
    // Must come before the fixture's members go: sleeps is destroyed ahead of time, and the global
    // sleeper would be left pointing at a dead object.
    sys::setSleeper(&time.sleeper);
    // Null when an assertion stopped SetUp early, as TearDown runs even then.
    if (other) other->DisConnectDB();
    DataMod().DisConnectDB();
  }

  // Goods 1001 with `kol` on the account, written by the other workstation.
  void goods(int account, int ps, double kol) {
    Baz b;
    b.setModel(1001);
    b.setName(QStringLiteral("Товар А"));
    b.setP_c(10);
    b.setZ_c(5);
    b.setPs(ps);
    b.setSek(1);
    const int id = other->InsertBaza(b, true);
    // A fatal assertion only returns from this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test too. The id is also the key of the stock row
    // written below.
    ASSERT_GT(id, 0) << other->lastError().toStdString();
    Kcc k;
    k.setKol(kol);
    other->UpdateOrInsertKcc(id, account, k, true);
  }
  // What the other workstation runs on its own attachment and commits.
  void otherStores(const QString& sql) { execOn(p, sql); }
  QString value(const QString& sql) {
    fb::Connection c;
    c.open(p);
    fb::Transaction t(c, fb::TransOptions::read());
    fb::Query q(c, &t);
    q.setSql(sql);
    q.open();
    const QString v = q.eof() ? QStringLiteral("<none>") : q.asText(q.fieldName(0));
    q.close(true);
    return v;
  }
  // Quantity of goods 1001 at one price on one account, summed over the cards that match. COALESCE
  // turns no rows into "0", and the cast drops the decimals so that the result compares as plain
  // text.
  std::string stock(double price, int h) {
    return value(QStringLiteral("SELECT COALESCE(CAST(SUM(k.KCC_KOL) AS INTEGER), 0) FROM KCC k, BAZA b "
                                "WHERE b.BAZA_ID = k.KCC_ID AND b.BAZA_MODEL = 1001 AND b.BAZA_P_C = %1 "
                                "AND k.KCC_H = %2")
                     .arg(price)
                     .arg(h))
        .toStdString();
  }
  // Compares whole texts with the catalogue's, so it suits messages shown unchanged; the code must
  // exist in the catalogue, as the result of the search is used unchecked.
  bool shown(int code) const {
    const QString text = QString::fromUtf16(FindMessage(code)->text);
    for (const MsgRequest& r : boxes.rec.journal)
      if (r.text == text) return true;
    return false;
  }
  // Row of goods 1001 in a document's fill list, or -1 when it is not offered; the tests check
  // that before typing into the row.
  template <class D>
  int goodsRow(D& d) {
    for (int i = 0; i < d.StGBaza().Count(); ++i)
      if (d.BazaItem(i)->b.model() == 1001) return i;
    return -1;
  }
};

LoopbackServer* PostingKeepsFieldsSql::srv = nullptr;

// Starts with 10 on account 0 at price 10 and transfers 3 to account 1 at price 12, so 7 must stay
// and 3 arrive.
TEST_F(PostingKeepsFieldsSql, TransferKeepsTheOtherWorkstationsNoteAndMark) {
  ASSERT_NO_FATAL_FAILURE(goods(0, 1002, 10));
  TVNkl v(QStringLiteral("FormVNkl"));
  v.CreateCore();
  v.FormCreate();
  v.RedNew();
  v.zv.setHp(1);
  v.ZagSheetExit();
  const int row = goodsRow(v);
  ASSERT_GE(row, 0);
  v.InBzGrid(8, row, QStringLiteral("3"));
  v.InBzGrid(9, row, QStringLiteral("12"));
  v.BazaSheetExit();
  v.SaveClick();
  ASSERT_TRUE(v.zv.f2());
  const int32_t n = v.zv.n();

  // The row changes after the editor saved it, so the header in v is now out of date; writing it
  // back whole would wipe the note and the mark.
  otherStores(QStringLiteral("UPDATE VZ SET VZ_PRIM = 'Принято складом', VZ_PROV = 1 WHERE VZ_N = %1").arg(n));
  v.WorkClick();
  EXPECT_TRUE(v.zv.f1());
  EXPECT_TRUE(shown(31));
  // Joined into one string, the columns are checked together; in SQL a NULL in any of them makes
  // the whole result NULL, so a lost value fails the comparison.
  EXPECT_EQ(value(QStringLiteral("SELECT VZ_F1 || '|' || VZ_LASTWORK || '|' || TRIM(VZ_PRIM) || '|' || VZ_PROV "
                                 "FROM VZ WHERE VZ_N = %1")
                      .arg(n))
                .toStdString(),
            "1|1|Принято складом|1")
      << "posted, and the other workstation's note and mark kept";
  EXPECT_EQ(stock(10, 0), "7");
  EXPECT_EQ(stock(12, 1), "3");

  // Cancelled by the other workstation meanwhile: the unattended posting
  // stops at once without moving the stock again.
  otherStores(QStringLiteral("UPDATE VZ SET VZ_F1 = 0 WHERE VZ_N = %1").arg(n));
  // Forgets any waits of the posting above, so the count belongs to the next call alone.
  sleeps.count = 0;
  v.SkladNotQSQL(0);
  // Only the mark was cleared, not the stock, so 7 is still right; returning the 3 would make it
  // 10.
  EXPECT_EQ(stock(10, 0), "7") << "the stock went back twice";
  EXPECT_EQ(sleeps.count, 0) << "a state no retry can change was retried";
}

TEST_F(PostingKeepsFieldsSql, ReceiptKeepsTheOtherWorkstationsNoteAndNumbers) {
  TPrh r(QStringLiteral("FormPrh"));
  r.CreateCore();
  r.chooseSave = [](bool) { return 2; };
  r.FRedNew = true;
  r.RedNew();
  Prihod_2 t;
  t.setNn(1001);
  t.setName(QStringLiteral("Товар А"));
  t.setKol(36);
  t.setCz(100);
  t.setCen(125);
  // The line goes straight into the document's body, so this test needs neither a goods card
  // beforehand nor the fill list.
  r.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
  r.SaveClick();
  ASSERT_TRUE(r.zp.f2());
  const int32_t n = r.zp.n();

  other->UpdatePrhString(QStringLiteral("prim"), n, QStringLiteral("Счёт-фактура получен"));
  other->UpdatePrhLong(QStringLiteral("dop_sf_n"), n, 77);
  other->UpdatePrhLong(QStringLiteral("prov"), n, 1);
  ASSERT_TRUE(other->lastError().isEmpty()) << other->lastError().toStdString();
  r.WorkClick();
  EXPECT_TRUE(r.zp.f1());
  EXPECT_TRUE(shown(11));
  EXPECT_EQ(value(QStringLiteral("SELECT PZ_F1 || '|' || PZ_LASTWORK || '|' || TRIM(PZ_PRIM) || '|' || PZ_DOP_SF_N "
                                 "|| '|' || PZ_PROV FROM PZ WHERE PZ_N = %1")
                      .arg(n))
                .toStdString(),
            "1|1|Счёт-фактура получен|77|1")
      << "posted, and the other workstation's note and numbers kept";
  // The store began without goods, so the sum over all cards on account 0 is just the receipt's
  // 36.
  EXPECT_EQ(value(QStringLiteral("SELECT CAST(SUM(KCC_KOL) AS INTEGER) FROM KCC WHERE KCC_H = 0")).toStdString(), "36");
}

TEST_F(PostingKeepsFieldsSql, RevaluationActKeepsTheOtherWorkstationsNoteAndMark) {
  Globals& g = globals();
  g.DefShSkl = 1;
  g.DefKodPst = 1001;
  g.FlagControl = true;
  g.FlagAuto = false;
  g.DivPost = false;
  ASSERT_NO_FATAL_FAILURE(goods(1, 1001, 10));
  TRePr a(QStringLiteral("FormRePr"));
  a.CreateCore();
  a.InitVideoParam();
  a.RedNew();
  // Must be the account goods() put the stock on, or there would be nothing there to revalue.
  a.za.setH(1);
  a.ZagSheetExit();
  const int row = goodsRow(a);
  ASSERT_GE(row, 0);
  a.InBzGrid(8, row, QStringLiteral("4"));
  a.InBzGrid(10, row, QStringLiteral("12"));
  a.BazaSheetExit();
  a.SaveClick();
  ASSERT_TRUE(a.za.f2());
  const int32_t n = a.za.n();

  // The act's table is AZ, but its columns carry the same PZ_ prefix as those of the receipts'
  // table PZ.
  otherStores(QStringLiteral("UPDATE AZ SET PZ_PRIM = 'Ценники напечатаны', PZ_PROV = 1 WHERE PZ_N = %1").arg(n));
  a.WorkClick();
  EXPECT_TRUE(a.za.f1());
  EXPECT_EQ(value(QStringLiteral("SELECT PZ_F1 || '|' || PZ_LASTWORK || '|' || TRIM(PZ_PRIM) || '|' || PZ_PROV "
                                 "FROM AZ WHERE PZ_N = %1")
                      .arg(n))
                .toStdString(),
            "1|1|Ценники напечатаны|1")
      << "posted, and the other workstation's note and mark kept";
  // Four of the ten pass from price 10 to price 12 on the same account: 6 and 4, still 10
  // together.
  EXPECT_EQ(stock(10, 1), "6");
  EXPECT_EQ(stock(12, 1), "4");
}

}  // namespace lmw::test
