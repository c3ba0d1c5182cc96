// The revaluation act by supplier in SQL mode on the embedded engine:
// saving in one transaction, posting and cancelling through BAZA and KCC,
// an act posted elsewhere first, refused lines, a held row and the journal.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "base/messages/MessageCatalog.h"
#include "common/StGCollect.h"
#include "db/docs/DocPost.h"
#include "support/DocSqlFixture.h"
#include "docs/DocDialogs.h"
#include "docs/repr/MagRePr.h"
#include "docs/repr/RePr.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"
#include "platform/sys/Clock.h"
#include "support/TestUtil.h"

namespace lmw::test {

// Each test drives a TRePr object the way a user would and then reads the tables back with scalar
// and stock, so the object's own flags are checked against what was really stored. Stock is looked
// up by goods code, price and account, which keeps the old batch at 10 apart from the new one at
// 12.
class RePrSql : public DocSqlFixture {
 protected:
  // DirCommon points here, so the directory has to live as long as the test object; it is removed
  // with it.
  QTemporaryDir common;

  void SetUp() override {
    DocSqlFixture::SetUp();
    Globals& g = globals();
    g.DirCommon = common.path();
    g.DefShSkl = 1;
    g.DefKodPst = 1001;
    g.ControlKol = true;
    g.FlagControl = true;
    g.FlagAuto = false;
    g.DivPost = false;
    g.CurOperCode = 3;
    g.WorkDay = 15;
    g.WorkMonth = 3;
    g.WorkYear = 2024;
    // From here on the waits asked for during posting can be read in sleeper.waits.
    recordSleeps();
  }
  // The batch belongs to supplier 1001, the same as DefKodPst, and is bought at 5 and accounted at
  // 10 unless a test changes it.
  void goods(double code, const QString& name, double kolOn1) {
    addGoods({.code = code, .name = name, .price = 10, .zc = 5, .ps = 1001}, 1, kolOn1);
  }
  // A saved act on account 1 taking `kol` of goods 1001 to `price`.
  void prepare(TRePr& v, const QString& kol, const QString& price) {
    v.CreateCore();
    v.InitVideoParam();
    v.RedNew();
    // The account is chosen before the header sheet is left; the goods list is searched only after
    // that.
    v.za.setH(1);
    v.ZagSheetExit();
    int row = -1;
    for (int i = 0; i < v.StGBaza().Count(); ++i)
      if (v.BazaItem(i)->b.model() == 1001) row = i;
    // A failed ASSERT here leaves only this helper; the calling test goes on.
    ASSERT_GE(row, 0);
    // Column 8 is the quantity and column 10 the new price. The quantity goes first because
    // entering it resets the new price to the batch's own.
    v.InBzGrid(8, row, kol);
    v.InBzGrid(10, row, price);
    v.BazaSheetExit();
    v.SaveClick();
    ASSERT_TRUE(v.za.f2());
  }
};

TEST_F(RePrSql, ActIsSavedPostedAndCancelled) {
  goods(1001, QStringLiteral("Товар А"), 10);
  TRePr v(QStringLiteral("FormRePr"));
  prepare(v, QStringLiteral("4"), QStringLiteral("12"));
  EXPECT_EQ(v.za.n(), 1);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM ATL"), "1");
  // 4 pieces at the new price 12 give 48.
  EXPECT_EQ(scalar("SELECT CAST(DOCS_SUM AS INTEGER) FROM AZ WHERE PZ_N = 1"), "48");
  v.WorkClick();
  EXPECT_TRUE(v.za.f1());
  EXPECT_TRUE(shown(41));
  // The 4 pieces move from the batch at 10, which keeps 10 - 4 = 6, to the batch at 12.
  EXPECT_EQ(stock(1001, 10, 1), "6");
  EXPECT_EQ(stock(1001, 12, 1), "4");
  EXPECT_EQ(scalar("SELECT PZ_LASTWORK FROM AZ WHERE PZ_N = 1"), "1");
  // The same command cancels an act that is already posted.
  v.WorkClick();
  EXPECT_FALSE(v.za.f1());
  EXPECT_TRUE(shown(40));
  EXPECT_EQ(stock(1001, 10, 1), "10");
  EXPECT_EQ(stock(1001, 12, 1), "0");
  // No recorded wait means that neither posting nor cancelling had to be retried.
  EXPECT_TRUE(sleeper.waits.empty());
}

TEST_F(RePrSql, ActPostedElsewhereFirstEndsWith23) {
  goods(1001, QStringLiteral("Товар А"), 10);
  TRePr v(QStringLiteral("FormRePr"));
  prepare(v, QStringLiteral("4"), QStringLiteral("12"));
  // The flag changes only in the table, so the object still believes the act is unposted.
  exec("UPDATE AZ SET PZ_F1 = 1 WHERE PZ_N = 1");
  v.WorkClick();
  EXPECT_TRUE(shown(23));
  EXPECT_FALSE(v.za.f1());
  EXPECT_EQ(stock(1001, 10, 1), "10");
  // One row means that no batch at 12 was created.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BAZA"), "1");
}

TEST_F(RePrSql, NegativeStockRollsBackAndReloads) {
  goods(1001, QStringLiteral("Товар А"), 10);
  TRePr v(QStringLiteral("FormRePr"));
  prepare(v, QStringLiteral("4"), QStringLiteral("12"));
  // The stock falls to 1 after the save, while the act still takes 4.
  exec("UPDATE KCC SET KCC_KOL = 1 WHERE KCC_H = 1");
  v.BodyItem(0)->tl.setKol(99);  // the reload brings the stored line back
  v.WorkClick();
  EXPECT_FALSE(v.za.f1());
  bool listed = false;
  for (const MsgRequest& r : boxes.rec.journal)
    listed |= r.text.contains(QStringLiteral("* Недостаточне количество товара на учетном счете !"));
  EXPECT_TRUE(listed);
  EXPECT_EQ(stock(1001, 10, 1), "1");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BAZA"), "1") << "the new batch is rolled back too";
  EXPECT_EQ(v.BodyItem(0)->tl.kol(), 4);
}

TEST_F(RePrSql, HeldRowIsRetriedAFewTimesThenReported) {
  goods(1001, QStringLiteral("Товар А"), 10);
  TRePr v(QStringLiteral("FormRePr"));
  prepare(v, QStringLiteral("4"), QStringLiteral("12"));
  fb::Connection c;
  c.open(db.params);
  fb::Transaction t(c, fb::TransOptions::write());
  fb::Query q(c, &t);
  // Setting the row to its own value changes nothing but keeps it locked by a second connection
  // until the rollback.
  q.setSql(QStringLiteral("UPDATE KCC SET KCC_KOL = KCC_KOL WHERE KCC_H = 1"));
  q.execute();
  v.WorkClick();
  t.rollback();
  EXPECT_FALSE(v.za.f1());
  EXPECT_TRUE(shown(221));
  // Waits come only between attempts, so there is one fewer than the attempts.
  ASSERT_EQ(static_cast<int>(sleeper.waits.size()), TRePr::kSqlPostAttempts - 1);
  for (int ms : sleeper.waits) {
    EXPECT_GE(ms, 1000);
    EXPECT_LT(ms, 3000);
  }
  EXPECT_EQ(stock(1001, 10, 1), "10");
}

TEST_F(RePrSql, ARefusedRewriteKeepsTheStoredAct) {
  goods(1001, QStringLiteral("Товар А"), 10);
  {
    TRePr v(QStringLiteral("FormRePr"));
    prepare(v, QStringLiteral("4"), QStringLiteral("12"));
  }
  TRePr r(QStringLiteral("FormRePr"));
  r.CreateCore();
  // The first object is gone by now, so this act comes from the tables alone.
  r.Find(3, 1);
  ASSERT_EQ(r.za.n(), 1);
  r.FRedNew = false;
  r.Red();
  Prihod_2 bad = r.BodyItem(0)->tl;
  bad.setNn(1e12);  // no goods code fits the column
  // The body now holds one good line and one that cannot be stored, so the rewrite fails part way.
  r.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(bad)));
  r.saveDialog = [](bool rewrite) { return SaveDlgResult(rewrite ? TSaveChoice::Rewrite : TSaveChoice::DoNotWrite); };
  boxes.rec.clear();
  r.Save();
  EXPECT_FALSE(r.za.f2());
  EXPECT_TRUE(toldNotStored(44));
  // One line with quantity 4 shows that the old lines were neither removed nor doubled by the
  // failed rewrite.
  EXPECT_EQ(scalar("SELECT COUNT(*) || '|' || CAST(SUM(t.KOL) AS INTEGER) FROM AZ z JOIN ATL t ON t.ID = z.PZ_ID "
                   "WHERE z.PZ_N = 1"),
            "1|4")
      << "the stored copy stays whole";
}

TEST_F(RePrSql, JournalDeletesAMarkedUnpostedAct) {
  goods(1001, QStringLiteral("Товар А"), 10);
  TRePr v(QStringLiteral("FormRePr"));
  prepare(v, QStringLiteral("4"), QStringLiteral("12"));
  TStGCollect rows;
  TMagRePr m(rows);
  m.DefaultPeriod(QDate(2024, 3, 15));
  m.SetData();
  ASSERT_EQ(m.Count(), 1);
  // The journal sums at the purchase price: 4 * 5 = 20.
  EXPECT_DOUBLE_EQ(m.Row(0)->Sum, 20);
  ASSERT_TRUE(m.MenuDelClick(0));
  // MenuDelClick only marks the row; the act leaves the table here.
  m.SaveData();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM AZ"), "0");
}

}  // namespace lmw::test
