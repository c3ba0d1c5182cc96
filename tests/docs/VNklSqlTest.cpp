// The internal transfer core in SQL mode on the embedded engine: saving in
// one transaction, posting and cancelling through BAZA and KCC, refused
// lines, a document posted elsewhere first and a row held by another
// transaction.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "base/messages/MessageCatalog.h"
#include "common/StGCollect.h"
#include "db/docs/DocPost.h"
#include "support/DocSqlFixture.h"
#include "docs/DocDialogs.h"
#include "docs/transfers/VNkl.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Query.h"
#include "platform/fb/Transaction.h"
#include "platform/sys/Clock.h"
#include "support/TestUtil.h"

namespace lmw::test {

class VNklSql : public DocSqlFixture {
 protected:
  QTemporaryDir common;  // the event log of failed postings

  void SetUp() override {
    DocSqlFixture::SetUp();
    Globals& g = globals();
    g.DirCommon = common.path();
    g.DefShSkl = 0;
    g.DefShSkl2 = 1;
    g.ControlKol = true;
    g.CurOperCode = 3;
    g.WorkDay = 15;
    g.WorkMonth = 3;
    g.WorkYear = 2024;
    recordSleeps();
  }

  void goods(double code, const QString& name, double kolOn0) {
    addGoods({.code = code, .name = name, .price = 10, .zc = 5, .ps = 1002, .sek = 1}, 0, kolOn0);
  }
  // A written transfer of `kol` of goods 1001 from 0 to `hp` at `price`.
  void prepare(TVNkl& v, int hp, const QString& kol, const QString& price) {
    v.CreateCore();
    v.FormCreate();
    v.RedNew();
    v.zv.setHp(static_cast<int16_t>(hp));
    v.ZagSheetExit();
    int row = -1;
    for (int i = 0; i < v.StGBaza().Count(); ++i)
      if (v.BazaItem(i)->b.model() == 1001) row = i;
    ASSERT_GE(row, 0);
    v.InBzGrid(8, row, kol);
    v.InBzGrid(9, row, price);
    v.BazaSheetExit();
    v.SaveClick();
    ASSERT_TRUE(v.zv.f2());
  }
};

TEST_F(VNklSql, TransferIsSavedInOneTransactionPostedAndCancelled) {
  goods(1001, QStringLiteral("Товар А"), 10);
  TVNkl v(QStringLiteral("FormVNkl"));
  prepare(v, 1, QStringLiteral("3"), QStringLiteral("12"));
  EXPECT_EQ(v.zv.n(), 1);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM VT"), "1");
  EXPECT_EQ(scalar("SELECT CAST(DOCS_CZG AS INTEGER) FROM VZ WHERE VZ_N = 1"), "36");
  v.WorkClick();
  EXPECT_TRUE(v.zv.f1());
  EXPECT_TRUE(shown(31));
  EXPECT_EQ(stock(1001, 10, 0), "7");
  EXPECT_EQ(stock(1001, 12, 1), "3");
  EXPECT_EQ(scalar("SELECT VZ_F1 FROM VZ WHERE VZ_N = 1"), "1");
  EXPECT_EQ(scalar("SELECT VZ_LASTWORK FROM VZ WHERE VZ_N = 1"), "1");
  v.WorkClick();
  EXPECT_FALSE(v.zv.f1());
  EXPECT_TRUE(shown(30));
  EXPECT_EQ(stock(1001, 10, 0), "10");
  EXPECT_EQ(stock(1001, 12, 1), "0");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BAZA"), "2") << "the new batch stays";
  EXPECT_TRUE(sleeper.waits.empty());
}

TEST_F(VNklSql, RevaluationCreatesTheNewBatchInsideThePosting) {
  goods(1001, QStringLiteral("Товар А"), 10);
  TVNkl v(QStringLiteral("FormVNkl"));
  prepare(v, 0, QStringLiteral("4"), QStringLiteral("15"));
  v.WorkClick();
  EXPECT_TRUE(shown(41));
  EXPECT_EQ(stock(1001, 10, 0), "6");
  EXPECT_EQ(stock(1001, 15, 0), "4");
}

TEST_F(VNklSql, NegativeStockRollsEverythingBackAndReloads) {
  goods(1001, QStringLiteral("Товар А"), 10);
  TVNkl v(QStringLiteral("FormVNkl"));
  prepare(v, 1, QStringLiteral("3"), QStringLiteral("12"));
  exec("UPDATE KCC SET KCC_KOL = 1 WHERE KCC_H = 0");
  v.BodyItem(0)->tl.setKol(99);  // the reload brings the stored line back
  v.WorkClick();
  EXPECT_FALSE(v.zv.f1());
  EXPECT_FALSE(shown(31));
  ASSERT_FALSE(boxes.rec.journal.isEmpty());
  bool listed = false;
  for (const MsgRequest& r : boxes.rec.journal)
    listed |= r.text.contains(QStringLiteral("* Недостаточне количество товара на учетном счете 0 !")) &&
              r.text.contains(QStringLiteral("------------  строка 1 ")) &&
              r.text.contains(QStringLiteral("001001 (0) Товар А"));
  EXPECT_TRUE(listed);
  EXPECT_EQ(stock(1001, 10, 0), "1");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BAZA"), "1") << "the new batch is rolled back too";
  EXPECT_EQ(scalar("SELECT VZ_F1 FROM VZ WHERE VZ_N = 1"), "0");
  EXPECT_EQ(v.BodyItem(0)->tl.kol(), 3);
}

TEST_F(VNklSql, DocumentPostedFirstElsewhereEndsWith23AndStockMovesOnce) {
  goods(1001, QStringLiteral("Товар А"), 10);
  TVNkl v(QStringLiteral("FormVNkl"));
  prepare(v, 1, QStringLiteral("3"), QStringLiteral("12"));
  {
    // The other workstation, on its own connection.
    TDataMod other;
    TVNkl w(QStringLiteral("FormVNkl"));
    w.zv = v.zv;
    for (int i = 0; i < v.StGBody().Count(); ++i)
      w.StGBody().Insert(std::make_unique<TNkElem>(*v.BodyItem(i)));
    const DocPostResult r = PostDocumentSQL(
        other, DocPostKind::Vnk, w.zv, true, [&](TDataMod& d, QStringList& p) {
          if (!w.BzAcceptSQL(d, 1)) p << w.ErrorList;
        });
    ASSERT_EQ(r.status, DocPostResult::Posted) << r.error.toStdString();
    other.DisConnectDB();
  }
  v.WorkClick();
  EXPECT_TRUE(shown(23));
  EXPECT_FALSE(v.zv.f1());
  EXPECT_EQ(stock(1001, 10, 0), "7");
  EXPECT_EQ(stock(1001, 12, 1), "3");
}

TEST_F(VNklSql, HeldRowIsRetriedWithRandomWaitsAndStopsAtTheBound) {
  goods(1001, QStringLiteral("Товар А"), 10);
  TVNkl v(QStringLiteral("FormVNkl"));
  prepare(v, 1, QStringLiteral("3"), QStringLiteral("12"));
  // Another workstation holds the stock row uncommitted.
  fb::Connection c;
  c.open(db.params);
  fb::Transaction t(c, fb::TransOptions::write());
  fb::Query q(c, &t);
  q.setSql(QStringLiteral("UPDATE KCC SET KCC_KOL = KCC_KOL WHERE KCC_H = 0"));
  q.execute();
  v.WorkClick();
  t.rollback();
  EXPECT_FALSE(v.zv.f1());
  EXPECT_TRUE(shown(221));
  EXPECT_TRUE(readFile(common.path() + QStringLiteral("/FEvents.txt")).startsWith("  117 "));
  ASSERT_EQ(static_cast<int>(sleeper.waits.size()), TVNkl::kSqlPostAttempts - 1);
  for (int ms : sleeper.waits) {
    EXPECT_GE(ms, 1000);
    EXPECT_LT(ms, 3000);
  }
  EXPECT_EQ(stock(1001, 10, 0), "10");
  EXPECT_EQ(scalar("SELECT VZ_F1 FROM VZ WHERE VZ_N = 1"), "0");
}

TEST_F(VNklSql, UnattendedPostingAgainstAHeldRowStopsAtTheBoundAndIsLogged) {
  goods(1001, QStringLiteral("Товар А"), 10);
  TVNkl v(QStringLiteral("FormVNkl"));
  prepare(v, 1, QStringLiteral("3"), QStringLiteral("12"));
  fb::Connection c;
  c.open(db.params);
  fb::Transaction t(c, fb::TransOptions::write());
  fb::Query q(c, &t);
  q.setSql(QStringLiteral("UPDATE KCC SET KCC_KOL = KCC_KOL WHERE KCC_H = 0"));
  q.execute();
  v.AcceptNotQ();
  t.rollback();
  EXPECT_FALSE(v.zv.f1());
  EXPECT_EQ(static_cast<int>(sleeper.waits.size()), TVNkl::kSqlPostAttempts - 1);
  EXPECT_TRUE(readFile(common.path() + QStringLiteral("/FEvents.txt")).startsWith("  117 "));
  EXPECT_EQ(stock(1001, 10, 0), "10");
}

TEST_F(VNklSql, ColoursAreStoredPerOperatorInTheOptionsTable) {
  TVNkl v(QStringLiteral("FormVNkl"));
  v.CreateCore();
  EXPECT_EQ(v.ColorOst1, QColor(0, 128, 0));
  v.StoreColor(1, QColor(1, 2, 3));
  TVNkl w(QStringLiteral("FormVNkl"));
  w.CreateCore();
  EXPECT_EQ(w.ColorOst1, QColor(1, 2, 3));
  EXPECT_EQ(w.ColorOst2, QColor(255, 0, 0));
}

TEST_F(VNklSql, NumbersComeFromTheTableAndATakenNumberIsWrittenAtTheMaximum) {
  goods(1001, QStringLiteral("Товар А"), 10);
  TVNkl v(QStringLiteral("FormVNkl"));
  prepare(v, 1, QStringLiteral("1"), QStringLiteral("10"));
  TVNkl w(QStringLiteral("FormVNkl"));
  w.CreateCore();
  EXPECT_EQ(w.LastNom(), 2);
  EXPECT_EQ(w.FreeNom(), 2);
  TVNkl q(QStringLiteral("FormVNkl"));
  prepare(q, 1, QStringLiteral("2"), QStringLiteral("10"));
  EXPECT_EQ(q.zv.n(), 2);
  TVNkl r(QStringLiteral("FormVNkl"));
  r.CreateCore();
  r.FormCreate();
  r.RedNew();
  r.StGBody().Insert(std::make_unique<TNkElem>(*q.BodyItem(0)));
  r.zv.setN(1);
  EXPECT_EQ(r.SaveNotQ(), 3);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM VZ"), "3");
  r.Find(3, 1);
  EXPECT_EQ(r.zv.n(), 1);
  ASSERT_EQ(r.StGBody().Count(), 1);
  EXPECT_EQ(r.BodyItem(0)->tl.kol(), 1);
}

TEST_F(VNklSql, ALineThatCannotBeStoredLeavesNoHeader) {
  goods(1001, QStringLiteral("Товар А"), 10);
  TVNkl v(QStringLiteral("FormVNkl"));
  v.CreateCore();
  v.RedNew();
  Prihod_2 good, bad;
  good.setNn(1001);
  good.setKol(1);
  bad.setNn(1e12);  // no goods code fits the column
  bad.setKol(1);
  v.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(good)));
  v.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(bad)));
  v.SaveClick();
  EXPECT_FALSE(v.zv.f2());
  EXPECT_TRUE(v.FEdit) << "the document stays in the editor";
  EXPECT_TRUE(toldNotStored(34)) << "the operator is told";
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM VZ"), "0");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM VT"), "0");
}

TEST_F(VNklSql, ARefusedRewriteKeepsTheStoredTransfer) {
  goods(1001, QStringLiteral("Товар А"), 10);
  {
    TVNkl v(QStringLiteral("FormVNkl"));
    prepare(v, 1, QStringLiteral("3"), QStringLiteral("12"));
  }
  TVNkl r(QStringLiteral("FormVNkl"));
  r.CreateCore();
  r.Find(3, 1);
  ASSERT_EQ(r.zv.n(), 1);
  r.FRedNew = false;
  r.Red();
  Prihod_2 bad = r.BodyItem(0)->tl;
  bad.setNn(1e12);  // no goods code fits the column
  r.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(bad)));
  r.saveDialog = [](bool rewrite) { return SaveDlgResult(rewrite ? TSaveChoice::Rewrite : TSaveChoice::DoNotWrite); };
  boxes.rec.clear();
  r.Save();
  EXPECT_FALSE(r.zv.f2());
  EXPECT_TRUE(toldNotStored(34));
  EXPECT_EQ(scalar("SELECT COUNT(*) || '|' || CAST(SUM(t.KOL) AS INTEGER) FROM VZ z JOIN VT t ON t.ID = z.VZ_ID "
                   "WHERE z.VZ_N = 1"),
            "1|3")
      << "the stored copy stays whole";
}

TEST_F(VNklSql, UnattendedPostingMovesStockWithoutQuestions) {
  goods(1001, QStringLiteral("Товар А"), 10);
  TVNkl v(QStringLiteral("FormVNkl"));
  prepare(v, 1, QStringLiteral("3"), QStringLiteral("12"));
  boxes.rec.clear();
  v.AcceptNotQ();
  EXPECT_TRUE(v.zv.f1());
  EXPECT_EQ(stock(1001, 10, 0), "7");
  EXPECT_EQ(stock(1001, 12, 1), "3");
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
}

}  // namespace lmw::test
